/*
 * Checks velmora::DryWetMixer sample for sample against juce::dsp::DryWetMixer<float>, feeding
 * both the same seeded noise as dry and wet input. Each block follows one order on both mixers:
 * set the proportion, push the dry samples, then mix into a copy of the wet block. The second test
 * also runs a separate mixer's delayDrySamples, which replaces a block with the dry signal delayed
 * by the latency. That output is checked against the source buffer read latency samples back.
 */
#include "source/engine/dsp/DryWetMixer.h"

#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::makeNoise;

/**
    The mixer must give exactly the samples of JUCE's DryWetMixer (linear rule, the same
    latency), which the effect's nulls were built on: whatever the latency (none, less than a
    block, more than one), the block sizes, and proportions that ramp across block boundaries.
*/
TEST (DryWetMixer, GivesJucesSamplesExactly)
{
    constexpr double sampleRate = 48000.0;
    constexpr int maximumBlockSize = 512;
    constexpr int maximumLatency = 50000;
    // The sizes repeat every six blocks, so single-sample blocks, blocks shorter than a latency of
    // 1300, and blocks of the full prepared maximum of 512 all occur.
    const int blockSizes[] = { 512, 100, 1, 512, 77, 300 };
    const float proportions[] = { 0.5f, 0.5f, 1.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.8f };

    // 0 and 1 are the shortest lengths, 37 falls inside most blocks, and 1300 spans more than two
    // full 512-sample blocks.
    for (const auto latency : { 0, 1, 37, 1300 })
    {
        velmora::DryWetMixer mixer (maximumLatency);
        juce::dsp::DryWetMixer<float> reference (maximumLatency);
        // Both mixers get one spec with two channels, and setWetLatency is called only after
        // prepare on each.
        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, 2 };
        mixer.prepare (spec);
        reference.prepare (spec);
        mixer.setWetLatency (latency);
        reference.setWetLatency ((float) latency);

        for (int block = 0; block < 40; ++block)
        {
            // std::size gives 6, so for example block 7 uses blockSizes[1] = 100.
            const auto numSamples = blockSizes[block % std::size (blockSizes)];
            // Dry and wet noise are made from different seeds (block and 1000 + block), so the mix
            // does not reduce to a single signal.
            const auto dry = makeNoise (2, numSamples, 0.5f, block);
            const auto wet = makeNoise (2, numSamples, 0.5f, 1000 + block);
            // Dividing by 3 holds each proportion for three blocks: blocks 0–5 use 0.5, 6–8 use
            // 1.0 and 9–11 use 0.0. A change can land while the previous ramp is still running
            // across a block boundary.
            const auto proportion = proportions[(block / 3) % std::size (proportions)];

            // The mixer writes its result over the wet block, so each side gets its own copy of
            // wet.
            auto mixed = wet;
            mixer.setWetMixProportion (proportion);
            mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
            mixer.mixWetSamples (juce::dsp::AudioBlock<float> (mixed));

            auto expected = wet;
            reference.setWetMixProportion (proportion);
            reference.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
            reference.mixWetSamples (juce::dsp::AudioBlock<float> (expected));

            // ASSERT_EQ on floats demands bit-identical samples and stops at the first mismatch.
            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < numSamples; ++n)
                    ASSERT_EQ (mixed.getSample (channel, n), expected.getSample (channel, n))
                        << "latency " << latency << ", block " << block << ", channel " << channel << ", sample " << n;
        }
    }
}

/**
    A reset silences the dry samples from before it in the mix, as JUCE's mixer clears its line,
    while the pass-through, which reads the same line, goes on with them: a host's reset must not
    cut into the bypassed signal.
*/
TEST (DryWetMixer, ResetSilencesTheMixButNotThePassThrough)
{
    constexpr double sampleRate = 48000.0;
    constexpr int maximumBlockSize = 512;
    constexpr int maximumLatency = 50000;
    // The reset comes before block 6 is pushed, after 6 × 512 = 3072 dry samples have already gone
    // into the line.
    constexpr int numBlocks = 12, resetBlock = 6;
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, 2 };

    for (const auto latency : { 37, 1300 })
    {
        velmora::DryWetMixer mixer (maximumLatency), passThrough (maximumLatency);
        juce::dsp::DryWetMixer<float> reference (maximumLatency);
        // Both velmora mixers are set up identically, so they differ only in which method reads
        // the dry line.
        for (auto* prepared : { &mixer, &passThrough })
        {
            prepared->prepare (spec);
            prepared->setWetLatency (latency);
            prepared->setWetMixProportion (0.3f);
        }
        reference.prepare (spec);
        reference.setWetLatency ((float) latency);
        reference.setWetMixProportion (0.3f);

        // One long dry buffer, cut into 512-sample sub-blocks, lets the pass-through expectation
        // index the source directly.
        const auto dry = makeNoise (2, numBlocks * maximumBlockSize, 0.5f, latency);
        for (int block = 0; block < numBlocks; ++block)
        {
            if (block == resetBlock)
            {
                mixer.reset();
                passThrough.reset();
                reference.reset();
            }

            const juce::dsp::AudioBlock<const float> blockDry = juce::dsp::AudioBlock<const float> (dry).getSubBlock (
                (size_t) (block * maximumBlockSize), (size_t) maximumBlockSize);
            const auto wet = makeNoise (2, maximumBlockSize, 0.5f, 1000 + block);
            auto mixed = wet, expected = wet;
            mixer.pushDrySamples (blockDry);
            mixer.mixWetSamples (juce::dsp::AudioBlock<float> (mixed));
            reference.pushDrySamples (blockDry);
            reference.mixWetSamples (juce::dsp::AudioBlock<float> (expected));

            juce::AudioBuffer<float> passed (2, maximumBlockSize);
            juce::dsp::AudioBlock<float> (passed).copyFrom (blockDry);
            passThrough.delayDrySamples (juce::dsp::AudioBlock<float> (passed));

            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < maximumBlockSize; ++n)
                {
                    ASSERT_EQ (mixed.getSample (channel, n), expected.getSample (channel, n))
                        << "latency " << latency << ", block " << block << ", sample " << n;
                    // With latency 37, block 6 and n 0, source is 3072 − 37 = 3035, a sample
                    // pushed before the reset that the pass-through must still return. A negative
                    // source means nothing had been pushed that far back, so zero is expected.
                    const auto source = block * maximumBlockSize + n - latency;
                    ASSERT_EQ (passed.getSample (channel, n), source >= 0 ? dry.getSample (channel, source) : 0.0f)
                        << "latency " << latency << ", block " << block << ", sample " << n;
                }
        }
    }
}
} // namespace
