#include "source/engine/hosting/PluginManager.h"
#include "kit/state/JSONTextCodec.h"
#include "source/engine/hosting/HostedPluginStateCodec.h"
#include "support/BuiltPlugin.h"
#include "support/FakePluginFormat.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kelvane::test::FakePluginFormat;
using kelvane::test::FakePluginInstance;
using kelvane::test::PreparedProcessor;
using kelvane::test::runMessageLoop;
using kelvane::test::runMessageLoopUntil;

constexpr int loadTimeoutMilliseconds = 5000;

/** Records every instance the manager announces. */
struct RecordingListener : velmora::PluginManager::Listener
{
    void hostedPluginChanged (juce::AudioPluginInstance* instance) override { announced.push_back (instance); }
    std::vector<juce::AudioPluginInstance*> announced;
};

/** Stands in for the failure box: counts how many are open and keeps their messages. */
struct FailureBoxes
{
    struct Box : juce::Component
    {
        explicit Box (FailureBoxes& o)
            : owner (o)
        {
            ++owner.open;
        }
        ~Box() override { --owner.open; }
        FailureBoxes& owner;
    };

    velmora::PluginManager::FailureBoxFactory factory()
    {
        return [this] (const juce::String& message)
        {
            messages.add (message);
            return std::make_unique<Box> (*this);
        };
    }

    int open = 0;
    juce::StringArray messages;
};

/** A saved state of another effect whose hosted plug-in is `identifier` with `stateText`. */
juce::MemoryBlock stateNaming (const juce::String& identifier, const juce::String& stateText)
{
    PreparedProcessor other;
    other.processor.getState().nonParams.setHostedPlugin (identifier, stateText);
    juce::MemoryBlock saved;
    other.processor.getStateInformation (saved);
    return saved;
}

/** The hosted plug-in's pair in a saved state: identifier, then state text. */
std::pair<juce::String, juce::String> hostedPairIn (const juce::MemoryBlock& saved)
{
    const auto values = kit::JSONTextCodec::parse (saved.getData(), saved.getSize())[1];
    std::pair<juce::String, juce::String> pair;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
    {
        if (values[i] == "file_or_identifier")
            pair.first = juce::String (values[i + 1].get<std::string>());
        else if (values[i] == "filterState")
            pair.second = juce::String (values[i + 1].get<std::string>());
    }
    return pair;
}

/** JUCE's base-64 text of some bytes. */
juce::String stateTextOf (const juce::String& bytes)
{
    return juce::MemoryBlock (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8()).toBase64Encoding();
}

class PluginManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager().listeners.add (&listener);
        manager().createFailureBox = failureBoxes.factory();
        manager().formatManager.addFormat (new FakePluginFormat());
        kelvaneDescription = kelvane::test::describeBuiltVst3();
        manager().knownPluginList.addType (kelvaneDescription);
    }

    void TearDown() override
    {
        if (effect != nullptr)
            manager().listeners.remove (&listener);
    }

    velmora::PluginProcessor& processor() { return effect->processor; }
    velmora::PluginManager& manager() { return *processor().pluginManager; }
    auto& nonParams() { return processor().getState().nonParams; }
    float stateVersion() { return processor().getState().params.stateVersionNum->get(); }
    size_t numConnections() { return processor().processorGraph->getConnections().size(); }
    juce::String kelvanePath() const { return kelvaneDescription.fileOrIdentifier; }

    void host (const juce::String& identifier, const juce::String& hostedState = {})
    {
        nonParams().setHostedPlugin (identifier, hostedState);
    }

    /** Lets posted loads and creations run. */
    void settle() { runMessageLoop (50); }

    bool hostsSomething() { return processor().getHostedPluginInstance() != nullptr; }

    void processOneBlock()
    {
        juce::AudioBuffer<float> block (2, effect->blockSize);
        block.clear();
        juce::MidiBuffer midi;
        processor().processBlock (block, midi);
    }

    bool isConnected (juce::AudioProcessorGraph::Node* from, juce::AudioProcessorGraph::Node* to)
    {
        return processor().processorGraph->isConnected (from->nodeID, to->nodeID);
    }

    std::unique_ptr<PreparedProcessor> effect = std::make_unique<PreparedProcessor>();
    juce::PluginDescription kelvaneDescription;
    RecordingListener listener;
    FailureBoxes failureBoxes;
};

