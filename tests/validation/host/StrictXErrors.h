#pragma once

namespace kelvane::host
{
/**
    Leaves X errors to Xlib's default handler, which ends the process with Xlib's message and
    status 1, as hosts with strict X error handling do; the stack of the failing call goes to
    stderr first. One race of JUCE 7.0.5 itself is let pass (see the source).

    Also makes the atoms exist that JUCE 7.0.5 only looks up, so that a window manager slow to
    start (which makes them) does not end the process: JUCE sets window properties with atom 0
    where they are missing. Call once, on the main thread, before JUCE opens its display.
*/
void keepXErrorsFatal();
} // namespace kelvane::host
