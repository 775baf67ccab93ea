#include "source/engine/hosting/PluginManager.h"

#include "source/engine/PluginProcessor.h"
#include "source/engine/hosting/HostedPluginStateCodec.h"
#include "source/engine/scanning/ScanningProcess.h"
#include "source/protocol/PropertiesOptions.h"

namespace velmora
{
namespace
{
    constexpr auto pluginListKey = "pluginList";

    // A hosted instance created before the processor was first prepared gets these until the
    // processor is prepared and re-wires it.
    constexpr double fallbackSampleRate = 44100.0;
    constexpr int fallbackBlockSize = 512;
} // namespace

PluginManager::PluginManager (PluginProcessor& owner)
    : processor (owner)
{
    appProperties.setStorageParameters (createPropertiesOptions ("Kelvane", ".props"));
    formatManager.addFormat (new juce::VSTPluginFormat());
    formatManager.addFormat (new juce::VST3PluginFormat());
    restoreKnownPluginList();
    auto scanner = std::make_unique<ScanningProcess> (knownPluginList);
    scanningProcess = scanner.get();
    knownPluginList.setCustomScanner (std::move (scanner));

    identifierConnection = processor.getState().nonParams.hostedPluginIdentifier.changeSignal.connect (
        [weakThis = juce::WeakReference<PluginManager> (this)]
        {
            juce::MessageManager::callAsync (
                [weakThis]
                {
                    if (auto* manager = weakThis.get())
                        manager->loadPluginFromState();
                });
        });

    restoredStateConnection = processor.getState().hostedPluginStateRestored.connect ([this] { applyRestoredState(); });

    const juce::MessageManagerLock messageManagerLock;
    knownPluginList.addChangeListener (this);
}

PluginManager::~PluginManager()
{
    knownPluginList.removeChangeListener (this);
}

void PluginManager::restoreKnownPluginList()
{
    if (auto* settings = appProperties.getUserSettings())
        if (auto xml = settings->getXmlValue (pluginListKey))
            knownPluginList.recreateFromXml (*xml);
}

void PluginManager::loadPluginFromState()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto identifier = processor.getState().nonParams.hostedPluginIdentifier.get();

    if (identifier.isEmpty())
    {
        unload();
    }
    else if (auto description = knownPluginList.getTypeForFile (identifier))
    {
        const auto state = decodeHostedPluginState (processor.getState().nonParams.hostedPluginState.get());
        setNewPlugin (*description, state.value_or (juce::MemoryBlock {}));
    }

    bumpStateVersion();
}

void PluginManager::setNewPlugin (const juce::PluginDescription& description, const juce::MemoryBlock& state)
{
    const auto prepared = processor.getSampleRate() > 0.0;
    const auto sampleRate = prepared ? processor.getSampleRate() : fallbackSampleRate;
    const auto blockSize = prepared ? processor.getBlockSize() : fallbackBlockSize;

    formatManager.createPluginInstanceAsync (
        description, sampleRate, blockSize,
        [weakThis = juce::WeakReference<PluginManager> (this), description,
         state] (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error)
        {
            // The manager may be gone (its processor destroyed) before a queued completion runs;
            // the instance then dies here, on the message thread.
            if (auto* manager = weakThis.get())
                manager->onPluginCreated (std::move (instance), error, description, state);
        });
}

void PluginManager::onPluginCreated (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                                     const juce::PluginDescription& description, const juce::MemoryBlock& state)
{
    if (error.isNotEmpty())
    {
        messageBox.reset();
        messageBox = createFailureBox (error);
        return;
    }

    juce::AudioProcessorGraph::Node::Ptr replacedNode;
    if (instance != nullptr)
    {
        // A restore may have brought another state text for the same plug-in while it was
        // being created; while the identity still names it, that text is the one to restore.
        const auto& nonParams = processor.getState().nonParams;
        const auto stillNamed = nonParams.hostedPluginIdentifier.get() == description.fileOrIdentifier;
        const auto restored =
            stillNamed ? decodeHostedPluginState (nonParams.hostedPluginState.get()).value_or (juce::MemoryBlock {})
                       : state;
        if (! restored.isEmpty())
            instance->setStateInformation (restored.getData(), (int) restored.getSize());

        replacedNode = installInstance (std::move (instance), description.fileOrIdentifier);
    }

    // The listeners hear of the new instance before the replaced one can be released.
    notifyPluginChanged();
    retiredPlugins.retire (std::move (replacedNode));
}

