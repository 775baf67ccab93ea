/*
 * Runs the Sifteron scanner as a child process, either through velmora::ScanningProcess or through
 * a JUCE ChildProcessCoordinator, and checks its replies and the log it writes. SetUp removes the
 * log and the hanging fixture's marker, so each test reads only its own scanner's records and
 * waits for a fresh marker. TearDown fails the test if any Sifteron child of this process is left,
 * running or unreaped. Tests that launch the scanner through a coordinator reap it with
 * waitForExit before reading the log. The log's first record gives the thread that these tests
 * treat as the message thread.
 */
#include "scanner/ScannerTestSupport.h"
#include "source/engine/scanning/ScanningProcess.h"
#include "source/protocol/ScannerProtocol.h"
#include "support/BuiltPlugin.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>

namespace kelvane::test
{
namespace
{
    using Clock = std::chrono::steady_clock;

    /** Waits for the child to end by itself and reaps it; its wait status, or -1 on time-out. */
    int waitForExit (pid_t child, std::chrono::milliseconds timeout)
    {
        // Polls instead of blocking in waitpid, so a scanner that never ends cannot stall the
        // test. The do-while runs at least once, so even a zero timeout reaps a child that has
        // already exited.
        const auto end = Clock::now() + timeout;
        do
        {
            int status = 0;
            // WNOHANG makes waitpid return 0 while the child still runs; only a return equal to
            // child means it was reaped. Reaping is what keeps TearDown's sifteronChildren from
            // listing the child as an exited, unreaped process.
            if (::waitpid (child, &status, WNOHANG) == child)
                return status;
            juce::Thread::sleep (10);
        } while (Clock::now() < end);

        // Callers compare against -1 to tell a time-out from any exit status.
        return -1;
    }
} // namespace

/** JUCE's own coordinator, keeping the replies it receives (on its connection thread). */
class ReplyCollector : public juce::ChildProcessCoordinator
{
public:
    // Runs on the coordinator's connection thread while tests read replies from the main thread,
    // so both sides take the lock.
    void handleMessageFromWorker (const juce::MemoryBlock& message) override
    {
        const std::scoped_lock lock (mutex);
        replies.push_back (message);
    }

    // Returns a copy made under the lock, so the caller can iterate it while more replies arrive.
    std::vector<juce::MemoryBlock> getReplies()
    {
        const std::scoped_lock lock (mutex);
        return replies;
    }

private:
    std::mutex mutex;
    std::vector<juce::MemoryBlock> replies;
};

class SifteronTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A log left by an earlier test would add records, and the tests take the first record's
        // thread as the message thread.
        scannerLogFile().deleteFile();
        // Tests wait for this file to appear to know the hanging fixture is loaded; a leftover
        // file would end that wait at once.
        hangingPluginMarker().deleteFile();
    }

    // An empty list means every scanner the test started has exited and been reaped; a scanner
    // still running or a zombie fails the test after its own checks.
    void TearDown() override { EXPECT_EQ (sifteronChildren(), std::vector<pid_t>()); }
};

TEST_F (SifteronTest, StartedWithoutTheIdArgumentItLogsItsWayInAndOutAndExitsWithCodeZero)
{
    juce::ChildProcess sifteron;
    // Started with only its own path and no coordinator id, the scanner runs its start-up and
    // shut-down and ends without scanning.
    ASSERT_TRUE (sifteron.start (juce::StringArray { sifteronExecutable().getFullPathName() }, 0));
    ASSERT_TRUE (sifteron.waitForProcessToFinish (10000));
    EXPECT_EQ (sifteron.getExitCode(), 0u);

    // Thread and line are left empty because they vary between runs and builds; only level,
    // function and message are compared, and each line is checked only for being positive.
    const std::vector<LogRecord> expected {
        { "info", {}, "Sifteron::Sifteron", 0, "Created" },
        { "info", {}, "Sifteron::initialise", 0, "Enter {" },
        { "debug", {}, "Sifteron::initialise", 0, "Command line: " },
        { "info", {}, "Sifteron::initialise", 0, "Exit }" },
        { "info", {}, "Sifteron::shutdown", 0, "Enter {" },
        { "info", {}, "Sifteron::shutdown", 0, "Exit }" },
        { "info", {}, "Sifteron::~Sifteron", 0, "Exited" },
    };
    const auto log = readScannerLog();
    // Asserted first so the indexed loop below never reads past either vector.
    ASSERT_EQ (log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Puts the index of a failing record into the failure messages.
        SCOPED_TRACE (i);
        EXPECT_EQ (log[i].level, expected[i].level);
        EXPECT_EQ (log[i].function, expected[i].function);
        EXPECT_GT (log[i].line, 0);
        EXPECT_EQ (log[i].message, expected[i].message);
    }
}

