/*
 * Checks that packing a float block into a buffer of two-lane double batches puts channel c in
 * lane c % 2 of pair c / 2, and that a missing lane left by an odd channel count reads zero. It
 * also checks that unpacking restores every original float exactly. Each channel count from one to
 * four is tried on a 37-sample block.
 */
#include <gtest/gtest.h>

#include "kit/dsp/BufferConversion.h"

namespace
{
/** A float block whose sample n of channel c is c + n / 1000 (distinct in every channel and sample). */
juce::AudioBuffer<float> makeNumberedBlock (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int n = 0; n < numSamples; ++n)
            block.setSample (channel, n, (float) channel + (float) n / 1000.0f);
    return block;
}
} // namespace

TEST (BufferConversion, PacksChannelPairsIntoLanesAndBack)
{
    for (int numChannels : { 1, 2, 3, 4 })
    {
        auto block = makeNumberedBlock (numChannels, 37);
        kit::Buffer<kit::DoublePairBatch> pairs;
        // Room for two pairs (four channels) and 64 samples; the assertions below expect packing
        // to set the current size to the pairs needed and to 37 samples.
        pairs.setMaxSize (2, 64);

        kit::BufferConversion::packChannelPairs (juce::dsp::AudioBlock<float> (block), pairs);

        // Rounds up: 3 channels need 2 pairs, the second holding channel 2 in lane 0 and zero in
        // lane 1.
        ASSERT_EQ (pairs.getNumChannels(), (numChannels + 1) / 2);
        ASSERT_EQ (pairs.getNumSamples(), 37);
        for (int channel = 0; channel < 2 * pairs.getNumChannels(); ++channel)
            for (int n = 0; n < 37; ++n)
            {
                // A float widened to double is exact, so no tolerance is needed; lanes past the
                // last real channel must read exactly 0.0.
                const auto expected = channel < numChannels ? (double) block.getSample (channel, n) : 0.0;
                ASSERT_EQ (pairs.getReadPointer (channel / 2)[n].get ((size_t) channel % 2), expected)
                    << numChannels << " channels, channel " << channel << ", sample " << n;
            }

        // Round trip into fresh storage.
        juce::AudioBuffer<float> result (numChannels, 37);
        // A sample that unpack does not write then reads 0 and not leftover memory; the exact
        // comparison relies on float to double to float being lossless.
        result.clear();
        kit::BufferConversion::unpackChannelPairs (pairs, juce::dsp::AudioBlock<float> (result));
        for (int channel = 0; channel < numChannels; ++channel)
            for (int n = 0; n < 37; ++n)
                ASSERT_EQ (result.getSample (channel, n), block.getSample (channel, n));
    }
}
