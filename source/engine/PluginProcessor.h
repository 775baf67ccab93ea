#pragma once

#include "kit/plugin/PluginBase.h"
#include "source/engine/LatencyPublisher.h"
#include "source/engine/hosting/HostedPluginResetGate.h"
#include "source/engine/hosting/PluginManager.h"
#include "source/engine/state/PluginState.h"

#include <mutex>
#include <optional>

namespace kit::presets
{
class PresetManager;
}

namespace velmora
{
namespace SpectrumAnalyserTask
{
    class SpectrumAnalyserBackgroundTask;
}
class DryWetMixerProcessor;
class OversamplingProcessor;

/**
    The effect's audio processor: owns the plug-in state, the processing graph with its nodes and
    the latency-compensated dry path.

    Every block recomputes the chain's latency; while the equaliser band's on/off parameter is on
    the block runs through the graph (with the dry/wet mixer's dry path fed first), otherwise it
    only passes through that same dry line, delayed by the same latency. A block longer than the
    prepared size runs as consecutive blocks of at most that size; an empty one reaches no DSP.
*/
class PluginProcessor : public kit::PluginBase<PluginState>
{
public:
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

    /** The effect's window; defined on the editor's side, so the engine includes nothing of it. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    /** Stores the hosted plug-in's current state into `filterState` (see snapshotHostedPlugin),
        then saves the whole state. Any thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** The hosted plug-in as a saved state or a preset records it. */
    struct HostedPluginSnapshot
    {
        /** The plug-in that the state names (`file_or_identifier`). */
        juce::String identifier;

        /** The hosted instance's current state; none while nothing is hosted or while the
            identifier names another plug-in than the hosted one (one that is not listed, or whose
            creation failed), so that no plug-in's state is ever recorded under another's name. */
        std::optional<juce::MemoryBlock> state;
    };

    /** The identifier the state names and, when the hosted instance belongs to it, that
        instance's state. Any thread. */
    HostedPluginSnapshot snapshotHostedPlugin() const;

    /** Message thread: the hosted instance when it is of the plug-in that the state names, else
        null. */
    juce::AudioPluginInstance* getHostedInstanceNamedByState() const;

    void processAudioBlock (juce::AudioBuffer<float>& buffer) override;

    /** Audio thread: recomputes the chain's latency and hands it to the dry path. */
    void updateLatency() noexcept;

    /** Message thread: rewires the graph as one chain (with the hosted node when there is one). */
    void reconnectGraph();

    /** Message thread: the hosted plug-in's instance, or null when no plug-in is hosted. */
    juce::AudioPluginInstance* getHostedPluginInstance() const;

    /** The preset manager (a velmora::PresetManager), created with the processor. */
    kit::presets::PresetManager& getPresetManager() { return *presetManager; }

    /** The analysis tasks of the audio entering and of the audio leaving the effect. */
    struct SpectrumAnalyserTasks
    {
        SpectrumAnalyserTask::SpectrumAnalyserBackgroundTask& input;
        SpectrumAnalyserTask::SpectrumAnalyserBackgroundTask& output;
    };

    /** The two spectrum analyser nodes' tasks, for the editor's spectrum view; they live as long
        as the processor. */
    SpectrumAnalyserTasks getSpectrumAnalyserTasks() noexcept;

    /** Message thread: the hosted plug-in's node, null when the slot is empty. */
    juce::AudioProcessorGraph::Node::Ptr getHostedPluginNode() const;

    /** For the plug-in manager, on the message thread (and the constructing thread, which inside
        a Linux VST3 is the host's, not JUCE's message thread): puts a node that is already in
        the graph into the slot (or empties it), with the identifier its plug-in was created from. */
    void setHostedPluginNode (juce::AudioProcessorGraph::Node::Ptr node, const juce::String& identifier);

    /** Any thread: the hosted processor, for identity checks only; it may be released at any
        time, so it must not be used. */
    const juce::AudioProcessor* getHostedProcessorOnAnyThread() const noexcept { return hostedProcessor.load(); }

