#pragma once

namespace kit
{
/**
    The analog second-order equaliser responses that the matched designs follow, as squared
    magnitudes at the normalised frequency x = f / f0, with A = sqrt (gain):
      - peaking:    H(s) = (s^2 + s A / Q + 1) / (s^2 + s / (A Q) + 1)
      - low shelf:  H(s) = A (s^2 + s sqrt (A) / Q + A) / (A s^2 + s sqrt (A) / Q + 1)
      - high shelf: H(s) = A (A s^2 + s sqrt (A) / Q + 1) / (s^2 + s sqrt (A) / Q + A)
    with s = j x. Each obeys H(s; 1 / gain) = 1 / H(s; gain), so one form serves boosts and cuts.

    The digital designs (MatchedSecondOrderDesign) take their numerators from these, and the
    equaliser plot draws these: the drawn curve is the response the band applies.

    Gains are linear factors (> 0), Q > 0, x >= 0.
*/
struct AnalogEQPrototypes
{
    /** |H(j x)|^2 of the peaking (bell) prototype: gain^2 at x = 1, unity at DC and far above. */
    static double peakingSquaredMagnitude (double x, double q, double gain) noexcept;

    /** |H(j x)|^2 of the low shelf: gain^2 at DC, gain at x = 1, unity far above. */
    static double lowShelfSquaredMagnitude (double x, double q, double gain) noexcept;

    /** |H(j x)|^2 of the high shelf: unity at DC, gain at x = 1, gain^2 far above. */
    static double highShelfSquaredMagnitude (double x, double q, double gain) noexcept;
};
} // namespace kit
