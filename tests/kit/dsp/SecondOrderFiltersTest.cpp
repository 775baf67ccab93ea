/*
 * Checks the three second-order equaliser bands (low shelf, peaking and high shelf) in two forms.
 * One form is the coefficient sets from MatchedSecondOrderDesign, evaluated on the unit circle by
 * responseAt; the other is the filter classes run sample by sample through AnyBand. The helpers
 * switch on BandType to reach the matching design, analog prototype or filter, so each test can
 * loop over the three types with one body. The tests measure sine gains, compare designs with
 * their analog prototypes, and check that a boost and the matching cut cancel and that poles and
 * zeros lie inside the unit circle. They also check that float, double and two-lane batch filters
 * agree.
 */
#include <cmath>
#include <complex>
#include <random>

#include <gtest/gtest.h>

#include "support/Decibels.h"

#include "kit/dsp/AnalogEQPrototypes.h"
#include "kit/dsp/HighShelfFilter.h"
#include "kit/dsp/LowShelfFilter.h"
#include "kit/dsp/MatchedSecondOrderDesign.h"
#include "kit/dsp/PeakingFilter.h"

namespace
{
using kelvane::test::linearGain;

enum class BandType
{
    lowShelf,
    peaking,
    highShelf
};

// Label used in failure messages, so a failing case inside a loop can be told apart from its
// neighbours.
const char* nameOf (BandType type)
{
    switch (type)
    {
    case BandType::lowShelf:
        return "low shelf";
    case BandType::peaking:
        return "peaking";
    case BandType::highShelf:
        return "high shelf";
    }
    return "";
}

// Dispatches to the matched design of the given type; gain here is linear, not in dB.
kit::SecondOrderCoefficients design (BandType type, double frequency, double q, double gain, double sampleRate)
{
    switch (type)
    {
    case BandType::lowShelf:
        return kit::MatchedSecondOrderDesign::lowShelf (frequency, q, gain, sampleRate);
    case BandType::peaking:
        return kit::MatchedSecondOrderDesign::peaking (frequency, q, gain, sampleRate);
    case BandType::highShelf:
        return kit::MatchedSecondOrderDesign::highShelf (frequency, q, gain, sampleRate);
    }
    return {};
}

// The analog magnitude squared at x, the probe frequency divided by the band frequency, so x = 1
// is the centre or corner; callers take 10 log10 of it to get dB of amplitude.
double prototypeSquaredMagnitude (BandType type, double x, double q, double gain)
{
    switch (type)
    {
    case BandType::lowShelf:
        return kit::AnalogEQPrototypes::lowShelfSquaredMagnitude (x, q, gain);
    case BandType::peaking:
        return kit::AnalogEQPrototypes::peakingSquaredMagnitude (x, q, gain);
    case BandType::highShelf:
        return kit::AnalogEQPrototypes::highShelfSquaredMagnitude (x, q, gain);
    }
    return 1.0;
}

// Evaluates the transfer function at z = e^{jw}, with w in radians per sample (2 pi f / fs): z1 is
// z^-1 and z2 is z^-2, so the ratio is (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2), scaled
// by c.gain. At w = pi, z1 = -1 and the result is the Nyquist gain c.gain (b0 - b1 + b2) / (a0 -
// a1 + a2).
std::complex<double> responseAt (const kit::SecondOrderCoefficients& c, double w)
{
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;
    return c.gain * (c.b[0] + c.b[1] * z1 + c.b[2] * z2) / (c.a[0] + c.a[1] * z1 + c.a[2] * z2);
}

// Radius of the larger root of p[0] z^2 + p[1] z + p[2], whose roots are the poles or zeros of the
// polynomial in z^-1 with these coefficients. The square root is taken in complex numbers so a
// negative discriminant yields the conjugate pair. For p = {1, 0, 0.25} the square root is j, the
// roots are +-0.5j and the result is 0.5. p[0] must not be zero.
double largestRootRadius (const std::array<double, 3>& p)
{
    const auto root = std::sqrt (std::complex<double> (p[1] * p[1] - 4.0 * p[0] * p[2]));
    return std::max (std::abs ((-p[1] + root) / (2.0 * p[0])), std::abs ((-p[1] - root) / (2.0 * p[0])));
}

/** A filter of the given type on double samples, designed by its own calcCoefs. */
struct AnyBand
{
    // Prepares all three filters for one channel and designs each with the same parameters;
    // processSample then runs just the one named by type.
    AnyBand (BandType bandType, double frequency, double q, double gain, double sampleRate)
        : type (bandType)
    {
        lowShelf.prepare (1);
        peaking.prepare (1);
        highShelf.prepare (1);
        lowShelf.calcCoefs (frequency, q, gain, sampleRate);
        peaking.calcCoefs (frequency, q, gain, sampleRate);
        highShelf.calcCoefs (frequency, q, gain, sampleRate);
    }

