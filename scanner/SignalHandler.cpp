#include "scanner/SignalHandler.h"

#include "scanner/Log.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace
{
constexpr unsigned int secondsToWriteTheReport = 2;

std::atomic<pid_t> reportingThread { 0 };

/** Returns to the first thread that gets here. A re-entry from the reporting thread itself
    means that the report crashed: the process ends at once. Any other thread waits for the
    report to end the process. */
void claimTheReport()
{
    const auto self = ::gettid();
    auto expected = pid_t { 0 };
    if (reportingThread.compare_exchange_strong (expected, self))
        return;

    if (expected == self)
        std::_Exit (EXIT_FAILURE);

    for (;;)
        ::pause();
}

/** The default action of SIGALRM ends the process, whatever the report is waiting for. */
void endTheProcessIfTheReportHangs()
{
    struct sigaction defaultAction
    {
    };
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction (SIGALRM, &defaultAction, nullptr);

    sigset_t alarmSignal;
    sigemptyset (&alarmSignal);
    sigaddset (&alarmSignal, SIGALRM);
    ::pthread_sigmask (SIG_UNBLOCK, &alarmSignal, nullptr);

    ::alarm (secondsToWriteTheReport);
}

std::string describeSignal (int signal)
{
    const auto* abbreviation = ::sigabbrev_np (signal);
    return "Signal " + std::to_string (signal) + " (SIG" + (abbreviation != nullptr ? abbreviation : "?") + ")";
}
} // namespace

void signalHandler (void* signalNumber)
{
    claimTheReport();
    endTheProcessIfTheReportHangs();

    const auto signal = static_cast<int> (reinterpret_cast<juce::pointer_sized_int> (signalNumber));

    SPDLOG_CRITICAL ("Begin =====================");
    SPDLOG_CRITICAL ("{}", describeSignal (signal));
    SPDLOG_CRITICAL ("OS name: {}", juce::SystemStats::getOperatingSystemName().toStdString());
    SPDLOG_CRITICAL ("Device description: {}", juce::SystemStats::getDeviceDescription().toStdString());
    SPDLOG_CRITICAL ("Device manufacturer: {}", juce::SystemStats::getDeviceManufacturer().toStdString());
    SPDLOG_CRITICAL ("CpuModel: {}", juce::SystemStats::getCpuModel().toStdString());

    // The backtrace needs the dynamic loader, which the crashed code may hold: what is known so
    // far reaches the file before that.
    spdlog::default_logger_raw()->flush();
    SPDLOG_CRITICAL ("Stack Trace:\n{}", juce::SystemStats::getStackBacktrace().toStdString());
    SPDLOG_CRITICAL ("End =======================");

    // Writes out everything still queued and stops the logging thread.
    spdlog::shutdown();
}