    /** Any thread, for the plug-in manager: the hosted plug-in reported a new latency. Read by
        the audio thread at the start of the next block. */
    void setHostedLatency (int samples) noexcept { hostedLatency.store (samples); }

    // Outlives the graph and the plug-in manager: it is built before them.
    std::unique_ptr<kit::presets::PresetManager> presetManager;

    /** The hosted-plug-in slot: format manager, known-plug-in list and loading. Never null. */
    std::unique_ptr<PluginManager> pluginManager;

    std::unique_ptr<juce::AudioProcessorGraph> processorGraph;
    juce::AudioProcessorGraph::Node::Ptr graphInputNode;
    juce::AudioProcessorGraph::Node::Ptr graphOutputNode;
    juce::AudioProcessorGraph::Node::Ptr inputSpectrumNode;
    juce::AudioProcessorGraph::Node::Ptr outputSpectrumNode;
    juce::AudioProcessorGraph::Node::Ptr equalizerNode;
    juce::AudioProcessorGraph::Node::Ptr deEqualizerNode;
    juce::AudioProcessorGraph::Node::Ptr oversamplingNode;
    juce::AudioProcessorGraph::Node::Ptr dryWetMixerNode;
    juce::AudioProcessorGraph::Node::Ptr postProcessorNode;

private:
    void initialiseGraph();
    int computeLatencySamples() const noexcept;
    /** Any thread, the audio thread included: the hosted node, or none while the slot is busy. */
    juce::AudioProcessorGraph::Node::Ptr tryGetHostedPluginNode() const;
    /** Any thread: the hosted node when it is of the plug-in that the state names (which goes
        into `identifier`), else null. */
    juce::AudioProcessorGraph::Node::Ptr getHostedNodeNamedByState (juce::String& identifier) const;
    void delayThroughDryPath (juce::AudioBuffer<float>& buffer) noexcept;
    /** Audio thread: one block of at most the prepared size, through the graph or the dry line. */
    void processPiece (juce::AudioBuffer<float>& buffer);
    /** Audio thread: calls process (juce::AudioBuffer<float>&) for consecutive pieces of the
        buffer, none longer than the prepared block size; none for an empty buffer. */
    template <typename ProcessPiece>
    void forEachPreparedSizePiece (juce::AudioBuffer<float>& buffer, ProcessPiece&& process);
    void storeHostedPluginState();
    void prepareHostedPlugin (juce::AudioProcessor& hosted);

    // The hosted slot. The message thread writes the node and its identifier under the lock; a
    // thread saving the state copies them under it, a host's reset only when it is free. The
    // audio thread's blocks never touch the hosted plug-in itself (JUCE's graph keeps a replaced
    // node alive while it may still run it): they read only the latency published here.
    mutable std::mutex hostedSlotLock;
    juce::AudioProcessorGraph::Node::Ptr hostedPluginNode;          // guarded by hostedSlotLock
    juce::String hostedPluginIdentifier;                            // guarded by hostedSlotLock
    std::atomic<juce::AudioProcessor*> hostedProcessor { nullptr }; // identity only, never used
    std::atomic<int> hostedLatency { 0 };
    // A host's reset (any thread) reaches the hosted plug-in only while nothing prepares or
    // releases it: closed around every call that may do so (the graph's included).
    HostedPluginResetGate hostedResetGate;

    juce::AudioBuffer<float> dryBuffer; // sized in prepareToPlay; audio thread
    int preparedBlockSize = 0;          // written by prepareToPlay (processing stopped); audio thread reads
    juce::MidiBuffer emptyMidi;         // handed to the graph; never filled

    // The graph's own nodes, fixed for the processor's life: cached so the audio thread reaches
    // them without casts.
    DryWetMixerProcessor* dryWetMixer = nullptr;
    OversamplingProcessor* oversampler = nullptr;

    LatencyPublisher latencyPublisher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
} // namespace velmora
