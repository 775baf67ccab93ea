#include "source/engine/PluginProcessor.h"

#include "source/engine/graph/DeEqualizerProcessor.h"
#include "source/engine/graph/DryWetMixerProcessor.h"
#include "source/engine/graph/EqualizerProcessor.h"
#include "source/engine/graph/OversamplingProcessor.h"
#include "source/engine/graph/PostProcessor.h"
#include "source/engine/graph/SpectrumAnalyserProcessor.h"
#include "source/engine/presets/PresetManager.h"

namespace velmora
{
namespace
{
    constexpr float spectrumDisplayMinDB = -25.0f;
    constexpr float spectrumDisplayMaxDB = 20.0f;

    /** The type name that the filter class of each band type is logged with, in band-type order. */
    constexpr const char* bandFilterTypeNames[] = {
        "class kit::LowShelfFilter<float,1>",
        "class kit::PeakingFilter<float,1>",
        "class kit::HighShelfFilter<float,1>",
    };

    void logBandFilterTypes()
    {
        for (int bandType = 0; bandType < (int) std::size (bandFilterTypeNames); ++bandType)
            juce::Logger::writeToLog (juce::String (bandFilterTypeNames[bandType]) + ", " +
                                      PluginParameterState::filterTypeChoices[bandType]);
    }

