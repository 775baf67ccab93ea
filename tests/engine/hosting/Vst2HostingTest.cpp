#include "source/engine/hosting/PluginManager.h"
#include "support/BuiltPlugin.h"
#include "support/DebianVst2.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using kelvane::test::DebianVst2;
using kelvane::test::PreparedProcessor;
using kelvane::test::runMessageLoop;
using kelvane::test::runMessageLoopUntil;
namespace debianVst2 = kelvane::test::debianVst2;

constexpr int vst2LoadTimeoutMilliseconds = 5000;
constexpr double hostSampleRate = 48000.0;
constexpr int hostBlockSize = 512;

/** Three sines of unrelated periods inside the oversampling filters' pass band: shifted by any
    whole number of samples up to a second, the signal no longer matches itself. */
juce::AudioBuffer<float> makeTestSignal (int numSamples, float amplitudeEach)
{
    return kelvane::test::makeTones (2, numSamples, hostSampleRate, { 211.0, 1733.0, 5003.0 }, amplitudeEach);
}

bool isFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (! std::isfinite (buffer.getSample (channel, n)))
                return false;
    return true;
}

int totalChannels (const juce::AudioProcessor& processor, bool isInput)
{
    int total = 0;
    for (int bus = 0; bus < processor.getBusCount (isInput); ++bus)
        total += processor.getChannelCountOfBus (isInput, bus);
    return total;
}

/** The parameter of that name; fails the test and returns null when there is none. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == name)
            return parameter;

    ADD_FAILURE() << instance.getName() << " has no parameter " << name;
    return nullptr;
}

/** The 3 Band EQ's master gain runs from -24 to +24 dB. */
float threeBandEqMasterValue (float decibels)
{
    return (decibels + 24.0f) / 48.0f;
}

// JUCE's VST format in this process: querying the buses (with the speaker arrangements that
// fst's flexible arrays let JUCE write past their allocations, first seen with the 3 Band EQ),
// preparing and processing. The AddressSanitizer build runs this too.
TEST (Vst2InProcess, DebianPluginsLoadPrepareAndProcessThroughJucesVstFormat)
{
    for (const auto& plugin : { debianVst2::threeBandEq, debianVst2::maBitcrush, debianVst2::amplitudeImposer,
                                debianVst2::lspLimiterStereo, debianVst2::lspParaEqualizerMono })
    {
        SCOPED_TRACE (plugin.path);
        kelvane::test::skipUnlessInstalled ({ plugin });
        if (IsSkipped())
            return;

        const auto description = kelvane::test::describeVst2InProcess (plugin);
        auto instance = kelvane::test::createVst2InProcess (plugin, hostSampleRate, hostBlockSize);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (totalChannels (*instance, true), description.numInputChannels);
        EXPECT_EQ (totalChannels (*instance, false), description.numOutputChannels);

        instance->prepareToPlay (hostSampleRate, hostBlockSize);
        const auto numChannels = std::max (description.numInputChannels, description.numOutputChannels);
        auto block = kelvane::test::makeNoise (numChannels, hostBlockSize, 0.5f, 5);
        juce::MidiBuffer midi;
        for (int i = 0; i < 20; ++i)
            instance->processBlock (block, midi);
        EXPECT_TRUE (isFinite (block));
        EXPECT_GT (block.getMagnitude (0, hostBlockSize), 0.0f);
        instance->releaseResources();
    }
}

