#pragma once

#include <juce_dsp/juce_dsp.h>

#include "kit/dsp/Buffer.h"
#include "kit/dsp/SampleTypeHelpers.h"

namespace kit
{
/**
    Moves a block of audio between single precision, double precision and pairs of channels packed
    into two-double SIMD batches.

    Packing puts channel 2k into lane 0 and channel 2k + 1 into lane 1 of batch channel k; with an
    odd number of channels, lane 1 of the last batch channel is zero. Each operation sets the
    destination's current size (which must fit in its allocated room) and allocates nothing.
*/
class BufferConversion
{
public:
    /** The number of batch channels that carry the given number of channels. */
    static constexpr int getNumPackedChannels (int numChannels) noexcept { return (numChannels + 1) / 2; }

    /** Copies the block into the buffer, converted to double. */
    static void convertToDouble (const juce::dsp::AudioBlock<const float>& source,
                                 Buffer<double>& destination) noexcept;

    /** Copies the buffer back into the block of the same size, converted to float. */
    static void convertToFloat (const Buffer<double>& source, const juce::dsp::AudioBlock<float>& destination) noexcept;

    /** Packs the channels in pairs into batches. */
    static void packChannelPairs (const Buffer<double>& source, Buffer<DoublePairBatch>& destination) noexcept;

    /** Unpacks the batches into the buffer's channels; the inverse of packChannelPairs. The
        destination keeps its number of channels, which says whether the last lane 1 is used. */
    static void unpackChannelPairs (const Buffer<DoublePairBatch>& source, Buffer<double>& destination) noexcept;
};
} // namespace kit
