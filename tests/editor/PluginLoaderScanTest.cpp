// Scans started from the plug-in loader panel: the windows, the files listed, blacklisted and
// reported, the scanner processes, and how a scan ends, is cancelled or is closed with the panel.
#include "editor/OpenEditor.h"
#include "scanner/ScannerTestSupport.h"
#include "source/editor/PluginLoaderComponent.h"
#include "source/engine/scanning/ScanningProcess.h"
#include "source/protocol/PropertiesOptions.h"
#include "support/DebianVst2.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::FakePluginFormat;
using kelvane::test::OpenEditor;
using kelvane::test::runMessageLoop;
using kelvane::test::runMessageLoopUntil;

using Clock = std::chrono::steady_clock;

juce::StringArray sortedFiles (const juce::Array<juce::PluginDescription>& types)
{
    juce::StringArray files;
    for (const auto& type : types)
        files.add (type.fileOrIdentifier);
    files.sort (false);
    return files;
}

/** The known-plug-in list in the properties file that the plug-in manager writes, or null when
    the file holds none. Fails the test when the file is there but does not read back whole. */
std::unique_ptr<juce::KnownPluginList> savedPluginList()
{
    const auto options = velmora::createPropertiesOptions ("Kelvane", ".props");
    if (! options.getDefaultFile().existsAsFile())
        return nullptr;

    EXPECT_NE (juce::parseXML (options.getDefaultFile()), nullptr) << "the properties file is not whole";
    juce::PropertiesFile saved (options);
    const auto xml = saved.getXmlValue ("pluginList");
    if (xml == nullptr)
        return nullptr;

    auto list = std::make_unique<juce::KnownPluginList>();
    list->recreateFromXml (*xml);
    return list;
}

/** Links the first count of the slow fixtures (Debian's VST2 plug-ins that take a while to start)
    into the folder and returns the links. */
juce::StringArray linkVst2sInto (const juce::File& folder, int count)
{
    EXPECT_TRUE (folder.createDirectory());
    auto fixtures = kelvane::test::slowVst2Folder().findChildFiles (juce::File::findFiles, false, "*.so");
    fixtures.sort();
    EXPECT_GE (fixtures.size(), count);

    juce::StringArray links;
    for (int i = 0; i < juce::jmin (count, fixtures.size()); ++i)
    {
        const auto link = folder.getChildFile (fixtures[i].getFileName());
        EXPECT_TRUE (fixtures[i].createSymbolicLink (link, true));
        links.add (link.getFullPathName());
    }
    return links;
}

/** The progress window of the running scan: JUCE's modal alert window with the Cancel button. */
juce::AlertWindow* scanProgressWindow()
{
    return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
}

/** An open editor whose plug-in list scans as it ships, with the scanner coordinator of the
    effect's plug-in manager (the build puts Sifteron beside the test program), and a folder to
    scan. */
class PluginLoaderScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kelvane::test::hangingPluginMarker().deleteFile();
        ASSERT_TRUE (folder.createDirectory());
        // Earlier tests of this process may have saved entries that the manager restored.
        list().clear();
        list().clearBlacklistedFiles();
        editor = std::make_unique<OpenEditor> (effect.processor);
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        editor.reset();
        EXPECT_EQ (kelvane::test::sifteronChildren(), std::vector<pid_t>());
        folder.deleteRecursively();
    }

    juce::KnownPluginList& list() { return effect.processor.pluginManager->knownPluginList; }
    velmora::PluginLoaderComponent& panel() { return (*editor)->pluginLoader; }

    juce::AudioPluginFormat& format (const juce::String& name)
    {
        auto& formats = effect.processor.pluginManager->formatManager;
        for (auto* candidate : formats.getFormats())
            if (candidate->getName() == name)
                return *candidate;

        throw std::logic_error ("no such format");
    }

    /** Starts a scan as the OPTIONS menu does, and answers the folder dialog with our folder. */
    void startScan (const juce::String& formatName)
    {
        panel().scanFor (format (formatName));
        auto* dialog = scanProgressWindow();
        ASSERT_NE (dialog, nullptr);

        for (auto* child : dialog->getChildren())
            if (auto* paths = dynamic_cast<juce::FileSearchPathListComponent*> (child))
                paths->setPath (juce::FileSearchPath (folder.getFullPathName()));

        dialog->triggerButtonClick ("Scan");
    }

    /** A VST3 module is found by its bundle's name, so copies keep it. */
    juce::File copyIntoFolder (const juce::File& bundle)
    {
        const auto copy = folder.getChildFile (bundle.getFileName());
        EXPECT_TRUE (bundle.copyDirectoryTo (copy));
        return copy;
    }

    bool waitForScanToEnd()
    {
        return runMessageLoopUntil ([&] { return ! panel().isScanning(); }, 60000);
    }

    /** Lists a plug-in and waits until the manager has saved it, then starts a scan of six files
        that all hang and waits until the scanner is stuck in one of them. Whichever probe runs
        first, files are left that no thread has taken, so the scan is in its middle. */
    void startScanThatHangs()
    {
        list().addType (FakePluginFormat::describe ("listed before"));
        ASSERT_TRUE (runMessageLoopUntil (
            [&]
            {
                const auto saved = savedPluginList();
                return saved != nullptr && saved->getNumTypes() == 1;
            },
            10000));

        juce::StringArray files;
        for (int i = 0; i < 6; ++i)
        {
            const auto link = folder.getChildFile ("Hanging " + juce::String (i) + ".so");
            ASSERT_TRUE (kelvane::test::hangingVst2File().createSymbolicLink (link, true));
            files.add (link.getFullPathName());
        }

        panel().scanFor (format ("VST"), files);
        ASSERT_TRUE (runMessageLoopUntil ([] { return kelvane::test::hangingPluginMarker().existsAsFile(); }, 20000));
        ASSERT_TRUE (panel().isScanning());
        ASSERT_FALSE (kelvane::test::sifteronChildren().empty());
    }

    /** Nothing of a scan that was stopped in the middle is left: no scanner, no blacklisted file
        (the plug-in in the probe was not at fault), and the properties file holds the list whole. */
    void expectNothingLeftOfTheStoppedScan()
    {
        EXPECT_EQ (kelvane::test::sifteronChildren(), std::vector<pid_t>());
        EXPECT_TRUE (list().getBlacklistedFiles().isEmpty());

        runMessageLoop (100);
        const auto saved = savedPluginList();
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (sortedFiles (saved->getTypes()), sortedFiles (list().getTypes()));
        EXPECT_EQ (saved->getNumTypes(), 1);
    }

    kelvane::test::PreparedProcessor effect;
    std::unique_ptr<OpenEditor> editor;
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("plug-ins");

    // A stopped scan must end well before a probe's time limit would have ended it.
    static constexpr auto promptly = std::chrono::milliseconds (velmora::ScanningProcess::defaultProbeTimeLimitMs / 3);
};

TEST_F (PluginLoaderScanTest, AScanFromThePanelListsTheGoodPluginsBlacklistsTheCrashingOneAndIsSaved)
{
    const auto goodVst2 = kelvane::test::debianVst2::threeBandEq;
    kelvane::test::skipUnlessInstalled ({ goodVst2 });
    if (IsSkipped())
        return;

    ASSERT_TRUE (goodVst2.file().createSymbolicLink (folder.getChildFile ("3BandEQ-vst.so"), true));
    kelvane::test::linkBuiltBundle (folder, "Kelvane");
    const auto crashing = copyIntoFolder (kelvane::test::crashingBundle());
    copyIntoFolder (kelvane::test::notAPluginBundle());
    ASSERT_TRUE (folder.getChildFile ("readme.txt").replaceWithText ("not a plug-in"));

    for (const auto* formatName : { "VST3", "VST" })
    {
        startScan (formatName);
        ASSERT_TRUE (waitForScanToEnd()) << formatName;
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }

    // The effect's own VST3 is found and then left out: it cannot host itself.
    const auto types = list().getTypes();
    ASSERT_EQ (types.size(), 1);
    EXPECT_EQ (types[0].name, "3BandEQ-vst");
    EXPECT_EQ (list().getBlacklistedFiles(), juce::StringArray (crashing.getFullPathName()));
    runMessageLoop (50);
    EXPECT_EQ (panel().pluginListComponent.getTableListBox().getNumRows(), 2);
    EXPECT_EQ (kelvane::test::sifteronChildren(), std::vector<pid_t>());

    const auto reloaded = savedPluginList();
    ASSERT_NE (reloaded, nullptr);
    ASSERT_EQ (reloaded->getNumTypes(), 1);
    EXPECT_EQ (reloaded->getTypes()[0].fileOrIdentifier, types[0].fileOrIdentifier);
    EXPECT_EQ (reloaded->getBlacklistedFiles(), list().getBlacklistedFiles());
}

