#pragma once

#include "source/engine/scanning/ScanningProcess.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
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

    A watchdog thread starts the scanner and lives as long as it may run: the scanner ends itself
    when the thread that started it is gone (Linux's parent-death signal follows that thread, not
    the process). It pings the scanner once a second and notices within a few milliseconds when
    the process has exited, which it reports as a lost connection, and when the scanner sent bytes
    that are no message of the protocol, after which nothing more can be read from it; it never
    needs the message thread.

    JUCE's pipes are two named FIFOs in the temporary folder, which JUCE removes only when the
    coordinator's end is destroyed. Once both processes hold both FIFOs open (the start message
    written and a message of the scanner received show it), nothing needs their names any more:
    they are removed then, so a program that is killed leaves none behind.
*/
class ScanningProcess::SuperProcess : private juce::InterprocessConnection, private juce::Thread
{
public:
    /** Starts the scanner and waits until it has connected; returns early when it cannot start,
        exits before connecting, or giveUp (asked every few milliseconds on another thread) says
        so. isConnected() tells the outcome. */
    SuperProcess (ScanningProcess& owner, const juce::File& executable, std::function<bool()> giveUp);

    /** Ends the scanner as stopWorker() does, unless that already happened. Until then the
        connection may still report into the owner, which must not hold its reply lock here. */
    ~SuperProcess() override;

    /** True when the scanner started and connected, has not been lost since and has sent nothing
        but pings and the replies awaited. */
    bool isConnected() const noexcept;

    /** Sends one message to the scanner; false when it could not be written. */
    bool sendMessageToWorker (const juce::MemoryBlock& message);

    /** Asks the scanner to quit, gives it a moment to do so (its log is flushed on the way
        out), then kills what is left; the process is reaped before this returns. */
    void stopWorker();

    /** Kills the scanner at once and reaps it: for a scanner that may be hung in a probe, or
        whose connection was given up. */
    void killWorker();

private:
    // Scanner connection (JUCE's IPC thread, or the thread that disconnects)
    void connectionMade() override;
    void connectionLost() override;
    void messageReceived (const juce::MemoryBlock& message) override;
    void handleMessageFromWorker (const juce::MemoryBlock& message);
    void handleConnectionLost();

    void handleStreamBroken();
    void removePipeFilesOnceBothEndsAreOpen();
    void removePipeFiles();

    // Watchdog thread
    void run() override;
    void watchWorker();
    bool pingIsDue (juce::uint32& nextPingTime);
    bool ping();

    bool spawn();
    bool hasWorkerExited();
    void endWorker (bool allowGracefulExit);
    void waitForExit (int timeoutMs);
    void killAndReap();

    ScanningProcess& owner;
    const juce::File executable;
    const juce::String pipeName;
    const std::function<bool()> giveUp;           // asked by the watchdog until the scanner has connected
    pid_t workerPid = 0;                          // set by the watchdog as it starts the scanner
    int workerExitDescriptor = -1;                // the child's process descriptor (pidfd), set with
                                                  // workerPid; -1 where the system has none
    bool workerReaped = true;                     // no process until one is spawned; the watchdog's while
                                                  // it runs, then the ending thread's
    bool ended = false;                           // the ending thread's
    bool spawned = false;                         // written by the watchdog before spawnDone is signalled
    juce::WaitableEvent spawnDone;                // the watchdog has tried to start the scanner
    juce::WaitableEvent watchEnded;               // the watchdog no longer pings, reaps or disconnects
    std::atomic<bool> stopWatching { false };     // set by the ending thread
    std::atomic<bool> started { false };          // the start message reached the scanner (constructor)
    std::atomic<bool> lost { false };             // the connection was lost (any reporting thread)
    std::atomic<bool> garbled { false };          // the scanner sent something other than what was awaited
                                                  // (connection thread, watchdog)
    std::atomic<bool> heardFromWorker { false };  // a message arrived (connection thread)
    std::atomic<bool> pipeFilesRemoved { false }; // constructor or connection thread
    std::atomic<int> pingsUntilTimeout { 0 };     // counted down by the watchdog, reset by every message
    std::mutex sendLock;                          // one message at a time on the pipe: requests and pings

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperProcess)
};
} // namespace velmora