TEST_F (PluginManagerTest, LoadsAListedVst3BetweenTheSaturationAndTheInverseEqualiser)
{
    kelvane::test::LatencyReportCounter reports;
    processor().addListener (&reports);
    const auto versionBefore = stateVersion();

    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));

    auto hostedNode = processor().getHostedPluginNode();
    EXPECT_EQ (processor().processorGraph->getNumNodes(), 10);
    EXPECT_EQ (numConnections(), 18u);
    EXPECT_TRUE (isConnected (processor().oversamplingNode.get(), hostedNode.get()));
    EXPECT_TRUE (isConnected (hostedNode.get(), processor().deEqualizerNode.get()));
    EXPECT_FALSE (isConnected (processor().oversamplingNode.get(), processor().deEqualizerNode.get()));
    ASSERT_EQ (listener.announced.size(), 1u);
    EXPECT_EQ (listener.announced[0], processor().getHostedPluginInstance());
    // The load bumps once; the hosted Kelvane then reports its latency when it is prepared,
    // which is a processor change of its own and bumps again.
    EXPECT_GE (stateVersion(), versionBefore + 1.0f);

    const auto hostedLatency = processor().getHostedPluginInstance()->getLatencySamples();
    EXPECT_GT (hostedLatency, 0) << "the hosted Kelvane has its own oversampling latency";
    // The hosted VST3 reports its latency from its own message thread, so it may reach the effect
    // after a block has gone by: blocks keep coming, as from a host, until the effect reports it.
    const auto expected = hostedLatency + effect->oversamplingLatency();
    ASSERT_TRUE (runMessageLoopUntil (
        [&]
        {
            processOneBlock();
            return processor().getLatencySamples() == expected;
        },
        10000));
    runMessageLoop (50);
    EXPECT_EQ (reports.latencyChanges, 1);

    processor().removeListener (&reports);
}

TEST_F (PluginManagerTest, ALoadRequestBumpsTheVersionOnce)
{
    manager().knownPluginList.addType (FakePluginFormat::describe ("fake"));
    const auto versionBefore = stateVersion();

    host ("fake");
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));

    EXPECT_FLOAT_EQ (stateVersion(), versionBefore + 1.0f);
    EXPECT_EQ (listener.announced.size(), 1u);
}

/** Sines well inside the oversampling filters' pass band. */
juce::AudioBuffer<float> makeInBandSignal (int numSamples, double sampleRate)
{
    return kelvane::test::makeTones (2, numSamples, sampleRate, { 110.0, 1000.0, 4700.0, 12000.0 }, 0.2f);
}

TEST_F (PluginManagerTest, TheLatencyCompensationNullHoldsWithAHostedPlugin)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    const auto latency = processor().getHostedPluginInstance()->getLatencySamples() + effect->oversamplingLatency();

    const auto input = makeInBandSignal (48000, effect->sampleRate);

    // Band off: the delay line alone, exact.
    kelvane::test::setPlainValue (*effect->params().eqParams.eqParams[0].onOffParam, 0.0f);
    auto output = effect->process (input);
    EXPECT_EQ (kelvane::test::maxErrorFromDelayedInput (output, input, latency, 0, 48000), 0.0f);

    // Band on at neutral settings, half wet, through the hosted Kelvane at its neutral defaults:
    // dry and wet line up, so the mix is the delayed input apart from the two oversamplers'
    // pass-band ripple.
    kelvane::test::setPlainValue (*effect->params().eqParams.eqParams[0].onOffParam, 1.0f);
    effect->warmUp (20);
    output = effect->process (input);
    EXPECT_LT (kelvane::test::maxErrorFromDelayedInput (output, input, latency, 4800, 48000), 0.02f);
}

TEST_F (PluginManagerTest, UnloadTakesTheNodeOutAndAnnouncesNone)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    const auto versionBefore = stateVersion();

    host ({});
    settle();

    EXPECT_FALSE (hostsSomething());
    EXPECT_EQ (numConnections(), 16u);
    EXPECT_TRUE (isConnected (processor().oversamplingNode.get(), processor().deEqualizerNode.get()));
    ASSERT_EQ (listener.announced.size(), 2u);
    EXPECT_EQ (listener.announced[1], nullptr);
    EXPECT_FLOAT_EQ (stateVersion(), versionBefore + 1.0f);
}

