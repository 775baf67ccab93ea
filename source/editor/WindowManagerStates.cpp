// Xlib's types and JUCE's X window system, which only this file needs; compiled on its own, since
// Xlib's names (None, Status, Window) must not meet other files of a batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "source/editor/WindowManagerStates.h"

#include <vector>

namespace velmora
{
void WindowManagerStates::writeBeforeMapping (juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || windowSystem->getAtoms().windowState == None)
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
        display, (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(), windowSystem->getAtoms().windowState,
        XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (states.data()), (int) states.size());
#else
    juce::ignoreUnused (peer);
#endif
}
} // namespace velmora
