#pragma once

#include <juce_core/juce_core.h>

/**
    Ends the process when an orderly quit does not come in time.

    The scanner quits through its message loop, but a plug-in that hangs in a probe holds the
    message thread for good. Once the connection to the coordinator is lost nobody waits for the
    probe any more, so the process must not outlive that.
*/
class ExitWatchdog : private juce::Thread
{
public:
    explicit ExitWatchdog (int gracePeriodMs);

    /** Disarms the watchdog. */
    ~ExitWatchdog() override;

    /** Any thread: ends the process after the grace period, unless this object is destroyed first.
        Arming it again changes nothing. */
    void arm();

private:
    void run() override;

    const int gracePeriodMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExitWatchdog)
};