/** The effect hosting Debian's VST2 plug-ins in its slot, listed as a scan lists them. */
class Vst2HostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kelvane::test::skipUnlessInstalled ({ debianVst2::threeBandEq, debianVst2::lspLimiterStereo });
    }

    /** Lists the plug-in in the effect's known-plug-in list, names it (with its state) as the
        hosted plug-in, and returns the hosted instance once it is the plug-in's. */
    static juce::AudioPluginInstance* host (PreparedProcessor& effect, const DebianVst2& plugin,
                                            const juce::String& hostedState = {})
    {
        const auto description = kelvane::test::describeVst2InProcess (plugin);
        auto& processor = effect.processor;
        processor.pluginManager->knownPluginList.addType (description);
        processor.getState().nonParams.hostedPluginState.set (hostedState);
        processor.getState().nonParams.hostedPluginIdentifier.set (description.fileOrIdentifier);
        return waitForHosted (effect, description.fileOrIdentifier);
    }

    /** The hosted instance once it is the file's, or null after the time-out. */
    static juce::AudioPluginInstance* waitForHosted (PreparedProcessor& effect, const juce::String& file)
    {
        const auto isHosted = [&]
        {
            auto* instance = effect.processor.getHostedPluginInstance();
            return instance != nullptr && instance->getPluginDescription().fileOrIdentifier == file;
        };
        // Debian's DPF plug-ins make JUCE assert while it creates them (see DebianVst2.h).
        const kelvane::test::ScopedJuceAssertionsExpected creatingADpfPlugin {
            kelvane::test::dpfLeavesTheObjectPointerEmpty
        };
        return runMessageLoopUntil (isHosted, vst2LoadTimeoutMilliseconds) ? effect.processor.getHostedPluginInstance()
                                                                           : nullptr;
    }

    /** Runs the test signal through the effect fully wet (its own stages neutral) and returns
        the largest distance of the output from the input scaled by the gain and delayed by the
        latency, which the effect must also report to its host. */
    static float errorFromScaledDelayedInput (PreparedProcessor& effect, float gain, int latency)
    {
        kelvane::test::setPlainValue (*effect.params().eqParams.eqParams[0].onOffParam, 1.0f);
        kelvane::test::setPlainValue (*effect.params().dryWet, 1.0f);
        effect.warmUp (20);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return effect.processor.getLatencySamples() == latency; }, 1000))
            << "the effect reports " << effect.processor.getLatencySamples() << " samples";

        const auto input = makeTestSignal (48000, 0.1f);
        const auto output = effect.process (input);
        EXPECT_TRUE (isFinite (output));
        return kelvane::test::maxErrorFromDelayedInput (output, input, latency, 4800, 48000, gain);
    }

    std::unique_ptr<PreparedProcessor> effect = std::make_unique<PreparedProcessor> (hostSampleRate, hostBlockSize);
};

TEST_F (Vst2HostingTest, TheThreeBandEqLoadsFromItsFileAndItsMasterGainSetsTheLevel)
{
    auto* eq = host (*effect, debianVst2::threeBandEq);
    ASSERT_NE (eq, nullptr);
    EXPECT_EQ (eq->getPluginDescription().pluginFormatName, "VST");
    EXPECT_EQ (eq->getLatencySamples(), 0);

    auto* master = findParameter (*eq, "Master");
    ASSERT_NE (master, nullptr);
    master->setValueNotifyingHost (threeBandEqMasterValue (-12.0f));

    // 1e-3 is 0.1 dB of the scaled signal's peak.
    EXPECT_LT (
        errorFromScaledDelayedInput (*effect, juce::Decibels::decibelsToGain (-12.0f), effect->oversamplingLatency()),
        1.0e-3f);
}

// fst gave the opcode by which a plug-in announces a new latency a made-up value, so JUCE never
// heard the limiter's lookahead and the wet path ran 240 samples behind the dry one.
TEST_F (Vst2HostingTest, TheLspLimitersLookaheadBecomesTheHostedLatencyAndTheChainStaysAligned)
{
    auto* limiter = host (*effect, debianVst2::lspLimiterStereo);
    ASSERT_NE (limiter, nullptr);
    auto* lookahead = findParameter (*limiter, "lk");
    ASSERT_NE (lookahead, nullptr);
    ASSERT_EQ (lookahead->getCurrentValueAsText(), "5.00") << "milliseconds";
    constexpr int lookaheadSamples = 240;

    // Far below the limiter's threshold: it only delays.
    EXPECT_LT (errorFromScaledDelayedInput (*effect, 1.0f, effect->oversamplingLatency() + lookaheadSamples), 1.0e-3f);
    EXPECT_EQ (limiter->getLatencySamples(), lookaheadSamples);
}

