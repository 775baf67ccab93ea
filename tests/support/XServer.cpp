/*
 * Wraps a private Xlib connection that lets tests ask the server about windows and act on them as
 * a user or window manager would. The constructor fills the free descriptors first, so the
 * connection's socket lands above every open one, and then closes the fillers. Queries walk the
 * window tree through XQueryTree and read properties such as the WM name, _NET_WM_PID and
 * _NET_WM_STATE. Actions send client messages, XTest input, resizes, and moves of a window made on
 * first use. ignoreOwnErrors and the destructor share process-wide handler state, and the
 * destructor puts the earlier handler back.
 */
#include "support/XServer.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace kelvane::test
{
namespace
{
    // Lets XServer.h hold the display as void* without including Xlib's headers.
    Display* xDisplay (void* display)
    {
        return static_cast<Display*> (display);
    }

    // Parses the entry names of /proc/self/fd as numbers; "." and ".." read as 0 under atoi.
    // Returns -1 when the folder cannot be opened.
    int highestOpenDescriptor()
    {
        int highest = -1;
        if (auto* folder = ::opendir ("/proc/self/fd"))
        {
            while (const auto* entry = ::readdir (folder))
                highest = std::max (highest, std::atoi (entry->d_name));
            ::closedir (folder);
        }
        return highest;
    }

    // Fills every free descriptor up to the highest one in use, so the next one opened lies
    // above them all; returns the fillers to close afterwards.
    std::vector<int> occupyFreeDescriptors()
    {
        const auto highest = highestOpenDescriptor();
        std::vector<int> fillers;
        // open always takes the lowest free descriptor, so the fillers plug gaps first. The loop
        // stops once one reaches the highest in use, or when open fails. Example: with 0, 1, 2 and
        // 5 open, the fillers take 3, 4 and 6, and the loop stops at 6 because 6 ≥ 5.
        for (auto filler = ::open ("/dev/null", O_RDONLY); filler >= 0; filler = ::open ("/dev/null", O_RDONLY))
        {
            fillers.push_back (filler);
            if (filler >= highest)
                break;
        }
        return fillers;
    }

    // Xlib keeps one error handler for the whole process.
    Display* displayWithoutErrors = nullptr;
    // Set by ignoreOwnErrors and put back by the destructor; only one display at a time can be the
    // silenced one.
    XErrorHandler handlerBefore = nullptr;

    int ignoreErrorsOfOneDisplay (Display* dpy, XErrorEvent* event)
    {
        // Errors of the silenced display are dropped; with no earlier handler to pass to, every
        // other error is dropped as well.
        if (dpy == displayWithoutErrors || handlerBefore == nullptr)
            return 0;
        return handlerBefore (dpy, event);
    }
} // namespace

XServer::XServer()
{
    // The fillers stay open while XOpenDisplay runs, so its socket gets a number above them.
    // Closing them afterwards frees those gaps for later opens.
    const auto fillers = occupyFreeDescriptors();
    display = XOpenDisplay (nullptr);
    for (const auto filler : fillers)
        ::close (filler);

    if (display == nullptr)
        ADD_FAILURE() << "cannot open the X display (run the tests under scripts/with-desktop.sh)";
}

XServer::~XServer()
{
    if (display == nullptr)
        return;

    // XSync first, so any error still on its way for this connection reaches the ignoring handler
    // before the earlier handler returns.
    if (displayWithoutErrors == display)
    {
        XSync (xDisplay (display), False);
        XSetErrorHandler (handlerBefore);
        displayWithoutErrors = nullptr;
    }
    XCloseDisplay (xDisplay (display));
}

void XServer::ignoreOwnErrors()
{
    // Does nothing when the display failed to open, or while any XServer already holds the
    // silenced slot, including a repeat call on this one.
    if (display == nullptr || displayWithoutErrors != nullptr)
        return;

    displayWithoutErrors = xDisplay (display);
    handlerBefore = XSetErrorHandler (ignoreErrorsOfOneDisplay);
}

int XServer::fileDescriptor() const
{
    return ConnectionNumber (xDisplay (display));
}

bool XServer::exists (unsigned long window) const
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (xDisplay (display), window, &attributes) != 0;
}