TEST_F (PluginManagerTest, EmptyIdentifierWhileNothingIsHostedOnlyBumpsTheVersion)
{
    host (kelvanePath());
    settle();
    host ({});
    settle();
    listener.announced.clear();
    const auto versionBefore = stateVersion();

    // Setting a different value first makes "" a change again.
    nonParams().hostedPluginIdentifier.set ("/nowhere/listed.vst3");
    settle();
    host ({});
    settle();

    EXPECT_FALSE (hostsSomething());
    EXPECT_TRUE (listener.announced.empty());
    EXPECT_FLOAT_EQ (stateVersion(), versionBefore + 2.0f);
}

TEST_F (PluginManagerTest, AnUnlistedIdentifierKeepsWhatIsHosted)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    auto* hosted = processor().getHostedPluginInstance();
    const auto versionBefore = stateVersion();

    host ("/nowhere/listed.vst3");
    settle();

    EXPECT_EQ (processor().getHostedPluginInstance(), hosted);
    EXPECT_EQ (failureBoxes.messages.size(), 0);
    EXPECT_EQ (listener.announced.size(), 1u);
    EXPECT_FLOAT_EQ (stateVersion(), versionBefore + 1.0f);
}

TEST_F (PluginManagerTest, TheSameIdentifierWrittenAgainDoesNothing)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    auto* hosted = processor().getHostedPluginInstance();
    const auto versionBefore = stateVersion();

    host (kelvanePath(), "4.AAAA");
    settle();

    EXPECT_EQ (processor().getHostedPluginInstance(), hosted);
    EXPECT_EQ (listener.announced.size(), 1u);
    EXPECT_FLOAT_EQ (stateVersion(), versionBefore);
}

// A host restoring into a running instance (its undo, an A/B compare, its presets) names the
// plug-in that is hosted already: the restored state text must reach that instance, or the next
// save writes the instance's older state over it.
TEST_F (PluginManagerTest, ARestoreNamingTheHostedPluginAppliesItsStateToTheRunningInstance)
{
    manager().knownPluginList.addType (FakePluginFormat::describe ("fake"));
    host ("fake");
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    auto& fake = dynamic_cast<FakePluginInstance&> (*processor().getHostedPluginInstance());

    const auto restore = [this] (const juce::String& stateText)
    {
        const auto saved = stateNaming ("fake", stateText);
        processor().setStateInformation (saved.getData(), (int) saved.getSize());
    };
    const auto savedPair = [this]
    {
        juce::MemoryBlock saved;
        processor().getStateInformation (saved);
        return hostedPairIn (saved);
    };

    restore (stateTextOf ("quarter"));
    restore (stateTextOf ("three quarters"));
    settle();

    EXPECT_EQ (processor().getHostedPluginInstance(), &fake) << "no new instance";
    ASSERT_EQ (fake.restoredStates.size(), 2u);
    EXPECT_EQ (fake.restoredStates.back().toString(), "three quarters");
    EXPECT_EQ (savedPair(), std::make_pair (juce::String ("fake"), stateTextOf ("three quarters")));

    // The text the instance would save now, and a text alone outside a load, restore nothing.
    restore (stateTextOf ("three quarters"));
    nonParams().hostedPluginState.set (stateTextOf ("half"));
    settle();
    EXPECT_EQ (fake.restoredStates.size(), 2u);
}

// The same, while the named plug-in is still being created: the creation restores the text that
// the last restore brought, not the one it was asked with.
TEST_F (PluginManagerTest, ARestoreWhileTheNamedPluginIsCreatedReachesTheNewInstance)
{
    std::vector<juce::AudioPluginFormat::PluginCreationCallback> pending;
    PreparedProcessor slowEffect;
    auto& slow = slowEffect.processor;
    slow.pluginManager->formatManager.addFormat (new FakePluginFormat (&pending));
    slow.pluginManager->knownPluginList.addType (FakePluginFormat::describe ("slow"));

    const auto first = stateNaming ("slow", stateTextOf ("quarter"));
    slow.setStateInformation (first.getData(), (int) first.getSize());
    settle();
    ASSERT_EQ (pending.size(), 1u);

    const auto second = stateNaming ("slow", stateTextOf ("three quarters"));
    slow.setStateInformation (second.getData(), (int) second.getSize());
    pending[0](std::make_unique<FakePluginInstance> (2, "slow"), {});
    settle();

    auto* created = dynamic_cast<FakePluginInstance*> (slow.getHostedPluginInstance());
    ASSERT_NE (created, nullptr);
    ASSERT_EQ (created->restoredStates.size(), 1u);
    EXPECT_EQ (created->restoredStates[0].toString(), "three quarters");
}

