// JUCE's connection to the X server and Xlib's types; before any JUCE header. This file compiles
// on its own, outside the batches, so Xlib's macros meet no other file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "source/editor/EmbeddedWindowResizes.h"

#include <X11/Xproto.h>
#include <dlfcn.h>

#include <mutex>
#include <set>

namespace velmora
{
JUCE_IMPLEMENT_SINGLETON (EmbeddedWindowResizes)

namespace
{
    using EventConversion = Bool (*) (Display*, XEvent*, xEvent*);
    using SetEventConversion = EventConversion (*) (Display*, int, EventConversion);

    constexpr int convertedTypes[] = { ConfigureNotify, CreateNotify, ReparentNotify, DestroyNotify };

    /** What the event conversion knows of watched embeddings. Written by the message thread
        (watching) and by the conversion, on whatever thread reads JUCE's connection; every access
        holds `lock`. The conversion runs with the connection's lock held, so `lock` is always
        taken after that one, never before. */
    struct ClientWindows
    {
        std::mutex lock;
        std::set<Window> embeddings; // the embeddings' own windows
        std::map<Window, Window> embeddingOfClient;
        std::map<int, EventConversion> xlibConversions; // Xlib's own, per event type, while ours run
    };

    ClientWindows& clientWindows()
    {
        static ClientWindows windows;
        return windows;
    }

    // Xlib's extension interface: JUCE loads the library without exporting its symbols.
    SetEventConversion findSetEventConversion()
    {
        auto* library = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return library != nullptr ? reinterpret_cast<SetEventConversion> (::dlsym (library, "XESetWireToEvent"))
                                  : nullptr;
    }

    Bool convertWithXlib (Display* display, XEvent* event, xEvent* wire)
    {
        auto& windows = clientWindows();
        EventConversion xlib = nullptr;
        {
            const std::lock_guard<std::mutex> held (windows.lock);
            const auto found = windows.xlibConversions.find (wire->u.u.type & 0x7f);
            if (found != windows.xlibConversions.end())
                xlib = found->second;
        }
        return xlib != nullptr && xlib (display, event, wire);
    }

    void noteParent (Window window, Window parent)
    {
        auto& windows = clientWindows();
        const std::lock_guard<std::mutex> held (windows.lock);
        if (windows.embeddings.count (parent) > 0)
            windows.embeddingOfClient[window] = parent;
        else
            windows.embeddingOfClient.erase (window);
    }

    Window embeddingHolding (Window client)
    {
        auto& windows = clientWindows();
        const std::lock_guard<std::mutex> held (windows.lock);
        const auto found = windows.embeddingOfClient.find (client);
        return found != windows.embeddingOfClient.end() ? found->second : 0;
    }

    void forEachEmbedding (juce::Component& component, const std::function<void (juce::XEmbedComponent&)>& visit)
    {
        if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
            visit (*embedding);
        for (auto* child : component.getChildren())
            forEachEmbedding (*child, visit);
    }
} // namespace

/** Xlib's conversion of one event read from JUCE's connection, with ours after it. */
struct EmbeddedWindowResizes::Conversion
{
    static Bool convert (Display* display, XEvent* event, xEvent* wire)
    {
        if (! convertWithXlib (display, event, wire))
            return False;

        switch (event->type)
        {
        case CreateNotify:
            noteParent (event->xcreatewindow.window, event->xcreatewindow.parent);
            return True;
        case ReparentNotify:
            noteParent (event->xreparent.window, event->xreparent.parent);
            return True;
        case DestroyNotify:
            noteParent (event->xdestroywindow.window, 0);
            return True;
        case ConfigureNotify:
            return keepsConfigureEvent (event->xconfigure);
        default:
            return True;
        }
    }

