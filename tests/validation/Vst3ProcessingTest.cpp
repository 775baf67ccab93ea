#include "support/PreparedProcessor.h"
#include "support/SampleFaults.h"
#include "validation/HostedEffect.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::findSampleFaults;
using kelvane::test::HostedEffect;
using kelvane::test::makeNoise;
namespace HostedParameter = kelvane::test::HostedParameter;

using kelvane::test::hostSampleRates;

// Block sizes a host may use; "varying" changes the size from block to block.
constexpr int varyingBlockSize = 0;
constexpr int largestBlockSize = 1024;
constexpr int blockSizes[] = { 32, 64, 128, 256, 512, largestBlockSize, varyingBlockSize };

constexpr int settingsPerRun = 6;
constexpr double secondsPerSetting = 0.1;

/** Sizes from one sample to the prepared maximum, both ends first. */
HostedEffect::BlockSizes varyingSizes (juce::Random& random)
{
    return [&random] (int blockIndex)
    {
        if (blockIndex == 0)
            return 1;
        if (blockIndex == 1)
            return largestBlockSize;
        return 1 + random.nextInt (largestBlockSize);
    };
}

/** Noise leaves hardly an exact zero in any output: a run of them means the plug-in left part of
    a block or a channel unwritten. */
int countExactZeros (const juce::AudioBuffer<float>& buffer, int start)
{
    int zeros = 0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int n = start; n < buffer.getNumSamples(); ++n)
            zeros += buffer.getSample (channel, n) == 0.0f ? 1 : 0;
    return zeros;
}

class Vst3Processing : public ::testing::TestWithParam<std::tuple<double, int>>
{
};

TEST_P (Vst3Processing, NoiseWithRandomSettingsLeavesEverySampleOfEveryChannelFinite)
{
    const auto [sampleRate, blockSize] = GetParam();
    HostedEffect effect (sampleRate, blockSize == varyingBlockSize ? largestBlockSize : blockSize);
    ASSERT_TRUE (effect.isLoaded());
    auto& instance = effect.instance();
    ASSERT_EQ (instance.getTotalNumInputChannels(), 2);
    ASSERT_EQ (instance.getTotalNumOutputChannels(), 2);

    juce::Random random ((juce::int64) sampleRate + blockSize);
    const auto sizes = blockSize == varyingBlockSize ? varyingSizes (random) : HostedEffect::BlockSizes {};
    const auto length = (int) (sampleRate * secondsPerSetting);

    for (int setting = 0; setting < settingsPerRun; ++setting)
    {
        SCOPED_TRACE ("setting " + juce::String (setting));
        effect.randomiseParameters (random);
        const auto input = makeNoise (2, length, 0.5f, random.nextInt64());
        const auto output = effect.process (input, sizes);

        ASSERT_EQ (output.getNumChannels(), 2);
        ASSERT_EQ (output.getNumSamples(), length);
        const auto faults = findSampleFaults (output);
        EXPECT_FALSE (faults.any()) << faults.notANumber << " NaN, " << faults.infinite << " infinite, "
                                    << faults.subnormal << " subnormal samples";

        // The first run starts with the plug-in's latency of silence.
        const auto written = setting == 0 ? instance.getLatencySamples() : 0;
        EXPECT_LE (countExactZeros (output, written), length / 10000);
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, Vst3Processing,
                          ::testing::Combine (::testing::ValuesIn (hostSampleRates), ::testing::ValuesIn (blockSizes)),
                          [] (const auto& instantiation)
                          {
                              const auto blockSize = std::get<1> (instantiation.param);
                              return std::to_string ((int) std::get<0> (instantiation.param)) + "Hz_" +
                                     (blockSize == varyingBlockSize ? std::string ("varying")
                                                                    : std::to_string (blockSize));
                          });

// Regression: inside a Linux VST3 the host prepares the plug-in on a thread that is not the
// plug-in's message thread, and JUCE's graph then prepared its nodes later on that thread. The
// first blocks came out silent and the audio thread used the dry/wet mixer while it was being
// prepared. Processing must work from the first block after preparing.
TEST (Vst3Preparation, ProcessingWorksFromTheFirstBlockAfterPreparing)
{
    HostedEffect effect (44100.0, 256);
    ASSERT_TRUE (effect.isLoaded());

    for (const auto sampleRate : hostSampleRates)
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz");
        effect.prepare (sampleRate, 512);
        effect.set (HostedParameter::bandOn, 1.0f);

        const auto output = effect.process (makeNoise (2, 512, 0.5f, 4));
        const auto latency = effect.instance().getLatencySamples();
        EXPECT_EQ (countExactZeros (output, latency), 0);
    }
}

