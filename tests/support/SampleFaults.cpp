/*
 * Checks every sample of every channel once and tallies NaN, infinite and subnormal values into a
 * SampleFaults; zeros and normal numbers fall to the default case and count nothing.
 */
#include "support/SampleFaults.h"

#include <cmath>

namespace kelvane::test
{
SampleFaults findSampleFaults (const juce::AudioBuffer<float>& buffer)
{
    // Every count starts at zero, so a buffer with no channels or no samples gives a result whose
    // any() is false.
    SampleFaults faults;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            switch (std::fpclassify (buffer.getSample (channel, n)))
            {
            case FP_NAN:
                ++faults.notANumber;
                break;
            case FP_INFINITE:
                ++faults.infinite;
                break;
            case FP_SUBNORMAL:
                ++faults.subnormal;
                break;
            default:
                break;
            }
    return faults;
}
} // namespace kelvane::test