TEST_F (PluginManagerTest, TwoChangesBeforeTheLoopTurnsBothLoadTheCurrentValue)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    listener.announced.clear();
    const auto versionBefore = stateVersion();

    host ({});
    host (kelvanePath());
    settle();

    ASSERT_EQ (listener.announced.size(), 2u);
    EXPECT_NE (listener.announced[0], nullptr);
    EXPECT_EQ (listener.announced[1], processor().getHostedPluginInstance());
    EXPECT_NE (listener.announced[0], listener.announced[1]) << "the second instance replaces the first";
    EXPECT_EQ (numConnections(), 18u);
    EXPECT_GE (stateVersion(), versionBefore + 2.0f) << "two loads, and the new instances' own reports";
}

TEST_F (PluginManagerTest, TheStateVersionWrapsFrom100To1)
{
    struct Step
    {
        float before, after;
    };
    for (auto step : { Step { 1.0f, 2.0f }, Step { 99.0f, 100.0f }, Step { 100.0f, 1.0f } })
    {
        kelvane::test::setPlainValue (*processor().getState().params.stateVersionNum, step.before);
        manager().bumpStateVersion();
        EXPECT_FLOAT_EQ (stateVersion(), step.after) << "from " << step.before;
    }
}

TEST_F (PluginManagerTest, BumpsFromTwoThreadsAtOnceAreAllCounted)
{
    kelvane::test::setPlainValue (*processor().getState().params.stateVersionNum, 1.0f);

    // 2 x 1050 bumps from 1: twenty-one turns of 100 and 0 more.
    constexpr int bumpsPerThread = 1050;
    const auto bump = [this]
    {
        for (int i = 0; i < bumpsPerThread; ++i)
            manager().bumpStateVersion();
    };
    std::thread first (bump), second (bump);
    first.join();
    second.join();

    EXPECT_FLOAT_EQ (stateVersion(), 1.0f);
}

TEST_F (PluginManagerTest, AHostedLatencyChangeReachesBothDryPathsAtTheNextBlock)
{
    manager().knownPluginList.addType (FakePluginFormat::describe ("latent"));
    host ("latent");
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    auto* fake = dynamic_cast<FakePluginInstance*> (processor().getHostedPluginInstance());
    ASSERT_NE (fake, nullptr);

    const auto versionBefore = stateVersion();
    fake->setLatencySamples (300);
    EXPECT_FLOAT_EQ (stateVersion(), versionBefore + 1.0f);

    const auto latency = 300 + effect->oversamplingLatency();
    kelvane::test::setPlainValue (*effect->params().eqParams.eqParams[0].onOffParam, 0.0f);
    const auto input = kelvane::test::makeNoise (2, 4096, 0.5f, 3);
    const auto output = effect->process (input);
    EXPECT_EQ (kelvane::test::maxErrorFromDelayedInput (output, input, latency, 0, 4096), 0.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor().getLatencySamples() == latency; }, 1000));
}

TEST_F (PluginManagerTest, AHostedParameterChangeBumpsTheVersion)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    const auto versionBefore = stateVersion();

    processor().getHostedPluginInstance()->getParameters()[0]->setValueNotifyingHost (0.1f);

    EXPECT_FLOAT_EQ (stateVersion(), versionBefore + 1.0f);
}

TEST_F (PluginManagerTest, AHostedPluginWithOneOutputLeavesChannelOneUnwired)
{
    manager().knownPluginList.addType (FakePluginFormat::describe ("fake-mono"));
    host ("fake-mono");
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));

    EXPECT_EQ (numConnections(), 17u);
}

TEST_F (PluginManagerTest, ReWiringReleasesAndPreparesTheHostedPluginOnlyOnceThereIsARate)
{
    effect.reset();
    velmora::PluginProcessor unprepared;
    unprepared.pluginManager->formatManager.addFormat (new FakePluginFormat());
    unprepared.pluginManager->knownPluginList.addType (FakePluginFormat::describe ("fake"));
    unprepared.getState().nonParams.hostedPluginIdentifier.set ("fake");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return unprepared.getHostedPluginInstance() != nullptr; }, 1000));

    auto* fake = dynamic_cast<FakePluginInstance*> (unprepared.getHostedPluginInstance());
    ASSERT_NE (fake, nullptr);
    EXPECT_EQ (fake->preparations.load(), 0) << "nothing to prepare with before the processor is prepared";

    unprepared.prepareToPlay (48000.0, 256);
    EXPECT_GE (fake->preparations.load(), 1);
    EXPECT_EQ (fake->getSampleRate(), 48000.0);

    const auto before = fake->preparations.load();
    unprepared.reconnectGraph();
    EXPECT_EQ (fake->preparations.load(), before + 1);
    EXPECT_GE (fake->releases.load(), 1);
}

