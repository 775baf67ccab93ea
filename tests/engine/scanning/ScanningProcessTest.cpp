#include "source/engine/scanning/ScanningProcess.h"
#include "scanner/ScannerTestSupport.h"
#include "source/protocol/PropertiesOptions.h"
#include "support/BuiltPlugin.h"
#include "support/EffectsKnownPlugins.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

namespace kelvane::test
{
namespace
{
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds elapsedSince (Clock::time_point start)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start);
    }

    /** Stands in for the plug-in manager: saves the list into its properties file on every change. */
    class ListSaver : private juce::ChangeListener
    {
    public:
        explicit ListSaver (juce::KnownPluginList& listToSave)
            : list (listToSave)
        {
            list.addChangeListener (this);
        }

        ~ListSaver() override { list.removeChangeListener (this); }

        int saves = 0;

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            kelvane::test::saveAsTheEffectsKnownPlugins (list);
            ++saves;
        }

        juce::KnownPluginList& list;
    };

    juce::PluginDescription makeEntry (const juce::String& name, const juce::String& manufacturer,
                                       const juce::String& file)
    {
        juce::PluginDescription description;
        description.name = name;
        description.manufacturerName = manufacturer;
        description.pluginFormatName = "VST3";
        description.fileOrIdentifier = file;
        description.uniqueId = file.hashCode();
        return description;
    }

    /** True once the process has ended: it is gone, or a zombie that its parent has not reaped. */
    bool hasEnded (pid_t process)
    {
        std::ifstream statFile ("/proc/" + std::to_string (process) + "/stat");
        std::string stat;
        if (! std::getline (statFile, stat))
            return true;

        const auto nameEnd = stat.rfind (')');
        return nameEnd != std::string::npos && stat.compare (nameEnd + 1, 3, " Z ") == 0;
    }

    /** One of the NUL-separated entries of /proc/<process>/<file> that begin with prefix, without it. */
    std::string procEntry (pid_t process, const char* file, const std::string& prefix)
    {
        std::ifstream entries ("/proc/" + std::to_string (process) + "/" + file);
        for (std::string entry; std::getline (entries, entry, '\0');)
            if (entry.rfind (prefix, 0) == 0)
                return entry.substr (prefix.size());
        return {};
    }

    bool hasLoaded (pid_t process, const std::string& moduleName)
    {
        std::ifstream maps ("/proc/" + std::to_string (process) + "/maps");
        for (std::string line; std::getline (maps, line);)
            if (line.find (moduleName) != std::string::npos)
                return true;
        return false;
    }

    juce::StringArray namesAndMakers (const juce::Array<juce::PluginDescription>& types)
    {
        juce::StringArray result;
        for (const auto& type : types)
            result.add (type.name + " / " + type.manufacturerName);
        result.sort (false);
        return result;
    }
} // namespace

class ScanningProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scannerLogFile().deleteFile();
        hangingPluginMarker().deleteFile();
        ASSERT_TRUE (folder.createDirectory());
        install (sifteronExecutable());
    }

    void TearDown() override
    {
        // Ending the scanner with its owner is part of every test: nothing may be left behind.
        list.reset();
        EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
        folder.deleteRecursively();
    }

    void install (const juce::File& scanner, int probeTimeLimitMs = velmora::ScanningProcess::defaultProbeTimeLimitMs)
    {
        auto process = std::make_unique<velmora::ScanningProcess> (*list, scanner, probeTimeLimitMs);
        scanning = process.get();
        list->setCustomScanner (std::move (process));
    }

    /** Scans through JUCE's list, which blacklists the file when the scanner reports a failure. */
    int scanThroughList (const juce::File& file)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        list->scanAndAddFile (file.getFullPathName(), true, found, format);
        return found.size();
    }

    bool isBlacklisted (const juce::File& file) const
    {
        return list->getBlacklistedFiles().contains (file.getFullPathName());
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scanned");
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::KnownPluginList> list = std::make_unique<juce::KnownPluginList>();
    velmora::ScanningProcess* scanning = nullptr;
};

