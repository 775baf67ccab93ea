#pragma once

#include "source/protocol/ScannerProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace velmora
{
/**
    The custom scanner of the effect's known-plug-in list: every plug-in file is probed in the
    scanner program Sifteron, never in this process, so a plug-in that crashes or hangs while it
    is examined cannot take the host or the standalone program with it.

    For each file it makes sure that a scanner process is running, sends one request, waits for
    the reply and turns it into plug-in descriptions. Concurrent calls (a scan runs on several
    pool threads) are served one after another by the same scanner process. The process ends
    when the scan finishes, and whenever it crashed, lost its connection, could not be sent to,
    ran out of time or was cancelled in the middle of a probe; the next file then starts a fresh
    one.

    A request to stop the pool job that calls it (ThreadPoolJob::signalJobShouldExit) cancels
    the probe within 50 ms, whether the job is inside a probe, waits for its turn or is between two
    files: a scan driver lets its jobs run out of files at the normal end of a scan and stops them
    only to cancel it (see ScanDriver).

    Install it with knownPluginList.setCustomScanner (std::make_unique<ScanningProcess> (knownPluginList));
    the list owns it. When a scan finishes it removes the effect's own entries from the list, whose
    change notification makes the list's owner save it.
*/
class ScanningProcess : public juce::KnownPluginList::CustomScanner
{
public:
    /** A probe gives up after this time, so that a plug-in that hangs does not stall the files
        behind it; the file counts as failed but is not blacklisted, since it may only be slow. On
        the message thread (files dropped onto the plug-in list) the time also covers waiting for
        other threads' probes. */
    static constexpr int defaultProbeTimeLimitMs = 15000;

    /** Scans for list with the scanner program at scannerExecutable (by default the one beside
        the running module); list must outlive this object. */
    explicit ScanningProcess (juce::KnownPluginList& list,
                              juce::File scannerExecutable = ScannerProtocol::defaultScannerExecutable(),
                              int probeTimeLimitMs = defaultProbeTimeLimitMs);

    /** Ends the scanner process, if one runs. */
    ~ScanningProcess() override;

    /** What became of one probe. */
    enum class ProbeResult
    {
        answered,          ///< the scanner answered with the descriptions it found, perhaps none
        failed,            ///< the file's fault: the scanner crashed or lost its connection on it,
                           ///< or the request could not be sent
        timedOut,          ///< the probe ran out of time: the plug-in may only be slow
        cancelled,         ///< the calling pool job was asked to stop
        scannerUnavailable ///< no scanner could be started: no fault of the file
    };

    /** Probes one file in the scanner process and adds what it found to result (any thread;
        concurrent calls queue). */
    ProbeResult probe (const juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                       const juce::String& fileOrIdentifier);

    /** probe() for JUCE's list (files dropped onto it): false, so that JUCE blacklists the file,
        only when the probe failed because of the file. A probe that ran out of time, a cancelled
        one and a scanner that cannot be started at all return true: none of them shows that the
        file is broken. */
    bool findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& fileOrIdentifier) override;

    /** Ends the scanner process and removes every entry of the effect itself (its exact plug-in
        name and manufacturer) from the list, so it cannot be loaded into its own slot. */
    void scanFinished() override;

    class SuperProcess;

private:
    enum class WaitResult
    {
        ready,
        cancelled,
        timedOut,
        connectionLost
    };

    using TimePoint = std::chrono::steady_clock::time_point;

    /** A lock that serves its waiters in the order they came, and that a waiting thread can give
        up on (made of a mutex and a condition variable: std::timed_mutex waits in
        pthread_mutex_clocklock, which ThreadSanitizer cannot follow). In order, so that a file
        handed out earlier is probed earlier: a probe that hangs then holds up only the files
        handed out after it. */
    class ExchangeLock
    {
    public:
        void lock();
        void unlock();

        /** Waits for its turn, asking giveUp at least every 50 ms whether to stop waiting; false
            when it gave up. giveUp must take no lock. */
        bool lockInTurn (const std::function<bool()>& giveUp);

    private:
        std::mutex mutex;
        std::condition_variable released;
        bool locked = false;
        std::uint64_t nextTicket = 0;
        std::deque<std::uint64_t> waiting; // the tickets of the waiting threads, oldest first
    };

    WaitResult lockExchange (std::unique_lock<ExchangeLock>& exchange, const TimePoint* deadline);
    WaitResult waitForReply (const TimePoint& deadline);
    ProbeResult probeInScanner (const juce::AudioPluginFormat& format,
                                juce::OwnedArray<juce::PluginDescription>& result, const juce::String& fileOrIdentifier,
                                const TimePoint& deadline);
    bool launchScanner();
    void endScanner (bool atOnce);
    void endLostScanner();
    void prepareForReply();
    void removeOwnEntries();

    juce::KnownPluginList* const knownPluginList;
    const juce::File scannerExecutable;
    const std::chrono::milliseconds probeTimeLimit;

    // The exchange lock: one whole exchange at a time, from launching through consuming the
    // reply. It guards superProcess. Taken before the reply lock, never after it.
    ExchangeLock exchangeLock;
    std::unique_ptr<SuperProcess> superProcess;

    // The reply lock: written by the scanner's connection threads, read by the exchanging thread.
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_ptr<juce::XmlElement> response; // null before a reply, after a loss, or when the reply was no XML
    bool gotResponse = false;                   // a reply or a loss arrived since the request was prepared
    bool connectionLost = false;                // the current scanner process lost its connection

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanningProcess)
};
} // namespace velmora
