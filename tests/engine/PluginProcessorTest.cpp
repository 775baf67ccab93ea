#include "source/engine/PluginProcessor.h"

#include "support/AllocationCounter.h"
#include "support/BuiltPlugin.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <thread>

namespace
{
using kelvane::test::makeNoise;
using kelvane::test::makeSine;
using kelvane::test::maxErrorFromDelayedInput;
using kelvane::test::PreparedProcessor;
using kelvane::test::setPlainValue;

/** The latency of an oversampler built as the effect's: one 2x stage of equiripple half-band
    filters at maximum quality, with integer latency. */
int referenceOversamplingLatency()
{
    juce::dsp::Oversampling<float> oversampling (2, 1, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                 true, true);
    oversampling.initProcessing (512);
    return (int) oversampling.getLatencyInSamples();
}

void setBandOn (PreparedProcessor& prepared, bool shouldBeOn)
{
    setPlainValue (*prepared.params().eqParams.eqParams[0].onOffParam, shouldBeOn ? 1.0f : 0.0f);
}

/** Saturation off and the band at 0 dB: the wet chain is the oversampling filters alone. */
void setUnityChain (PreparedProcessor& prepared, float dryWet)
{
    setBandOn (prepared, true);
    setPlainValue (*prepared.params().harmonicOnOff, 0.0f);
    setPlainValue (*prepared.params().eqParams.eqParams[0].gainParam, 0.0f);
    setPlainValue (*prepared.params().outputGain, 0.0f);
    setPlainValue (*prepared.params().dryWet, dryWet);
}

// Long enough for every 0.05 s ramp (output fade-in, mixer, drives, trim) to settle at 48 kHz.
constexpr int settleBlocks = 10;
constexpr int processorBlockSize = 512;

// The oversampling filters are not flat: a sine up to 21 kHz at 48 kHz leaves the unity chain
// within 0.002 dB (2e-4 of its amplitude; 1.1e-4 of the peak for the four tones below, at
// dry_wet 1, and proportionally less with more dry), and only their transition band above that
// (-0.19 dB at 22 kHz) is further off. The signals stay below 20 kHz and the tolerance allows
// 3e-4 of their peak.
constexpr float passbandRippleOfPeak = 3.0e-4f;

/** Four tones below 20 kHz, 0.8 at most. */
juce::AudioBuffer<float> makeBandLimitedSignal (int numChannels, int numSamples, double sampleRate)
{
    return kelvane::test::makeTones (numChannels, numSamples, sampleRate, { 110.0, 1000.0, 4700.0, 15000.0 }, 0.2f);
}
} // namespace

TEST (PluginProcessorLatency, BandOffPassesTheInputDelayedByExactlyTheOversamplingLatency)
{
    const struct
    {
        double sampleRate;
        int blockSize;
    } cases[] = { { 44100.0, 1000 }, { 48000.0, 512 }, { 96000.0, 32 }, { 192000.0, 1 } };

    for (const auto& c : cases)
    {
        PreparedProcessor prepared (c.sampleRate, c.blockSize);
        setBandOn (prepared, false);

        const auto latency = prepared.oversamplingLatency();
        EXPECT_EQ (latency, referenceOversamplingLatency()) << c.sampleRate;
        EXPECT_GT (latency, 0);

        const auto input = makeNoise (2, 4096, 0.5f, 1); // a different noise on each channel
        const auto output = prepared.process (input);
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, 0, output.getNumSamples()), 0.0f)
            << c.sampleRate << " Hz, blocks of " << c.blockSize;
    }
}

TEST (PluginProcessorLatency, DryOnlyIsTheDelayedInputScaledByTheOutputGain)
{
    PreparedProcessor prepared;
    prepared.setEveryStageOn();
    setPlainValue (*prepared.params().dryWet, 0.0f);
    setPlainValue (*prepared.params().outputGain, -6.0f);

    const auto input = makeNoise (2, 16 * processorBlockSize, 0.5f, 2);
    const auto output = prepared.process (input);

    // The dry path is an exact delay and the wet part is multiplied by 0: what remains is one
    // float multiplication by the output gain, the same as the expectation's, so to the bit.
    const auto gain = juce::Decibels::decibelsToGain (-6.0f);
    EXPECT_NEAR (gain, 0.501187f, 1.0e-6f);
    EXPECT_EQ (maxErrorFromDelayedInput (output, input, prepared.oversamplingLatency(),
                                         settleBlocks * processorBlockSize, output.getNumSamples(), gain),
               0.0f);
}

