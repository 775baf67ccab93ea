#pragma once

#include "source/protocol/ScannerProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace velmora
{
/**
    The custom scanner of the effect's known-plug-in list: every plug-in file is probed in the
    scanner program Sifteron, never in this process, so a plug-in that crashes or hangs while it
    is examined cannot take the host or the standalone program with it.

    For each file it makes sure that a scanner process is running, sends one request, waits for
    the reply and turns it into plug-in descriptions. Concurrent calls (JUCE scans on several
    pool threads) are served one after another by the same scanner process. The process ends
    when the scan finishes, and whenever it crashed, lost its connection, could not be sent to,
    ran out of time or was cancelled in the middle of a probe; the next file then starts a fresh
    one.

    JUCE asks the threads of a scan to stop both when the scan has run out of files and when it
    is cancelled or its list is closing. Only a cancel ends the probes in progress; at the end of
    a scan they finish, within the time limit, so that every file handed out ends up listed or
    failed. The cancel check set by the scan's owner tells the two apart.

    Install it with knownPluginList.setCustomScanner (std::make_unique<ScanningProcess> (knownPluginList));
    the list owns it. When a scan finishes it removes the effect's own entries from the list, whose
    change notification makes the list's owner save it.
*/
class ScanningProcess : public juce::KnownPluginList::CustomScanner
{
public:
    /** A probe gives up after this time and the file counts as failed. On the message thread
        (files dropped onto the plug-in list) the time also covers waiting for other threads'
        probes. Three probes that run out of it one after another at the end of a scan stay within
        the minute that JUCE's list waits for its scan threads. */
    static constexpr int defaultProbeTimeLimitMs = 15000;

    /** Scans for list with the scanner program at scannerExecutable (by default the one beside
        the running module); list must outlive this object. */
    explicit ScanningProcess (juce::KnownPluginList& list,
                              juce::File scannerExecutable = ScannerProtocol::defaultScannerExecutable(),
                              int probeTimeLimitMs = defaultProbeTimeLimitMs);

    /** Ends the scanner process, if one runs. */
    ~ScanningProcess() override;

    /** Probes one file in the scanner process (any thread; concurrent calls queue).
        Returns false when the probe failed because of the file (the scanner crashed or lost its
        connection, the request could not be sent, or the probe ran out of time), so that JUCE
        blacklists it. A cancelled scan, and a scanner that cannot be started at all, return true
        with nothing found: neither is the plug-in's fault. */
    bool findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& fileOrIdentifier) override;

    /** Ends the scanner process and removes every entry of the effect itself (its exact plug-in
        name and manufacturer) from the list, so it cannot be loaded into its own slot. */
    void scanFinished() override;

    /** Tells a request to stop the scan's threads that cancels the scan (true) from one that ends
        it because no file is left (false). It is called on the thread that asks them to stop,
        while that thread waits for them: for JUCE's plug-in list, the message thread. Without a
        check (or with an empty one) every such request is a cancel. Any thread. */
    void setCancelCheck (std::function<bool()> isCancelled);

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

    class StopRequestListener;

    /** A lock that a waiting thread can give up on at a time point (a timed mutex made of a
        mutex and a condition variable: std::timed_mutex waits in pthread_mutex_clocklock, which
        ThreadSanitizer cannot follow). */
    class ExchangeLock
    {
    public:
        void lock();
        bool try_lock_until (const TimePoint& time);
        void unlock();

    private:
        std::mutex mutex;
        std::condition_variable released;
        bool locked = false;
    };

    WaitResult lockExchange (std::unique_lock<ExchangeLock>& exchange, const TimePoint* deadline) const;
    WaitResult waitForReply (const TimePoint& deadline);
    bool isCancelled() const;
    void judgeStopRequest();
    bool launchScanner();
    void endScanner (bool atOnce);
    void endLostScanner();
    void prepareForReply();
    void removeOwnEntries();

    juce::KnownPluginList* const knownPluginList;
    const juce::File scannerExecutable;
    const std::chrono::milliseconds probeTimeLimit;

    // The owner's cancel check; set on any thread, called on the thread that stops the scan.
    std::mutex cancelCheckLock;
    std::function<bool()> cancelCheck;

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

    // How the last request to stop the scan's threads was judged; written under the reply lock
    // (so that a waiting thread wakes to it), read by the scan's threads; cleared when a scan
    // finishes.
    std::atomic<bool> stopIsCancel { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanningProcess)
};
} // namespace velmora
