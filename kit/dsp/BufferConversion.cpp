#include "kit/dsp/BufferConversion.h"

namespace kit
{
void BufferConversion::convertToDouble (const juce::dsp::AudioBlock<const float>& source,
                                        Buffer<double>& destination) noexcept
{
    const auto numSamples = (int) source.getNumSamples();
    destination.setCurrentSize ((int) source.getNumChannels(), numSamples);

    for (int channel = 0; channel < destination.getNumChannels(); ++channel)
    {
        const auto* in = source.getChannelPointer ((size_t) channel);
        auto* out = destination.getWritePointer (channel);
        for (int n = 0; n < destination.getNumSamples(); ++n)
            out[n] = (double) in[n];
    }
}

void BufferConversion::convertToFloat (const Buffer<double>& source,
                                       const juce::dsp::AudioBlock<float>& destination) noexcept
{
    jassert ((int) destination.getNumChannels() == source.getNumChannels() &&
             (int) destination.getNumSamples() == source.getNumSamples());
    const auto numChannels = juce::jmin ((int) destination.getNumChannels(), source.getNumChannels());
    const auto numSamples = juce::jmin ((int) destination.getNumSamples(), source.getNumSamples());

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* in = source.getReadPointer (channel);
        auto* out = destination.getChannelPointer ((size_t) channel);
        for (int n = 0; n < numSamples; ++n)
            out[n] = (float) in[n];
    }
}

void BufferConversion::packChannelPairs (const Buffer<double>& source, Buffer<DoublePairBatch>& destination) noexcept
{
    const auto numChannels = source.getNumChannels();
    const auto numSamples = source.getNumSamples();
    destination.setCurrentSize (getNumPackedChannels (numChannels), numSamples);

    for (int pair = 0; pair < destination.getNumChannels(); ++pair)
    {
        const auto* left = source.getReadPointer (2 * pair);
        const auto* right = 2 * pair + 1 < numChannels ? source.getReadPointer (2 * pair + 1) : nullptr;
        auto* out = destination.getWritePointer (pair);
        for (int n = 0; n < destination.getNumSamples(); ++n)
            out[n] = DoublePairBatch { left[n], right != nullptr ? right[n] : 0.0 };
    }
}

void BufferConversion::unpackChannelPairs (const Buffer<DoublePairBatch>& source, Buffer<double>& destination) noexcept
{
    const auto numChannels = destination.getNumChannels();
    jassert (source.getNumChannels() == getNumPackedChannels (numChannels));
    const auto numPairs = juce::jmin (source.getNumChannels(), getNumPackedChannels (numChannels));
    destination.setCurrentSize (numChannels, source.getNumSamples());

    for (int pair = 0; pair < numPairs; ++pair)
    {
        const auto* in = source.getReadPointer (pair);
        auto* left = destination.getWritePointer (2 * pair);
        auto* right = 2 * pair + 1 < numChannels ? destination.getWritePointer (2 * pair + 1) : nullptr;
        for (int n = 0; n < destination.getNumSamples(); ++n)
        {
            alignas (DoublePairBatch) double lanes[2];
            in[n].store_aligned (lanes);
            left[n] = lanes[0];
            if (right != nullptr)
                right[n] = lanes[1];
        }
    }
}
} // namespace kit