    static Bool keepsConfigureEvent (const XConfigureEvent& configure)
    {
        // A client window's own event, which only the embedding holding it asked to hear of.
        if (configure.event != configure.window)
            return True;

        const auto embedding = embeddingHolding (configure.window);
        if (embedding == 0)
            return True;

        postBoundsUpdate (embedding);
        return False;
    }
};

EmbeddedWindowResizes::EmbeddedWindowResizes()
{
    auto* xWindows = juce::XWindowSystem::getInstance();
    const auto setConversion = findSetEventConversion();
    if (xWindows->getDisplay() == nullptr || setConversion == nullptr)
        return;

    // No thread reads the connection while its conversions change.
    const juce::XWindowSystemUtilities::ScopedXLock connectionHeld;
    display = xWindows->getDisplay();
    auto& windows = clientWindows();
    for (const auto type : convertedTypes)
    {
        const auto xlib = setConversion (static_cast<Display*> (display), type, &Conversion::convert);
        const std::lock_guard<std::mutex> held (windows.lock);
        windows.xlibConversions[type] = xlib;
    }
}

EmbeddedWindowResizes::~EmbeddedWindowResizes()
{
    if (display != nullptr)
    {
        // No thread reads the connection meanwhile, so no conversion of ours runs; Xlib's lock,
        // taken by each change, is never taken while `lock` is held.
        const juce::XWindowSystemUtilities::ScopedXLock connectionHeld;
        auto& windows = clientWindows();
        std::map<int, EventConversion> xlibConversions;
        {
            const std::lock_guard<std::mutex> held (windows.lock);
            xlibConversions = std::exchange (windows.xlibConversions, {});
            windows.embeddings.clear();
            windows.embeddingOfClient.clear();
        }
        const auto setConversion = findSetEventConversion();
        for (const auto& [type, xlib] : xlibConversions)
            setConversion (static_cast<Display*> (display), type, xlib);
    }
    clearSingletonInstance();
}

void EmbeddedWindowResizes::watch (juce::Component& hostedEditor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // JUCE's VST3 editor adds its embedding when it is first shown, and shows the plug-in's
    // window in it at once; the window's resizes reach the embedding only in a later turn.
    auto* resizes = getInstance();
    hostedEditor.addComponentListener (resizes);
    resizes->componentChildrenChanged (hostedEditor);
}

void EmbeddedWindowResizes::releaseClients (juce::Component& hostedEditor)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto* resizes = getInstanceWithoutCreating();
    if (resizes != nullptr)
        hostedEditor.removeComponentListener (resizes);

    forEachEmbedding (hostedEditor,
                      [resizes] (juce::XEmbedComponent& embedding)
                      {
                          // Its client's events are no longer selected once it has let the client
                          // go, so none can reach JUCE's embedding after it stops being watched.
                          embedding.removeClient();
                          if (resizes != nullptr)
                              resizes->stopWatchingEmbedding (embedding);
                      });
}

void EmbeddedWindowResizes::componentChildrenChanged (juce::Component& hostedEditor)
{
    forEachEmbedding (hostedEditor, [this] (juce::XEmbedComponent& embedding) { watchEmbedding (embedding); });
}

void EmbeddedWindowResizes::componentBeingDeleted (juce::Component& hostedEditor)
{
    hostedEditor.removeComponentListener (this);
}

void EmbeddedWindowResizes::watchEmbedding (juce::XEmbedComponent& embedding)
{
    const auto embeddingWindow = (Window) embedding.getHostWindowID();
    if (display == nullptr || embeddingWindow == 0)
        return;

    if (embeddings.count (embeddingWindow) > 0)
        return;

    embeddings[embeddingWindow] = &embedding;
    auto& windows = clientWindows();
    {
        const std::lock_guard<std::mutex> held (windows.lock);
        windows.embeddings.insert (embeddingWindow);
    }

    // Watched first: a client created after the question is noted by the conversion, one created
    // before it is among the answer.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    auto* x11 = juce::X11Symbols::getInstance();
    if (x11->xQueryTree (static_cast<Display*> (display), embeddingWindow, &root, &parent, &children, &count) == 0)
        return;

    for (unsigned int i = 0; i < count; ++i)
        noteParent (children[i], embeddingWindow);
    if (children != nullptr)
        x11->xFree (children);
}

void EmbeddedWindowResizes::stopWatchingEmbedding (juce::XEmbedComponent& embedding)
{
    const auto embeddingWindow = (Window) embedding.getHostWindowID();
    embeddings.erase (embeddingWindow);

    auto& windows = clientWindows();
    const std::lock_guard<std::mutex> held (windows.lock);
    windows.embeddings.erase (embeddingWindow);
    for (auto client = windows.embeddingOfClient.begin(); client != windows.embeddingOfClient.end();)
        client = client->second == embeddingWindow ? windows.embeddingOfClient.erase (client) : std::next (client);
}

void EmbeddedWindowResizes::postBoundsUpdate (unsigned long embeddingWindow)
{
    juce::MessageManager::callAsync (
        [embeddingWindow]
        {
            if (auto* resizes = getInstanceWithoutCreating())
                resizes->updateBounds (embeddingWindow);
        });
}

void EmbeddedWindowResizes::updateBounds (unsigned long embeddingWindow)
{
    // What JUCE's own message does: the client window takes the embedding's size again.
    const auto found = embeddings.find (embeddingWindow);
    if (found != embeddings.end() && found->second != nullptr)
        found->second->updateEmbeddedBounds();
}
} // namespace velmora
