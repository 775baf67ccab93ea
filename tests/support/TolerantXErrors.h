#pragma once

namespace kelvane::test
{
/**
    Makes X errors harmless for this process, as JUCE does for its own applications.

    A bare Xvfb has no window manager, so atoms such as WM_PROTOCOLS do not exist; JUCE 7 then
    sets window properties with atom 0 when it puts a window on the desktop, and in a program that
    is not a JUCE application Xlib's default handler ends the process on the resulting BadAtom.
    Call once, on the main thread, before the first window. Does nothing without libX11.
*/
void tolerateXErrors();
} // namespace kelvane::test
