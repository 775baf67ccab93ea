#pragma once

#include "scanner/ExitWatchdog.h"
#include "source/protocol/ScannerProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <mutex>

/**
    The worker end of the scanner protocol: receives each request on JUCE's connection thread,
    has the file probed on the message thread with JUCE's plug-in format, answers with one reply
    and logs every step, with one record per plug-in description found. A request for a format it
    does not know is answered at once, on the connection thread, with a reply that holds no
    descriptions.

    The coordinator sends a request only once the one before is answered. A request that arrives
    while another is in hand was written by a plug-in under probe into the scanner's pipe: it is
    answered at once, unprobed and with nothing found, so that the coordinator, which awaits the
    reply to its own request, sees a reply for another file and gives this scanner up.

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
    void sendPluginDescriptions (const velmora::ScannerProtocol::ScanRequest& request,
                                 const juce::OwnedArray<juce::PluginDescription>& found);
    bool takeOldestPendingBlock (juce::MemoryBlock& request);
    bool takeInHand();

    std::mutex mutex;                             // guards the two below; never held while probing
    std::deque<juce::MemoryBlock> pendingBlocks;  // requests waiting for the message thread, oldest first
    int requestsInHand = 0;                       // received and not yet answered
    ExitWatchdog exitWatchdog;                    // armed by the loss of the connection
    std::unique_ptr<WorkerConnection> connection; // last member: destroyed first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SifteronSubprocess)
};
