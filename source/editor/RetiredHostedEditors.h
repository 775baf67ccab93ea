#pragma once

#include "source/engine/hosting/LaterEventLoopTurn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace velmora
{
/**
    Keeps hosted plug-ins' editors that have left their window until the messages already
    waiting for the message thread have run, then deletes them there; each keeps its plug-in
    alive until it is gone. What is still kept when JUCE shuts down is deleted then, before
    waiting messages are discarded unrun.

    JUCE 7.0.5's embedding of a plug-in's X window answers each resize of that window with a
    posted message that holds a raw pointer to the embedding (juce_linux_XEmbedComponent.cpp:546),
    so an editor deleted while such a message waits has it read freed memory. Retiring first
    stops the embeddings hearing of their windows, so no message is posted after it. Nothing
    waits: the message thread never blocks here. Where a posted deletion cannot be left to run
    (inside a VST3, see PluginEditor's destructor), the editor is deleted at once instead, once
    the messages waiting before it have been run here, as JUCE's plug-in wrappers run them for
    their hosts. Message thread.
*/
class RetiredHostedEditors : private juce::DeletedAtShutdown
{
public:
    static void retire (std::unique_ptr<juce::Component> editor, juce::AudioProcessorGraph::Node::Ptr plugin);

    /** Deletes the editor at once, after the messages already waiting for the message thread have
        run, which it runs itself; its embeddings stop hearing of their windows first, so none is
        posted meanwhile. Its plug-in is kept until one turn later, as for a retired editor. For
        where a posted deletion may run on a thread that cannot delete the editor. Message thread. */
    static void deleteAfterWaitingMessages (std::unique_ptr<juce::Component> editor,
                                            juce::AudioProcessorGraph::Node::Ptr plugin);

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
    void letGoOfPluginsOfThisRound();
    void deleteRetired (int number);

    std::vector<Retired> retired;
    int lastNumber = 0;
    std::vector<int> pluginsForNextRound;
    LaterEventLoopTurn nextRound { [this] { letGoOfPluginsOfThisRound(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetiredHostedEditors)
};
} // namespace velmora
