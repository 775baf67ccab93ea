// Xlib's types and JUCE's X window system, which only this file needs; compiled on its own, since
// Xlib's names (None, Status, Window) must not meet other files of a batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "source/editor/WindowManagerStates.h"

#include <vector>

namespace velmora
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    ::Display* displayWithWindowStates()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        return display != nullptr && windowSystem->getAtoms().windowState != None ? display : nullptr;
    }

    ::Window nativeWindowOf (juce::ComponentPeer& peer)
    {
        return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    }
} // namespace
#endif

void WindowManagerStates::writeBeforeMapping (juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = displayWithWindowStates();
    if (display == nullptr)
        return;

    // The same list, in the same order, as JUCE writes for a new window.
    std::vector<Atom> states;
    const auto addIfExists = [&] (bool wanted, const char* name)
    {
        if (const auto atom = juce::XWindowSystemUtilities::Atoms::getIfExists (display, name); wanted && atom != None)
            states.push_back (atom);
    };
    addIfExists ((peer.getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar) == 0,
                 "_NET_WM_STATE_SKIP_TASKBAR");
    addIfExists (peer.getComponent().isAlwaysOnTop(), "_NET_WM_STATE_ABOVE");

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xChangeProperty (
        display, nativeWindowOf (peer), juce::XWindowSystem::getInstance()->getAtoms().windowState, XA_ATOM, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*> (states.data()), (int) states.size());
#else
    juce::ignoreUnused (peer);
#endif
}

void WindowManagerStates::askToKeepAbove (juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = displayWithWindowStates();
    const auto above =
        display != nullptr ? juce::XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_WM_STATE_ABOVE") : None;
    if (above == None)
        return;

    // The request of the window-manager hints standard: add (1) the state, from an application (1).
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = nativeWindowOf (peer);
    request.xclient.message_type = juce::XWindowSystem::getInstance()->getAtoms().windowState;
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;
    request.xclient.data.l[1] = (long) above;
    request.xclient.data.l[3] = 1;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();
    x11->xSendEvent (display, x11->xRootWindow (display, x11->xDefaultScreen (display)), False,
                     SubstructureRedirectMask | SubstructureNotifyMask, &request);
    x11->xFlush (display);
#else
    juce::ignoreUnused (peer);
#endif
}
} // namespace velmora
