/*
 * Converts float blocks to and from two-lane double batches, each batch channel carrying one pair
 * of channels. Packing sizes the destination from the source. Unpacking asserts that the sizes
 * match, then works over the smaller of the two sizes in each dimension.
 */
#include "kit/dsp/BufferConversion.h"

namespace kit
{
void BufferConversion::packChannelPairs (const juce::dsp::AudioBlock<const float>& source,
                                         Buffer<DoublePairBatch>& destination) noexcept
{
    const auto numChannels = (int) source.getNumChannels();
    const auto numSamples = (int) source.getNumSamples();
    // The loop below takes its bound from this size; for example, 3 channels give 2 batch
    // channels.
    destination.setCurrentSize (getNumPackedChannels (numChannels), numSamples);

    for (int pair = 0; pair < destination.getNumChannels(); ++pair)
    {
        const auto* left = source.getChannelPointer ((size_t) (2 * pair));
        // With an odd channel count, the last pair has no right channel, so its lane 1 gets 0.0.
        const auto* right = 2 * pair + 1 < numChannels ? source.getChannelPointer ((size_t) (2 * pair + 1)) : nullptr;
        auto* out = destination.getWritePointer (pair);
        for (int n = 0; n < numSamples; ++n)
            out[n] = DoublePairBatch { (double) left[n], right != nullptr ? (double) right[n] : 0.0 };
    }
}

void BufferConversion::unpackChannelPairs (const Buffer<DoublePairBatch>& source,
                                           const juce::dsp::AudioBlock<float>& destination) noexcept
{
    const auto numChannels = (int) destination.getNumChannels();
    jassert (source.getNumChannels() == getNumPackedChannels (numChannels) &&
             source.getNumSamples() == (int) destination.getNumSamples());
    // Taking the minimum keeps a size mismatch, which is only asserted in debug builds, within
    // both buffers.
    const auto numPairs = juce::jmin (source.getNumChannels(), getNumPackedChannels (numChannels));
    const auto numSamples = juce::jmin (source.getNumSamples(), (int) destination.getNumSamples());

    for (int pair = 0; pair < numPairs; ++pair)
    {
        const auto* in = source.getReadPointer (pair);
        auto* left = destination.getChannelPointer ((size_t) (2 * pair));
        auto* right = 2 * pair + 1 < numChannels ? destination.getChannelPointer ((size_t) (2 * pair + 1)) : nullptr;
        for (int n = 0; n < numSamples; ++n)
        {
            // store_aligned needs storage aligned like the batch, which is why the stack array
            // carries alignas.
            alignas (DoublePairBatch) double lanes[2];
            in[n].store_aligned (lanes);
            left[n] = (float) lanes[0];
            // With an odd channel count, lane 1 of the last batch has no channel to go to and is
            // dropped.
            if (right != nullptr)
                right[n] = (float) lanes[1];
        }
    }
}
} // namespace kit