    // Always channel 0, the single channel prepared in the constructor.
    double processSample (double x)
    {
        switch (type)
        {
        case BandType::lowShelf:
            return lowShelf.processSample (x, 0);
        case BandType::peaking:
            return peaking.processSample (x, 0);
        case BandType::highShelf:
            return highShelf.processSample (x, 0);
        }
        return 0.0;
    }

    BandType type;
    kit::LowShelfFilter<double> lowShelf;
    kit::PeakingFilter<double> peaking;
    kit::HighShelfFilter<double> highShelf;
};

/** Level change of a sine through the filter in dB, measured over one second after one second of
    settling (one second holds whole periods of any sine of a whole number of Hz). */
double measureSineGainDecibels (AnyBand& band, double frequency, double sampleRate)
{
    // One second of samples; the loop runs for two seconds and measures only the second one.
    const auto numSamples = (int) sampleRate;
    double inputEnergy = 0.0, outputEnergy = 0.0;
    for (int n = 0; n < 2 * numSamples; ++n)
    {
        const auto x = std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / sampleRate);
        const auto y = band.processSample (x);
        // The first second is skipped so the filter's start-up transient stays out of the
        // energies.
        if (n >= numSamples)
        {
            inputEnergy += x * x;
            outputEnergy += y * y;
        }
    }
    // The energy ratio in dB equals the RMS level ratio: a 12 dB boost gives about 15.85 times the
    // input energy, and 10 log10 of that is 12.
    return 10.0 * std::log10 (outputEnergy / inputEnergy);
}
} // namespace

TEST (SecondOrderFilters, BellBoostsItsCentreByItsGain)
{
    // A 12 dB bell at 1 kHz, probed at its own centre, must measure 12 dB within 0.05 dB.
    AnyBand band (BandType::peaking, 1000.0, 0.71, linearGain (12.0), 48000.0);
    EXPECT_NEAR (measureSineGainDecibels (band, 1000.0, 48000.0), 12.0, 0.05);
}

TEST (SecondOrderFilters, GainsAtTheShelvesAndAwayFromThem)
{
    struct Case
    {
        BandType type;
        double gainDecibels;
        double probeFrequency;
        double sampleRate;
        double expectedDecibels;
    };
    // Band at 1 kHz with Q 0.71: the shelves' plateaus at 50 Hz and 15 kHz, unity on the far side.
    const Case cases[] = {
        { BandType::lowShelf, 12.0, 50.0, 48000.0, 12.0 },     { BandType::lowShelf, -12.0, 50.0, 48000.0, -12.0 },
        { BandType::lowShelf, 12.0, 15000.0, 48000.0, 0.0 },   { BandType::lowShelf, 6.0, 50.0, 44100.0, 6.0 },
        { BandType::highShelf, 12.0, 15000.0, 48000.0, 12.0 }, { BandType::highShelf, -12.0, 15000.0, 48000.0, -12.0 },
        { BandType::highShelf, 12.0, 50.0, 48000.0, 0.0 },     { BandType::highShelf, 6.0, 15000.0, 96000.0, 6.0 },
        { BandType::peaking, -12.0, 1000.0, 48000.0, -12.0 },  { BandType::peaking, 12.0, 1000.0, 192000.0, 12.0 },
    };

    for (const auto& c : cases)
    {
        // Every band sits at 1 kHz with Q 0.71; only type, gain, probe and sample rate change from
        // case to case.
        AnyBand band (c.type, 1000.0, 0.71, linearGain (c.gainDecibels), c.sampleRate);
        EXPECT_NEAR (measureSineGainDecibels (band, c.probeFrequency, c.sampleRate), c.expectedDecibels, 0.05)
            << nameOf (c.type) << " " << c.gainDecibels << " dB, probe " << c.probeFrequency << " Hz at "
            << c.sampleRate << " Hz";
    }
}