bool XServer::isViewable (unsigned long window) const
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (xDisplay (display), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::vector<unsigned long> XServer::topLevelWindowsNamed (const std::string& name) const
{
    std::vector<unsigned long> found;
    // Also looks one level down, because a window manager reparents top-level windows into frame
    // windows under the root.
    for (const auto child : childrenOf (rootWindow()))
    {
        if (nameOf (child) == name && belongsToThisProcess (child))
            found.push_back (child);

        for (const auto framed : childrenOf (child))
            if (nameOf (framed) == name && belongsToThisProcess (framed))
                found.push_back (framed);
    }
    return found;
}

void XServer::pressCloseButton (unsigned long window) const
{
    auto* dpy = xDisplay (display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (dpy, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // Sent with an empty event mask, so the event goes to the client that created the window, as a
    // window manager's WM_DELETE_WINDOW does. XSync returns only after the server has handled the
    // send.
    XSendEvent (dpy, window, False, NoEventMask, &event);
    XSync (dpy, False);
}

bool XServer::isKeptAbove (unsigned long window) const
{
    auto* dpy = xDisplay (display);
    const auto above = XInternAtom (dpy, "_NET_WM_STATE_ABOVE", False);

    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 atoms of the state list; a failed read or a missing property counts as not
    // kept above.
    if (XGetWindowProperty (dpy, window, XInternAtom (dpy, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                            &format, &count, &remaining, &data) != Success ||
        data == nullptr)
        return false;

    const auto* states = reinterpret_cast<const Atom*> (data);
    const auto kept = std::find (states, states + count, above) != states + count;
    XFree (data);
    return kept;
}

bool XServer::isStackedAbove (unsigned long upper, unsigned long lower) const
{
    const auto root = rootWindow();
    const auto onRoot = [&] (unsigned long window)
    {
        // Climbs to the ancestor directly under the root, which is the frame when there is one.
        // parentOf gives 0 on failure, which ends the climb with a window that is not in the
        // stack.
        while (window != 0 && parentOf (window) != root)
            window = parentOf (window);
        return window;
    };

    // The root's children come bottom first.
    const auto stack = childrenOf (root);
    const auto upperAt = std::find (stack.begin(), stack.end(), onRoot (upper));
    const auto lowerAt = std::find (stack.begin(), stack.end(), onRoot (lower));
    // A later position means higher; the result is false when either window has no ancestor among
    // the root's children.
    return upperAt != stack.end() && lowerAt != stack.end() && upperAt > lowerAt;
}

void XServer::watchResizes (unsigned long window) const
{
    // Sets only this connection's event mask on the window. XSync makes the selection take effect
    // on the server before the caller goes on to resize.
    XSelectInput (xDisplay (display), window, StructureNotifyMask);
    XSync (xDisplay (display), False);
}

int XServer::takeResizeEvents() const
{
    auto* dpy = xDisplay (display);
    int resizes = 0;
    // Drains the whole queue. Each ConfigureNotify counts as one, and such events also report
    // moves and restacking, not only size changes.
    while (XPending (dpy) > 0)
    {
        XEvent event;
        XNextEvent (dpy, &event);
        if (event.type == ConfigureNotify)
            ++resizes;
    }
    return resizes;
}

void XServer::resize (unsigned long window, unsigned int width, unsigned int height) const
{
    XResizeWindow (xDisplay (display), window, width, height);
    XFlush (xDisplay (display));
}

void XServer::click (int x, int y, unsigned int button, int times) const
{
    auto* dpy = xDisplay (display);
    XTestFakeMotionEvent (dpy, -1, x, y, CurrentTime);
    for (int click = 0; click < times; ++click)
    {
        XTestFakeButtonEvent (dpy, button, True, CurrentTime);
        XTestFakeButtonEvent (dpy, button, False, CurrentTime);
    }
    XSync (dpy, False);
}

void XServer::nudgeOwnWindow() const
{
    // Toggles x between 1 and 0, so every call changes the position and the server reports a move.
    ownWindowNudged = ! ownWindowNudged;
    XMoveWindow (xDisplay (display), makeOwnWindow(), ownWindowNudged ? 1 : 0, 0);
    XFlush (xDisplay (display));
}

unsigned long XServer::makeOwnWindow() const
{
    // Created once on first use, 1 by 1 and never mapped; XCloseDisplay in the destructor takes it
    // down with the connection.
    if (ownWindow == 0)
    {
        ownWindow = XCreateSimpleWindow (xDisplay (display), rootWindow(), 0, 0, 1, 1, 0, 0, 0);
    }
    return ownWindow;
}

unsigned long XServer::rootWindow() const
{
    return DefaultRootWindow (xDisplay (display));
}

unsigned long XServer::parentOf (unsigned long window) const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (xDisplay (display), window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return parent;
}

std::vector<unsigned long> XServer::childrenOf (unsigned long window) const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A failed query, for example on a window that has already gone, yields an empty list.
    if (XQueryTree (xDisplay (display), window, &root, &parent, &children, &count) == 0)
        return {};

    std::vector<unsigned long> found (children, children + count);
    if (children != nullptr)
        XFree (children);
    return found;
}

std::string XServer::nameOf (unsigned long window) const
{
    // The name as text of any encoding (JUCE writes UTF-8, which XFetchName does not read).
    XTextProperty name {};
    // The result is empty when the window has no name or the read fails. nitems gives the byte
    // length, and the copy stops there.
    if (XGetWMName (xDisplay (display), window, &name) == 0 || name.value == nullptr)
        return {};

    std::string result (reinterpret_cast<const char*> (name.value), name.nitems);
    XFree (name.value);
    return result;
}

bool XServer::belongsToThisProcess (unsigned long window) const
{
    // JUCE marks each of its windows with the process that made it (_NET_WM_PID).
    auto* dpy = xDisplay (display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto read = XGetWindowProperty (dpy, window, XInternAtom (dpy, "_NET_WM_PID", False), 0, 1, False,
                                          XA_CARDINAL, &type, &format, &count, &remaining, &data);
    // Xlib returns format-32 data as C longs, which is why the value is read as an unsigned long.
    // A window without the property, or with another process's id, is not counted as this
    // process's.
    const auto isOurs = read == Success && data != nullptr && format == 32 && count == 1 &&
                        *reinterpret_cast<unsigned long*> (data) == (unsigned long) getpid();
    if (data != nullptr)
        XFree (data);
    return isOurs;
}
} // namespace kelvane::test