    std::unique_ptr<SpectrumAnalyserProcessor> makeSpectrumAnalyser()
    {
        auto analyser = std::make_unique<SpectrumAnalyserProcessor>();
        analyser->task.setDisplayRange (spectrumDisplayMinDB, spectrumDisplayMaxDB);
        return analyser;
    }
} // namespace

PluginProcessor::PluginProcessor()
{
    logBandFilterTypes();
    presetManager = std::make_unique<PresetManager> (*this);
    pluginManager = std::make_unique<PluginManager> (*this);
    initialiseGraph();

    // VST3 hosts ask for the latency before they prepare the effect.
    latencyPublisher.reportNow (computeLatencySamples());
}

PluginProcessor::~PluginProcessor() = default;

void PluginProcessor::initialiseGraph()
{
    using IOProcessor = juce::AudioProcessorGraph::AudioGraphIOProcessor;

    processorGraph = std::make_unique<juce::AudioProcessorGraph>();
    processorGraph->enableAllBuses();
    processorGraph->clear();

    graphInputNode = processorGraph->addNode (std::make_unique<IOProcessor> (IOProcessor::audioInputNode));
    graphOutputNode = processorGraph->addNode (std::make_unique<IOProcessor> (IOProcessor::audioOutputNode));
    inputSpectrumNode = processorGraph->addNode (makeSpectrumAnalyser());
    outputSpectrumNode = processorGraph->addNode (makeSpectrumAnalyser());
    equalizerNode = processorGraph->addNode (std::make_unique<EqualizerProcessor> (state));
    deEqualizerNode = processorGraph->addNode (std::make_unique<DeEqualizerProcessor> (state));
    oversamplingNode = processorGraph->addNode (std::make_unique<OversamplingProcessor> (state));
    dryWetMixerNode = processorGraph->addNode (std::make_unique<DryWetMixerProcessor>());
    postProcessorNode = processorGraph->addNode (std::make_unique<PostProcessor> (state));
    setHostedPluginNode (nullptr, {});

    dryWetMixer = static_cast<DryWetMixerProcessor*> (dryWetMixerNode->getProcessor());
    oversampler = static_cast<OversamplingProcessor*> (oversamplingNode->getProcessor());

    // Before any audio runs: enabling buses rewrites channel counts that the graph's render
    // sequence reads on the audio thread.
    for (auto* node : processorGraph->getNodes())
        node->getProcessor()->enableAllBuses();

    reconnectGraph();
}

void PluginProcessor::reconnectGraph()
{
    using UpdateKind = juce::AudioProcessorGraph::UpdateKind;

    // The hosted plug-in is released and prepared here, and a new one prepared again by the
    // graph's rebuild at the end.
    const HostedPluginResetGate::ScopedClose noHostedReset (hostedResetGate);

    // Every edit waits for the one rebuild at the end, so the audio thread never runs a
    // half-wired chain.
    for (const auto& connection : processorGraph->getConnections())
        processorGraph->removeConnection (connection, UpdateKind::async);

    // The graph's own nodes had their buses enabled when they were built; the hosted plug-in
    // gets its buses enabled and is prepared again at every rewire.
    const auto hostedNode = getHostedPluginNode();
    if (hostedNode != nullptr)
        prepareHostedPlugin (*hostedNode->getProcessor());

    std::vector<juce::AudioProcessorGraph::Node*> chain { graphInputNode.get(), inputSpectrumNode.get(),
                                                          equalizerNode.get(), oversamplingNode.get() };
    if (hostedNode != nullptr)
        chain.push_back (hostedNode.get());
    for (auto* node : { deEqualizerNode.get(), dryWetMixerNode.get(), postProcessorNode.get(), outputSpectrumNode.get(),
                        graphOutputNode.get() })
        chain.push_back (node);

    for (int channel = 0; channel < 2; ++channel)
        for (size_t link = 0; link + 1 < chain.size(); ++link)
        {
            const juce::AudioProcessorGraph::Connection connection { { chain[link]->nodeID, channel },
                                                                     { chain[link + 1]->nodeID, channel } };
            if (processorGraph->canConnect (connection))
                processorGraph->addConnection (connection, UpdateKind::async);
        }

    processorGraph->removeIllegalConnections (UpdateKind::sync);
}

void PluginProcessor::prepareHostedPlugin (juce::AudioProcessor& hosted)
{
    // Suspending waits for a block the audio thread may be running through the plug-in, and
    // keeps it out of the plug-in until it is ready again.
    hosted.suspendProcessing (true);
    hosted.enableAllBuses();

    // Until the processor has been prepared the graph has no rate: the hosted plug-in is then
    // prepared with everything else when the processor is.
    const auto graphSampleRate = processorGraph->getSampleRate();
    const auto graphBlockSize = processorGraph->getBlockSize();
    if (graphSampleRate > 0.0)
    {
        hosted.releaseResources();
        hosted.setRateAndBufferSizeDetails (graphSampleRate, graphBlockSize);
        hosted.prepareToPlay (graphSampleRate, graphBlockSize);
    }

    hostedLatency.store (hosted.getLatencySamples());
    hosted.suspendProcessing (false);
}

void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Until the graph has prepared its nodes, the hosted plug-in among them.
    const HostedPluginResetGate::ScopedClose noHostedReset (hostedResetGate);
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);

    processorGraph->prepareToPlay (sampleRate, maximumBlockSize);

    // Called off the message thread (a Linux VST3's host thread is never the plug-in's own message
    // thread), JUCE's graph prepares its nodes later, on the message thread. The host may process
    // as soon as this returns, and the audio thread drives the mixer node directly, so wait until
    // the message thread has done it, as JUCE's Linux VST3 wrapper itself waits for that thread.
    const juce::MessageManagerLock graphPrepared;

    if (dryBuffer.getNumChannels() != 2 || dryBuffer.getNumSamples() != maximumBlockSize)
        dryBuffer.setSize (2, maximumBlockSize);
    preparedBlockSize = maximumBlockSize;

    // Processing is stopped here, so the audio path's objects may be set from this thread.
    updateLatency();
    latencyPublisher.reportNow (computeLatencySamples());
}

void PluginProcessor::releaseResources()
{
    // Called off the message thread, the graph releases its nodes, the hosted plug-in among them,
    // on the message thread later: a host's reset must wait until it has.
    const HostedPluginResetGate::ScopedClose noHostedReset (hostedResetGate);
    processorGraph->releaseResources();
    hostedResetGate.closeUntilMessagesHandled();
}

