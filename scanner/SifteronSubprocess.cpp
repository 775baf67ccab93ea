/*
 * Requests arrive on JUCE's connection thread. takeInHand counts each one, and a request that
 * arrives while another is in hand gets an empty reply straight away. doScan logs the file, waits
 * on the message thread for that line to reach the log file, and either probes with the matching
 * format and replies, or returns false. A false result queues the block in pendingBlocks for
 * handleAsyncUpdate on the message thread. The loss of the connection arms the exit watchdog and
 * asks the application to quit.
 */
#include "scanner/SifteronSubprocess.h"

#include "scanner/Log.h"
#include "scanner/LogWriteOut.h"

namespace
{
// Time the process gets, once the connection is lost, to quit through its message loop before the
// watchdog ends it.
constexpr int exitGracePeriodMs = 2000;
// Far longer than the logging thread takes to write a line; a log that is stuck does not stop the scan.
constexpr int logWriteOutTimeoutMs = 2000;

std::string timeText (juce::Time time)
{
    return time.toString (true, true, true, true).toStdString();
}

std::string describe (const juce::PluginDescription& description)
{
    // The record opens with a line of 59 asterisks; each field follows on its own tab-indented
    // line, such as "\n\tname: Foo".
    std::string record (59, '*');
    const auto addField = [&record] (const char* label, const std::string& value)
    {
        record += "\n\t";
        record += label;
        record += ": ";
        record += value;
    };

    addField ("name", description.name.toStdString());
    addField ("descriptiveName", description.descriptiveName.toStdString());
    addField ("pluginFormatName", description.pluginFormatName.toStdString());
    addField ("category", description.category.toStdString());
    addField ("manufacturerName", description.manufacturerName.toStdString());
    addField ("version", description.version.toStdString());
    addField ("fileOrIdentifier", description.fileOrIdentifier.toStdString());
    addField ("lastFileModTime", timeText (description.lastFileModTime));
    addField ("lastInfoUpdateTime", timeText (description.lastInfoUpdateTime));
    addField ("deprecatedUid", std::to_string (description.deprecatedUid));
    addField ("uniqueId", std::to_string (description.uniqueId));
    addField ("isInstrument", description.isInstrument ? "1" : "0");
    addField ("numInputChannels", std::to_string (description.numInputChannels));
    addField ("numOutputChannels", std::to_string (description.numOutputChannels));
    addField ("hasSharedContainer", description.hasSharedContainer ? "1" : "0");
    return record;
}

/** The formats Sifteron probes with; they live for one probe. */
juce::OwnedArray<juce::AudioPluginFormat> createFormats()
{
    // Only these two are created, so a request naming any other format finds no match in doScan.
    juce::OwnedArray<juce::AudioPluginFormat> formats;
    formats.add (new juce::VSTPluginFormat());
    formats.add (new juce::VST3PluginFormat());
    return formats;
}
} // namespace

/** JUCE's worker end of the pipe; hands everything to its SifteronSubprocess. */
class SifteronSubprocess::WorkerConnection : public juce::ChildProcessWorker
{
public:
    explicit WorkerConnection (SifteronSubprocess& subprocess)
        : owner (subprocess)
    {
    }

    void handleMessageFromCoordinator (const juce::MemoryBlock& message) override
    {
        owner.handleMessageFromCoordinator (message);
    }

    void handleConnectionLost() override { owner.handleConnectionLost(); }

private:
    SifteronSubprocess& owner;
};

SifteronSubprocess::SifteronSubprocess()
    : exitWatchdog (exitGracePeriodMs)
    , connection (std::make_unique<WorkerConnection> (*this))
{
}

SifteronSubprocess::~SifteronSubprocess()
{
    // The connection goes first, so its thread can no longer queue blocks or trigger updates; then
    // a pending update is cancelled, and the queued blocks go, unanswered, with the deque.
    connection.reset();
    cancelPendingUpdate();
}

bool SifteronSubprocess::initialiseFromCommandLine (const juce::String& commandLine,
                                                    const juce::String& commandLineUniqueId)
{
    return connection->initialiseFromCommandLine (commandLine, commandLineUniqueId);
}

void SifteronSubprocess::handleMessageFromCoordinator (const juce::MemoryBlock& message)
{
    SPDLOG_INFO ("Enter {");
    SPDLOG_DEBUG ("MemoryBlock size: {}", message.getSize());

    // An empty block is not counted in hand and gets no reply.
    if (message.isEmpty())
        return;

    // Every request is counted, whether answered or not. The first makes requestsInHand 1 and goes
    // on. A second, arriving while the first is unanswered, makes it 2, is refused here, and its
    // empty reply brings it back to 1.
    if (! takeInHand())
    {
        const auto request = velmora::ScannerProtocol::decodeRequest (message);
        SPDLOG_ERROR ("A request while another is in hand, which the coordinator never sends: answered "
                      "unprobed - {} - {}",
                      request.formatName.toStdString(), request.fileOrIdentifier.toStdString());
        sendPluginDescriptions (request, juce::OwnedArray<juce::PluginDescription>());

        SPDLOG_INFO ("Exit }");
        return;
    }

    // false means the probe has to run on the message thread. The block is queued and stays in
    // hand until that probe replies.
    if (! doScan (message))
    {
        {
            const std::scoped_lock lock (mutex);
            pendingBlocks.push_back (message);
        }
        triggerAsyncUpdate();
    }

    SPDLOG_INFO ("Exit }");
}

