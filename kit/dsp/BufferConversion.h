#pragma once

#include <juce_dsp/juce_dsp.h>

#include "kit/dsp/Buffer.h"
#include "kit/dsp/SampleTypeHelpers.h"

namespace kit
{
/**
    Moves a block of single-precision audio into pairs of channels packed into two-double SIMD
    batches, and back.

    Packing puts channel 2k into lane 0 and channel 2k + 1 into lane 1 of batch channel k; with an
    odd number of channels, lane 1 of the last batch channel is zero. Each conversion is one pass
    over the block, converting as it moves (float to double is exact, and double to float rounds
    as a cast does). Each operation allocates nothing.
*/
class BufferConversion
{
public:
    /** The number of batch channels that carry the given number of channels. */
    static constexpr int getNumPackedChannels (int numChannels) noexcept { return (numChannels + 1) / 2; }

    /** Packs the block's channels in pairs into the batches, converted to double; sets the
        destination's current size, which must fit in its allocated room. */
    static void packChannelPairs (const juce::dsp::AudioBlock<const float>& source,
                                  Buffer<DoublePairBatch>& destination) noexcept;

    /** Unpacks the batches into the block's channels, converted to float; the inverse of
        packChannelPairs. The block's number of channels says whether the last lane 1 is used. */
    static void unpackChannelPairs (const Buffer<DoublePairBatch>& source,
                                    const juce::dsp::AudioBlock<float>& destination) noexcept;
};
} // namespace kit