TEST_F (SifteronTest, ARequestIsReceivedOnTheConnectionThreadAndProbedAndAnsweredOnTheMessageThread)
{
    juce::KnownPluginList list;
    // findPluginTypesFor runs the probe in Sifteron, as the log records checked below show; found
    // receives the descriptions from its reply.
    velmora::ScanningProcess scanning (list, sifteronExecutable());
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    const auto file = builtVst3Bundle().getFullPathName().toStdString();

    ASSERT_TRUE (scanning.findPluginTypesFor (format, found, file));
    // Ends the scan before the log is read, so the records of the lost connection are already in
    // it.
    scanning.scanFinished();

    // The program's message thread is the one that created the application.
    const auto log = readScannerLog();
    ASSERT_FALSE (log.empty());
    const auto messageThread = log.front().thread;

    using Lines = std::vector<std::pair<std::string, std::string>>;
    // A description record's message opens with this run of asterisks. It is cut down to the run
    // alone, so the per-thread comparison ignores the fields, which are checked afterwards through
    // record.
    const std::string recordStart (59, '*');
    Lines onConnectionThread, onMessageThread;
    // Points into log, which outlives it; if several descriptions were logged, it keeps the last
    // one.
    const LogRecord* record = nullptr;
    for (const auto& r : log)
    {
        const std::string className = "SifteronSubprocess::";
        // rfind at position 0 is a starts-with test: only records of SifteronSubprocess's methods
        // are sorted. Each record not on the message thread goes to the connection-thread list,
        // stored under its method name without the class prefix.
        if (r.function.rfind (className, 0) != 0)
            continue;

        auto message = r.message;
        if (message.rfind (recordStart, 0) == 0)
        {
            record = &r;
            message = recordStart;
        }
        (r.thread == messageThread ? onMessageThread : onConnectionThread)
            .emplace_back (r.function.substr (className.size()), message);
    }

    // The logged request size follows the path's length in bytes: for a 40-byte path it is 4 + 1 +
    // 40 + 1 = 46.
    const auto request = "MemoryBlock size: " + std::to_string (4 + 1 + file.size() + 1);
    // The connection thread receives the request, starts a scan it does not carry out, and
    // returns. The probe, the reply and the lost connection all run on the message thread, reached
    // through handleAsyncUpdate.
    EXPECT_EQ (onConnectionThread, (Lines { { "handleMessageFromCoordinator", "Enter {" },
                                            { "handleMessageFromCoordinator", request },
                                            { "doScan", "Enter {" },
                                            { "doScan", "Scanning VST3 - " + file },
                                            { "doScan", "This is not the message thread, and not requires unblocked "
                                                        "message thread during creation" },
                                            { "handleMessageFromCoordinator", "Exit }" } }));
    EXPECT_EQ (onMessageThread, (Lines { { "handleAsyncUpdate", "Enter {" },
                                         { "doScan", "Enter {" },
                                         { "doScan", "Scanning VST3 - " + file },
                                         { "sendPluginDescriptions", "Enter {" },
                                         { "sendPluginDescriptions", "Number of found plugins: 1" },
                                         { "sendPluginDescriptions", recordStart },
                                         { "sendPluginDescriptions", "Exit }" },
                                         { "doScan", "Exit }" },
                                         { "handleAsyncUpdate", "Exit }" },
                                         { "handleConnectionLost", "Enter {" },
                                         { "handleConnectionLost", "Exit }" } }));

    // Asserted before record is dereferenced in the field checks below.
    ASSERT_NE (record, nullptr);
    juce::StringArray fields;
    // The text after the record's first line break holds one field per line. Each label is the
    // text before its first ": ", leading tab included.
    fields.addTokens (juce::String (record->message).fromFirstOccurrenceOf ("\n", false, false), "\n", {});
    juce::StringArray labels;
    for (const auto& field : fields)
        labels.add (field.upToFirstOccurrenceOf (": ", false, false));

    EXPECT_EQ (labels,
               juce::StringArray ({ "\tname", "\tdescriptiveName", "\tpluginFormatName", "\tcategory",
                                    "\tmanufacturerName", "\tversion", "\tfileOrIdentifier", "\tlastFileModTime",
                                    "\tlastInfoUpdateTime", "\tdeprecatedUid", "\tuniqueId", "\tisInstrument",
                                    "\tnumInputChannels", "\tnumOutputChannels", "\thasSharedContainer" }));
    // Indexes 0, 6 and 10 are name, fileOrIdentifier and uniqueId in the label order just checked.
    // uniqueId must match the description that came back to this process.
    EXPECT_EQ (fields[0], "\tname: Kelvane");
    EXPECT_EQ (fields[6].toStdString(), "\tfileOrIdentifier: " + file);
    EXPECT_EQ (fields[10], "\tuniqueId: " + juce::String (found[0]->uniqueId));
}