TEST_F (ScanningProcessTest, ProbesTheBuiltPluginUnderANonAsciiFolderAndRemovesTheEffectItselfWhenTheScanFinishes)
{
    const auto bundle = linkBuiltBundle (
        folder.getChildFile (juce::CharPointer_UTF8 ("Plug-ins \xc3\xa9t\xc3\xa9 \xe9\x9f\xb3")), "Kelvane");

    juce::OwnedArray<juce::PluginDescription> found;
    ASSERT_TRUE (scanning->findPluginTypesFor (format, found, bundle.getFullPathName()));
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->fileOrIdentifier.toStdString(), bundle.getFullPathName().toStdString());
    EXPECT_EQ (found[0]->name, "Kelvane");
    EXPECT_EQ (found[0]->manufacturerName, "Velmora LLC");
    EXPECT_EQ (found[0]->pluginFormatName, "VST3");

    const ListSaver saver (*list);
    list->addType (*found[0]);
    list->addType (makeEntry ("Kelvane", "Other Maker", "/elsewhere/Kelvane.vst3"));
    list->addType (makeEntry ("kelvane", "Velmora LLC", "/elsewhere/kelvane.vst3"));
    list->addType (makeEntry ("Kelvane", "velmora llc", "/elsewhere/Kelvane2.vst3"));
    runMessageLoopUntil ([&] { return saver.saves > 0; }, 5000);
    const auto savesBefore = saver.saves;

    list->scanFinished();

    const juce::StringArray remaining { "Kelvane / Other Maker", "Kelvane / velmora llc", "kelvane / Velmora LLC" };
    EXPECT_EQ (namesAndMakers (list->getTypes()), remaining);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return saver.saves > savesBefore; }, 5000));
    juce::PropertiesFile saved (velmora::createPropertiesOptions ("Kelvane", ".props"));
    juce::KnownPluginList reloaded;
    reloaded.recreateFromXml (*saved.getXmlValue ("pluginList"));
    EXPECT_EQ (namesAndMakers (reloaded.getTypes()), remaining);

    EXPECT_EQ (countScannerStarts (readScannerLog()), 1);
}

TEST_F (ScanningProcessTest, AFileThatIsNoPluginIsScannedWithNothingFoundAndIsNotBlacklisted)
{
    juce::OwnedArray<juce::PluginDescription> found;
    EXPECT_TRUE (scanning->findPluginTypesFor (format, found, notAPluginBundle().getFullPathName()));
    EXPECT_EQ (found.size(), 0);

    EXPECT_EQ (scanThroughList (notAPluginBundle()), 0);
    EXPECT_FALSE (isBlacklisted (notAPluginBundle()));
}

TEST_F (ScanningProcessTest, AModuleThatCrashesIsBlacklistedReportedInTheLogAndTheNextFileGetsANewScanner)
{
    EXPECT_EQ (scanThroughList (crashingBundle()), 0);
    EXPECT_TRUE (isBlacklisted (crashingBundle()));
    if (! scannerWritesCrashReports)
        GTEST_SKIP() << "no crash report in this build";

    // The scanner's other threads go on logging while the crashing one writes its report, so the
    // report's lines are picked out by the function that writes them.
    auto report = readScannerLog();
    report.erase (std::remove_if (report.begin(), report.end(),
                                  [] (const auto& record) { return record.function != "signalHandler"; }),
                  report.end());
    const std::vector<std::string> reportStarts {
        "Begin =====================", "Signal 11 (SIGSEGV)", "OS name: ",      "Device description: ",
        "Device manufacturer: ",       "CpuModel: ",          "Stack Trace:\n", "End ======================="
    };
    ASSERT_GE (report.size(), reportStarts.size());
    const auto first = report.size() - reportStarts.size();
    for (size_t i = 0; i < reportStarts.size(); ++i)
    {
        EXPECT_EQ (report[first + i].level, "critical");
        EXPECT_EQ (report[first + i].message.rfind (reportStarts[i], 0), 0u) << report[first + i].message;
    }

    EXPECT_EQ (scanThroughList (builtVst3Bundle()), 1);
    list->scanFinished();
    EXPECT_EQ (countScannerStarts (readScannerLog()), 2);
}

