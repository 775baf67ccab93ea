#pragma once

#include "source/protocol/ScannerProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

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
    ran out of time, was cancelled in the middle of a probe or sent anything but the reply to the
    request in progress (a plug-in under probe can write into the scanner's pipes); the next file
    then starts a fresh one.

    A probe on a pool thread ends only by its reply, a lost connection or a cancel: a plug-in may
    take long to start, and one that hangs holds the scan until the person cancels it. A request
    to stop the pool job that calls it (ThreadPoolJob::signalJobShouldExit) cancels the probe
    within 50 ms, whether the job is inside a probe, waits for its turn or is between two files;
    a stopped job sends nothing and starts no scanner. A scan driver lets its jobs run out of
    files at the normal end of a scan and stops them only to cancel it (see ScanDriver). On the
    message thread (files dropped onto the list), where nothing can cancel, a probe has a time
    limit.

    Install it with knownPluginList.setCustomScanner (std::make_unique<ScanningProcess> (knownPluginList));
    the list owns it. When a scan finishes it removes the effect's own entries from the list, whose
    change notification makes the list's owner save it.
*/
class ScanningProcess : public juce::KnownPluginList::CustomScanner
{
public:
    /** A probe on the message thread (files dropped onto the plug-in list) gives up after this
        time, which also covers waiting for other threads' probes, so that the message thread
        never waits without end; the file counts as failed but is not blacklisted, since it may
        only be slow. */
    static constexpr int defaultProbeTimeLimitMs = 15000;

    /** Scans for list with the scanner program at scannerExecutable (by default the one beside
        the running module); list must outlive this object. probeTimeLimitMs applies to probes on
        the message thread only. */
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
        unanswered,        ///< the scanner sent something other than the reply to this request, or
                           ///< bytes that are no message: the plug-in under probe may have written
                           ///< into its pipes, or may not, so it is not blacklisted
        timedOut,          ///< the probe ran out of time: the plug-in may only be slow
        cancelled,         ///< the calling pool job was asked to stop
        scannerUnavailable ///< no scanner could be started: no fault of the file
    };

    /** Probes one file in the scanner process and adds what it found to result (any thread;
        concurrent calls queue). On the message thread the time limit applies; elsewhere the
        probe runs until it is answered, its scanner is lost or the calling pool job is stopped. */
    ProbeResult probe (const juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                       const juce::String& fileOrIdentifier);

    /** probe() for JUCE's list (files dropped onto it): false, so that JUCE blacklists the file,
        only when the probe failed because of the file. A probe that ran out of time, an
        unanswered or cancelled one and a scanner that cannot be started at all return true: none
        of them shows that the file is broken. */
    bool findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& fileOrIdentifier) override;

    /** Ends the scanner process and removes every entry of the effect itself (its exact plug-in
        name and manufacturer) from the list, so it cannot be loaded into its own slot. */
    void scanFinished() override;

    /** The file whose exchange with the scanner is under way, or of the last one; empty before
        the first. Any thread. */
    juce::String getFileInExchange() const;

    class SuperProcess;

private:
    enum class WaitResult
    {
        ready,
        cancelled,
        timedOut,
        connectionLost,
        unanswered
    };

    using TimePoint = std::chrono::steady_clock::time_point;
    using Deadline = std::optional<TimePoint>; // none: only a reply, a loss or a cancel ends the wait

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

    ProbeResult probeWithin (const juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& fileOrIdentifier, const Deadline& deadline);
    WaitResult lockExchange (std::unique_lock<ExchangeLock>& exchange, const Deadline& deadline);
    WaitResult waitForReply (const Deadline& deadline);
    ProbeResult probeInScanner (const ScannerProtocol::ScanRequest& request,
                                juce::OwnedArray<juce::PluginDescription>& result, const Deadline& deadline);
    /** Nothing once a scanner runs, otherwise how the probe ends. */
    std::optional<ProbeResult> launchScanner (const Deadline& deadline);
    std::function<bool()> giveUpCheck (const Deadline& deadline) const;
    void endScanner (bool atOnce);
    void startExchange (const juce::String& fileOrIdentifier);
    void prepareForReply (const ScannerProtocol::ScanRequest& request);
    void removeOwnEntries();

    juce::KnownPluginList* const knownPluginList;
    const juce::File scannerExecutable;
    const std::chrono::milliseconds probeTimeLimit;

    // The exchange lock: one whole exchange at a time, from launching through consuming the
    // reply. It guards superProcess. Taken before the reply lock, never after it.
    ExchangeLock exchangeLock;
    std::unique_ptr<SuperProcess> superProcess;

    // The reply lock: written by the scanner's connection threads, read by the exchanging thread
    // (and fileInExchange by any thread).
    mutable std::mutex mutex;
    std::condition_variable condition;
    juce::String fileInExchange;                 // written by the exchanging thread
    ScannerProtocol::ScanRequest awaitedRequest; // the request sent, written by the exchanging thread
    bool awaitingReply = false;                  // from sending the request until its reply arrives
    std::unique_ptr<juce::XmlElement> response;  // the reply to awaitedRequest; null before it, after a loss
    bool gotResponse = false;                    // a reply, a loss or a stray message arrived since the
                                                 // request was prepared
    bool connectionLost = false;                 // the current scanner process lost its connection
    bool spokeOutOfTurn = false;                 // the current scanner process sent something other
                                                 // than the reply awaited

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanningProcess)
};
} // namespace velmora
