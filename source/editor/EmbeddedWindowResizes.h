#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <map>

namespace velmora
{
/**
    Answers a resize of the window that a hosted editor embeds with a message that finds JUCE's
    embedding by its window, in place of the message the embedding would post itself.

    JUCE 7.0.5's X embedding answers each resize of its client window (the hosted plug-in's own
    editor window) with a posted message that holds a raw pointer to the embedding
    (juce_linux_XEmbedComponent.cpp:546), so an embedding deleted while such a message waits has
    it read freed memory, and no deletion could be sure of that without running the waiting
    messages first. JUCE hears of those resizes through events on its own connection to the X
    server, and Xlib converts every event it reads through a function per event type, which may
    drop it. Ours drops a client window's own resize event when the window lies in a watched
    embedding, and posts the embedding's bounds update (what JUCE's message does) by window id:
    an embedding deleted meanwhile is then simply not found. A hosted editor whose embeddings are
    watched from the moment it is shown can be deleted at any moment on the message thread.

    Message thread, except the event conversion, which runs on whatever thread reads JUCE's
    connection (see ClientWindows in the source).
*/
class EmbeddedWindowResizes : private juce::ComponentListener, private juce::DeletedAtShutdown
{
public:
    /** From now on, resizes of the windows that the editor's X embeddings hold reach them by
        window id, those of embeddings it adds later included. */
    static void watch (juce::Component& hostedEditor);

    /** The editor's embeddings let their windows go (they are no longer shown in it, nor heard
        of) and are no longer watched; messages already posted for them find nothing. Any thread
        holding the message manager's lock. */
    static void releaseClients (juce::Component& hostedEditor);

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EmbeddedWindowResizes)

private:
    struct Conversion;

    EmbeddedWindowResizes();
    ~EmbeddedWindowResizes() override;

    void componentChildrenChanged (juce::Component& hostedEditor) override;
    void componentBeingDeleted (juce::Component& hostedEditor) override;
    void watchEmbedding (juce::XEmbedComponent& embedding);
    void stopWatchingEmbedding (juce::XEmbedComponent& embedding);
    static void postBoundsUpdate (unsigned long embeddingWindow);
    void updateBounds (unsigned long embeddingWindow);

    void* display = nullptr; // JUCE's connection, whose event conversion is ours while this lives
    std::map<unsigned long, juce::Component::SafePointer<juce::XEmbedComponent>> embeddings; // by their own window

    JUCE_DECLARE_NON_COPYABLE (EmbeddedWindowResizes)
};
} // namespace velmora