void SifteronSubprocess::handleConnectionLost()
{
    SPDLOG_INFO ("Enter {");

    // A probe that hangs keeps the message thread, and with it the quit.
    exitWatchdog.arm();
    // Armed before the quit is asked for, so a message thread that never returns to its loop still
    // ends within exitGracePeriodMs.
    juce::JUCEApplicationBase::quit();

    SPDLOG_INFO ("Exit }");
}

void SifteronSubprocess::handleAsyncUpdate()
{
    SPDLOG_INFO ("Enter {");

    juce::MemoryBlock request;
    // Takes one block at a time under the lock, so the lock is not held while probing. Blocks
    // queued meanwhile are taken by the same loop. On this thread doScan always replies, so its
    // result is not needed.
    while (takeOldestPendingBlock (request))
        doScan (request);

    SPDLOG_INFO ("Exit }");
}

bool SifteronSubprocess::takeInHand()
{
    const std::scoped_lock lock (mutex);
    // Post-increment: true only when nothing was in hand before this request.
    return requestsInHand++ == 0;
}

bool SifteronSubprocess::takeOldestPendingBlock (juce::MemoryBlock& request)
{
    const std::scoped_lock lock (mutex);
    if (pendingBlocks.empty())
        return false;

    request = std::move (pendingBlocks.front());
    pendingBlocks.pop_front();
    return true;
}

bool SifteronSubprocess::doScan (const juce::MemoryBlock& request)
{
    SPDLOG_INFO ("Enter {");

    const auto formats = createFormats();
    const auto scanRequest = velmora::ScannerProtocol::decodeRequest (request);

    juce::PluginDescription description;
    description.fileOrIdentifier = scanRequest.fileOrIdentifier;

    const auto formatName = scanRequest.formatName.toStdString();
    const auto file = scanRequest.fileOrIdentifier.toStdString();
    // Decides both whether to wait for the log line and where the probe may run.
    const auto onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();

    // A plug-in can end the process with _exit while it loads: the line that names it must be in
    // the file before it is loaded, which happens on the message thread only.
    const auto scanning = fmt::format ("Scanning {} - {}", formatName, file);
    // Set before the line is logged, since only a message logged after await can match.
    if (onMessageThread)
        LogWriteOut::await (scanning);
    SPDLOG_INFO ("{}", scanning);
    if (onMessageThread)
        LogWriteOut::waitForAwaited (logWriteOutTimeoutMs);

    auto* const* format =
        std::find_if (formats.begin(), formats.end(),
                      [&] (auto* candidate) { return candidate->getName() == scanRequest.formatName; });
    if (format == formats.end())
    {
        // Every request is answered: the coordinator waits for a reply, on a pool thread without
        // a deadline.
        SPDLOG_ERROR ("Sifteron doesn't support {} - {}", formatName, file);
        sendPluginDescriptions (scanRequest, juce::OwnedArray<juce::PluginDescription>());

        SPDLOG_INFO ("Exit }");
        return true;
    }

    // Off the message thread, the probe runs here only for a format that wants the message thread
    // unblocked during creation; any other is handed to the message thread.
    if (onMessageThread || (*format)->requiresUnblockedMessageThreadDuringCreation (description))
    {
        juce::OwnedArray<juce::PluginDescription> found;
        (*format)->findAllTypesForFile (found, scanRequest.fileOrIdentifier);
        sendPluginDescriptions (scanRequest, found);

        SPDLOG_INFO ("Exit }");
        return true;
    }

    SPDLOG_INFO ("This is not the message thread, and not requires unblocked message thread during creation");
    // false makes the caller queue the same block; its run on the message thread logs the Scanning
    // line again and takes the branch above.
    return false;
}

void SifteronSubprocess::sendPluginDescriptions (const velmora::ScannerProtocol::ScanRequest& request,
                                                 const juce::OwnedArray<juce::PluginDescription>& found)
{
    SPDLOG_INFO ("Enter {");
    SPDLOG_INFO ("Number of found plugins: {}", found.size());

    for (auto* description : found)
        SPDLOG_INFO ("{}", describe (*description));

    // Out of hand before the reply leaves: the coordinator may send its next request at once.
    {
        const std::scoped_lock lock (mutex);
        // Taken under the same lock as takeInHand, so a request arriving right after the reply
        // sees nothing in hand.
        --requestsInHand;
    }

    if (connection != nullptr)
        connection->sendMessageToCoordinator (velmora::ScannerProtocol::encodeReply (request, found));

    SPDLOG_INFO ("Exit }");
}