void PluginProcessor::reset()
{
    // Hosts reset from a thread of their own (inside a Linux VST3 never the plug-in's message
    // thread), some from the audio thread, while the message thread may be swapping the hosted
    // plug-in: the graph's own reset walks its node list unguarded. The processor's own nodes are
    // fixed for its life, and the hosted plug-in is reached through its slot without waiting.
    for (const auto* node :
         { inputSpectrumNode.get(), equalizerNode.get(), oversamplingNode.get(), deEqualizerNode.get(),
           dryWetMixerNode.get(), postProcessorNode.get(), outputSpectrumNode.get() })
        node->getProcessor()->reset();

    // A slot busy this instant is being changed, and a plug-in put into it is prepared afresh;
    // so is one that is being prepared or released, which the gate then keeps this reset from.
    // The node kept here is never the last one: a retired node is let go only once it is held
    // nowhere else.
    if (const auto hosted = tryGetHostedPluginNode())
        hostedResetGate.tryReset (*hosted->getProcessor());
}

int PluginProcessor::computeLatencySamples() const noexcept
{
    return oversampler->getLatencySamples() + hostedLatency.load();
}

void PluginProcessor::updateLatency() noexcept
{
    const auto latency = computeLatencySamples();
    dryWetMixer->mixer.setWetLatency (latency);
    latencyPublisher.publish (latency);
}

template <typename ProcessPiece>
void PluginProcessor::forEachPreparedSizePiece (juce::AudioBuffer<float>& buffer, ProcessPiece&& process)
{
    // Hosts may exceed the block size they prepared with (JUCE only calls it a strong hint), and
    // VST3 hosts send empty blocks to hand over parameter changes. Every buffer of the chain, the
    // hosted plug-in's included, is sized for the prepared block: a longer block runs as the
    // consecutive blocks of at most that size a host could have sent instead, and an empty one
    // reaches no DSP at all.
    const auto numSamples = buffer.getNumSamples();
    const auto pieceSize = juce::jmax (1, preparedBlockSize);
    for (int start = 0; start < numSamples; start += pieceSize)
    {
        // Refers to the host's channels; up to 32 channels need no allocation.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        juce::jmin (pieceSize, numSamples - start));
        process (piece);
    }
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's own bypass comes here without passing through processAudioBlock.
    forEachPreparedSizePiece (buffer,
                              [this] (juce::AudioBuffer<float>& piece)
                              {
                                  updateLatency();
                                  delayThroughDryPath (piece);
                              });
}

void PluginProcessor::delayThroughDryPath (juce::AudioBuffer<float>& buffer) noexcept
{
    // The mixer's dry line is the one history of the input: the pass-through reads it as well.
    dryWetMixer->mixer.delayDrySamples (juce::dsp::AudioBlock<float> (buffer));
}

void PluginProcessor::processAudioBlock (juce::AudioBuffer<float>& buffer)
{
    // Each piece is a block of its own: it reads the parameters, the switch and the latency, so a
    // long block gives exactly what its pieces sent one by one would give.
    forEachPreparedSizePiece (buffer, [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });
}

void PluginProcessor::processPiece (juce::AudioBuffer<float>& buffer)
{
    updateLatency();

    if (! state.params.eqParams.eqParams[0].onOffParam->get())
    {
        delayThroughDryPath (buffer);
        return;
    }

    // The copy always has the graph's two channels (a mono block leaves the second silent): the
    // mixer's dry line takes exactly the channel count it was prepared with.
    const auto numSamples = buffer.getNumSamples();
    dryBuffer.setSize (2, numSamples, false, false, true);
    for (int channel = 0; channel < 2; ++channel)
        if (channel < buffer.getNumChannels())
            dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
        else
            dryBuffer.clear (channel, 0, numSamples);

    // The push also keeps the pass-through's history, so switching the band off continues the
    // signal without a gap.
    auto& mixer = dryWetMixer->mixer;
    mixer.setWetMixProportion (state.params.dryWet->getCurrentValue());
    mixer.pushDrySamples (juce::dsp::AudioBlock<float> (dryBuffer));

    emptyMidi.clear();
    processorGraph->processBlock (buffer, emptyMidi);
}