TEST (SecondOrderFilters, DesignsFollowTheirAnalogPrototypes)
{
    // Matched at DC, f0 and Nyquist (to rounding, which low, narrow bands magnify); close to the prototype in between,
    // since the poles are the prototype's mapped by exp (s T) (measured worst below fs / 8: 0.35 dB).
    const auto sampleRate = 48000.0;
    for (auto type : { BandType::lowShelf, BandType::peaking, BandType::highShelf })
        for (auto frequency : { 20.0, 100.0, 1000.0, 5000.0 })
            for (auto q : { 0.1, 0.71, 2.0 })
                for (auto decibels : { -12.0, 3.0, 12.0 })
                {
                    const auto gain = linearGain (decibels);
                    const auto c = design (type, frequency, q, gain, sampleRate);
                    // Error in dB at a probe: the digital level is 20 log10 of the response
                    // magnitude, and the analog level is 10 log10 of the squared prototype
                    // magnitude at probe / frequency, so both are in dB of amplitude.
                    const auto errorDecibelsAt = [&] (double probe)
                    {
                        const auto digital =
                            20.0 * std::log10 (std::abs (
                                       responseAt (c, 2.0 * juce::MathConstants<double>::pi * probe / sampleRate)));
                        const auto analog =
                            10.0 * std::log10 (prototypeSquaredMagnitude (type, probe / frequency, q, gain));
                        return std::abs (digital - analog);
                    };
                    const auto where = ::testing::Message() << nameOf (type) << " " << frequency << " Hz, Q " << q
                                                            << ", " << decibels << " dB";

                    // At the band frequency the design and prototype must agree to 1e-6 dB.
                    EXPECT_LT (errorDecibelsAt (frequency), 1.0e-6) << where;
                    // A probe of 1e-3 Hz stands in for DC.
                    EXPECT_LT (errorDecibelsAt (1.0e-3), 1.0e-6) << where;
                    // Probes rise in steps of 5 % from 18 Hz to fs / 8, which is 6 kHz at 48 kHz,
                    // about 120 points per design.
                    for (auto probe = 18.0; probe <= sampleRate / 8.0; probe *= 1.05)
                        EXPECT_LT (errorDecibelsAt (probe), 0.35) << where << ", probe " << probe << " Hz";
                }
}

TEST (SecondOrderFilters, BellDoesNotCrampNearNyquist)
{
    // A bilinear bell at 18 kHz (44.1 kHz) would have lost most of its boost by 21 kHz; the matched
    // design keeps the analog prototype's gain at its centre and follows it above.
    const auto coefficients = kit::MatchedSecondOrderDesign::peaking (18000.0, 0.71, linearGain (12.0), 44100.0);
    // Level in dB at a frequency in Hz, converted to radians per sample at 44.1 kHz.
    const auto decibelsAt = [&] (double frequency)
    {
        return 20.0 * std::log10 (std::abs (
                          responseAt (coefficients, 2.0 * juce::MathConstants<double>::pi * frequency / 44100.0)));
    };

    // The centre must match the requested 12 dB to 1e-9 dB.
    EXPECT_NEAR (decibelsAt (18000.0), 12.0, 1.0e-9);
    // At 21 kHz, 3 kHz above the centre and close to Nyquist at 22.05 kHz, the boost must still
    // exceed 10 dB.
    EXPECT_GT (decibelsAt (21000.0), 10.0);
}

