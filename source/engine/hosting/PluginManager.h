#pragma once

#include "kit/state/ScopedConnection.h"
#include "source/engine/hosting/RetiredPluginReleaser.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace velmora
{
class PluginProcessor;
class ScanningProcess;

/**
    The hosted-plug-in slot: the format manager, the known-plug-in list with its properties file,
    and the logic that follows the two identity values of the state (`file_or_identifier` and
    `filterState`) into a plug-in instance inside the processor's graph.

    Everything here runs on the message thread, except the hosted instance's own callbacks, which
    run on whatever thread the instance reports on.
*/
class PluginManager : private juce::ChangeListener, private juce::AudioProcessorListener
{
public:
    /** Told of every new hosted instance, and of none (null) before an unload. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void hostedPluginChanged (juce::AudioPluginInstance* instance) = 0;
    };

    /** Shows the load-failure message and returns the box that shows it; destroying the box
        closes it. Replaced by tests, which have no display. */
    using FailureBoxFactory = std::function<std::unique_ptr<juce::Component> (const juce::String& message)>;

    explicit PluginManager (PluginProcessor& processor);
    ~PluginManager() override;

    /** Reads the identity values and loads, unloads or does nothing; then bumps the state version. */
    void loadPluginFromState();

    /** Starts creating an instance of the description; the state is restored into it on arrival. */
    void setNewPlugin (const juce::PluginDescription& description, const juce::MemoryBlock& state);

    /** Calls every listener with the current hosted instance (or null). */
    void notifyPluginChanged();

    /** Advances `state_version_num`: 1, 2, ... 100, then 1 again. Any thread, lock-free: bumps
        from several threads at once are all counted. */
    void bumpStateVersion();

    /** The scanner coordinator installed on knownPluginList, which owns it (for as long as no
        other custom scanner replaces it there). */
    ScanningProcess& getScanningProcess() noexcept { return *scanningProcess; }

    /** Message thread: shows an asynchronous "Plugin Load Failed" box; a later one replaces it. */
    static std::unique_ptr<juce::Component> showFailureAlert (const juce::String& message);

    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList knownPluginList;
    juce::ListenerList<Listener> listeners;
    FailureBoxFactory createFailureBox = showFailureAlert;

private:
    void onPluginCreated (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                          const juce::PluginDescription& description, const juce::MemoryBlock& state);
    /** Puts the instance into the graph in place of the hosted one, which it returns. */
    juce::AudioProcessorGraph::Node::Ptr installInstance (std::unique_ptr<juce::AudioPluginInstance> instance,
                                                          const juce::String& identifier);
    void unload();
    void applyRestoredState();
    void restoreKnownPluginList();
    bool isHostedInstance (const juce::AudioProcessor* reporter) const;
    void advanceStateVersion (int steps);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void audioProcessorParameterChanged (juce::AudioProcessor* reporter, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor* reporter, const ChangeDetails& details) override;

    juce::ApplicationProperties appProperties;
    PluginProcessor& processor;
    ScanningProcess* scanningProcess = nullptr; // owned by knownPluginList
    RetiredPluginReleaser retiredPlugins;
    std::unique_ptr<juce::Component> messageBox;
    kit::ScopedConnection identifierConnection;
    kit::ScopedConnection restoredStateConnection;

    // Any thread: bumps counted and not yet applied, and whether a thread is applying them (that
    // thread alone reads and writes the parameter for its bumps).
    std::atomic<int> pendingStateVersionBumps { 0 };
    std::atomic<bool> applyingStateVersionBumps { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginManager)
};
} // namespace velmora