TEST_F (PluginManagerTest, FilterStateIsRestoredIntoTheNewInstance)
{
    auto source = kelvane::test::loadBuiltVst3();
    ASSERT_NE (source, nullptr);
    source->getParameters()[0]->setValueNotifyingHost (0.125f);
    juce::MemoryBlock savedState;
    source->getStateInformation (savedState);

    host (kelvanePath(), savedState.toBase64Encoding());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));

    // The hosted Kelvane loads a state handed to it off its own message thread a tick later.
    auto* dryWet = processor().getHostedPluginInstance()->getParameters()[0];
    EXPECT_TRUE (runMessageLoopUntil ([&] { return std::abs (dryWet->getValue() - 0.125f) < 1.0e-6f; }, 2000));
}

// The same with the built Kelvane hosted, as a host sees it: two restores naming it, the hosted
// dry/wet at 0.25 and then 0.75, and a save at once.
TEST_F (PluginManagerTest, ARestoreNamingTheHostedVst3ReachesItAndTheNextSave)
{
    auto source = kelvane::test::loadBuiltVst3();
    ASSERT_NE (source, nullptr);
    const auto hostedStateAt = [&source] (float dryWet)
    {
        source->getParameters()[0]->setValueNotifyingHost (dryWet);
        juce::MemoryBlock hostedState;
        source->getStateInformation (hostedState);
        return hostedState.toBase64Encoding();
    };
    const auto quarter = hostedStateAt (0.25f);
    const auto threeQuarters = hostedStateAt (0.75f);

    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    for (const auto& hostedState : { quarter, threeQuarters })
    {
        const auto saved = stateNaming (kelvanePath(), hostedState);
        processor().setStateInformation (saved.getData(), (int) saved.getSize());
    }

    juce::MemoryBlock saved;
    processor().getStateInformation (saved);
    const auto hostedSaved = velmora::decodeHostedPluginState (hostedPairIn (saved).second);
    ASSERT_TRUE (hostedSaved.has_value());

    // Both the hosted instance and another one given the saved state reach 0.75 (each loads a
    // state handed to it off its own message thread a tick later).
    const auto reaches = [] (juce::AudioProcessorParameter& dryWet)
    { return runMessageLoopUntil ([&] { return std::abs (dryWet.getValue() - 0.75f) < 1.0e-6f; }, 2000); };
    EXPECT_TRUE (reaches (*processor().getHostedPluginInstance()->getParameters()[0]));
    auto reloaded = kelvane::test::loadBuiltVst3();
    ASSERT_NE (reloaded, nullptr);
    reloaded->setStateInformation (hostedSaved->getData(), (int) hostedSaved->getSize());
    EXPECT_TRUE (reaches (*reloaded->getParameters()[0]));
}

TEST_F (PluginManagerTest, SavingStoresTheHostedPluginsCurrentState)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    auto* hosted = processor().getHostedPluginInstance();
    hosted->getParameters()[0]->setValueNotifyingHost (0.75f);
    processOneBlock();

    juce::MemoryBlock saved;
    processor().getStateInformation (saved);

    juce::MemoryBlock hostedState;
    hosted->getStateInformation (hostedState);
    EXPECT_EQ (nonParams().hostedPluginState.get(), hostedState.toBase64Encoding());
    EXPECT_TRUE (nonParams().hostedPluginState.get().isNotEmpty());
}

TEST_F (PluginManagerTest, SavingNeverStoresTheHostedStateUnderAnotherPluginsName)
{
    host (kelvanePath());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));

    // A restore names a plug-in that is not listed: Kelvane stays hosted, but the identity now
    // belongs to the other plug-in, whose state text must survive a save.
    host ("/elsewhere/Other.vst3", "3.abcd");
    settle();
    ASSERT_TRUE (hostsSomething());

    juce::MemoryBlock saved;
    processor().getStateInformation (saved);
    EXPECT_EQ (nonParams().hostedPluginState.get(), "3.abcd");
}

