#pragma once

#include "kit/dsp/CoefficientMode.h"
#include "kit/dsp/MatchedSecondOrderDesign.h"
#include "kit/dsp/SecondOrderFilter.h"

namespace kit
{
/**
    Second-order low shelf: the gain below the frequency, unity above, sqrt (gain) at it.

    Mode is the coefficient mode; CoefficientMode::decramped (MatchedSecondOrderDesign) is the
    only one. For the same frequency and Q, the filters for gain and for 1 / gain are exact
    reciprocals, so a band followed by its inverse band returns its input.
*/
template <typename SampleType, int Mode = CoefficientMode::decramped>
class LowShelfFilter : public SecondOrderFilter<SampleType>
{
    static_assert (Mode == CoefficientMode::decramped, "only the decramped coefficient mode exists");

public:
    using NumericType = typename SecondOrderFilter<SampleType>::NumericType;

    /** Designs the filter: frequency in Hz, Q, gain as a linear factor, sample rate in Hz. */
    void calcCoefs (NumericType frequency, NumericType q, NumericType gain, NumericType sampleRate) noexcept
    {
        this->setCoefficients (
            MatchedSecondOrderDesign::lowShelf ((double) frequency, (double) q, (double) gain, (double) sampleRate));
    }
};
} // namespace kit
