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
    const int blockSizes[] = { 512, 100, 1, 512, 77, 300 };
    const float proportions[] = { 0.5f, 0.5f, 1.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.8f };

    for (const auto latency : { 0, 1, 37, 1300 })
    {
        velmora::DryWetMixer mixer (maximumLatency);
        juce::dsp::DryWetMixer<float> reference (maximumLatency);
        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, 2 };
        mixer.prepare (spec);
        reference.prepare (spec);
        mixer.setWetLatency (latency);
        reference.setWetLatency ((float) latency);

        for (int block = 0; block < 40; ++block)
        {
            const auto numSamples = blockSizes[block % std::size (blockSizes)];
            const auto dry = makeNoise (2, numSamples, 0.5f, block);
            const auto wet = makeNoise (2, numSamples, 0.5f, 1000 + block);
            const auto proportion = proportions[(block / 3) % std::size (proportions)];

            auto mixed = wet;
            mixer.setWetMixProportion (proportion);
            mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
            mixer.mixWetSamples (juce::dsp::AudioBlock<float> (mixed));

            auto expected = wet;
            reference.setWetMixProportion (proportion);
            reference.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
            reference.mixWetSamples (juce::dsp::AudioBlock<float> (expected));

            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < numSamples; ++n)
                    ASSERT_EQ (mixed.getSample (channel, n), expected.getSample (channel, n))
                        << "latency " << latency << ", block " << block << ", channel " << channel << ", sample " << n;
        }
    }
}
} // namespace
