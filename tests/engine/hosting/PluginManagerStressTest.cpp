#include "kit/state/JSONTextCodec.h"
#include "source/engine/hosting/PluginManager.h"
#include "support/BuiltPlugin.h"
#include "support/FakePluginFormat.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace
{
using kelvane::test::FakePluginFormat;
using kelvane::test::FakePluginInstance;

/** A state of the effect naming the hosted plug-in and its state text, with `dry_wet` when given. */
juce::MemoryBlock stateDocument (const juce::String& identifier, const juce::String& stateText,
                                 std::optional<double> dryWet = {})
{
    auto parameters = nlohmann::json::array();
    if (dryWet.has_value())
        parameters = nlohmann::json::array ({ "dry_wet", *dryWet });
    const auto document =
        nlohmann::json::array ({ "0.0.55",
                                 nlohmann::json::array ({ "filterState", stateText.toStdString(), "file_or_identifier",
                                                          identifier.toStdString() }),
                                 parameters });
    const auto text = document.dump();
    return { text.data(), text.size() };
}

/** A value of the non-parameter or the parameter list of a saved state. */
nlohmann::json savedValue (const juce::MemoryBlock& saved, size_t list, const std::string& name)
{
    const auto values = kit::JSONTextCodec::parse (saved.getData(), saved.getSize())[list];
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        if (values[i] == name)
            return values[i + 1];
    return {};
}

/** The state text every test plug-in here has for its identifier, so that a pair shows whether
    it is whole. */
juce::String stateTextFor (const juce::String& identifier)
{
    if (identifier.isEmpty())
        return {};
    const auto bytes = "state of " + identifier;
    return juce::MemoryBlock (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8()).toBase64Encoding();
}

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
    ThreadSanitizer build runs this), must never meet a preparation or release of the hosted
    instance (which a swap makes), and it still reaches the plug-in in the slot.
*/
TEST (PluginManagerStress, ResetsFromTheHostsThreadWhileTheHostedPluginIsSwapped)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    auto& manager = *processor.pluginManager;
    manager.formatManager.addFormat (new kelvane::test::FakePluginFormat());
    manager.knownPluginList.addType (kelvane::test::FakePluginFormat::describe ("fake"));
    kelvane::test::overlappingFakeLifecycleCalls() = 0;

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
    EXPECT_EQ (kelvane::test::overlappingFakeLifecycleCalls().load(), 0);

    auto* hosted = dynamic_cast<kelvane::test::FakePluginInstance*> (processor.getHostedPluginInstance());
    ASSERT_NE (hosted, nullptr);
    const auto resetsBefore = hosted->resets.load();
    processor.reset();
    EXPECT_EQ (hosted->resets.load(), resetsBefore + 1);
}

/**
    A host saves on its own thread while the message thread changes the hosted plug-in's pair:
    picks in the window and whole state loads, of listed and unlisted plug-ins and of none. Every
    saved pair must be one that stood as a whole, never one plug-in's identifier with another's
    state text.
*/
TEST (PluginManagerStress, ASaveRacingPicksAndLoadsWritesOnlyWholePairs)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    auto& nonParams = processor.getState().nonParams;
    processor.pluginManager->formatManager.addFormat (new FakePluginFormat());
    processor.pluginManager->knownPluginList.addType (FakePluginFormat::describe ("fake"));

    const juce::String identifiers[] = { "fake", "/a.vst3", "/b.vst3", {} };
    std::vector<juce::MemoryBlock> loads;
    for (const auto& identifier : identifiers)
        loads.push_back (stateDocument (identifier, stateTextFor (identifier)));

    std::atomic<bool> running { true };
    std::atomic<int> saves { 0 }, brokenPairs { 0 };
    std::thread saver (
        [&]
        {
            while (running)
            {
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
                const auto identifier = savedValue (saved, 1, "file_or_identifier").get<std::string>();
                const auto stateText = savedValue (saved, 1, "filterState").get<std::string>();
                if (juce::String (stateText) != stateTextFor (identifier))
                    ++brokenPairs;
                ++saves;
            }
        });

    // Picks back to back, a whole load now and then, until the host has saved often enough (with
    // a bound for a machine that never lets it).
    constexpr int savesWanted = 2000;
    for (int round = 0; round < 200000 && saves < savesWanted; ++round)
    {
        const auto& identifier = identifiers[(size_t) round % std::size (identifiers)];
        if (round % 50 == 0)
            processor.setStateInformation (loads[(size_t) round % loads.size()].getData(),
                                           (int) loads[(size_t) round % loads.size()].getSize());
        else
            nonParams.setHostedPlugin (identifier, stateTextFor (identifier));
        if (round % 200 == 0)
            kelvane::test::runMessageLoop (1);
    }

    running = false;
    saver.join();
    kelvane::test::runMessageLoop (50);
    EXPECT_GE (saves.load(), savesWanted);
    EXPECT_EQ (brokenPairs.load(), 0) << "of " << saves.load() << " saves";
}

/**
    A host restores a state from its own thread and saves at once, before the message thread has
    run the restore: the save must hold what was restored, the hosted plug-in's state included,
    and once the restores have run the hosted instance has the last one.
*/
TEST (PluginManagerStress, ASaveRightAfterARestoreFromAHostsThreadHoldsTheRestoredState)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    processor.pluginManager->formatManager.addFormat (new FakePluginFormat());
    processor.pluginManager->knownPluginList.addType (FakePluginFormat::describe ("fake"));
    processor.getState().nonParams.setHostedPlugin ("fake", {});
    ASSERT_TRUE (
        kelvane::test::runMessageLoopUntil ([&] { return processor.getHostedPluginInstance() != nullptr; }, 5000));
    auto& fake = dynamic_cast<FakePluginInstance&> (*processor.getHostedPluginInstance());

    const auto stateTextOf = [] (double dryWet) { return stateTextFor ("fake at " + juce::String (dryWet)); };

    int staleSaves = 0;
    constexpr int restores = 40;
    for (int restore = 0; restore < restores; ++restore)
    {
        const auto dryWet = restore % 2 == 0 ? 0.25 : 0.75;
        const auto restored = stateDocument ("fake", stateTextOf (dryWet), dryWet);
        juce::MemoryBlock saved;
        std::thread hostThread (
            [&]
            {
                processor.setStateInformation (restored.getData(), (int) restored.getSize());
                processor.getStateInformation (saved);
            });
        hostThread.join();

        if (savedValue (saved, 2, "dry_wet") != dryWet ||
            savedValue (saved, 1, "filterState") != stateTextOf (dryWet).toStdString())
            ++staleSaves;

        // Now and then the message thread runs the restores between two of them.
        if (restore % 3 == 0)
            kelvane::test::runMessageLoop (2 * kit::DeferredStateLoader::timerIntervalMilliseconds);
    }
    EXPECT_EQ (staleSaves, 0) << "of " << restores;

    kelvane::test::runMessageLoop (5 * kit::DeferredStateLoader::timerIntervalMilliseconds);
    ASSERT_FALSE (fake.restoredStates.empty());
    EXPECT_EQ (fake.restoredStates.back().toBase64Encoding(), stateTextOf (0.75));
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_EQ (savedValue (saved, 1, "filterState"), stateTextOf (0.75).toStdString());
}
} // namespace
