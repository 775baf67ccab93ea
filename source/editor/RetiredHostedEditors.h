#pragma once

#include "source/engine/hosting/LaterEventLoopTurn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace velmora
{
/**
    Keeps hosted plug-ins' editors that have left their window until a posted message deletes
    them on the message thread, and each editor's plug-in until one round of the event loop
    after its editor. What is still kept when JUCE shuts down is deleted then, before waiting
    messages are discarded unrun.

    An editor that leaves its window lets its embedded windows go first (EmbeddedWindowResizes),
    so no message can still reach it when it is deleted, posted or at once: the effect's editor,
    when it closes, deletes every editor kept here at once, on its own thread (see PluginEditor's
    destructor). Nothing waits: the message thread never blocks here. Message thread.
*/
class RetiredHostedEditors : private juce::DeletedAtShutdown
{
public:
    static void retire (std::unique_ptr<juce::Component> editor, juce::AudioProcessorGraph::Node::Ptr plugin);

    /** Deletes the editor at once; its plug-in is kept until one round later, as for a retired
        editor. For where a posted deletion may run on a thread that cannot delete the editor.
        Message thread. */
    static void deleteNow (std::unique_ptr<juce::Component> editor, juce::AudioProcessorGraph::Node::Ptr plugin);

    /** Deletes every editor still waiting for its posted deletion at once; their plug-ins go one
        round later. Message thread. */
    static void deleteRetiredEditorsNow();

    /** Whether this editor waits here for its deletion. Its plug-in still hands it out as its
        editor meanwhile, and it has one owner already. */
    static bool isRetired (const juce::Component& editor);

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (RetiredHostedEditors)

private:
    RetiredHostedEditors() = default;
    ~RetiredHostedEditors() override;

    struct Retired
    {
        int number;
        juce::AudioProcessorGraph::Node::Ptr plugin; // declared first, so the editor dies first
        std::unique_ptr<juce::Component> editor;
    };

    void keep (std::unique_ptr<juce::Component> editor, juce::AudioProcessorGraph::Node::Ptr plugin);
    static void postDeletion (int number);
    void letPluginGoInNextRound (int number);
    void deleteEditor (int number);
    void letGoOf (int number);

    std::vector<Retired> retired;
    int lastNumber = 0;
    LaterEventLoopTurn nextRound;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetiredHostedEditors)
};
} // namespace velmora