TEST_F (ScanningProcessTest, CancellingAScanWhoseModuleHangsReturnsAtOnceAndLeavesNoScanner)
{
    juce::ThreadPool pool (1);
    std::atomic<bool> returned { false }, reportedSuccess { false };
    std::atomic<int> descriptions { -1 };
    std::atomic<Clock::rep> returnTime { 0 };

    pool.addJob (
        [&]
        {
            juce::OwnedArray<juce::PluginDescription> found;
            reportedSuccess = scanning->findPluginTypesFor (format, found, hangingBundle().getFullPathName());
            descriptions = found.size();
            returnTime = Clock::now().time_since_epoch().count();
            returned = true;
        });

    ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 10000));
    juce::Thread::sleep (100);
    ASSERT_FALSE (returned);

    const auto cancelTime = Clock::now();
    pool.removeAllJobs (true, 5000);
    ASSERT_TRUE (returned);

    const auto cancelDuration = Clock::time_point (Clock::duration (returnTime.load())) - cancelTime;
    // Well short of the probe's time limit: within a few of the waiting thread's 50 ms slices,
    // with room for a machine loaded by other work (a sanitizer run beside other builds took 260 ms).
    EXPECT_LT (cancelDuration, std::chrono::milliseconds (2000));
    EXPECT_TRUE (reportedSuccess);
    EXPECT_EQ (descriptions, 0);
    EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
}

enum class StoppedWhile
{
    probing,
    waitingForItsTurn,
    betweenTwoFiles
};

struct StopCase
{
    const char* name;
    StoppedWhile when;
};

/** A scan's pool job is asked to stop (a cancel): while it probes a module that hangs, while it
    waits for the turn that another job's hanging probe holds, or between two of its files, before
    it starts to probe a module that hangs. */
class ScanningProcessStopTest : public ScanningProcessTest, public ::testing::WithParamInterface<StopCase>
{
protected:
    using Result = velmora::ScanningProcess::ProbeResult;

    struct Probe
    {
        std::atomic<bool> returned { false };
        std::atomic<Result> result { Result::answered };
        std::atomic<int> descriptions { -1 };
    };

    void probe (Probe& outcome, const juce::File& file)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        outcome.result = scanning->probe (format, found, file.getFullPathName());
        outcome.descriptions = found.size();
        outcome.returned = true;
    }

    static void waitUntilStopped()
    {
        while (! juce::ThreadPoolJob::getCurrentThreadPoolJob()->shouldExit())
            juce::Thread::sleep (1);
    }
};

TEST_P (ScanningProcessStopTest, EndsTheProbeAtOnceWithNothingFoundAndLeavesNoScanner)
{
    const auto when = GetParam().when;
    // Short, but far more than a good probe takes under a sanitizer on a loaded machine.
    constexpr int timeLimitMs = 5000;
    install (sifteronExecutable(), timeLimitMs);

    juce::ThreadPool pool (2);
    Probe hanging, stopped;
    std::atomic<bool> betweenFiles { false };

    if (when == StoppedWhile::betweenTwoFiles)
    {
        const auto good = linkBuiltBundle (folder, "Good");
        pool.addJob (
            [&, good]
            {
                Probe first;
                probe (first, good);
                betweenFiles = first.result == Result::answered && first.descriptions == 1;
                waitUntilStopped();
                probe (stopped, hangingBundle());
            });
        ASSERT_TRUE (runMessageLoopUntil ([&] { return betweenFiles.load(); }, 30000));
    }
    else
    {
        pool.addJob ([&] { probe (hanging, hangingBundle()); });
        ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 10000));

        if (when == StoppedWhile::waitingForItsTurn)
            pool.addJob ([&, good = linkBuiltBundle (folder, "Waiting")] { probe (stopped, good); });
    }
    juce::Thread::sleep (200);
    ASSERT_FALSE (hanging.returned || stopped.returned);

    const auto stopTime = Clock::now();
    ASSERT_TRUE (pool.removeAllJobs (true, 30000));
    EXPECT_LT (elapsedSince (stopTime), std::chrono::milliseconds (timeLimitMs / 2));

    for (auto* outcome : { &hanging, &stopped })
    {
        if (! outcome->returned)
            continue;

        EXPECT_EQ (outcome->result.load(), Result::cancelled);
        EXPECT_EQ (outcome->descriptions, 0);
    }
    EXPECT_EQ (hanging.returned, when != StoppedWhile::betweenTwoFiles);
    EXPECT_EQ (stopped.returned, when != StoppedWhile::probing);
    if (when == StoppedWhile::betweenTwoFiles)
    {
        // A stopped job sends nothing and starts no scanner: the module it was about to probe
        // was never loaded, and the scanner of its first file waits, idle, for the next one (the
        // coordinator's owner ends it).
        EXPECT_FALSE (hangingPluginMarker().existsAsFile());
        EXPECT_EQ (countScannerStarts (readScannerLog()), 1);
    }
    else
    {
        // The probe in progress was cancelled: its scanner is ended at once.
        EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
    }
}

