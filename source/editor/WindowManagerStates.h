#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/**
    The states a window manager keeps for a desktop window (kept above others, left off the
    taskbar). JUCE 7.0.5 writes them only when it makes a native window, and a window manager
    forgets them whenever the window is taken off the screen: without them written again, a
    window shown anew comes back as a plain one. Nothing happens where there is no X display.
    Message thread.
*/
struct WindowManagerStates
{
    /** Writes the states that JUCE gave the peer's native window when it made it, as they are
        now, for the window manager to read when the window is next mapped. Call it while the
        window is not on the screen. */
    static void writeBeforeMapping (juce::ComponentPeer& peer);

    /** Asks the window manager to keep the peer's mapped window above others. A window manager
        still forgetting the window's states when the window was mapped again forgets the states
        written for that mapping too. */
    static void askToKeepAbove (juce::ComponentPeer& peer);
};
} // namespace velmora