TEST_F (Vst2HostingTest, TheHostedStateSurvivesASaveAndARestoreThroughFilterState)
{
    struct Case
    {
        DebianVst2 plugin;
        const char* parameterName;
        float value;
    };
    // The 3 Band EQ saves its parameters; the limiter saves a chunk of its own.
    for (const auto& c : { Case { debianVst2::threeBandEq, "Master", threeBandEqMasterValue (-12.0f) },
                           Case { debianVst2::lspLimiterStereo, "th", 0.5f } })
    {
        SCOPED_TRACE (c.plugin.path);
        PreparedProcessor saving (hostSampleRate, hostBlockSize);
        auto* hosted = host (saving, c.plugin);
        ASSERT_NE (hosted, nullptr);
        auto* parameter = findParameter (*hosted, c.parameterName);
        ASSERT_NE (parameter, nullptr);
        ASSERT_NE (parameter->getValue(), c.value);
        parameter->setValueNotifyingHost (c.value);

        juce::MemoryBlock saved;
        saving.processor.getStateInformation (saved);
        EXPECT_TRUE (saving.processor.getState().nonParams.hostedPluginState.get().isNotEmpty());

        PreparedProcessor restoring (hostSampleRate, hostBlockSize);
        restoring.processor.pluginManager->knownPluginList.addType (hosted->getPluginDescription());
        restoring.processor.setStateInformation (saved.getData(), (int) saved.getSize());
        auto* restored = waitForHosted (restoring, c.plugin.path);
        ASSERT_NE (restored, nullptr);
        auto* restoredParameter = findParameter (*restored, c.parameterName);
        ASSERT_NE (restoredParameter, nullptr);
        EXPECT_NEAR (restoredParameter->getValue(), c.value, 1.0e-4f);

        if (c.plugin.path == debianVst2::threeBandEq.path)
        {
            EXPECT_LT (errorFromScaledDelayedInput (restoring, juce::Decibels::decibelsToGain (-12.0f),
                                                    restoring.oversamplingLatency()),
                       1.0e-3f);
        }
    }
}

// The audio thread runs blocks without pause while the message thread swaps the hosted plug-in
// between the limiter, nothing and the built Kelvane.vst3. Nothing may crash, and the
// sanitizer builds find any use after release and any leak.
TEST (Vst2HostingStress, UnloadingAVst2AndLoadingAVst3InItsPlaceWhileAudioRuns)
{
    kelvane::test::skipUnlessInstalled ({ debianVst2::lspLimiterStereo });
    if (IsSkipped())
        return;

    PreparedProcessor effect (hostSampleRate, hostBlockSize);
    auto& processor = effect.processor;
    const auto limiter = kelvane::test::describeVst2InProcess (debianVst2::lspLimiterStereo);
    const auto kelvane = kelvane::test::describeBuiltVst3();
    processor.pluginManager->knownPluginList.addType (limiter);
    processor.pluginManager->knownPluginList.addType (kelvane);
    kelvane::test::setPlainValue (*effect.params().eqParams.eqParams[0].onOffParam, 1.0f);

    // The limiter announces its lookahead from the audio thread on its first block after each
    // preparation. JUCE's graph asserts (that the float and double render sequences agree on the
    // latency) when that lands between the two sequences it builds on the message thread; the
    // effect reads the hosted latency itself, never the graph's. A race decides whether it fires.
    const kelvane::test::ScopedJuceAssertionsExpected latencyAnnouncedWhileTheGraphIsBuilt {
        { "juce_AudioProcessorGraph.cpp", 1438 }
    };

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> allFinite { true };
    std::thread audio (
        [&]
        {
            auto signal = kelvane::test::makeNoise (2, hostBlockSize, 0.25f, 17);
            juce::MidiBuffer midi;
            while (running)
            {
                auto block = signal;
                processor.processBlock (block, midi);
                if (! isFinite (block))
                    allFinite = false;
                ++blocks;
            }
        });

    const juce::String identifiers[] = {
        limiter.fileOrIdentifier, {}, kelvane.fileOrIdentifier, limiter.fileOrIdentifier, kelvane.fileOrIdentifier
    };
    constexpr int rounds = 100;
    for (int round = 0; round < rounds; ++round)
    {
        processor.getState().nonParams.hostedPluginIdentifier.set (identifiers[round % std::size (identifiers)]);
        runMessageLoop (5);
    }
    runMessageLoop (200);
    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), rounds);
    EXPECT_TRUE (allFinite.load());
    auto* hosted = processor.getHostedPluginInstance();
    ASSERT_NE (hosted, nullptr);
    EXPECT_EQ (hosted->getPluginDescription().pluginFormatName, "VST3") << "the last identifier names the VST3";
}
} // namespace