INSTANTIATE_TEST_SUITE_P (Moments, ScanningProcessStopTest,
                          ::testing::Values (StopCase { "probing", StoppedWhile::probing },
                                             StopCase { "waitingForItsTurn", StoppedWhile::waitingForItsTurn },
                                             StopCase { "betweenTwoFiles", StoppedWhile::betweenTwoFiles }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (ScanningProcessTest, AScanOnTheMessageThreadGivesUpAfterItsTimeLimitWithoutBlacklistingTheFile)
{
    install (sifteronExecutable(), 1000);

    const auto start = Clock::now();
    EXPECT_EQ (scanThroughList (hangingBundle()), 0);
    const auto duration = elapsedSince (start);

    // The limit given, not the default one, ended the scan. The upper bound sits halfway to the
    // default so that a loaded machine (or a sanitizer's slowdown) cannot fail it.
    EXPECT_GE (duration, std::chrono::milliseconds (1000));
    EXPECT_LT (duration, std::chrono::milliseconds (velmora::ScanningProcess::defaultProbeTimeLimitMs / 2));
    // The plug-in may only be slow: the next scan tries it again.
    EXPECT_FALSE (isBlacklisted (hangingBundle()));
    EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
}

TEST_F (ScanningProcessTest, FourPoolThreadsScanningAtOnceEachGetTheirOwnReplyFromOneScanner)
{
    const juce::Array<juce::File> files { linkBuiltBundle (folder, "First"), notAPluginBundle(),
                                          linkBuiltBundle (folder, "Second"), linkBuiltBundle (folder, "Third") };
    juce::OwnedArray<juce::PluginDescription> found[4];
    bool results[4] {};

    std::atomic<int> finished { 0 };
    juce::ThreadPool pool (4);
    for (int i = 0; i < 4; ++i)
        pool.addJob (
            [&, i]
            {
                results[i] = scanning->findPluginTypesFor (format, found[i], files[i].getFullPathName());
                ++finished;
            });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return finished == 4; }, 30000));

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (files[i].getFullPathName());
        EXPECT_TRUE (results[i]);
        if (files[i] == notAPluginBundle())
        {
            EXPECT_EQ (found[i].size(), 0);
            continue;
        }
        ASSERT_EQ (found[i].size(), 1);
        EXPECT_EQ (found[i][0]->fileOrIdentifier, files[i].getFullPathName());
    }

    list->scanFinished();
    EXPECT_EQ (countScannerStarts (readScannerLog()), 1);
}

