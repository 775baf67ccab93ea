#pragma once

#include "source/protocol/ScannerProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <condition_variable>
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
    when the scan finishes, and whenever it crashed, lost its connection, could not be sent to or
    was cancelled in the middle of a probe; the next file then starts a fresh one.

    Install it with knownPluginList.setCustomScanner (std::make_unique<ScanningProcess> (knownPluginList));
    the list owns it. When a scan finishes it removes the effect's own entries from the list, whose
    change notification makes the list's owner save it.
*/
class ScanningProcess : public juce::KnownPluginList::CustomScanner
{
public:
    /** The scan of a file on the message thread (files dropped onto the plug-in list) gives up
        after this time; the file then counts as failed. */
    static constexpr int defaultMessageThreadTimeLimitMs = 20000;

    /** Scans for list with the scanner program at scannerExecutable (by default the one beside
        the running module); list must outlive this object. */
    explicit ScanningProcess (juce::KnownPluginList& list,
                              juce::File scannerExecutable = ScannerProtocol::defaultScannerExecutable(),
                              int messageThreadTimeLimitMs = defaultMessageThreadTimeLimitMs);

    /** Ends the scanner process, if one runs. */
    ~ScanningProcess() override;

    /** Probes one file in the scanner process (any thread; concurrent calls queue).
        Returns false when the probe failed because of the file (the scanner crashed or lost its
        connection, the request could not be sent, or a message-thread probe ran out of time), so
        that JUCE blacklists it. A cancelled scan, and a scanner that cannot be started at all,
        return true with nothing found: neither is the plug-in's fault. */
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
    WaitResult waitForReply (const TimePoint* deadline);
    bool launchScanner();
    void endScanner (bool atOnce);
    void endLostScanner();
    void prepareForReply();
    void removeOwnEntries();

    juce::KnownPluginList* const knownPluginList;
    const juce::File scannerExecutable;
    const std::chrono::milliseconds messageThreadTimeLimit;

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
