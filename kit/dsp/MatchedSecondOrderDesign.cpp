#include "kit/dsp/MatchedSecondOrderDesign.h"

#include "kit/dsp/AnalogEQPrototypes.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

namespace kit
{
namespace
{
    constexpr auto pi = juce::MathConstants<double>::pi;

    /** Past this fraction of the sample rate the match at f0 would meet the match at Nyquist. */
    constexpr auto highestFrequencyRatio = 0.49;

    double squaredHalfAngleSine (double w) noexcept
    {
        const auto s = std::sin (0.5 * w);
        return s * s;
    }

    /** Squared magnitude of p0 + p1 z^-1 + p2 z^-2 on the unit circle, in the form
        dc * cos^2 (w / 2) + nyquist * sin^2 (w / 2) + cross * sin^2 (w). */
    struct SquaredMagnitudeForm
    {
        double dc = 0.0;
        double nyquist = 0.0;
        double cross = 0.0;

        static SquaredMagnitudeForm of (const std::array<double, 3>& p) noexcept
        {
            const auto sum = p[0] + p[1] + p[2];
            const auto alternatingSum = p[0] - p[1] + p[2];
            return { sum * sum, alternatingSum * alternatingSum, -4.0 * p[0] * p[2] };
        }

        double at (double w) const noexcept
        {
            const auto phi1 = squaredHalfAngleSine (w);
            const auto phi0 = 1.0 - phi1;
            return dc * phi0 + nyquist * phi1 + cross * 4.0 * phi0 * phi1;
        }

        /** The polynomial with this squared magnitude whose roots lie inside or on the unit circle. */
        std::array<double, 3> minimumPhaseFactor() const noexcept
        {
            const auto rootDc = std::sqrt (dc);
            const auto rootNyquist = std::sqrt (nyquist);
            const auto w = 0.5 * (rootDc + rootNyquist);
            // w^2 + cross >= 0 whenever the form is a squared magnitude; the limit only keeps a
            // rounding error from becoming a NaN.
            const auto b0 = 0.5 * (w + std::sqrt (std::max (0.0, w * w + cross)));
            return { b0, 0.5 * (rootDc - rootNyquist), -cross / (4.0 * b0) };
        }
    };

    /** The pole pair of s^2 + s wp / qp + wp^2 (wp in radians per sample) mapped by z = exp (s T). */
    std::array<double, 3> matchedPoles (double wp, double qp) noexcept
    {
        const auto damping = 0.5 / qp;
        const auto decay = std::exp (-damping * wp);
        const auto oscillation = damping <= 1.0 ? std::cos (wp * std::sqrt (1.0 - damping * damping))
                                                : std::cosh (wp * std::sqrt (damping * damping - 1.0));
        return { 1.0, -2.0 * decay * oscillation, decay * decay };
    }

    /** Poles as given; numerator matched in magnitude to the analog response at DC, w0 and Nyquist.
        AnalogSquaredMagnitude maps x = w / w0 to the prototype's squared magnitude. */
    template <typename AnalogSquaredMagnitude>
    SecondOrderCoefficients matchedDesign (const std::array<double, 3>& poles, double w0,
                                           AnalogSquaredMagnitude analogSquaredMagnitude) noexcept
    {
        const auto denominator = SquaredMagnitudeForm::of (poles);
        const auto phi1 = squaredHalfAngleSine (w0);
        const auto phi0 = 1.0 - phi1;

        SquaredMagnitudeForm numerator;
        numerator.dc = analogSquaredMagnitude (0.0) * denominator.dc;
        numerator.nyquist = analogSquaredMagnitude (pi / w0) * denominator.nyquist;
        const auto atCentre = analogSquaredMagnitude (1.0) * denominator.at (w0);
        numerator.cross = (atCentre - numerator.dc * phi0 - numerator.nyquist * phi1) / (4.0 * phi0 * phi1);

        return { numerator.minimumPhaseFactor(), poles };
    }

    SecondOrderCoefficients peakingBoost (double w0, double q, double gain) noexcept
    {
        const auto squaredMagnitude = [=] (double x)
        { return AnalogEQPrototypes::peakingSquaredMagnitude (x, q, gain); };
        return matchedDesign (matchedPoles (w0, std::sqrt (gain) * q), w0, squaredMagnitude);
    }

    SecondOrderCoefficients lowShelfBoost (double w0, double q, double gain) noexcept
    {
        const auto squaredMagnitude = [=] (double x)
        { return AnalogEQPrototypes::lowShelfSquaredMagnitude (x, q, gain); };
        return matchedDesign (matchedPoles (w0 / std::sqrt (std::sqrt (gain)), q), w0, squaredMagnitude);
    }

    /** A boost design for gain >= 1; below, the boost of 1 / gain inverted. */
    template <typename BoostDesign>
    SecondOrderCoefficients boostOrInvertedBoost (BoostDesign design, double w0, double q, double gain) noexcept
    {
        return gain >= 1.0 ? design (w0, q, gain) : design (w0, q, 1.0 / gain).reciprocal();
    }

    double normalisedAngularFrequency (double frequency, double sampleRate) noexcept
    {
        jassert (frequency > 0.0 && sampleRate > 0.0);
        return 2.0 * pi * std::min (frequency, highestFrequencyRatio * sampleRate) / sampleRate;
    }
} // namespace

SecondOrderCoefficients MatchedSecondOrderDesign::peaking (double frequency, double q, double gain,
                                                           double sampleRate) noexcept
{
    jassert (q > 0.0 && gain > 0.0);
    const auto w0 = normalisedAngularFrequency (frequency, sampleRate);
    return boostOrInvertedBoost (peakingBoost, w0, q, gain);
}

SecondOrderCoefficients MatchedSecondOrderDesign::lowShelf (double frequency, double q, double gain,
                                                            double sampleRate) noexcept
{
    jassert (q > 0.0 && gain > 0.0);
    const auto w0 = normalisedAngularFrequency (frequency, sampleRate);
    return boostOrInvertedBoost (lowShelfBoost, w0, q, gain);
}

SecondOrderCoefficients MatchedSecondOrderDesign::highShelf (double frequency, double q, double gain,
                                                             double sampleRate) noexcept
{
    jassert (q > 0.0 && gain > 0.0);
    const auto w0 = normalisedAngularFrequency (frequency, sampleRate);
    // gain / LowShelf (gain): the shelf moves to the top, and a cut stays the boost's reciprocal.
    auto highShelf = boostOrInvertedBoost (lowShelfBoost, w0, q, gain).reciprocal();
    highShelf.gain *= gain;
    return highShelf;
}
} // namespace kit
