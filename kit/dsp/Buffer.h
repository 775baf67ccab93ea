#pragma once

#include <vector>

#include <juce_core/juce_core.h>

namespace kit
{
/**
    A multi-channel audio buffer of any sample type, float, double or xsimd batches included.

    setMaxSize allocates room for a number of channels by a number of samples; setCurrentSize then
    picks the size of the block being processed within that room, without allocating. Channels
    are contiguous, each at a fixed offset of the maximum number of samples.

    Threads: setMaxSize allocates and runs before processing; everything else allocates nothing.
*/
template <typename SampleType>
class Buffer
{
public:
    /** Allocates room for the channels and samples, sets that as the current size and clears it. */
    void setMaxSize (int numChannels, int numSamples)
    {
        maxChannels = juce::jmax (0, numChannels);
        maxSamples = juce::jmax (0, numSamples);
        data.assign ((size_t) maxChannels * (size_t) maxSamples, SampleType {});
        currentChannels = maxChannels;
        currentSamples = maxSamples;
    }

    /** Sets the size of the current block, which must fit in the allocated room (it is limited to it). */
    void setCurrentSize (int numChannels, int numSamples) noexcept
    {
        jassert (numChannels <= maxChannels && numSamples <= maxSamples);
        currentChannels = juce::jlimit (0, maxChannels, numChannels);
        currentSamples = juce::jlimit (0, maxSamples, numSamples);
    }

    int getNumChannels() const noexcept { return currentChannels; }
    int getNumSamples() const noexcept { return currentSamples; }

    SampleType* getWritePointer (int channel) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, currentChannels));
        return data.data() + (size_t) channel * (size_t) maxSamples;
    }

    const SampleType* getReadPointer (int channel) const noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, currentChannels));
        return data.data() + (size_t) channel * (size_t) maxSamples;
    }

private:
    std::vector<SampleType> data;
    int maxChannels = 0;
    int maxSamples = 0;
    int currentChannels = 0;
    int currentSamples = 0;
};
} // namespace kit
