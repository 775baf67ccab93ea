#pragma once

#include "kit/dsp/SecondOrderCoefficients.h"

namespace kit
{
/**
    Decramped second-order equaliser designs: low shelf, peaking (bell) and high shelf.

    They follow the analog prototypes of AnalogEQPrototypes (amplitude A = sqrt (gain)). Each
    prototype satisfies H(s; 1 / gain) = 1 / H(s; gain), and the digital designs keep that symmetry
    exactly: a cut is the boost of the reciprocal gain with numerator and denominator swapped, and
    the high shelf is gain / LowShelf (gain), which is the same identity the analog prototypes obey.

    The boost designs (gain >= 1) are matched rather than bilinear, so that nothing cramps towards
    Nyquist:
      - the poles are the analog poles mapped by z = exp (s T) (natural frequency wp, quality Qp:
        a1 = -2 exp (-wp / (2 Qp)) cos (wp sqrt (1 - 1 / (4 Qp^2))), cosh past critical damping,
        a2 = exp (-wp / Qp));
      - the numerator is the minimum-phase polynomial whose magnitude makes the digital response
        equal the analog one at DC, at f0 and at Nyquist. With phi1 = sin^2 (w / 2),
        phi0 = 1 - phi1 and phi2 = 4 phi0 phi1, a polynomial's squared magnitude is
        B0 phi0 + B1 phi1 + B2 phi2 with B0 = (b0 + b1 + b2)^2, B1 = (b0 - b1 + b2)^2 and
        B2 = -4 b0 b2; the three matched values give B0, B1 and B2, and
        W = (sqrt (B0) + sqrt (B1)) / 2, b0 = (W + sqrt (W^2 + B2)) / 2,
        b1 = (sqrt (B0) - sqrt (B1)) / 2, b2 = -B2 / (4 b0).
    The low shelf's poles (natural frequency f0 / sqrt (A), quality Q) and the bell's (f0, A Q)
    are the lower and the more resonant root pair of their prototypes, the ones that the exp (s T)
    mapping keeps accurate. The gain at f0 is exact: gain for the bell, sqrt (gain) for the shelves.

    All operations take the frequency in Hz (limited to 0.49 times the sample rate), Q > 0, the
    gain as a linear factor (> 0) and the sample rate in Hz.
*/
class MatchedSecondOrderDesign
{
public:
    /** A bell around the frequency with the given gain at its centre. */
    static SecondOrderCoefficients peaking (double frequency, double q, double gain, double sampleRate) noexcept;

    /** A shelf with the given gain below the frequency and unity above it. */
    static SecondOrderCoefficients lowShelf (double frequency, double q, double gain, double sampleRate) noexcept;

    /** A shelf with unity gain below the frequency and the given gain above it. */
    static SecondOrderCoefficients highShelf (double frequency, double q, double gain, double sampleRate) noexcept;
};
} // namespace kit