TEST_F (ScanningProcessTest, AScannerThatIsMissingOrCannotStartFailsAtOnceAndBlacklistsNothing)
{
    const auto textWithExecutePermission = folder.getChildFile ("Sifteron");
    ASSERT_TRUE (textWithExecutePermission.replaceWithText ("not a program\n"));
    ASSERT_TRUE (textWithExecutePermission.setExecutePermission (true));

    const std::pair<const char*, juce::File> scanners[] {
        { "missing", folder.getChildFile ("missing/Sifteron") },
        { "not executable", notAPluginBundle().getChildFile ("Contents/x86_64-linux/NotAPlugin.so") },
        { "not a program", textWithExecutePermission },
        { "exits without connecting", juce::File ("/bin/true") },
    };

    for (const auto& [why, scanner] : scanners)
    {
        SCOPED_TRACE (why);
        install (scanner);

        for (const auto& file : { builtVst3Bundle(), crashingBundle(), notAPluginBundle() })
        {
            const auto start = Clock::now();
            EXPECT_EQ (scanThroughList (file), 0);
            EXPECT_LT (elapsedSince (start), std::chrono::milliseconds (500));
        }

        EXPECT_TRUE (list->getBlacklistedFiles().isEmpty());
        EXPECT_EQ (list->getNumTypes(), 0);
    }
}
TEST_F (ScanningProcessTest, AJobStoppedWhileItsScannerStartsEndsAtOnce)
{
    // A scanner that never connects: without a stop its start would wait for JUCE's connection
    // time-out (8 s).
    const auto neverConnecting = folder.getChildFile ("Sifteron");
    ASSERT_TRUE (neverConnecting.replaceWithText ("#!/bin/sh\nexec sleep 60\n", false, false, "\n"));
    ASSERT_TRUE (neverConnecting.setExecutePermission (true));
    install (neverConnecting);

    const auto file = builtVst3Bundle().getFullPathName();
    std::atomic<velmora::ScanningProcess::ProbeResult> result { velmora::ScanningProcess::ProbeResult::answered };
    juce::ThreadPool pool (1);
    pool.addJob (
        [&]
        {
            juce::OwnedArray<juce::PluginDescription> found;
            result = scanning->probe (format, found, file);
        });
    // The exchange starts right before the scanner does.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scanning->getFileInExchange() == file; }, 10000));

    const auto stopTime = Clock::now();
    ASSERT_TRUE (pool.removeAllJobs (true, 30000));
    EXPECT_LT (elapsedSince (stopTime), std::chrono::milliseconds (1000));
    EXPECT_EQ (result.load(), velmora::ScanningProcess::ProbeResult::cancelled);
}

/** Run by the test below in a process of its own, which it kills: probes a module that hangs. */
TEST_F (ScanningProcessTest, DISABLED_LauncherKilledWhileItsScannerHangs)
{
    juce::ThreadPool pool (1);
    pool.addJob (
        [&]
        {
            juce::OwnedArray<juce::PluginDescription> found;
            scanning->probe (format, found, hangingBundle().getFullPathName());
        });

    for (;;)
        juce::Thread::sleep (1000);
}

TEST_F (ScanningProcessTest, AScannerLeavesNoPipeFilesOnceConnectedAndEndsAtOnceWhenItsLauncherIsKilled)
{
    auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    std::string filter = "--gtest_filter=ScanningProcessTest.DISABLED_LauncherKilledWhileItsScannerHangs";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* const arguments[] = { self.data(), filter.data(), alsoDisabled.data(), nullptr };
    pid_t launcher = 0;
    ASSERT_EQ (::posix_spawn (&launcher, self.c_str(), nullptr, nullptr, arguments, environ), 0);

    pid_t scanner = 0;
    const auto scannerHangs = [&]
    {
        const auto scanners = sifteronChildren (launcher);
        scanner = scanners.size() == 1 ? scanners.front() : 0;
        return scanner != 0 && hasLoaded (scanner, "HangingPlugin.so");
    };
    ASSERT_TRUE (runMessageLoopUntil (scannerHangs, 30000));
    // The launcher's home folder, which it made for itself after it started, as the scanner got it.
    const auto launcherHome = procEntry (scanner, "environ", "HOME=");

    // Both ends are open: the FIFOs that JUCE made for them are no longer needed.
    const auto pipe = "/tmp/" + procEntry (scanner, "cmdline", "--kelvanesifteron:");
    const auto pipeFilesGone = [&]
    { return ! juce::File (pipe + "_in").exists() && ! juce::File (pipe + "_out").exists(); };
    EXPECT_TRUE (runMessageLoopUntil (pipeFilesGone, 5000)) << pipe;

    ASSERT_EQ (::kill (launcher, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ (::waitpid (launcher, &status, 0), launcher);

    // At once, not after the scanner's own connection time-out (8 s) and grace period.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return hasEnded (scanner); }, 3000));
    EXPECT_TRUE (pipeFilesGone());

    if (! launcherHome.empty())
        juce::File (launcherHome).deleteRecursively();
}
} // namespace kelvane::test