// Hosts change the rate by preparing again, some without releasing first: the pass-through must
// follow the latency at the new rate, and nothing of the old rate may leak into the new one.
TEST (Vst3Preparation, PreparingAgainAtANewRateWithoutReleasingKeepsTheOutputCleanAndAligned)
{
    HostedEffect effect (44100.0, 512);
    ASSERT_TRUE (effect.isLoaded());
    juce::Random random (7);

    const std::pair<double, int> preparations[] = {
        { 48000.0, 256 }, { 192000.0, 1024 }, { 44100.0, 32 }, { 96000.0, 512 }, { 88200.0, 128 }
    };
    for (const auto& [sampleRate, blockSize] : preparations)
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize));
        effect.process (makeNoise (2, blockSize * 4, 0.5f, 1));
        effect.prepare (sampleRate, blockSize);

        effect.randomiseParameters (random);
        effect.set (HostedParameter::bandOn, 1.0f);
        const auto faults = findSampleFaults (effect.process (makeNoise (2, (int) sampleRate / 10, 0.5f, 2)));
        EXPECT_FALSE (faults.any());

        // Band off: the input passes, delayed by exactly the reported latency and untouched.
        effect.set (HostedParameter::bandOn, 0.0f);
        effect.processSilence ((int) sampleRate / 4);
        const auto latency = effect.instance().getLatencySamples();
        const auto input = makeNoise (2, blockSize * 8, 0.5f, 3);
        const auto output = effect.process (input);
        EXPECT_EQ (kelvane::test::maxErrorFromDelayedInput (output, input, latency, 0, output.getNumSamples()), 0.0f);
    }
}
// VST3 hosts call the plug-in with no samples to hand over parameter changes (and the bypass
// switch). Such a call reached every node, which asserted on the empty block, and the equaliser
// spent its cross-fade of a band-type change on it; now it only takes the changes.
TEST (Vst3EmptyBlocks, BetweenBlocksWhileParametersChangeLeaveTheOutputAsWithoutThem)
{
    constexpr int blockSize = 256, numBlocks = 24;
    const auto input = makeNoise (2, numBlocks * blockSize, 0.5f, 22);

    const auto runWithEmptyBlocks = [&] (int emptyBlocksBefore)
    {
        HostedEffect effect (48000.0, blockSize);
        EXPECT_TRUE (effect.isLoaded());
        juce::Random random (23);
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        for (int block = 0; block < numBlocks; ++block)
        {
            effect.randomiseParameters (random);
            effect.set (HostedParameter::hostBypass, block % 4 == 3 ? 1.0f : 0.0f);
            for (int empty = 0; empty <= emptyBlocksBefore; ++empty)
            {
                const auto length = empty == emptyBlocksBefore ? blockSize : 0;
                juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), 2, block * blockSize, length);
                effect.instance().processBlock (view, midi);
            }
        }
        return output;
    };

    const auto output = runWithEmptyBlocks (2);
    const auto expected = runWithEmptyBlocks (0);
    EXPECT_EQ (kelvane::test::maxDifference (output, expected, 0, 0, output.getNumSamples()), 0.0f);
    EXPECT_EQ (kelvane::test::maxDifference (output, expected, 1, 0, output.getNumSamples()), 0.0f);
    EXPECT_FALSE (findSampleFaults (output).any());
}
} // namespace
