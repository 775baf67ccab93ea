/*
 * Evaluates the squared magnitudes of the analog peaking and shelf prototypes as ratios of squared
 * real and imaginary parts; the high shelf is derived from the low shelf.
 */
#include "kit/dsp/AnalogEQPrototypes.h"

#include <cmath>

namespace kit
{
double AnalogEQPrototypes::peakingSquaredMagnitude (double x, double q, double gain) noexcept
{
    const auto amplitude = std::sqrt (gain);
    // At x = 1, u is 0, leaving (A / q)^2 / (1 / (A q))^2 = A^4 = gain^2.
    const auto u = 1.0 - x * x;
    const auto zeroTerm = amplitude * x / q;
    const auto poleTerm = x / (amplitude * q);
    return (u * u + zeroTerm * zeroTerm) / (u * u + poleTerm * poleTerm);
}

double AnalogEQPrototypes::lowShelfSquaredMagnitude (double x, double q, double gain) noexcept
{
    const auto amplitude = std::sqrt (gain);
    const auto x2 = x * x;
    // This imaginary part squared is shared by numerator and denominator; at x = 0 it is 0, so the
    // result is gain * A^2 / 1 = gain^2.
    const auto damping = amplitude * x2 / (q * q);
    const auto zeroTerm = amplitude - x2;
    const auto poleTerm = 1.0 - amplitude * x2;
    return gain * (zeroTerm * zeroTerm + damping) / (poleTerm * poleTerm + damping);
}

double AnalogEQPrototypes::highShelfSquaredMagnitude (double x, double q, double gain) noexcept
{
    // gain / LowShelf (gain), the identity the digital high shelf is built on.
    return gain * gain / lowShelfSquaredMagnitude (x, q, gain);
}
} // namespace kit
