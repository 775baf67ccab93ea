#pragma once

#include "source/engine/scanning/ScanningProcess.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>
#include <sys/types.h>

namespace velmora
{
/**
    The coordinator end of one scanner process: starts Sifteron, connects to it over JUCE's
    child-process pipe, hands the scanner's replies and the loss of the connection to its
    ScanningProcess, and ends the process for good.

    It speaks the wire protocol of JUCE's ChildProcessCoordinator (so the scanner's
    juce::ChildProcessWorker connects to it), but owns the process itself. JUCE 7's coordinator
    cannot do that on Linux: it never kills or reaps its child, a child that cannot start costs
    its full time-outs, and a crash is only noticed through the message thread.

    A watchdog thread pings the scanner once a second, notices within a few milliseconds when
    the process has exited, and reports either as a lost connection; it never needs the
    message thread.
*/
class ScanningProcess::SuperProcess : private juce::InterprocessConnection, private juce::Thread
{
public:
    /** Starts the scanner and waits until it has connected; returns early when it cannot start
        or exits before connecting. isConnected() tells the outcome. */
    SuperProcess (ScanningProcess& owner, const juce::File& executable);

    /** Ends the scanner as stopWorker() does, unless that already happened. Until then the
        connection may still report into the owner, which must not hold its reply lock here. */
    ~SuperProcess() override;

    /** True when the scanner started and connected, and has not been lost since. */
    bool isConnected() const noexcept;

    /** Sends one message to the scanner; false when it could not be written. */
    bool sendMessageToWorker (const juce::MemoryBlock& message);

    /** Asks the scanner to quit, gives it a moment to do so (its log is flushed on the way
        out), then kills what is left; the process is reaped before this returns. */
    void stopWorker();

    /** Kills the scanner at once and reaps it: for a scanner that may be hung in a probe. */
    void killWorker();

    /** For a scanner whose connection is lost, which is usually crashing: gives it the time its
        crash report may take (the report ends the process itself within two seconds), then
        kills what is left; the process is reaped before this returns. */
    void reapLostWorker();

private:
    // Scanner connection (JUCE's IPC thread, or the thread that disconnects)
    void connectionMade() override;
    void connectionLost() override;
    void messageReceived (const juce::MemoryBlock& message) override;
    void handleMessageFromWorker (const juce::MemoryBlock& message);
    void handleConnectionLost();

    // Watchdog thread
    void run() override;
    bool pingIsDue (juce::uint32& nextPingTime);
    bool ping();

    bool spawn (const juce::File& executable, const juce::String& pipeName);
    bool hasWorkerExited();
    void endWorker (bool allowGracefulExit, int exitWaitMs = 0);
    void waitForExit (int timeoutMs);
    void killAndReap();

    ScanningProcess& owner;
    pid_t workerPid = 0;                      // set by the constructor
    int workerExitDescriptor = -1;            // the child's process descriptor (pidfd), set by the
                                              // constructor; -1 where the system has none
    bool workerReaped = true;                 // no process until one is spawned; the watchdog's while
                                              // it runs, then the ending thread's
    bool ended = false;                       // the ending thread's
    std::atomic<bool> started { false };      // the start message reached the scanner (constructor)
    std::atomic<bool> lost { false };         // the connection was lost (any reporting thread)
    std::atomic<int> pingsUntilTimeout { 0 }; // counted down by the watchdog, reset by every message
    std::mutex sendLock;                      // one message at a time on the pipe: requests and pings

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperProcess)
};
} // namespace velmora