TEST (PluginProcessorLatency, UnityChainGivesTheDelayedInputForAnyMix)
{
    for (const auto dryWet : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        PreparedProcessor prepared;
        setUnityChain (prepared, dryWet);

        const auto input = makeBandLimitedSignal (2, 16 * processorBlockSize, prepared.sampleRate);
        const auto output = prepared.process (input);
        EXPECT_LE (maxErrorFromDelayedInput (output, input, prepared.oversamplingLatency(),
                                             settleBlocks * processorBlockSize, output.getNumSamples()),
                   passbandRippleOfPeak * 0.8f)
            << "dry_wet " << dryWet;
    }
}

TEST (PluginProcessorLatency, EvenMixOfDryAndWetDoesNotNotch)
{
    // A dry path off by even one sample would comb: -2 dB at 10 kHz, -11.7 dB at 20 kHz.
    for (const auto frequency : { 50.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0 })
    {
        PreparedProcessor prepared;
        setUnityChain (prepared, 0.5f);

        const auto input = makeSine (2, 16 * processorBlockSize, frequency, prepared.sampleRate, 0.5f);
        const auto output = prepared.process (input);
        const auto latency = prepared.oversamplingLatency();
        const auto measured = settleBlocks * processorBlockSize;
        const auto length = output.getNumSamples() - measured - latency;
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (kelvane::test::rmsDecibels (output, channel, measured + latency, length),
                         kelvane::test::rmsDecibels (input, channel, measured, length), 0.01)
                << frequency << " Hz";
    }
}

TEST (PluginProcessorLatency, ReportedFromConstructionAndNeverRepeatedWhileUnchanged)
{
    // Hosts may ask before they prepare: the chain's latency is known and reported at once.
    velmora::PluginProcessor processor;
    const auto latency = processor.oversamplingNode->getProcessor()->getLatencySamples();
    EXPECT_EQ (latency, referenceOversamplingLatency());
    EXPECT_EQ (processor.getLatencySamples(), latency);

    kelvane::test::LatencyReportCounter counter;
    processor.addListener (&counter);

    // Preparing twice at the same rate gives the same whole-sample latency; the blocks and the
    // publisher's timer find nothing new to tell the host.
    juce::AudioBuffer<float> buffer (2, processorBlockSize);
    juce::MidiBuffer midi;
    buffer.clear();
    for (int preparation = 0; preparation < 2; ++preparation)
    {
        processor.prepareToPlay (48000.0, processorBlockSize);
        EXPECT_EQ (processor.oversamplingNode->getProcessor()->getLatencySamples(), latency);
        for (int block = 0; block < 4; ++block)
            processor.processBlock (buffer, midi);
        kelvane::test::runMessageLoop (50);
        EXPECT_EQ (processor.getLatencySamples(), latency);
    }

    EXPECT_EQ (counter.latencyChanges, 0);
    processor.removeListener (&counter);
}

TEST (PluginProcessorSwitching, FirstBlockAfterASwitchIsTheOtherPathsOutput)
{
    PreparedProcessor prepared;
    prepared.setEveryStageOn();
    setPlainValue (*prepared.params().dryWet, 0.0f);
    setPlainValue (*prepared.params().outputGain, -30.0f); // a fade between the paths would show

    constexpr int firstOffBlock = settleBlocks, firstOnAgainBlock = settleBlocks + 2;
    const auto input = makeNoise (2, (firstOnAgainBlock + 2) * processorBlockSize, 0.5f, 3);
    const auto output =
        prepared.process (input, [&] (int block, juce::MidiBuffer&)
                          { setBandOn (prepared, block < firstOffBlock || block >= firstOnAgainBlock); });

    const auto latency = prepared.oversamplingLatency();
    const auto gain = juce::Decibels::decibelsToGain (-30.0f);

    // Off: the pass-through was kept filled while processing, so it continues without a gap.
    EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, firstOffBlock * processorBlockSize,
                                         firstOnAgainBlock * processorBlockSize),
               0.0f);

    // On again: the processed path at once (its first `latency` samples are checked by
    // DryPathContinuesThroughEverySwitch).
    EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, firstOnAgainBlock * processorBlockSize + latency,
                                         output.getNumSamples(), gain),
               0.0f);
}