juce::AudioProcessorGraph::Node::Ptr
PluginManager::installInstance (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& identifier)
{
    instance->addListener (this);

    // Both graph edits wait for the one rebuild at the end of reconnectGraph, so the audio
    // thread never runs a half-wired chain.
    auto& graph = *processor.processorGraph;
    auto oldNode = processor.getHostedPluginNode();
    if (oldNode != nullptr)
        graph.removeNode (oldNode.get(), juce::AudioProcessorGraph::UpdateKind::async);

    processor.setHostedPluginNode (
        graph.addNode (std::move (instance), {}, juce::AudioProcessorGraph::UpdateKind::async), identifier);
    processor.reconnectGraph();
    return oldNode;
}

void PluginManager::unload()
{
    auto oldNode = processor.getHostedPluginNode();
    if (oldNode == nullptr)
        return;

    processor.processorGraph->removeNode (oldNode.get(), juce::AudioProcessorGraph::UpdateKind::async);
    processor.setHostedPluginNode (nullptr, {});
    processor.reconnectGraph();

    notifyPluginChanged();
    retiredPlugins.retire (std::move (oldNode));
}

void PluginManager::applyRestoredState()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // While no instance of the named plug-in is hosted, a creation of it under way restores the
    // text itself when it arrives.
    auto* instance = processor.getHostedInstanceNamedByState();
    if (instance == nullptr)
        return;

    const auto stateText = processor.getState().nonParams.hostedPluginState.get();
    juce::MemoryBlock currentState;
    instance->getStateInformation (currentState);
    if (currentState.toBase64Encoding() == stateText)
        return;

    if (const auto restored = decodeHostedPluginState (stateText); restored.has_value() && ! restored->isEmpty())
        instance->setStateInformation (restored->getData(), (int) restored->getSize());
}

void PluginManager::notifyPluginChanged()
{
    // g++ 12 mistakes the iterator that JUCE's listener list links into itself for a dangling
    // pointer once the call is inlined here.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    listeners.call ([this] (Listener& listener)
                    { listener.hostedPluginChanged (processor.getHostedPluginInstance()); });
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void PluginManager::bumpStateVersion()
{
    // The hosted plug-in may report from its audio thread, so no lock: every bump is counted, and
    // a thread that finds none applying applies all that are counted, until none are left.
    pendingStateVersionBumps.fetch_add (1);
    while (pendingStateVersionBumps.load() > 0 && ! applyingStateVersionBumps.exchange (true))
    {
        advanceStateVersion (pendingStateVersionBumps.exchange (0));
        applyingStateVersionBumps.store (false);
    }
}

void PluginManager::advanceStateVersion (int steps)
{
    if (steps == 0)
        return;

    auto& stateVersion = *processor.getState().params.stateVersionNum;
    const auto& range = stateVersion.getNormalisableRange();
    // From the nearest whole number: the parameter keeps its value normalised, and a value read
    // back a little above 99 would otherwise wrap one step early.
    auto value = (float) juce::roundToInt (stateVersion.get());
    for (; steps > 0; --steps)
        value = value + 1.0f > range.end ? range.start : value + 1.0f;

    // Assigning notifies the host, without a change gesture, only when the value changes.
    stateVersion = value;
}

bool PluginManager::isHostedInstance (const juce::AudioProcessor* reporter) const
{
    return reporter != nullptr && reporter == processor.getHostedProcessorOnAnyThread();
}

void PluginManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &knownPluginList)
        return;

    if (auto xml = knownPluginList.createXml())
    {
        if (auto* settings = appProperties.getUserSettings())
            settings->setValue (pluginListKey, xml.get());
        appProperties.saveIfNeeded();
    }
}

void PluginManager::audioProcessorParameterChanged (juce::AudioProcessor* reporter, int, float)
{
    if (isHostedInstance (reporter))
        bumpStateVersion();
}

void PluginManager::audioProcessorChanged (juce::AudioProcessor* reporter, const ChangeDetails& details)
{
    if (! isHostedInstance (reporter))
        return;

    // The audio thread applies the new latency to both dry paths at the start of its next block,
    // and the host hears of it from there.
    if (details.latencyChanged)
        processor.setHostedLatency (reporter->getLatencySamples());

    bumpStateVersion();
}

std::unique_ptr<juce::Component> PluginManager::showFailureAlert (const juce::String& message)
{
    auto box =
        std::make_unique<juce::AlertWindow> ("Plugin Load Failed", message, juce::MessageBoxIconType::WarningIcon);
    box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    box->enterModalState (true, nullptr, false);
    return box;
}
} // namespace velmora