TEST_F (SifteronTest, AFormatItDoesNotKnowOrAnEmptyOneGetsAReplyWithNoDescriptionsAtOnce)
{
    ReplyCollector coordinator;
    ASSERT_TRUE (
        coordinator.launchWorkerProcess (sifteronExecutable(), velmora::ScannerProtocol::childProcessId, 0, 0));
    // Taken right after the launch, while the one scanner is alive; its pid is needed later to
    // reap it.
    const auto scanners = sifteronChildren();
    ASSERT_EQ (scanners.size(), 1u);

    const auto notAPlugin = notAPluginBundle().getFullPathName();
    // Neither an unknown format nor an empty format and path is probed; each gets an immediate
    // reply with no descriptions.
    const auto unknownFormat = velmora::ScannerProtocol::encodeRequest ({ "AU", "/Library/Audio/Some.component" });
    const auto emptyFormat = velmora::ScannerProtocol::encodeRequest ({ "", "" });
    // Sent alongside three messages that are answered, so its absence from the replies and from
    // the log is checked too.
    coordinator.sendMessageToWorker ({});
    coordinator.sendMessageToWorker (unknownFormat);
    coordinator.sendMessageToWorker (emptyFormat);
    // Text in place of a shared object: it reaches a probe, is answered with no descriptions, and
    // logs no error on the message thread.
    coordinator.sendMessageToWorker (velmora::ScannerProtocol::encodeRequest ({ "VST3", notAPlugin }));
    // Three replies are expected for four messages. The extra 200 ms lets a fourth reply arrive,
    // so the size check below would catch it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return coordinator.getReplies().size() >= 3; }, 10000));
    juce::Thread::sleep (200);

    // JUCE's coordinator only asks the scanner to quit; the test reaps it.
    coordinator.killWorkerProcess();
    // Reaped here so TearDown finds no scanner; -1 would mean it still ran after five seconds.
    ASSERT_NE (waitForExit (scanners.front(), std::chrono::seconds (5)), -1);

    const auto replies = coordinator.getReplies();
    ASSERT_EQ (replies.size(), 3u);
    for (const auto& message : replies)
    {
        const auto reply = velmora::ScannerProtocol::parseReply (message);
        ASSERT_NE (reply, nullptr);
        // Each reply is an element with no children, so no plug-in is described.
        EXPECT_EQ (reply->getNumChildElements(), 0);
    }

    const auto log = readScannerLog();
    ASSERT_FALSE (log.empty());
    const auto messageThread = log.front().thread;
    std::vector<std::string> onConnectionThread, errorsOnMessageThread;
    for (const auto& record : log)
    {
        // Every error on a thread other than the message thread is collected as well, so an
        // unexpected error there breaks the equality below.
        if (record.thread != messageThread &&
            (record.function == "SifteronSubprocess::handleMessageFromCoordinator" || record.level == "error"))
            onConnectionThread.push_back (record.message);
        if (record.thread == messageThread && record.level == "error")
            errorsOnMessageThread.push_back (record.message);
    }

    // JUCE's connection never delivers a message of length zero, so that one leaves no trace. The
    // formats it does not know are answered where they arrive and never reach the message thread.
    const auto size = [] (const juce::MemoryBlock& message)
    { return "MemoryBlock size: " + std::to_string (message.getSize()); };
    EXPECT_EQ (onConnectionThread,
               (std::vector<std::string> {
                   "Enter {", size (unknownFormat), "Sifteron doesn't support AU - /Library/Audio/Some.component",
                   "Exit }", "Enter {", size (emptyFormat), "Sifteron doesn't support  - ", "Exit }", "Enter {",
                   "MemoryBlock size: " + std::to_string (4 + 1 + notAPlugin.getNumBytesAsUTF8() + 1), "Exit }" }));
    EXPECT_EQ (errorsOnMessageThread, std::vector<std::string>());
}

