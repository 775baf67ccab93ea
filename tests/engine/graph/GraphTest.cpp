/*
 * Tests the effect's processing graph. A fresh processor must hold its nine nodes wired as one
 * stereo chain, and reconnecting must keep that wiring. Single nodes, run on their own, must give
 * exactly the samples expected: the oversampling node with harmonics off, the output gain and the
 * spectrum analyser. Helpers build the expected connection set, run a node block by block over a
 * longer buffer, and compare buffers sample for sample. All of it runs at 48 kHz in 512-sample
 * blocks on two channels.
 */
#include "source/engine/PluginProcessor.h"
#include "source/engine/graph/OversamplingProcessor.h"
#include "source/engine/graph/SpectrumAnalyserProcessor.h"

#include "kit/state/MinimalProcessor.h"
#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using kelvane::test::makeNoise;
using kelvane::test::PreparedProcessor;
using kelvane::test::setPlainValue;
using Connection = juce::AudioProcessorGraph::Connection;

// Every block loop here steps by this size and makes 512-sample views, so each buffer length used
// is a multiple of it.
constexpr int graphBlockSize = 512;

std::set<Connection> connectionsOf (const juce::AudioProcessorGraph& graph)
{
    const auto connections = graph.getConnections();
    // A std::set makes the comparison ignore the order in which the graph lists its connections.
    return { connections.begin(), connections.end() };
}

/** The chain the graph must hold without a hosted plug-in, channel by channel. */
std::set<Connection> expectedChain (const velmora::PluginProcessor& processor)
{
    // Each node is linked to the next in this order. Nine nodes give eight links per channel, so 2
    // × 8 = 16 connections, the count the first test checks; no hosted node sits between
    // oversampling and de-equalizer.
    const juce::AudioProcessorGraph::Node* chain[] = {
        processor.graphInputNode.get(),    processor.inputSpectrumNode.get(),  processor.equalizerNode.get(),
        processor.oversamplingNode.get(),  processor.deEqualizerNode.get(),    processor.dryWetMixerNode.get(),
        processor.postProcessorNode.get(), processor.outputSpectrumNode.get(), processor.graphOutputNode.get(),
    };

    std::set<Connection> connections;
    for (int channel = 0; channel < 2; ++channel)
        for (size_t link = 0; link + 1 < std::size (chain); ++link)
            connections.insert ({ { chain[link]->nodeID, channel }, { chain[link + 1]->nodeID, channel } });
    return connections;
}

/** The effect's oversampling node on a state of its own. */
struct OversamplingNode
{
    // Prepared once here, because processBlock below expects a prepared node.
    OversamplingNode() { node.prepareToPlay (48000.0, graphBlockSize); }

    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input)
    {
        // Works on a copy, so the caller's input stays as it was for the comparison.
        auto output = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < output.getNumSamples(); start += graphBlockSize)
        {
            // A view onto channels 0 and 1 of output, 512 samples from start, so the node writes
            // straight into output. The buffer must have two channels and a length that is a
            // multiple of graphBlockSize, or the last view runs past its end.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, graphBlockSize);
            node.processBlock (block, midi);
        }
        return output;
    }

    // Members are built in declaration order: processor before state, which refers to it, and
    // state before node.
    kelvane::test::MinimalProcessor processor;
    velmora::PluginState state { processor };
    velmora::OversamplingProcessor node { state };
};

void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, const char* what)
{
    // ASSERT_EQ returns from the helper on a length mismatch, before maxDifference reads across
    // both buffers.
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        EXPECT_EQ (kelvane::test::maxDifference (a, b, channel, 0, a.getNumSamples()), 0.0f) << what;
}
} // namespace

TEST (Graph, HoldsNineNodesWiredAsOneChainOnBothChannels)
{
    velmora::PluginProcessor processor;
    const auto& graph = *processor.processorGraph;

    // A multiset, because both spectrum analysers carry the same name and both must be counted.
    std::multiset<juce::String> names;
    for (auto* node : graph.getNodes())
        names.insert (node->getProcessor()->getName());
    EXPECT_EQ (names, (std::multiset<juce::String> { "Audio Input", "Audio Output", "Spectrum Analyser",
                                                     "Spectrum Analyser", "Equalizer", "DeEqualizer", "Oversampling",
                                                     "DryWetMixer", "PostProcessor" }));

    EXPECT_EQ (graph.getConnections().size(), 16u);
    EXPECT_EQ (connectionsOf (graph), expectedChain (processor));

    // Two reconnections in a row must leave the same 16 connections, not add to them.
    processor.reconnectGraph();
    processor.reconnectGraph();
    EXPECT_EQ (graph.getConnections().size(), 16u);
    EXPECT_EQ (connectionsOf (graph), expectedChain (processor));
}