/** Scans of a few new plug-in files: JUCE's first scan thread to find no file left ends the scan
    while the other threads still probe theirs. */
class PluginLoaderScanOfNewFilesTest : public PluginLoaderScanTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (PluginLoaderScanOfNewFilesTest, ListsEveryNewPluginAndSavesTheSameList)
{
    kelvane::test::skipUnlessInstalled ({ kelvane::test::debianVst2::threeBandEq });
    if (IsSkipped())
        return;

    auto links = linkVst2sInto (folder, GetParam());
    links.sort (false);

    startScan ("VST");
    ASSERT_TRUE (waitForScanToEnd());

    EXPECT_EQ (sortedFiles (list().getTypes()), links);
    EXPECT_TRUE (list().getBlacklistedFiles().isEmpty());
    EXPECT_EQ (kelvane::test::sifteronChildren(), std::vector<pid_t>());

    // The plug-in manager saves the list once the list's change message has gone round.
    std::unique_ptr<juce::KnownPluginList> saved;
    EXPECT_TRUE (runMessageLoopUntil (
        [&]
        {
            saved = savedPluginList();
            return saved != nullptr && saved->getNumTypes() == links.size();
        },
        5000));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (sortedFiles (saved->getTypes()), links);
}

INSTANTIATE_TEST_SUITE_P (OneToFive, PluginLoaderScanOfNewFilesTest, ::testing::Range (1, 6),
                          [] (const auto& testCase) { return std::to_string (testCase.param) + "Files"; });

TEST_F (PluginLoaderScanTest, CancelInTheMiddleOfAScanEndsItPromptlyAndLeavesNothingBehind)
{
    startScanThatHangs();
    if (HasFatalFailure())
        return;

    auto* progress = scanProgressWindow();
    ASSERT_NE (progress, nullptr);
    const auto cancelTime = Clock::now();
    progress->triggerButtonClick ("Cancel");
    ASSERT_TRUE (waitForScanToEnd());
    EXPECT_LT (Clock::now() - cancelTime, promptly);

    expectNothingLeftOfTheStoppedScan();
}

TEST_F (PluginLoaderScanTest, ThePanelDestroyedInTheMiddleOfAScanEndsItPromptlyAndLeavesNothingBehind)
{
    startScanThatHangs();
    if (HasFatalFailure())
        return;

    const auto closeTime = Clock::now();
    editor.reset();
    EXPECT_LT (Clock::now() - closeTime, promptly);

    expectNothingLeftOfTheStoppedScan();
}

/** The text of the "Scan complete" box that a scan left open, empty while there is none. */
juce::String scanCompleteText()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i));
            box != nullptr && box->getName() == "Scan complete")
            // JUCE's box describes itself as its title, ". ", then its text.
            return box->getDescription().fromFirstOccurrenceOf ("Scan complete. ", false, false);

    return {};
}

void closeScanCompleteBox()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    runMessageLoop (50);
}

constexpr auto blacklistedHeading = "The following files encountered fatal errors during validation:\n\n";
constexpr auto failedHeading = "The following files appeared to be plugin files, but failed to load correctly:\n\n";

/** A dozen quick VST (version 2) plug-in files in the folder: links to one of Debian's plug-ins,
    which the scanner probes in a few milliseconds each. */
juce::StringArray linkQuickModulesInto (const juce::File& folder)
{
    juce::StringArray links;
    for (int i = 1; i <= 12; ++i)
    {
        const auto link = folder.getChildFile ("Quick " + juce::String (i).paddedLeft ('0', 2) + ".so");
        EXPECT_TRUE (kelvane::test::debianVst2::threeBandEq.file().createSymbolicLink (link, true));
        links.add (link.getFullPathName());
    }
    links.sort (false);
    return links;
}

