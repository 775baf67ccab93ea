#pragma once

#include "kit/dsp/DelayLine.h"
#include "kit/plugin/PluginBase.h"
#include "source/engine/LatencyPublisher.h"
#include "source/engine/PluginState.h"

namespace velmora
{
class DryWetMixerProcessor;
class OversamplingProcessor;

/**
    The effect's audio processor: owns the plug-in state, the processing graph with its nodes and
    the latency-compensated dry path.

    Every block recomputes the chain's latency; while the equaliser band's on/off parameter is on
    the block runs through the graph (with the dry/wet mixer's dry path fed first), otherwise it
    only passes through the dry delay line, delayed by the same latency.
*/
class PluginProcessor : public kit::PluginBase<PluginState>
{
public:
    /** The longest latency, in samples, that the pass-through path can follow; the same as the
        dry/wet mixer's dry path, so bypassed and processed audio always line up. */
    static constexpr int maximumDryDelaySamples = 50000;

    PluginProcessor();
    ~PluginProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using kit::PluginBase<PluginState>::processBlockBypassed;
    void reset() override;

    /** None: the host's bypass switch is the wrapper's own, which runs processBlockBypassed. The
        band's on/off parameter keeps its meaning (1 = processing) and is not the host's bypass. */
    juce::AudioProcessorParameter* getBypassParameter() const override { return nullptr; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    void processAudioBlock (juce::AudioBuffer<float>& buffer) override;

    /** Audio thread: recomputes the chain's latency and hands it to both dry paths. */
    void updateLatency() noexcept;

    /** Message thread: rewires the graph as one chain (with the hosted node when there is one). */
    void reconnectGraph();

    /** The hosted plug-in's instance, or null when no plug-in is hosted. */
    juce::AudioPluginInstance* getHostedPluginInstance() const;

    std::unique_ptr<juce::AudioProcessorGraph> processorGraph;
    juce::AudioProcessorGraph::Node::Ptr graphInputNode;
    juce::AudioProcessorGraph::Node::Ptr graphOutputNode;
    juce::AudioProcessorGraph::Node::Ptr inputSpectrumNode;
    juce::AudioProcessorGraph::Node::Ptr outputSpectrumNode;
    juce::AudioProcessorGraph::Node::Ptr equalizerNode;
    juce::AudioProcessorGraph::Node::Ptr deEqualizerNode;
    juce::AudioProcessorGraph::Node::Ptr oversamplingNode;
    juce::AudioProcessorGraph::Node::Ptr dryWetMixerNode;
    juce::AudioProcessorGraph::Node::Ptr hostedPluginNode;
    juce::AudioProcessorGraph::Node::Ptr postProcessorNode;

private:
    void initialiseGraph();
    int computeLatencySamples() const noexcept;
    void delayThroughDryPath (juce::AudioBuffer<float>& buffer) noexcept;

    juce::AudioBuffer<float> dryBuffer;         // sized in prepareToPlay; audio thread
    kit::DelayLine<float> dryDelay { maximumDryDelaySamples }; // audio thread after preparation
    juce::MidiBuffer emptyMidi;                 // handed to the graph; never filled

    // The graph's own nodes, fixed for the processor's life: cached so the audio thread reaches
    // them without casts.
    DryWetMixerProcessor* dryWetMixer = nullptr;
    OversamplingProcessor* oversampler = nullptr;

    LatencyPublisher latencyPublisher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
} // namespace velmora
