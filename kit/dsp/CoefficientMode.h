#pragma once

namespace kit
{
/** The coefficient modes of the second-order equaliser filters, given as their Mode template
    argument. Only the decramped mode exists: the matched designs of MatchedSecondOrderDesign,
    whose response does not cramp towards Nyquist the way a bilinear design's does. */
struct CoefficientMode
{
    static constexpr int decramped = 1;
};
} // namespace kit