TEST (PluginProcessorSwitching, HostBypassPassesTheInputDelayedByTheLatency)
{
    PreparedProcessor prepared;
    prepared.setEveryStageOn();

    // The host's bypass switch is its wrapper's own; the band's switch is not offered as one.
    EXPECT_EQ (prepared.processor.getBypassParameter(), nullptr);

    constexpr int firstBypassedBlock = 4, numBlocks = 8;
    const auto input = makeNoise (2, numBlocks * processorBlockSize, 0.5f, 4);
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), 2, block * processorBlockSize,
                                       processorBlockSize);
        if (block < firstBypassedBlock)
            prepared.processor.processBlock (view, midi);
        else
            prepared.processor.processBlockBypassed (view, midi);
    }

    EXPECT_EQ (maxErrorFromDelayedInput (output, input, prepared.oversamplingLatency(),
                                         firstBypassedBlock * processorBlockSize, output.getNumSamples()),
               0.0f);
}

namespace
{
/** The two ways the effect stops processing: the band's own switch, and the host's bypass (its
    wrapper calls processBlockBypassed). */
enum class OffSwitch
{
    band,
    hostBypass
};

/** Runs the input through the processor block by block, switched off for the blocks that
    isOff names; beforeBlock may move parameters or reset the processor first. */
juce::AudioBuffer<float> processSwitching (PreparedProcessor& prepared, const juce::AudioBuffer<float>& input,
                                           OffSwitch offSwitch, const std::function<bool (int)>& isOff,
                                           const std::function<void (int)>& beforeBlock = {})
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    for (int start = 0, block = 0; start < output.getNumSamples(); start += prepared.blockSize, ++block)
    {
        if (beforeBlock)
            beforeBlock (block);
        const auto off = isOff (block);
        if (offSwitch == OffSwitch::band)
            setBandOn (prepared, ! off);

        juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                       std::min (prepared.blockSize, output.getNumSamples() - start));
        if (offSwitch == OffSwitch::hostBypass && off)
            prepared.processor.processBlockBypassed (view, midi);
        else
            prepared.processor.processBlock (view, midi);
    }
    return output;
}

/** One way the effect is switched off, on a processor with this many channels. */
struct SwitchCase
{
    OffSwitch offSwitch;
    int numChannels;

    juce::String describe() const
    {
        return juce::String (offSwitch == OffSwitch::band ? "band switch" : "host bypass") + ", " +
               juce::String (numChannels) + " channel(s)";
    }
};

/** Fully dry, so the processed path is the delayed input scaled by the output gain. */
void setDryOnly (PreparedProcessor& prepared, float outputGainDB)
{
    prepared.setEveryStageOn();
    setPlainValue (*prepared.params().dryWet, 0.0f);
    setPlainValue (*prepared.params().outputGain, outputGainDB);
}
} // namespace