TEST_F (SifteronTest, ARequestWhileAnotherIsInHandIsAnsweredAtOnceUnprobedNamingItsFile)
{
    ReplyCollector coordinator;
    ASSERT_TRUE (
        coordinator.launchWorkerProcess (sifteronExecutable(), velmora::ScannerProtocol::childProcessId, 0, 0));
    const auto scanners = sifteronChildren();
    ASSERT_EQ (scanners.size(), 1u);

    ASSERT_TRUE (coordinator.sendMessageToWorker (
        velmora::ScannerProtocol::encodeRequest ({ "VST3", hangingBundle().getFullPathName() })));
    // The marker means the hanging fixture is loaded; the scanner's message thread stays stuck in
    // it for the rest of the test.
    ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 10000));

    // No coordinator sends this while the first is unanswered: a plug-in wrote it.
    const velmora::ScannerProtocol::ScanRequest outOfTurn { "VST3", builtVst3Bundle().getFullPathName() };
    ASSERT_TRUE (coordinator.sendMessageToWorker (velmora::ScannerProtocol::encodeRequest (outOfTurn)));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! coordinator.getReplies().empty(); }, 10000));

    const auto reply = velmora::ScannerProtocol::parseReply (coordinator.getReplies().front());
    // The reply must answer the out-of-turn request, not the hung one, and must carry no
    // descriptions.
    EXPECT_TRUE (velmora::ScannerProtocol::answers (reply.get(), outOfTurn));
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->getNumChildElements(), 0);

    // The scanner's message thread hangs in the first plug-in; JUCE's coordinator does not end it.
    coordinator.killWorkerProcess();
    ::kill (scanners.front(), SIGKILL);
    // SIGKILL is needed because the stuck message thread keeps the scanner from quitting when
    // asked.
    ASSERT_NE (waitForExit (scanners.front(), std::chrono::seconds (5)), -1);

    const auto log = readScannerLog();
    // No "Scanning" record names the second file, because it was answered without a probe.
    EXPECT_EQ (std::count_if (log.begin(), log.end(),
                              [&] (const LogRecord& r)
                              { return r.message == "Scanning VST3 - " + outOfTurn.fileOrIdentifier.toStdString(); }),
               0);
}

TEST_F (SifteronTest, ALogFileThatCannotBeOpenedDoesNotStopTheScan)
{
    // A folder where the log file should be: the file cannot be opened for appending.
    ASSERT_TRUE (scannerLogFile().createDirectory());

    juce::KnownPluginList list;
    velmora::ScanningProcess scanning (list, sifteronExecutable());
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;

    // The scan still returns its one description although the scanner cannot write its log.
    EXPECT_TRUE (scanning.findPluginTypesFor (format, found, builtVst3Bundle().getFullPathName()));
    EXPECT_EQ (found.size(), 1);

    scanning.scanFinished();
    // The scanner left the folder in place; removing it lets later tests create the log file.
    EXPECT_TRUE (scannerLogFile().isDirectory());
    EXPECT_TRUE (scannerLogFile().deleteRecursively());
}

TEST_F (SifteronTest, APluginThatEndsTheScannerWithExitLeavesTheLineThatNamesItWholeInTheLog)
{
    juce::KnownPluginList list;
    velmora::ScanningProcess scanning (list, sifteronExecutable());
    juce::VSTPluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    const auto file = exitingVst2File().getFullPathName().toStdString();

    // The fixture calls _exit (0) while it is loaded, so no reply comes and the probe reports
    // failure.
    EXPECT_FALSE (scanning.findPluginTypesFor (format, found, file));

    // The line of the message thread, which loaded the module, and the one of the connection
    // thread before it.
    const auto log = readScannerLog();
    // Two whole records with exactly this message show that each line was written out in full
    // before the process ended.
    EXPECT_EQ (std::count_if (log.begin(), log.end(),
                              [&] (const LogRecord& r) { return r.message == "Scanning VST - " + file; }),
               2);
}