TEST_F (PluginLoaderScanTest, TheOptionsMenuScansThroughThePanel)
{
    const auto menu = panel().createOptionsMenu();
    juce::StringArray scanItems;
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        if (! item.text.startsWith ("Scan for new or updated "))
            continue;

        scanItems.add (item.text);
        EXPECT_TRUE (item.isEnabled);
        ASSERT_NE (item.action, nullptr);
        if (item.text.contains (" VST plug-ins"))
            item.action();
    }

    EXPECT_EQ (scanItems,
               juce::StringArray ("Scan for new or updated VST plug-ins", "Scan for new or updated VST3 plug-ins"));
    // The panel's scan asks for the folders first.
    EXPECT_TRUE (panel().isScanning());
    ASSERT_NE (scanProgressWindow(), nullptr);
    EXPECT_EQ (scanProgressWindow()->getName(), "Select folders to scan...");

    scanProgressWindow()->triggerButtonClick ("Cancel");
    EXPECT_TRUE (waitForScanToEnd());
    EXPECT_EQ (scanCompleteText(), juce::String());
}

TEST_F (PluginLoaderScanTest, AFailedFileAndACrashingModuleAreReportedAndTheCrashBlacklistedOnceEach)
{
    kelvane::test::skipUnlessInstalled ({ kelvane::test::debianVst2::threeBandEq });
    if (IsSkipped())
        return;

    const auto quick = linkQuickModulesInto (folder);
    const auto crashing = folder.getChildFile ("Crashing.so");
    ASSERT_TRUE (kelvane::test::crashingVst2File().createSymbolicLink (crashing, true));
    ASSERT_TRUE (folder.getChildFile ("NotAPlugin.so").replaceWithText ("not a plug-in"));

    startScan ("VST");
    ASSERT_TRUE (waitForScanToEnd());

    EXPECT_EQ (sortedFiles (list().getTypes()), quick);
    EXPECT_EQ (list().getBlacklistedFiles(), juce::StringArray (crashing.getFullPathName()));
    ASSERT_TRUE (runMessageLoopUntil ([] { return scanCompleteText().isNotEmpty(); }, 5000));
    EXPECT_EQ (scanCompleteText(),
               juce::String (blacklistedHeading) + "Crashing.so\n\n" + failedHeading + "NotAPlugin.so");
}

TEST_F (PluginLoaderScanTest, RepeatedScansOfADozenModulesOnFourThreadsListEveryOneEachTime)
{
    kelvane::test::skipUnlessInstalled ({ kelvane::test::debianVst2::threeBandEq });
    if (IsSkipped())
        return;

    const auto quick = linkQuickModulesInto (folder);
    for (int scan = 0; scan < 20; ++scan)
    {
        SCOPED_TRACE (scan);
        // A listed file that is up to date is not probed again.
        list().clear();
        panel().scanFor (format ("VST"), quick);
        ASSERT_TRUE (waitForScanToEnd());

        EXPECT_EQ (sortedFiles (list().getTypes()), quick);
        EXPECT_TRUE (list().getBlacklistedFiles().isEmpty());
        EXPECT_EQ (scanCompleteText(), juce::String());
    }
}

