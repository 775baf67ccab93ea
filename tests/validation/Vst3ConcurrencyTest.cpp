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

// While a thread processes blocks of 32 samples, the message thread moves every parameter as
// fast as it can. No block may go bad, and the last value the host set for each parameter must
// reach the processor: the saved state equals, byte for byte, that of an instance that was given
// the same values calmly, one at a time.
//
// Saved states are compared rather than normalised values read back after a restore: the
// plug-in keeps each value in its own units as a float, so near the end of a steeply skewed range
// (the bottom of Q's) neighbouring normalised values are one and the same value, and a restored
// instance reports the normalised value that float maps back to. Which values the seeded moves
// end on depends on how the two threads happen to interleave.
TEST (Vst3Concurrency, ParametersMovedOnTheMessageThreadWhileAThreadProcessesAllArrive)
{
    constexpr int blockSize = 32;
    constexpr int minimumBlocks = 500;
    constexpr int minimumMoves = 64;
    HostedEffect effect (48000.0, blockSize);
    ASSERT_TRUE (effect.isLoaded());

    // Both threads keep going until each has done its share, however the scheduler treats them.
    const auto noise = makeNoise (2, blockSize, 0.5f, 5);
    std::atomic<bool> movesDone { false };
    std::atomic<int> blocks { 0 }, badBlocks { 0 };
    std::thread audio (
        [&]
        {
            while (! movesDone)
            {
                badBlocks += findSampleFaults (effect.process (noise)).any() ? 1 : 0;
                ++blocks;
            }
        });

    juce::Random random (9);
    for (int moves = 0; moves < minimumMoves || blocks < minimumBlocks; ++moves)
    {
        effect.randomiseParameters (random);
        if (moves % 16 == 15)
            kelvane::test::runMessageLoop (1);
    }
    movesDone = true;
    audio.join();
    EXPECT_EQ (badBlocks.load(), 0);

    const auto lastValues = effect.parameterValues();
    effect.processSilence (blockSize);

    HostedEffect calm (48000.0, blockSize);
    ASSERT_TRUE (calm.isLoaded());
    for (int index = 0; index < HostedParameter::hostBypass; ++index)
        calm.set (index, lastValues[(size_t) index]);
    calm.processSilence (blockSize);

    EXPECT_EQ (effect.saveState(), calm.saveState());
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

    // JUCE's VST3 host asserts when a state is set off the message thread (its
    // setStateInformation), and then takes the message-manager lock, which the message loop below
    // grants. It then hands the state to the plug-in's controller on that thread, whose JUCE
    // wrapper announces the new parameter values at once (restartComponent), and JUCE's host
    // asserts again that such an announcement comes from the message thread.
    const kelvane::test::ScopedJuceAssertionsExpected settingOffTheMessageThread {
        { "juce_VST3PluginFormat.cpp", 2994 }, { "juce_VST3PluginFormat.cpp", 3635 }
    };
    // The state is set while blocks are being processed: the audio thread has begun before it.
    while (blocks.load() == 0)
        std::this_thread::yield();
    std::thread loader (
        [&]
        {
            effect.instance().setStateInformation (saved.getData(), (int) saved.getSize());
            loaded = true;
        });

    // The plug-in applies a state set off its message thread at that thread's next timer tick,
    // and only then tells the host of the new values. Under ThreadSanitizer on two busy cores that
    // tick was seen to come up to 8.7 s late, so the bound here is generous: the test is that the
    // values arrive, not how soon.
    constexpr int lateLoadMilliseconds = 30000;
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (
        [&] { return loaded && kelvane::test::parameterValuesMatch (effect.parameterValues(), values); },
        lateLoadMilliseconds));
    loader.join();
    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (badBlocks.load(), 0);

    effect.processSilence (effect.getMaximumBlockSize());
    EXPECT_EQ (effect.saveState(), saved);
}
} // namespace
