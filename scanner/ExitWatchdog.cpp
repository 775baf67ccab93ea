/*
 * Runs a thread that sleeps through the grace period and then logs, flushes and ends the process,
 * unless destruction wakes it first.
 */
#include "scanner/ExitWatchdog.h"

#include "scanner/Log.h"

#include <cstdlib>

ExitWatchdog::ExitWatchdog (int gracePeriod)
    : juce::Thread ("Sifteron exit watchdog")
    , gracePeriodMs (gracePeriod)
{
}

ExitWatchdog::~ExitWatchdog()
{
    // Waits without a limit, so run has returned before the member it reads dies.
    stopThread (-1);
}

void ExitWatchdog::arm()
{
    startThread();
}

void ExitWatchdog::run()
{
    wait (gracePeriodMs);
    if (threadShouldExit())
        return;

    SPDLOG_ERROR ("The connection is lost and the program did not quit within {} ms: exiting", gracePeriodMs);
    spdlog::shutdown();
    std::_Exit (EXIT_FAILURE);
}