TEST (SecondOrderFilters, CutIsTheReciprocalOfBoost)
{
    struct GainPair
    {
        double boost, cut, toleranceDecibels;
    };
    // Exactly reciprocal gains give exactly swapped polynomials: only rounding remains. Gains from
    // +-dB, as the two bands get them, are reciprocal only to one rounding step, which direct-form
    // coefficients of very low, high-Q roots magnify (worst seen: 7e-7 dB, 20 Hz, Q 18, 192 kHz).
    const GainPair gainPairs[] = {
        { 2.0, 0.5, 1.0e-12 },
        { 4.0, 0.25, 1.0e-12 },
        { linearGain (0.5), linearGain (-0.5), 1.0e-6 },
        { linearGain (12.0), linearGain (-12.0), 1.0e-6 },
    };
    const std::pair<double, double> frequenciesAndRates[] = {
        { 20.0, 48000.0 }, { 1000.0, 48000.0 }, { 18000.0, 44100.0 }, { 20000.0, 44100.0 }, { 20.0, 192000.0 },
    };

    for (auto type : { BandType::lowShelf, BandType::peaking, BandType::highShelf })
        for (const auto& [frequency, sampleRate] : frequenciesAndRates)
            for (auto q : { 0.1, 0.71, 5.0, 18.0 })
                for (const auto& gains : gainPairs)
                {
                    // Same type, frequency and Q for both, with gains reciprocal to within the
                    // pair's stated tolerance.
                    const auto boost = design (type, frequency, q, gains.boost, sampleRate);
                    const auto cut = design (type, frequency, q, gains.cut, sampleRate);

                    double worstDecibels = 0.0;
                    // 500 log-spaced frequencies: at i = 0, w = 2 pi 10 / fs, which is 10 Hz; at i
                    // = 499 it is multiplied by 0.999 fs / 20, giving 0.999 pi.
                    for (int i = 0; i < 500; ++i)
                    {
                        // Log-spaced from 10 Hz to just below Nyquist.
                        const auto w = 2.0 * juce::MathConstants<double>::pi * 10.0 / sampleRate *
                                       std::pow (0.999 * sampleRate / 20.0, i / 499.0);
                        // If the cut inverts the boost, the product of their magnitudes is 1 and
                        // its level 0 dB; the worst absolute deviation over all 500 frequencies is
                        // kept.
                        const auto cascade = std::abs (responseAt (boost, w) * responseAt (cut, w));
                        worstDecibels = std::max (worstDecibels, std::abs (20.0 * std::log10 (cascade)));
                    }
                    EXPECT_LT (worstDecibels, gains.toleranceDecibels)
                        << nameOf (type) << " " << frequency << " Hz at " << sampleRate << " Hz, Q " << q << ", gain "
                        << gains.boost;
                }
}

TEST (SecondOrderFilters, BandThenInverseBandNullsNoise)
{
    struct Case
    {
        BandType type;
        double frequency;
        double q;
        double sampleRate;
    };
    const Case cases[] = {
        { BandType::lowShelf, 100.0, 0.71, 48000.0 },    { BandType::lowShelf, 18000.0, 0.71, 44100.0 },
        { BandType::peaking, 1000.0, 0.71, 48000.0 },    { BandType::peaking, 18000.0, 5.0, 44100.0 },
        { BandType::peaking, 20.0, 18.0, 96000.0 },      { BandType::highShelf, 5000.0, 2.0, 48000.0 },
        { BandType::highShelf, 18000.0, 0.71, 44100.0 }, { BandType::highShelf, 20.0, 0.71, 192000.0 },
    };

    // A fixed seed makes the noise, and so the worst error, the same on every run.
    std::mt19937 random (17);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (const auto& c : cases)
    {
        // The +12 dB band feeds a -12 dB band of the same type, frequency and Q, so the pair
        // should hand back the input sample for sample.
        AnyBand band (c.type, c.frequency, c.q, linearGain (12.0), c.sampleRate);
        AnyBand inverse (c.type, c.frequency, c.q, linearGain (-12.0), c.sampleRate);

        double worstError = 0.0;
        // One second of noise per case, at that case's own rate.
        for (int n = 0; n < (int) c.sampleRate; ++n)
        {
            const auto x = noise (random);
            worstError = std::max (worstError, std::abs (inverse.processSample (band.processSample (x)) - x));
        }
        // Rounding only: the two responses cancel exactly in theory.
        EXPECT_LT (worstError, 1.0e-9) << nameOf (c.type) << " " << c.frequency << " Hz at " << c.sampleRate << " Hz";
    }
}