TEST (PluginProcessorSwitching, DryPathContinuesThroughEverySwitch)
{
    // Fully dry, the output is the delayed input on both paths (scaled by the output gain while
    // processing): every sample after a switch, either way, continues the one dry history.
    const SwitchCase cases[] = { { OffSwitch::band, 2 }, { OffSwitch::hostBypass, 2 }, { OffSwitch::band, 1 } };

    for (const auto& c : cases)
    {
        const auto name = c.describe();
        PreparedProcessor prepared (48000.0, processorBlockSize, c.numChannels);
        setDryOnly (prepared, -30.0f);

        constexpr int firstOff = settleBlocks, firstOnAgain = settleBlocks + 3, numBlocks = settleBlocks + 6;
        const auto input = makeNoise (c.numChannels, numBlocks * processorBlockSize, 0.5f, 8);
        const auto output = processSwitching (prepared, input, c.offSwitch,
                                              [&] (int block) { return block >= firstOff && block < firstOnAgain; });

        const auto latency = prepared.oversamplingLatency();
        const auto gain = juce::Decibels::decibelsToGain (-30.0f);
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, (firstOff - 1) * processorBlockSize,
                                             firstOff * processorBlockSize, gain),
                   0.0f)
            << name;
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, firstOff * processorBlockSize,
                                             firstOnAgain * processorBlockSize),
                   0.0f)
            << name;
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, firstOnAgain * processorBlockSize,
                                             output.getNumSamples(), gain),
                   0.0f)
            << name;
    }
}

TEST (PluginProcessorSwitching, AfterAResetThePassThroughsSamplesReachTheMixedDryPath)
{
    // A host stops (and resets) the effect, then plays with it switched off: the pass-through
    // refills the dry line after the reset, so switching processing back on continues the dry
    // signal from its first sample.
    const SwitchCase cases[] = {
        { OffSwitch::band, 2 }, { OffSwitch::hostBypass, 2 }, { OffSwitch::band, 1 }, { OffSwitch::hostBypass, 1 }
    };

    for (const auto& c : cases)
    {
        const auto name = c.describe();
        PreparedProcessor prepared (48000.0, processorBlockSize, c.numChannels);
        setDryOnly (prepared, -30.0f);

        constexpr int firstOff = settleBlocks, firstOnAgain = settleBlocks + 3, numBlocks = settleBlocks + 5;
        const auto input = makeNoise (c.numChannels, numBlocks * processorBlockSize, 0.5f, 10);
        const auto output = processSwitching (
            prepared, input, c.offSwitch, [&] (int block) { return block >= firstOff && block < firstOnAgain; },
            [&] (int block)
            {
                if (block == firstOff)
                    prepared.processor.reset();
            });

        const auto gain = juce::Decibels::decibelsToGain (-30.0f);
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, prepared.oversamplingLatency(),
                                             firstOnAgain * processorBlockSize, output.getNumSamples(), gain),
                   0.0f)
            << name;
    }
}

TEST (PluginProcessorSwitching, ResetKeepsThePassThroughAndSilencesTheMixedDryPath)
{
    // A host resets the effect when it stops processing. The pass-through keeps its history, as
    // it always has; the mixer's dry path starts again from silence, as the wet path does.
    for (const auto bandOn : { false, true })
    {
        PreparedProcessor prepared;
        setDryOnly (prepared, -30.0f);
        setBandOn (prepared, bandOn);

        constexpr int resetBlock = settleBlocks, numBlocks = settleBlocks + 3;
        const auto input = makeNoise (2, numBlocks * processorBlockSize, 0.5f, 9);
        const auto output = processSwitching (
            prepared, input, OffSwitch::band, [&] (int) { return ! bandOn; },
            [&] (int block)
            {
                if (block == resetBlock)
                    prepared.processor.reset();
            });

        const auto latency = prepared.oversamplingLatency();
        const auto resetAt = resetBlock * processorBlockSize;
        if (! bandOn)
        {
            EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, 0, output.getNumSamples()), 0.0f);
            continue;
        }

        const auto gain = juce::Decibels::decibelsToGain (-30.0f);
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, resetAt - processorBlockSize, resetAt, gain),
                   0.0f);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (output.getMagnitude (channel, resetAt, latency), 0.0f) << "the dry line's old samples";
        EXPECT_EQ (maxErrorFromDelayedInput (output, input, latency, resetAt + latency, output.getNumSamples(), gain),
                   0.0f);
    }
}

