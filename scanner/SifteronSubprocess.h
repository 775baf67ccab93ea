#pragma once

#include "scanner/ExitWatchdog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <mutex>

/**
    The worker end of the scanner protocol: receives each request on JUCE's connection thread,
    has the file probed on the message thread with JUCE's plug-in format, answers with one reply
    and logs every step, with one record per plug-in description found. A request for a format it
    does not know is answered at once, on the connection thread, with a reply that holds no
    descriptions.

    JUCE's juce::ChildProcessWorker offers no way to stop its connection other than destroying
    it, so the connection is a member that this object destroys first: no request can reach a
    queue that is being destroyed.
*/
class SifteronSubprocess : private juce::AsyncUpdater
{
public:
    SifteronSubprocess();

    /** Stops the connection, then drops the requests still queued, unanswered. */
    ~SifteronSubprocess() override;

    /** Connects to the coordinator named on the command line ("--<id>:<pipe>"); false when the
        command line names none or the pipe cannot be opened. */
    bool initialiseFromCommandLine (const juce::String& commandLine, const juce::String& commandLineUniqueId);

private:
    class WorkerConnection;

    // JUCE's connection thread
    void handleMessageFromCoordinator (const juce::MemoryBlock& message);
    // JUCE's connection thread (closed pipe) or the message thread (ping watchdog, kill message)
    void handleConnectionLost();
    // Message thread
    void handleAsyncUpdate() override;

    bool doScan (const juce::MemoryBlock& request);
    void sendPluginDescriptions (const juce::OwnedArray<juce::PluginDescription>& found);
    bool takeOldestPendingBlock (juce::MemoryBlock& request);

    std::mutex mutex;                             // guards pendingBlocks only; never held while probing
    std::deque<juce::MemoryBlock> pendingBlocks;  // requests waiting for the message thread, oldest first
    ExitWatchdog exitWatchdog;                    // armed by the loss of the connection
    std::unique_ptr<WorkerConnection> connection; // last member: destroyed first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SifteronSubprocess)
};