/** What a state load puts into the slot while the hosted plug-in writes its state for a save. */
struct SlotLoadedDuringSave
{
    const char* identifier;
    const char* stateText;
};

class HostedStateSaveRaceTest : public PluginManagerTest, public ::testing::WithParamInterface<SlotLoadedDuringSave>
{
};

// The hosted plug-in writes its state outside every lock; a load on the message thread may empty
// the slot or name another plug-in meanwhile. The save must leave what the load put there.
TEST_P (HostedStateSaveRaceTest, ALoadWhileTheHostedPluginWritesItsStateKeepsWhatItLoaded)
{
    const auto loaded = GetParam();
    manager().knownPluginList.addType (FakePluginFormat::describe ("fake"));
    host (FakePluginFormat::describe ("fake").fileOrIdentifier);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));

    auto* fake = dynamic_cast<FakePluginInstance*> (processor().getHostedPluginInstance());
    ASSERT_NE (fake, nullptr);
    fake->writeState = [&] (juce::MemoryBlock& destData)
    {
        host (loaded.identifier, loaded.stateText);
        destData.append ("older", 5);
    };

    juce::MemoryBlock saved;
    processor().getStateInformation (saved);
    EXPECT_EQ (nonParams().hostedPluginState.get(), loaded.stateText);
    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), loaded.identifier);
}

INSTANTIATE_TEST_SUITE_P (Loads, HostedStateSaveRaceTest,
                          ::testing::Values (SlotLoadedDuringSave { "", "" },
                                             SlotLoadedDuringSave { "/elsewhere/Other.vst3", "3.abcd" }));

/** The two ways the message thread changes the hosted plug-in's pair: a whole state load, and
    the window's pick of a plug-in. */
enum class PairChange
{
    stateLoad,
    pick
};

class HostedStateSaveInsideAPairChangeTest : public PluginManagerTest, public ::testing::WithParamInterface<PairChange>
{
};

// A change writes the state text, then the identifier. A host that saves between the two (on
// another thread, or from a listener of the text as here) must neither drop the text the change
// brought nor hand the old plug-in's state to the new one.
TEST_P (HostedStateSaveInsideAPairChangeTest, ASaveBetweenTheTwoWritesKeepsWhatTheChangeBrought)
{
    const auto older = FakePluginFormat::describe ("older");
    const auto newer = FakePluginFormat::describe ("newer");
    manager().knownPluginList.addType (older);
    manager().knownPluginList.addType (newer);
    host (older.fileOrIdentifier);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return hostsSomething(); }, loadTimeoutMilliseconds));
    dynamic_cast<FakePluginInstance&> (*processor().getHostedPluginInstance()).writeState =
        [] (juce::MemoryBlock& destData) { destData.append ("older's state", 13); };

    const juce::MemoryBlock newerState ("newer's state", 13);
    const auto newerText = newerState.toBase64Encoding();
    const auto stateOfTheLoad = stateNaming (newer.fileOrIdentifier, newerText);

    int savesBetweenTheWrites = 0;
    std::pair<juce::String, juce::String> savedPair;
    const auto connection = nonParams().hostedPluginState.changeSignal.connect (
        [&] (const juce::String& text)
        {
            if (text != newerText)
                return;
            ++savesBetweenTheWrites;
            juce::MemoryBlock saved;
            processor().getStateInformation (saved);
            savedPair = hostedPairIn (saved);
        });

    if (GetParam() == PairChange::stateLoad)
        processor().setStateInformation (stateOfTheLoad.getData(), (int) stateOfTheLoad.getSize());
    else
        host (newer.fileOrIdentifier, newerText);

    ASSERT_EQ (savesBetweenTheWrites, 1);
    // Whole pairs only: the older plug-in as it stood, or the newer one with its own state.
    if (savedPair.first == older.fileOrIdentifier)
        EXPECT_NE (savedPair.second, newerText) << "the older plug-in saved with the newer one's state";
    else
        EXPECT_EQ (savedPair, std::make_pair (newer.fileOrIdentifier, newerText));
    EXPECT_EQ (nonParams().hostedPluginState.get(), newerText);
    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), newer.fileOrIdentifier);

    ASSERT_TRUE (runMessageLoopUntil (
        [this]
        {
            auto* hosted = processor().getHostedPluginInstance();
            return hosted != nullptr && hosted->getPluginDescription().fileOrIdentifier == "newer";
        },
        loadTimeoutMilliseconds));
    const auto& restored = dynamic_cast<FakePluginInstance&> (*processor().getHostedPluginInstance()).restoredStates;
    ASSERT_EQ (restored.size(), 1u);
    EXPECT_EQ (restored.front().toString(), newerState.toString());
}