juce::AudioPluginInstance* PluginProcessor::getHostedPluginInstance() const
{
    const auto node = getHostedPluginNode();
    return node != nullptr ? dynamic_cast<juce::AudioPluginInstance*> (node->getProcessor()) : nullptr;
}

PluginProcessor::SpectrumAnalyserTasks PluginProcessor::getSpectrumAnalyserTasks() noexcept
{
    const auto taskOf = [](const juce::AudioProcessorGraph::Node::Ptr& node) -> auto&
    {
        return static_cast<SpectrumAnalyserProcessor*> (node->getProcessor())->task;
    };
    return { taskOf (inputSpectrumNode), taskOf (outputSpectrumNode) };
}

juce::AudioProcessorGraph::Node::Ptr PluginProcessor::getHostedPluginNode() const
{
    const std::scoped_lock lock (hostedSlotLock);
    return hostedPluginNode;
}

juce::AudioProcessorGraph::Node::Ptr PluginProcessor::tryGetHostedPluginNode() const
{
    const std::unique_lock lock (hostedSlotLock, std::try_to_lock);
    return lock.owns_lock() ? hostedPluginNode : nullptr;
}

void PluginProcessor::setHostedPluginNode (juce::AudioProcessorGraph::Node::Ptr node, const juce::String& identifier)
{
    const std::scoped_lock lock (hostedSlotLock);
    hostedProcessor = node != nullptr ? node->getProcessor() : nullptr;
    hostedLatency = node != nullptr ? node->getProcessor()->getLatencySamples() : 0;
    hostedPluginNode = std::move (node);
    hostedPluginIdentifier = identifier;
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    storeHostedPluginState();
    kit::PluginBase<PluginState>::getStateInformation (destData);
}

void PluginProcessor::storeHostedPluginState()
{
    // The hosted plug-in writes its state outside every lock, and the message thread may change
    // the pair meanwhile (a state load, a plug-in picked). What a change brings is never
    // overwritten: the state is stored only when no change was under way before the snapshot or
    // began after it.
    auto& nonParams = state.nonParams;
    const auto mark = nonParams.markHostedPluginChanges();
    if (! mark.has_value())
        return;

    // Without a state of its own the identifier keeps the state text it was given.
    const auto hosted = snapshotHostedPlugin();
    if (hosted.state.has_value())
        nonParams.storeHostedPluginStateSince (*mark, hosted.state->toBase64Encoding());
}

juce::AudioProcessorGraph::Node::Ptr PluginProcessor::getHostedNodeNamedByState (juce::String& identifier) const
{
    const std::scoped_lock lock (hostedSlotLock);
    identifier = state.nonParams.hostedPluginIdentifier.get();
    return hostedPluginIdentifier == identifier ? hostedPluginNode : nullptr;
}

juce::AudioPluginInstance* PluginProcessor::getHostedInstanceNamedByState() const
{
    juce::String identifier;
    const auto node = getHostedNodeNamedByState (identifier);
    return node != nullptr ? dynamic_cast<juce::AudioPluginInstance*> (node->getProcessor()) : nullptr;
}

PluginProcessor::HostedPluginSnapshot PluginProcessor::snapshotHostedPlugin() const
{
    HostedPluginSnapshot snapshot;
    const auto node = getHostedNodeNamedByState (snapshot.identifier);

    // Asked outside the slot's lock: a plug-in may wait for the message thread while it saves,
    // and the message thread takes the lock to change the slot. The node keeps the instance alive.
    if (auto* instance = node != nullptr ? dynamic_cast<juce::AudioPluginInstance*> (node->getProcessor()) : nullptr)
    {
        juce::MemoryBlock instanceState;
        instance->getStateInformation (instanceState);
        snapshot.state = std::move (instanceState);
    }
    return snapshot;
}
} // namespace velmora

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new velmora::PluginProcessor();
}
