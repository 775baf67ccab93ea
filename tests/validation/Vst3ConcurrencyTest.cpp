#include "support/PreparedProcessor.h"
#include "support/SampleFaults.h"
#include "support/TestEnvironment.h"
#include "validation/HostedEffect.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kelvane::test::findSampleFaults;
using kelvane::test::HostedEffect;
using kelvane::test::makeNoise;
namespace HostedParameter = kelvane::test::HostedParameter;

// While a thread processes 500 blocks of 32 samples, the message thread moves every parameter
// as fast as it can. No block may go bad, and the last value of each parameter must have reached
// the processor: a fresh instance restored from the saved state shows exactly those values.
TEST (Vst3Concurrency, ParametersMovedOnTheMessageThreadWhileAThreadProcessesAllArrive)
{
    constexpr int blockSize = 32;
    constexpr int numBlocks = 500;
    HostedEffect effect (48000.0, blockSize);
    ASSERT_TRUE (effect.isLoaded());

    const auto input = makeNoise (2, blockSize * numBlocks, 0.5f, 5);
    juce::AudioBuffer<float> output;
    std::atomic<bool> started { false }, finished { false };

    std::thread audio (
        [&]
        {
            started = true;
            output = effect.process (input);
            finished = true;
        });

    juce::Random random (9);
    int moves = 0;
    while (!started)
        std::this_thread::yield();
    while (!finished)
    {
        effect.randomiseParameters (random);
        ++moves;
        if (moves % 16 == 0)
            kelvane::test::runMessageLoop (1);
    }
    audio.join();

    EXPECT_GT (moves, 1);
    const auto faults = findSampleFaults (output);
    EXPECT_FALSE (faults.any()) << faults.notANumber << " NaN, " << faults.infinite << " infinite, " << faults.subnormal
                                << " subnormal samples";

    const auto lastValues = effect.parameterValues();
    effect.processSilence (blockSize);

    HostedEffect fresh;
    ASSERT_TRUE (fresh.isLoaded());
    EXPECT_TRUE (fresh.restoreState (effect.saveState(), lastValues));
}

// Some hosts restore a project on a worker thread while the audio runs. The plug-in must take
// the state, without a bad block, and end with exactly the saved settings.
TEST (Vst3Concurrency, StateSetFromAnotherThreadWhileProcessingArrivesWhole)
{
    HostedEffect source;
    ASSERT_TRUE (source.isLoaded());
    juce::Random random (17);
    source.randomiseParameters (random);
    source.processSilence (source.getMaximumBlockSize());
    const auto saved = source.saveState();
    const auto values = source.parameterValues();

    HostedEffect effect (48000.0, 256);
    ASSERT_TRUE (effect.isLoaded());

    std::atomic<bool> running { true }, loaded { false };
    std::atomic<int> blocks { 0 }, badBlocks { 0 };
    std::thread audio (
        [&]
        {
            const auto noise = makeNoise (2, 256, 0.5f, 6);
            while (running)
            {
                badBlocks += findSampleFaults (effect.process (noise)).any() ? 1 : 0;
                ++blocks;
            }
        });

    // JUCE's VST3 host asserts when a state is set off the message thread, and then takes the
    // message-manager lock, which the message loop below grants.
    const kelvane::test::ScopedJuceAssertionsExpected settingOffTheMessageThread;
    std::thread loader (
        [&]
        {
            effect.instance().setStateInformation (saved.getData(), (int) saved.getSize());
            loaded = true;
        });

    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (
        [&] { return loaded && kelvane::test::parameterValuesMatch (effect.parameterValues(), values); }, 5000));
    loader.join();
    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (badBlocks.load(), 0);

    effect.processSilence (effect.getMaximumBlockSize());
    EXPECT_EQ (effect.saveState(), saved);
}
} // namespace
