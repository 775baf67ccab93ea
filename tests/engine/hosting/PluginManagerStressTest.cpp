#include "source/engine/hosting/PluginManager.h"
#include "support/BuiltPlugin.h"
#include "support/FakePluginFormat.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/**
    The audio thread processes without pause and another thread saves the state, while the
    message thread loads, swaps and unloads the hosted plug-in. Nothing may crash or use a
    node or instance after it was released (the sanitizer builds run this too).
*/
TEST (PluginManagerStress, LoadsSwapsAndUnloadsWhileAudioRunsAndStateIsSaved)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    auto& manager = *processor.pluginManager;
    manager.formatManager.addFormat (new kelvane::test::FakePluginFormat());
    manager.knownPluginList.addType (kelvane::test::FakePluginFormat::describe ("fake"));
    const auto kelvane = kelvane::test::describeBuiltVst3();
    manager.knownPluginList.addType (kelvane);

    // JUCE's VST3 host asserts when the hosted VST3's state is read off the message thread (its
    // getStateInformation), and then takes the message-manager lock: what a host that saves on its
    // own thread gets while a VST3 is hosted.
    const kelvane::test::ScopedJuceAssertionsExpected savingOffTheMessageThread { { "juce_VST3PluginFormat.cpp",
                                                                                    2974 } };

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, saves { 0 };

    std::thread audio (
        [&]
        {
            auto signal = kelvane::test::makeNoise (2, effect.blockSize, 0.5f, 11);
            juce::MidiBuffer midi;
            while (running)
            {
                processor.processBlock (signal, midi);
                ++blocks;
            }
        });

    std::thread saver (
        [&]
        {
            while (running)
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                ++saves;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    const juce::String identifiers[] = { kelvane.fileOrIdentifier, "fake", {}, "fake", kelvane.fileOrIdentifier, {} };
    constexpr int rounds = 300;
    for (int round = 0; round < rounds; ++round)
    {
        processor.getState().nonParams.hostedPluginIdentifier.set (identifiers[round % std::size (identifiers)]);
        kelvane::test::runMessageLoop (2);
    }

    kelvane::test::runMessageLoop (200);
    running = false;
    audio.join();
    saver.join();

    EXPECT_GT (blocks.load(), rounds);
    EXPECT_GT (saves.load(), 0);
    EXPECT_EQ (processor.processorGraph->getConnections().size(), 16u) << "the last identifier unloads";
}

/**
    Hosts stop and start (a reset) from a thread of their own while the message thread swaps the
    hosted plug-in: the reset must not walk the graph's nodes while a swap changes them (the
    ThreadSanitizer build runs this), and it still reaches the plug-in in the slot.
*/
TEST (PluginManagerStress, ResetsFromTheHostsThreadWhileTheHostedPluginIsSwapped)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    auto& manager = *processor.pluginManager;
    manager.formatManager.addFormat (new kelvane::test::FakePluginFormat());
    manager.knownPluginList.addType (kelvane::test::FakePluginFormat::describe ("fake"));

    std::atomic<bool> running { true };
    std::atomic<int> resets { 0 };
    std::thread host (
        [&]
        {
            while (running)
            {
                processor.reset();
                ++resets;
                std::this_thread::yield();
            }
        });

    constexpr int rounds = 200;
    for (int round = 0; round < rounds; ++round)
    {
        processor.getState().nonParams.hostedPluginIdentifier.set (round % 2 == 0 ? "fake" : juce::String());
        kelvane::test::runMessageLoop (2);
    }

    processor.getState().nonParams.hostedPluginIdentifier.set ("fake");
    ASSERT_TRUE (
        kelvane::test::runMessageLoopUntil ([&] { return processor.getHostedPluginInstance() != nullptr; }, 5000));
    running = false;
    host.join();
    EXPECT_GT (resets.load(), rounds);

    auto* hosted = dynamic_cast<kelvane::test::FakePluginInstance*> (processor.getHostedPluginInstance());
    ASSERT_NE (hosted, nullptr);
    const auto resetsBefore = hosted->resets.load();
    processor.reset();
    EXPECT_EQ (hosted->resets.load(), resetsBefore + 1);
}
} // namespace
