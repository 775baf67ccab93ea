/*
 * Tests ScanDriver, which scans a list of plug-in files through a ScanningProcess coordinator that
 * is installed as a KnownPluginList's custom scanner, and then reports the failed and blacklisted
 * files, the progress and the plug-in being scanned. Each test builds a list and its coordinator
 * and starts a driver over some files. It then pumps the message loop until handOverResults
 * reports the scan over and checks what the driver and the list hold. The cases are a missing
 * scanner, a cancel during hanging probes, and files given twice.
 */
#include "source/engine/scanning/ScanDriver.h"
#include "scanner/ScannerTestSupport.h"
#include "support/BuiltPlugin.h"
#include "support/MessageLoop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace kelvane::test
{
namespace
{
    using DriverClock = std::chrono::steady_clock;

    /** A known-plug-in list with a coordinator whose scanner lives at the given place. */
    struct ListWithCoordinator
    {
        explicit ListWithCoordinator (const juce::File& scannerExecutable)
        {
            // The coordinator is built with the list it serves and then handed to that list, which
            // owns it from then on.
            auto scanner = std::make_unique<velmora::ScanningProcess> (list, scannerExecutable);
            // The raw pointer is taken before the move, because the unique_ptr is empty
            // afterwards; it stays valid as long as the list lives.
            coordinator = scanner.get();
            list.setCustomScanner (std::move (scanner));
        }

        juce::KnownPluginList list;
        velmora::ScanningProcess* coordinator = nullptr;
    };

    bool runUntilOver (velmora::ScanDriver& driver)
    {
        // This returns false if the scan is still running when the 30000 limit passes, so callers
        // assert on it.
        return runMessageLoopUntil ([&] { return driver.handOverResults(); }, 30000);
    }
} // namespace

TEST (ScanDriver, WithoutAScannerEveryFileFailsAndNoneIsBlacklisted)
{
    // No scanner exists at this path, so no probe can start.
    ListWithCoordinator scanning (
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("missing/Sifteron"));
    juce::VST3PluginFormat format;
    const juce::StringArray files { builtVst3Bundle().getFullPathName(), crashingBundle().getFullPathName(),
                                    notAPluginBundle().getFullPathName() };

    velmora::ScanDriver driver (scanning.list, *scanning.coordinator, format, files, 4);
    ASSERT_TRUE (runUntilOver (driver));

    auto failed = driver.getFailedFiles();
    failed.sort (false);
    auto expected = files;
    expected.sort (false);
    EXPECT_EQ (failed, expected);
    // A scanner that cannot start is not a crash in a module, so nothing reaches the list's
    // blacklist.
    EXPECT_TRUE (scanning.list.getBlacklistedFiles().isEmpty());
    // Progress reaches 1.0 even when every file has failed.
    EXPECT_EQ (driver.getProgress(), 1.0);
}

TEST (ScanDriver, ACancelReturnsAtOnceAndEndsTheProbesWithinMomentsWithNothingFailedOrBlacklisted)
{
    // A marker or log left by an earlier run would let the waits below pass at once.
    hangingPluginMarker().deleteFile();
    scannerLogFile().deleteFile();
    ListWithCoordinator scanning (sifteronExecutable());
    juce::VSTPluginFormat format;
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("hanging");
    juce::StringArray files;
    // Six distinct paths to the same hanging module: some jobs hang in a probe while others wait
    // for their turn.
    for (int i = 0; i < 6; ++i)
    {
        const auto link = folder.getChildFile ("Hanging " + juce::String (i) + ".so");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (hangingVst2File().createSymbolicLink (link, true));
        files.add (link.getFullPathName());
    }

    {
        velmora::ScanDriver driver (scanning.list, *scanning.coordinator, format, files, 4);
        // The marker appears once a scanner has loaded the hanging module.
        ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 20000));
        EXPECT_FALSE (driver.handOverResults());

        // The file named is the one the scanner is stuck in, whose name its log wrote out before
        // loading it, not one whose job waits for its turn.
        const auto log = readScannerLog();
        const auto lastScanning =
            std::find_if (log.rbegin(), log.rend(),
                          [] (const LogRecord& record) { return record.message.rfind ("Scanning VST - ", 0) == 0; });
        ASSERT_NE (lastScanning, log.rend());
        const auto fileInProbe = juce::String (lastScanning->message).fromFirstOccurrenceOf (" - ", false, false);
        EXPECT_EQ (driver.getNameOfPluginBeingScanned(), format.getNameOfPluginFromIdentifier (fileInProbe));

        const auto cancelTime = DriverClock::now();
        // cancel itself must return within 100 ms, while the probes it ends finish afterwards.
        driver.cancel();
        EXPECT_LT (DriverClock::now() - cancelTime, std::chrono::milliseconds (100));
        ASSERT_TRUE (runUntilOver (driver));
        // Within a few of the coordinator's 50 ms slices.
        EXPECT_LT (DriverClock::now() - cancelTime, std::chrono::milliseconds (2000));

        // Files whose probes were cancelled count as neither failed nor blacklisted.
        EXPECT_TRUE (driver.getFailedFiles().isEmpty());
        EXPECT_TRUE (scanning.list.getBlacklistedFiles().isEmpty());
    }
    // The driver has been destroyed at the end of the block above, so no scanner child may remain.
    EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
    folder.deleteRecursively();
}

TEST (ScanDriver, AFileGivenTwiceIsProbedOnceAndACrashInItBlacklistedOnce)
{
    scannerLogFile().deleteFile();
    ListWithCoordinator scanning (sifteronExecutable());
    juce::VST3PluginFormat format;
    const auto crashing = crashingBundle().getFullPathName();
    const auto notAPlugin = notAPluginBundle().getFullPathName();

    velmora::ScanDriver driver (scanning.list, *scanning.coordinator, format,
                                { crashing, notAPlugin, crashing, notAPlugin }, 4);
    ASSERT_TRUE (runUntilOver (driver));

    EXPECT_EQ (driver.getBlacklistedFiles(), juce::StringArray (crashing));
    // A file in which nothing is found counts as failed, once, but is not blacklisted.
    EXPECT_EQ (driver.getFailedFiles(), juce::StringArray (notAPlugin));
    EXPECT_EQ (scanning.list.getBlacklistedFiles(), juce::StringArray (crashing));
    // One scanner for the crash, one for the file probed after it or before it.
    EXPECT_LE (countScannerStarts (readScannerLog()), 2);
}
} // namespace kelvane::test
