#include "source/engine/graph/PostProcessor.h"
#include "source/engine/PluginProcessor.h"

#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::makeNoise;

/**
    The output gain stage must give exactly the samples of JUCE's dsp::Gain with the same 0.05 s
    ramp, on which the effect's nulls were built: the fade-in from silence after the first
    preparation, ramps to new gains that cross block boundaries, steady gains (unity included),
    after a reset, and after a second preparation.
*/
TEST (PostProcessor, GivesJucesGainSamplesExactly)
{
    constexpr double sampleRate = 48000.0;
    constexpr int maximumBlockSize = 512;
    velmora::PluginProcessor owner; // only its plug-in state is used
    auto& outputGain = *owner.getState().params.outputGain;
    velmora::PostProcessor post (owner.getState());

    juce::dsp::Gain<float> reference;
    const auto prepareBoth = [&]
    {
        post.prepareToPlay (sampleRate, maximumBlockSize);
        reference.prepare ({ sampleRate, (juce::uint32) maximumBlockSize, 2 });
        reference.setRampDurationSeconds (0.05);
    };
    prepareBoth();

    const float gainsDecibels[] = { 0.0f,   0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 6.0f,
                                    -12.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f };
    const int blockSizes[] = { 512, 100, 1, 512, 77, 300 };
    juce::MidiBuffer midi;
    for (int block = 0; block < 60; ++block)
    {
        if (block == 30)
        {
            post.reset();
            reference.reset();
        }
        if (block == 45)
            prepareBoth();

        const auto gainDecibels = gainsDecibels[(block / 2) % std::size (gainsDecibels)];
        outputGain.setValueNotifyingHost (outputGain.convertTo0to1 (gainDecibels));
        const auto numSamples = blockSizes[block % std::size (blockSizes)];
        auto processed = makeNoise (2, numSamples, 0.5f, block);
        auto expected = processed;

        post.processBlock (processed, midi);
        reference.setGainDecibels (outputGain.getCurrentValue());
        juce::dsp::AudioBlock<float> expectedBlock (expected);
        reference.process (juce::dsp::ProcessContextReplacing<float> (expectedBlock));

        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < numSamples; ++n)
                ASSERT_EQ (processed.getSample (channel, n), expected.getSample (channel, n))
                    << "block " << block << ", channel " << channel << ", sample " << n;
    }
}
} // namespace