TEST_F (SifteronTest, ThreadsCrashingTogetherLeaveOneCompleteCrashReport)
{
    juce::KnownPluginList list;
    velmora::ScanningProcess scanning (list, sifteronExecutable());
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;

    EXPECT_FALSE (scanning.findPluginTypesFor (format, found, crashingOnFourThreadsBundle().getFullPathName()));
    // The probe's failure is checked in every build; only the report's shape is skipped under
    // ThreadSanitizer.
    if (! scannerWritesCrashReports)
        GTEST_SKIP() << "no crash report in this build";

    const auto log = readScannerLog();
    ASSERT_FALSE (log.empty());
    // Exactly one Begin and a final End: one thread's report runs to completion, and the other
    // crashing threads add no second report.
    EXPECT_EQ (std::count_if (log.begin(), log.end(),
                              [] (const LogRecord& r) { return r.message == "Begin ====================="; }),
               1);
    EXPECT_EQ (log.back().message, "End =======================");
}

TEST_F (SifteronTest, ACrashReportThatCannotBeFinishedEndsTheScannerWithinTwoSeconds)
{
    juce::KnownPluginList list;
    velmora::ScanningProcess scanning (list, sifteronExecutable());
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;

    // Timed around the whole probe, scanner start-up included.
    const auto start = Clock::now();
    EXPECT_FALSE (scanning.findPluginTypesFor (format, found, crashingWhileLoaderLockedBundle().getFullPathName()));
    const auto duration = Clock::now() - start;
    // The scanner gives its report two seconds, then ends: well before the probe's own time limit,
    // which is what a scanner stuck in its report would take. Starting the scanner on a loaded
    // machine adds its own seconds.
    EXPECT_GE (duration, std::chrono::seconds (2));
    // Half the probe's limit still separates a two-second cut-off from a scanner stuck until the
    // limit.
    EXPECT_LT (duration, std::chrono::milliseconds (velmora::ScanningProcess::defaultProbeTimeLimitMs / 2));
    if (! scannerWritesCrashReports)
        GTEST_SKIP() << "no crash report in this build";

    // Each report line is kept up to its first colon, so values such as the OS name drop out and
    // only the labels are compared.
    std::vector<std::string> reported;
    for (const auto& record : readScannerLog())
        if (record.function == "signalHandler")
            reported.push_back (record.message.substr (0, record.message.find (':')));

    // The report gets no further than these lines before the scanner ends; nothing from the
    // backtrace on is expected.
    const std::vector<std::string> upToTheBacktrace {
        "Begin =====================", "Signal 11 (SIGSEGV)", "OS name",
        "Device description",          "Device manufacturer", "CpuModel"
    };
    EXPECT_EQ (reported, upToTheBacktrace);
}

// JUCE's own coordinator lets go of its child without ending it, as a coordinator that dies
// would: the scanner must notice that its connection is gone although its message thread is
// stuck in a plug-in. That takes JUCE's connection time-out (8 s) and the grace period.
TEST_F (SifteronTest, AScannerWhoseConnectionIsLostExitsByItselfWhileAPluginHangsItsMessageThread)
{
    // Held in a unique_ptr so that reset can destroy it below while the scanner is still running.
    auto coordinator = std::make_unique<juce::ChildProcessCoordinator>();
    ASSERT_TRUE (
        coordinator->launchWorkerProcess (sifteronExecutable(), velmora::ScannerProtocol::childProcessId, 0, 0));
    ASSERT_TRUE (coordinator->sendMessageToWorker (
        velmora::ScannerProtocol::encodeRequest ({ "VST3", hangingBundle().getFullPathName() })));
    ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 10000));

    // Taken after the fixture is loaded and before the coordinator goes, while the scanner is
    // certainly alive.
    const auto scanners = sifteronChildren();
    ASSERT_EQ (scanners.size(), 1u);

    coordinator.reset();
    // Twenty seconds covers the connection time-out and the grace period with room to spare.
    const auto status = waitForExit (scanners.front(), std::chrono::seconds (20));

    ASSERT_NE (status, -1) << "the scanner is still running";
    // The scanner ended through exit, not by a signal, and its log records that it did not quit.
    EXPECT_TRUE (WIFEXITED (status));
    EXPECT_NE (juce::String (scannerLogFile().loadFileAsString()).indexOf ("did not quit"), -1);
}
} // namespace kelvane::test