TEST (SecondOrderFilters, BoostsAndCutsAreStableAndMinimumPhaseOverTheParameterRanges)
{
    // Both the poles and the zeros inside the unit circle: the band and its inverse are both stable.
    for (auto type : { BandType::lowShelf, BandType::peaking, BandType::highShelf })
        for (auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (auto frequency : { 20.0, 50.0, 200.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0, 0.49 * sampleRate })
                for (auto q : { 0.1, 0.3, 0.5, 0.71, 2.0, 8.0, 18.0 })
                    for (auto decibels = -24.0; decibels <= 24.0; decibels += 3.0)
                    {
                        // Each design covers 0.49 fs as well as the fixed frequencies, and gains
                        // from -24 to +24 dB in 3 dB steps (17 values). The a polynomial holds the
                        // poles and the b polynomial the zeros.
                        const auto c = design (type, frequency, q, linearGain (decibels), sampleRate);
                        // Poles inside the unit circle: the band itself is stable.
                        EXPECT_LT (largestRootRadius (c.a), 1.0)
                            << nameOf (type) << " " << frequency << " " << q << " " << decibels;
                        // Zeros inside the unit circle: the inverse band, whose poles they become,
                        // is stable too.
                        EXPECT_LT (largestRootRadius (c.b), 1.0)
                            << nameOf (type) << " " << frequency << " " << q << " " << decibels;
                    }
}

TEST (SecondOrderFilters, RunOnFloatsDoublesAndChannelPairBatches)
{
    const auto frequency = 1000.0, sampleRate = 48000.0, gain = linearGain (12.0);
    kit::PeakingFilter<float> floatFilter;
    kit::PeakingFilter<double> doubleFilter;
    kit::PeakingFilter<kit::DoublePairBatch> batchFilter;
    floatFilter.prepare (1);
    doubleFilter.prepare (1);
    batchFilter.prepare (1);
    // The float filter is designed from the same values cast to float, and its output is compared
    // against the double filter with a tolerance of 1e-4.
    floatFilter.calcCoefs ((float) frequency, 0.71f, (float) gain, (float) sampleRate);
    doubleFilter.calcCoefs (frequency, 0.71, gain, sampleRate);
    batchFilter.calcCoefs (frequency, 0.71, gain, sampleRate);

    // Lane 1 carries the negated input: each lane must be filtered as its own channel.
    std::mt19937 random (3);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    double worstFloatError = 0.0, worstLaneError = 0.0;
    // 4800 samples, a tenth of a second at 48 kHz.
    for (int n = 0; n < 4800; ++n)
    {
        const auto x = noise (random);
        const auto y = doubleFilter.processSample (x, 0);
        worstFloatError = std::max (worstFloatError, std::abs ((double) floatFilter.processSample ((float) x, 0) - y));

        // Lane 0 gets x and lane 1 gets -x. Since the filter is linear, lane 1 must give -y, which
        // is why its check adds y rather than subtracting it.
        const auto pair = batchFilter.processSample (kit::DoublePairBatch { x, -x }, 0);
        worstLaneError = std::max ({ worstLaneError, std::abs (pair.get (0) - y), std::abs (pair.get (1) + y) });
    }
    EXPECT_LT (worstFloatError, 1.0e-4);
    // The lanes hold doubles, so they must match the double filter to 1e-12.
    EXPECT_LT (worstLaneError, 1.0e-12);
}