INSTANTIATE_TEST_SUITE_P (Changes, HostedStateSaveInsideAPairChangeTest,
                          ::testing::Values (PairChange::stateLoad, PairChange::pick),
                          [] (const auto& testCase)
                          { return testCase.param == PairChange::stateLoad ? "StateLoad" : "Pick"; });

TEST (HostedPluginStateCodec, RefusesCountsTheTextCannotHold)
{
    juce::MemoryBlock bytes ("hello", 5);
    const auto valid = bytes.toBase64Encoding();

    struct Case
    {
        juce::String text;
        bool decodes;
    };
    for (const auto& c : { Case { valid, true }, Case { "0.", true }, Case { "", false }, Case { "no dot", false },
                           Case { "-5.abcd", false }, Case { "99999999.abcd", false },
                           Case { "4294967296.abcd", false }, Case { "12x.abcd", false }, Case { ".abcd", false } })
    {
        const auto decoded = velmora::decodeHostedPluginState (c.text);
        EXPECT_EQ (decoded.has_value(), c.decodes) << c.text;
    }
    EXPECT_EQ (*velmora::decodeHostedPluginState (valid), bytes);
}

TEST_F (PluginManagerTest, ACreationFailureShowsOneBoxAndLeavesTheGraph)
{
    const auto notAPlugin = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("NotAPlugin.vst3");
    notAPlugin.replaceWithText ("not a plug-in");
    auto description = kelvaneDescription;
    description.fileOrIdentifier = notAPlugin.getFullPathName();
    manager().knownPluginList.addType (description);

    // JUCE's VST3 host asserts that the module it tried to open gave it a plug-in factory; a text
    // file gives none.
    const kelvane::test::ScopedJuceAssertionsExpected notAPluginOnPurpose { { "juce_VST3PluginFormat.cpp", 998 } };
    host (description.fileOrIdentifier);
    settle();
    ASSERT_EQ (failureBoxes.messages.size(), 1);
    EXPECT_TRUE (failureBoxes.messages[0].isNotEmpty());
    EXPECT_FALSE (hostsSomething());
    EXPECT_EQ (numConnections(), 16u);
    EXPECT_TRUE (listener.announced.empty());

    host ({});
    settle();
    host (description.fileOrIdentifier);
    settle();
    EXPECT_EQ (failureBoxes.messages.size(), 2);
    EXPECT_EQ (failureBoxes.open, 1) << "a later failure closes the earlier box";

    effect.reset();
    EXPECT_EQ (failureBoxes.open, 0) << "the manager's destruction closes the box";
    notAPlugin.deleteFile();
}

TEST_F (PluginManagerTest, DestroyingTheProcessorWithWorkQueuedRunsNothingIntoIt)
{
    // A load posted but not yet run.
    host (kelvanePath());
    effect.reset();
    settle();

    // Creations still pending: their completions arrive after the processor has gone.
    std::vector<juce::AudioPluginFormat::PluginCreationCallback> pending;
    effect = std::make_unique<PreparedProcessor>();
    effect->processor.pluginManager->formatManager.addFormat (new FakePluginFormat (&pending));
    effect->processor.pluginManager->knownPluginList.addType (FakePluginFormat::describe ("slow"));
    effect->processor.getState().nonParams.hostedPluginIdentifier.set ("slow");
    settle();
    ASSERT_EQ (pending.size(), 1u);
    effect.reset();

    pending[0](std::make_unique<FakePluginInstance>(), {});
    pending[0] = nullptr;
    settle();

    effect = std::make_unique<PreparedProcessor>();
    effect->processor.pluginManager->formatManager.addFormat (new FakePluginFormat (&pending));
    effect->processor.pluginManager->knownPluginList.addType (FakePluginFormat::describe ("slow"));
    effect->processor.pluginManager->createFailureBox = failureBoxes.factory();
    effect->processor.getState().nonParams.hostedPluginIdentifier.set ("slow");
    settle();
    ASSERT_EQ (pending.size(), 2u);
    effect.reset();

    pending[1](nullptr, "failed late");
    settle();

    EXPECT_EQ (failureBoxes.messages.size(), 0);
}
} // namespace
