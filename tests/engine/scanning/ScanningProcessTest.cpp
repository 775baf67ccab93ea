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
    EXPECT_LT (cancelDuration, std::chrono::milliseconds (150));
    EXPECT_TRUE (reportedSuccess);
    EXPECT_EQ (descriptions, 0);
    EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
}

enum class CancelCheck
{
    none,
    saysCancelled,
    saysNoFileLeft
};

struct StopCase
{
    const char* name;
    CancelCheck check;
};

/** JUCE asks a scan's pool threads to stop while one probes a module that hangs and another waits
    for its turn with a good file. */
class ScanningProcessStopTest : public ScanningProcessTest, public ::testing::WithParamInterface<StopCase>
{
protected:
    struct Probe
    {
        std::atomic<bool> returned { false }, reportedSuccess { false };
        std::atomic<int> descriptions { -1 };
    };

    void startProbe (juce::ThreadPool& pool, Probe& probe, const juce::File& file)
    {
        pool.addJob (
            [this, &probe, file]
            {
                juce::OwnedArray<juce::PluginDescription> found;
                probe.reportedSuccess = scanning->findPluginTypesFor (format, found, file.getFullPathName());
                probe.descriptions = found.size();
                probe.returned = true;
            });
    }
};

TEST_P (ScanningProcessStopTest, OnlyACancelEndsTheProbesInProgressAndTheEndOfAScanLetsThemFinish)
{
    const auto& c = GetParam();
    // Short, but far more than a good probe takes under a sanitizer on a loaded machine.
    constexpr int timeLimitMs = 5000;
    install (sifteronExecutable(), timeLimitMs);

    const auto stoppingThread = juce::Thread::getCurrentThreadId();
    std::atomic<int> checksOnTheStoppingThread { 0 }, checksElsewhere { 0 };
    if (c.check != CancelCheck::none)
        scanning->setCancelCheck (
            [&, check = c.check]
            {
                ++(juce::Thread::getCurrentThreadId() == stoppingThread ? checksOnTheStoppingThread : checksElsewhere);
                return check == CancelCheck::saysCancelled;
            });

    juce::ThreadPool pool (2);
    Probe hanging, waiting;
    startProbe (pool, hanging, hangingBundle());
    ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 10000));
    startProbe (pool, waiting, linkBuiltBundle (folder, "Waiting"));
    juce::Thread::sleep (200);
    ASSERT_FALSE (hanging.returned || waiting.returned);

    const auto stopTime = Clock::now();
    ASSERT_TRUE (pool.removeAllJobs (true, 30000));
    const auto stopDuration = elapsedSince (stopTime);

    if (c.check == CancelCheck::saysNoFileLeft)
    {
        // The hanging module ran out of time and counts as failed; the waiting file was probed.
        EXPECT_FALSE (hanging.reportedSuccess);
        EXPECT_TRUE (waiting.reportedSuccess);
        EXPECT_EQ (waiting.descriptions, 1);
    }
    else
    {
        EXPECT_LT (stopDuration, std::chrono::milliseconds (timeLimitMs / 2));
        EXPECT_TRUE (hanging.reportedSuccess);
        EXPECT_TRUE (waiting.reportedSuccess);
        EXPECT_EQ (hanging.descriptions, 0);
        EXPECT_EQ (waiting.descriptions, 0);
        EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
    }

    if (c.check != CancelCheck::none)
    {
        EXPECT_GT (checksOnTheStoppingThread, 0);
        EXPECT_EQ (checksElsewhere, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Checks, ScanningProcessStopTest,
                          ::testing::Values (StopCase { "noCheck", CancelCheck::none },
                                             StopCase { "checkSaysCancelled", CancelCheck::saysCancelled },
                                             StopCase { "checkSaysNoFileLeft", CancelCheck::saysNoFileLeft }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (ScanningProcessTest, AScanOnTheMessageThreadGivesUpAfterItsTimeLimitAndCountsTheFileAsFailed)
{
    install (sifteronExecutable(), 1000);

    const auto start = Clock::now();
    EXPECT_EQ (scanThroughList (hangingBundle()), 0);
    const auto duration = elapsedSince (start);

    // The limit given, not the default one, ended the scan. The upper bound sits halfway to the
    // default so that a loaded machine (or a sanitizer's slowdown) cannot fail it.
    EXPECT_GE (duration, std::chrono::milliseconds (1000));
    EXPECT_LT (duration, std::chrono::milliseconds (velmora::ScanningProcess::defaultProbeTimeLimitMs / 2));
    EXPECT_TRUE (isBlacklisted (hangingBundle()));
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
} // namespace kelvane::test
