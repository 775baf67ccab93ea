#include "validation/host/StrictXErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <execinfo.h>
#include <initializer_list>
#include <unistd.h>

namespace kelvane::host
{
namespace
{
    XErrorHandler xlibsDefaultHandler = nullptr;

    // JUCE 7.0.5 answers a window's loss of focus by asking the X server which window has the
    // focus now and walking up from it with XQueryTree (XWindowSystem::isFocused). When a window
    // leaves the screen, X gives the focus to the window manager's frame around it, which the
    // window manager destroys at the same time: the walk can ask about the frame once it is gone.
    bool isJucesFocusWalkOverADestroyedFrame (const XErrorEvent& error)
    {
        return error.request_code == X_QueryTree && error.error_code == BadWindow;
    }

    int endTheProcess (Display* display, XErrorEvent* error)
    {
        if (isJucesFocusWalkOverADestroyedFrame (*error))
            return 0;

        void* frames[64];
        ::backtrace_symbols_fd (frames, ::backtrace (frames, 64), STDERR_FILENO);
        return xlibsDefaultHandler (display, error);
    }

    void createTheAtomsJuceLooksUp()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        for (const auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
               "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            XInternAtom (display, name, False);
        XCloseDisplay (display);
    }
} // namespace

void keepXErrorsFatal()
{
    createTheAtomsJuceLooksUp();
    xlibsDefaultHandler = XSetErrorHandler (endTheProcess);
}
} // namespace kelvane::host
