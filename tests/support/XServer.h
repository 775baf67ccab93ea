#pragma once

#include <string>
#include <vector>

namespace kelvane::test
{
/**
    A connection of the test's own to the X server, to ask what the server shows: a window can be
    hidden to JUCE and still be mapped on the screen, and a plug-in's own copy of JUCE makes
    windows that the test's copy does not know of. Windows are X window ids.

    The connection is opened on a file descriptor above every one open before it, so an event
    loop that calls its callbacks in the order of their descriptors calls this connection's after
    those of any connection opened earlier (JUCE's own).
*/
class XServer
{
public:
    /** Opens the display named by DISPLAY; fails the running test when it cannot. */
    XServer();
    ~XServer();

    XServer (const XServer&) = delete;
    XServer& operator= (const XServer&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    int fileDescriptor() const;

    bool exists (unsigned long window) const;

    /** Makes the X errors of this connection harmless, and leaves those of every other connection
        (JUCE's, a plug-in's) to the handler installed before, until destroyed. For a process that
        keeps Xlib's default handler, which ends it on any error: the windows this connection
        asks about can be gone by the time the server answers, other processes' among them. */
    void ignoreOwnErrors();

    /** Whether the window is mapped and so is every window it lies in (X's IsViewable). */
    bool isViewable (unsigned long window) const;

    /** This process's windows on the desktop with this name: children of the root window, or of
        a window manager's frame there. Other processes on the same display (tests running side
        by side) may show windows of the same name. */
    std::vector<unsigned long> topLevelWindowsNamed (const std::string& name) const;

    /** The windows directly inside the given one. */
    std::vector<unsigned long> childrenOf (unsigned long window) const;

    /** Asks the window to close, as the close button of its title bar does (WM_DELETE_WINDOW). */
    void pressCloseButton (unsigned long window) const;

    /** Whether the window manager keeps the window above normal windows (_NET_WM_STATE_ABOVE). */
    bool isKeptAbove (unsigned long window) const;

    /** Whether the first window lies above the second in the desktop's stacking order (compared
        by the frames, or the windows themselves, that are children of the root). */
    bool isStackedAbove (unsigned long upper, unsigned long lower) const;

    /** From now on, every resize of the window sends this connection an event. */
    void watchResizes (unsigned long window) const;

    /** Reads every event that has arrived; returns how many were resizes of watched windows. */
    int takeResizeEvents() const;

    /** Resizes the window, as a program that owns it would, and returns without waiting for the
        server: every connection that hears of the resize reads the event from its socket. */
    void resize (unsigned long window, unsigned int width, unsigned int height) const;

    /** Presses and releases a mouse button (1 the left, 3 the right) at a point of the screen,
        the given number of times in a row, as a person's hand does (XTest), and waits until the
        server has taken the input: its events are on their way to the window under the point. */
    void click (int x, int y, unsigned int button, int times = 1) const;

    /** Moves a window of this connection's own, unmapped, by a pixel, and returns without
        waiting: every connection that watches the desktop's windows (JUCE's does) hears of it. */
    void nudgeOwnWindow() const;

private:
    unsigned long rootWindow() const;
    unsigned long makeOwnWindow() const;
    unsigned long parentOf (unsigned long window) const;
    std::string nameOf (unsigned long window) const;
    bool belongsToThisProcess (unsigned long window) const;

    void* display = nullptr;
    mutable unsigned long ownWindow = 0; // made at the first use
    mutable bool ownWindowNudged = false;
};
} // namespace kelvane::test
