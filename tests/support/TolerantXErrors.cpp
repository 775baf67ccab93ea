#include "support/TolerantXErrors.h"

#include <dlfcn.h>

namespace kelvane::test
{
namespace
{
    // Xlib's handler signature, without Xlib's headers: JUCE loads libX11 at run time, so the
    // tests do not link it either.
    using XErrorHandler = int (*) (void* display, void* event);
    using SetErrorHandler = XErrorHandler (*) (XErrorHandler);

    int ignoreXError (void*, void*)
    {
        return 0;
    }
} // namespace

void tolerateXErrors()
{
    // The same library JUCE opens, so the handler is the one its display connection uses.
    auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (xlib == nullptr)
        return;

    if (auto* setErrorHandler = reinterpret_cast<SetErrorHandler> (::dlsym (xlib, "XSetErrorHandler")))
        setErrorHandler (ignoreXError);
}
} // namespace kelvane::test