TEST_F (PluginLoaderScanTest, AModuleThatWritesIntoTheScannersPipesFailsAloneAndEveryOtherPluginIsListed)
{
    kelvane::test::skipUnlessInstalled ({ kelvane::test::debianVst2::threeBandEq });
    if (IsSkipped())
        return;

    const auto quick = linkQuickModulesInto (folder);
    const std::pair<const char*, juce::File> writers[] {
        { "messages in JUCE's framing", kelvane::test::junkWritingVst2File() },
        { "bytes without it", kelvane::test::unframedJunkWritingVst2File() },
    };

    for (const auto& [writes, writer] : writers)
    {
        const auto junkWriting = folder.getChildFile ("Junk.so");
        ASSERT_TRUE (writer.createSymbolicLink (junkWriting, true));
        // Handed out first (files go from the end): the other files are probed after it or
        // beside it, never before it has started.
        auto files = quick;
        files.add (junkWriting.getFullPathName());

        for (int scan = 0; scan < 2; ++scan)
        {
            SCOPED_TRACE (juce::String (writes) + ", scan " + juce::String (scan));
            list().clear();
            panel().scanFor (format ("VST"), files);
            ASSERT_TRUE (waitForScanToEnd());

            EXPECT_EQ (sortedFiles (list().getTypes()), quick);
            EXPECT_TRUE (list().getBlacklistedFiles().isEmpty());
            ASSERT_TRUE (runMessageLoopUntil ([] { return scanCompleteText().isNotEmpty(); }, 5000));
            EXPECT_EQ (scanCompleteText(), juce::String (failedHeading) + "Junk.so");
            closeScanCompleteBox();
        }
    }
}

/** A loader panel over a list of its own, whose coordinator has a short probe time limit (which
    holds for files dropped onto the list, not for the panel's scans), and a folder of files to
    scan. */
class PluginLoaderTimeLimitTest : public ::testing::Test
{
protected:
    // Short, but far more than a good probe takes under a sanitizer on a loaded machine.
    static constexpr int timeLimitMs = 5000;
    // Less than the slow fixtures take to start.
    static constexpr int shortTimeLimitMs = 100;

    void SetUp() override
    {
        kelvane::test::skipUnlessInstalled ({ kelvane::test::debianVst2::threeBandEq });
        kelvane::test::hangingPluginMarker().deleteFile();
        ASSERT_TRUE (folder.createDirectory());
        formatManager.addFormat (vst2);
    }

    void TearDown() override
    {
        closeScanCompleteBox();
        panel.reset();
        EXPECT_EQ (kelvane::test::sifteronChildren(), std::vector<pid_t>());
        folder.deleteRecursively();
    }

    void openPanel (int probeTimeLimitMs, const juce::File& scannerExecutable = kelvane::test::sifteronExecutable())
    {
        panel.reset();
        auto scanner = std::make_unique<velmora::ScanningProcess> (list, scannerExecutable, probeTimeLimitMs);
        coordinator = scanner.get();
        list.setCustomScanner (std::move (scanner));
        panel = std::make_unique<velmora::PluginLoaderComponent> (formatManager, list, coordinator);
        panel->setSize (400, 555);
    }

    /** Four good files and, handed out last (files go from the end of the list), one that hangs. */
    juce::StringArray goodFilesThenAHangingOne()
    {
        auto files = linkVst2sInto (folder, 4);
        hanging = folder.getChildFile ("Hanging.so");
        EXPECT_TRUE (kelvane::test::hangingVst2File().createSymbolicLink (hanging, true));
        files.insert (0, hanging.getFullPathName());
        return files;
    }

    bool waitForScanToEnd() const
    {
        return runMessageLoopUntil ([&] { return ! panel->isScanning(); }, 60000);
    }

    const juce::File folder =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("time limits");
    juce::AudioPluginFormatManager formatManager;
    juce::VSTPluginFormat* vst2 = new juce::VSTPluginFormat(); // owned by formatManager
    juce::KnownPluginList list;
    std::unique_ptr<velmora::PluginLoaderComponent> panel;
    velmora::ScanningProcess* coordinator = nullptr; // owned by list
    juce::File hanging;
};

TEST_F (PluginLoaderTimeLimitTest, AHangingProbeOutlastsTheTimeLimitNamedInTheProgressWindowUntilCancelled)
{
    if (IsSkipped())
        return;

    openPanel (shortTimeLimitMs);
    // The hanging file is handed out first (files go from the end); the other threads take the
    // good ones and, those that come after it, wait for their turn behind it.
    auto files = linkVst2sInto (folder, 4);
    hanging = folder.getChildFile ("Hanging.so");
    ASSERT_TRUE (kelvane::test::hangingVst2File().createSymbolicLink (hanging, true));
    files.add (hanging.getFullPathName());
    panel->scanFor (*vst2, files);

    ASSERT_TRUE (runMessageLoopUntil ([] { return kelvane::test::hangingPluginMarker().existsAsFile(); }, 30000));
    runMessageLoop (10 * shortTimeLimitMs);
    ASSERT_TRUE (panel->isScanning());
    auto* progress = scanProgressWindow();
    ASSERT_NE (progress, nullptr);
    EXPECT_EQ (progress->getDescription().fromFirstOccurrenceOf ("Testing:\n\n", false, false),
               vst2->getNameOfPluginFromIdentifier (hanging.getFullPathName()));

    progress->triggerButtonClick ("Cancel");
    ASSERT_TRUE (waitForScanToEnd());
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());
    runMessageLoop (50);
    EXPECT_EQ (scanCompleteText(), juce::String());
}