TEST (PluginProcessorHost, MidiChangesNothing)
{
    PreparedProcessor withoutMidi, withMidi;
    withoutMidi.setEveryStageOn();
    withMidi.setEveryStageOn();

    const auto input = makeNoise (2, 8 * processorBlockSize, 0.5f, 5);
    const auto expected = withoutMidi.process (input);
    const auto output = withMidi.process (input,
                                          [] (int, juce::MidiBuffer& midi)
                                          {
                                              midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
                                              midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
                                              midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 0), 200);
                                          });

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (kelvane::test::maxDifference (output, expected, channel, 0, output.getNumSamples()), 0.0f);
    EXPECT_FALSE (withMidi.processor.acceptsMidi());
}

TEST (PluginProcessorHost, AcceptsMonoAndStereoLayoutsOnly)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set input, output;
        bool accepted;
    } cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
    };

    velmora::PluginProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (PluginProcessorHost, MonoProcessorDelaysItsOneChannel)
{
    const auto input = makeBandLimitedSignal (1, 16 * processorBlockSize, 48000.0);

    PreparedProcessor bandOff (48000.0, processorBlockSize, 1);
    setBandOn (bandOff, false);
    const auto passedThrough = bandOff.process (input);
    ASSERT_EQ (passedThrough.getNumChannels(), 1);
    EXPECT_EQ (maxErrorFromDelayedInput (passedThrough, input, bandOff.oversamplingLatency(), 0,
                                         passedThrough.getNumSamples()),
               0.0f);

    PreparedProcessor unity (48000.0, processorBlockSize, 1);
    setUnityChain (unity, 0.5f);
    const auto processed = unity.process (input);
    EXPECT_LE (maxErrorFromDelayedInput (processed, input, unity.oversamplingLatency(),
                                         settleBlocks * processorBlockSize, processed.getNumSamples()),
               passbandRippleOfPeak * 0.8f);
}

/** Runs blocks of noise through the effect on a thread of its own, as a host's audio thread: a few
    to warm up, then the counted ones; returns the heap calls each counted block made there. */
std::vector<std::size_t> heapCallsOfSteadyBlocks (PreparedProcessor& prepared, int warmUpBlocks, int countedBlocks)
{
    std::vector<std::size_t> heapCalls;
    heapCalls.reserve ((size_t) countedBlocks);
    std::thread audio (
        [&]
        {
            auto buffer = makeNoise (2, processorBlockSize, 0.5f, 6);
            juce::MidiBuffer midi;
            for (int block = 0; block < warmUpBlocks; ++block)
                prepared.processor.processBlock (buffer, midi);
            for (int block = 0; block < countedBlocks; ++block)
            {
                const kelvane::test::ScopedAllocationCounter allocations;
                prepared.processor.processBlock (buffer, midi);
                heapCalls.push_back (allocations.getCount());
            }
        });
    audio.join();
    return heapCalls;
}

/** Every heap call counts, the hosted plug-in's own included (the built Kelvane.vst3 stands in
    for a hosted plug-in that is real time safe itself). */
TEST (PluginProcessorRealtime, SteadyStateBlocksAllocateNothing)
{
    struct Case
    {
        bool bandOn;
        bool hostsAPlugin;
    };
    for (const auto c : { Case { true, false }, Case { false, false }, Case { true, true } })
    {
        const auto name = juce::String (c.bandOn ? "band on" : "band off") + (c.hostsAPlugin ? ", hosting" : "");
        PreparedProcessor prepared;
        prepared.setEveryStageOn();
        setBandOn (prepared, c.bandOn);
        if (c.hostsAPlugin)
        {
            const auto hosted = kelvane::test::describeBuiltVst3();
            prepared.processor.pluginManager->knownPluginList.addType (hosted);
            prepared.processor.getState().nonParams.hostedPluginIdentifier.set (hosted.fileOrIdentifier);
            ASSERT_TRUE (kelvane::test::runMessageLoopUntil (
                [&] { return prepared.processor.getHostedPluginInstance() != nullptr; }, 5000));
        }

        const auto heapCalls = heapCallsOfSteadyBlocks (prepared, 4, 8);
        EXPECT_EQ (heapCalls, std::vector<std::size_t> (8, 0u)) << name;
    }
}