TEST (Graph, OversamplingNodeWithHarmonicsOffIsTheOversamplingFiltersAlone)
{
    // Two nodes whose saturation and trim settings differ in everything but the switch.
    OversamplingNode warmth, grit;
    // Harmonics off on both, so their differing saturation and auto-gain settings must not reach
    // the output.
    for (auto* node : { &warmth, &grit })
        setPlainValue (*node->state.params.harmonicOnOff, 0.0f);
    setPlainValue (*warmth.state.params.saturationType, 1.0f);
    setPlainValue (*warmth.state.params.warmthSaturator, 30.0f);
    setPlainValue (*warmth.state.params.autoGainOnOff, 1.0f);
    setPlainValue (*grit.state.params.saturationType, 3.0f);
    setPlainValue (*grit.state.params.gritSaturator, 15.0f);
    setPlainValue (*grit.state.params.autoGainOnOff, 0.0f);

    // The reference has 2 channels, factor 1 (2× oversampling), half-band equiripple FIR filters,
    // maximum quality and integer latency.
    juce::dsp::Oversampling<float> filtersAlone (2, 1, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                 true, true);
    filtersAlone.initProcessing (graphBlockSize);

    const auto input = makeNoise (2, 8 * graphBlockSize, 0.8f, 21);
    auto expected = input;
    for (int start = 0; start < expected.getNumSamples(); start += graphBlockSize)
    {
        // One 512-sample sub-block per call, so the reference meets the same block boundaries as
        // the node.
        auto block = juce::dsp::AudioBlock<float> (expected).getSubBlock ((size_t) start, graphBlockSize);
        // Up and straight back down with nothing between: what the node must reduce to with
        // harmonics off.
        filtersAlone.processSamplesUp (block);
        filtersAlone.processSamplesDown (block);
    }

    expectIdentical (warmth.process (input), expected, "Warmth 30 dB, trim on");
    expectIdentical (grit.process (input), expected, "Grit 15 dB, trim off");
    // The node must also report the same latency as the filters alone.
    EXPECT_EQ (warmth.node.getLatencySamples(), (int) filtersAlone.getLatencyInSamples());
}

TEST (Graph, AutoGainTypeAndSmoothingChangeNothingInTheOutput)
{
    PreparedProcessor reference, changed;
    reference.setEveryStageOn();
    changed.setEveryStageOn();
    // Set before processing as well, so the changed processor differs from the first block on.
    setPlainValue (*changed.params().autoGainType, 1.0f);
    setPlainValue (*changed.params().autoGainSmoothing, 2.0f);

    const auto input = makeNoise (2, 12 * graphBlockSize, 0.5f, 22);
    const auto expected = reference.process (input);
    const auto output = changed.process (input,
                                         [&] (int block, juce::MidiBuffer&)
                                         {
                                             // Given the block index, the type alternates 0, 1 and
                                             // the smoothing cycles 0, 1, 2; for example, block 5
                                             // sets 1 and 2.
                                             setPlainValue (*changed.params().autoGainType, (float) (block % 2));
                                             setPlainValue (*changed.params().autoGainSmoothing, (float) (block % 3));
                                         });
    expectIdentical (output, expected, "auto_gain_type and auto_gain_smoothing moved");
}

TEST (Graph, OutputGainScalesTheProcessedSignalAndRampsToANewValue)
{
    PreparedProcessor reference, attenuated;
    reference.setEveryStageOn();
    attenuated.setEveryStageOn();
    // Starts at -30 dB while the reference stays at its default.
    setPlainValue (*attenuated.params().outputGain, -30.0f);

    constexpr int changeBlock = 10, rampSamples = 2400; // 0.05 s at 48 kHz
    const auto input = makeNoise (2, (changeBlock + 8) * graphBlockSize, 0.5f, 23);
    const auto expected = reference.process (input);
    const auto output = attenuated.process (input,
                                            [&] (int block, juce::MidiBuffer&)
                                            {
                                                // At block 10, sample 5120, the gain goes back to 0
                                                // dB and the ramp starts.
                                                if (block == changeBlock)
                                                    setPlainValue (*attenuated.params().outputGain, 0.0f);
                                            });

    // Both fade in from silence over their first 0.05 s; by block 5 both gains stand still and
    // the outputs differ by one float multiplication by the gain, the same in both computations.
    // The ramp back to 0 dB is linear over 0.05 s; it adds its float step 2400 times, and the
    // rounding that accumulates (1.5e-5 measured) is what its tolerance allows for.
    const auto quiet = std::pow (10.0f, -1.5f);
    // The ratio of output to reference at sample n. Before 5120 it is 10^(-30/20) ≈ 0.0316. Sample
    // 5120 is the first ramp step, quiet + (1 − quiet) / 2400, and from 5120 + 2399 on it is 1.
    auto expectedGainAt = [&] (int n)
    {
        const auto intoRamp = n - changeBlock * graphBlockSize;
        if (intoRamp < 0)
            return quiet;
        return intoRamp + 1 >= rampSamples ? 1.0f
                                           : quiet + (1.0f - quiet) * (float) (intoRamp + 1) / (float) rampSamples;
    };

    // The largest absolute difference, over both channels and samples [start, end), between output
    // and gain times reference.
    auto largestErrorBetween = [&] (int start, int end)
    {
        auto largest = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int n = start; n < end; ++n)
                largest = std::max (largest, std::abs (output.getSample (channel, n) -
                                                       expectedGainAt (n) * expected.getSample (channel, n)));
        return largest;
    };
    const auto rampStart = changeBlock * graphBlockSize, rampEnd = rampStart + rampSamples;
    // Block 5 starts at sample 2560, after both 2400-sample fade-ins have ended, so the match must
    // be exact.
    EXPECT_EQ (largestErrorBetween (5 * graphBlockSize, rampStart), 0.0f);
    EXPECT_LE (largestErrorBetween (rampStart, rampEnd), 3.0e-5f);
    // After the ramp the gain is 1 again, and the output must equal the reference.
    EXPECT_EQ (largestErrorBetween (rampEnd, output.getNumSamples()), 0.0f);
}

TEST (Graph, SpectrumNodeLeavesTheAudioBitIdentical)
{
    velmora::SpectrumAnalyserProcessor analyser;
    analyser.prepareToPlay (48000.0, graphBlockSize);

    const auto input = makeNoise (2, 4 * graphBlockSize, 0.9f, 24);
    auto output = input;
    juce::MidiBuffer midi;
    // Processed in place, block by block, as the graph would hand it blocks; the analyser must not
    // touch a sample.
    for (int start = 0; start < output.getNumSamples(); start += graphBlockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, graphBlockSize);
        analyser.processBlock (block, midi);
    }
    expectIdentical (output, input, "spectrum analyser");
}