TEST_F (PluginLoaderTimeLimitTest, TheWindowAnswersWhileTheLastProbeRunsAndItsCancelEndsThatProbeAtOnce)
{
    if (IsSkipped())
        return;

    openPanel (timeLimitMs);
    panel->scanFor (*vst2, goodFilesThenAHangingOne());

    // Every other file is done while the last probe hangs: the message thread is not waiting for
    // it, so the progress window is still up and tells which plug-in is being tested.
    ASSERT_TRUE (runMessageLoopUntil (
        [&] { return list.getNumTypes() == 4 && kelvane::test::hangingPluginMarker().existsAsFile(); }, 30000));
    auto* progress = scanProgressWindow();
    ASSERT_NE (progress, nullptr);
    EXPECT_EQ (progress->getName(), "Scanning for plug-ins...");
    EXPECT_EQ (progress->getDescription().fromFirstOccurrenceOf ("Testing:\n\n", false, false),
               vst2->getNameOfPluginFromIdentifier (hanging.getFullPathName()));
    EXPECT_TRUE (progress->isShowing());
    EXPECT_TRUE (panel->isScanning());

    const auto cancelTime = Clock::now();
    progress->triggerButtonClick ("Cancel");
    ASSERT_TRUE (waitForScanToEnd());
    EXPECT_LT (Clock::now() - cancelTime, std::chrono::milliseconds (timeLimitMs / 3));

    // A cancelled probe is no failure of the plug-in.
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());
    runMessageLoop (50);
    EXPECT_EQ (scanCompleteText(), juce::String());
}

TEST_F (PluginLoaderTimeLimitTest, ASlowPluginIsListedByAPanelScanWhileADroppedOneKeepsTheTimeLimit)
{
    if (IsSkipped())
        return;

    // The slow fixture takes a quarter of a second in its entry point.
    const auto slow = linkVst2sInto (folder, 1);
    openPanel (shortTimeLimitMs);

    // Files dropped onto the list are scanned on the message thread, which must not wait long:
    // the plug-in fails there, without being blacklisted.
    juce::OwnedArray<juce::PluginDescription> found;
    list.scanAndAddFile (slow[0], true, found, *vst2);
    EXPECT_EQ (found.size(), 0);
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());

    panel->scanFor (*vst2, slow);
    ASSERT_TRUE (waitForScanToEnd());
    EXPECT_EQ (sortedFiles (list.getTypes()), slow);
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());
    runMessageLoop (50);
    EXPECT_EQ (scanCompleteText(), juce::String());
}
TEST_F (PluginLoaderTimeLimitTest, ThePanelClosedWhileAProbeStartsItsScannerDoesNotWaitForTheScanner)
{
    if (IsSkipped())
        return;

    // A scanner that never connects: a probe that starts it would wait for JUCE's connection
    // time-out (8 s).
    const auto neverConnecting = folder.getChildFile ("Sifteron");
    ASSERT_TRUE (neverConnecting.replaceWithText ("#!/bin/sh\nexec sleep 60\n", false, false, "\n"));
    ASSERT_TRUE (neverConnecting.setExecutePermission (true));
    openPanel (timeLimitMs, neverConnecting);
    const auto files = linkVst2sInto (folder, 1);
    panel->scanFor (*vst2, files);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return coordinator->getFileInExchange() == files[0]; }, 10000));

    const auto closeTime = Clock::now();
    panel.reset();
    EXPECT_LT (Clock::now() - closeTime, std::chrono::milliseconds (1000));
}
} // namespace
