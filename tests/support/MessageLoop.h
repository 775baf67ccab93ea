#pragma once

#include <functional>

namespace kelvane::test
{
/** Runs the message loop of the calling (message) thread for the given time. */
void runMessageLoop (int milliseconds);

/** Runs the message loop, one message at a time, until the condition holds or the time is up;
    returns the condition. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
} // namespace kelvane::test
