#include "source/editor/PluginLoaderComponent.h"
#include "editor/OpenEditor.h"
#include "scanner/ScannerTestSupport.h"
#include "source/editor/lnf/Colours.h"
#include "source/engine/scanning/ScanningProcess.h"
#include "source/protocol/PropertiesOptions.h"
#include "support/BuiltPlugin.h"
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

juce::PluginDescription describeNamed (const juce::String& identifier, const juce::String& name)
{
    auto description = FakePluginFormat::describe (identifier);
    description.name = name;
    return description;
}

/** A loader panel of its own over a list with two fake plug-ins and one blacklisted file. */
class PluginLoaderPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.addType (describeNamed ("b", "Beta"));
        list.addType (describeNamed ("a", "Alpha"));
        list.addToBlacklist ("/plug-ins/Broken.vst3");
        panel = std::make_unique<velmora::PluginLoaderComponent> (formatManager, list, nullptr);
        panel->setSize (400, 555);
        // The list sorts itself by name on the next turn of the message loop, as in a window:
        // Alpha, Beta, then the blacklisted file.
        runMessageLoop (20);
    }

    juce::TableListBox& table() { return panel->pluginListComponent.getTableListBox(); }

    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList list;
    std::unique_ptr<velmora::PluginLoaderComponent> panel;
};

TEST_F (PluginLoaderPanelTest, LaysOutButtonsListAndOptionsAt400By555)
{
    EXPECT_EQ (panel->openButton.getBounds(), juce::Rectangle<int> (10, 10, 50, 30));
    EXPECT_EQ (panel->deactivateButton.getBounds(), juce::Rectangle<int> (76, 10, 86, 30));
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (360, 10, 30, 30));
    EXPECT_EQ (panel->pluginListComponent.getBounds(), juce::Rectangle<int> (0, 50, 400, 505));

    auto& options = panel->pluginListComponent.getOptionsButton();
    EXPECT_EQ (options.getBounds(), juce::Rectangle<int> (10, 480, 65, 19));
    EXPECT_EQ (options.getButtonText(), "OPTIONS");
    EXPECT_EQ (table().getHeader().getColumnWidth (5), 100);
    EXPECT_EQ (table().getHeader().getColumnName (5), "Description");

    // JUCE's own layout of the table, one pixel in from the left and thirty shorter; the same
    // however often the panel is laid out, at the same size or after another.
    const juce::Rectangle<int> tableBounds (3, 2, 395, 444);
    EXPECT_EQ (table().getBounds(), tableBounds);
    panel->resized();
    panel->resized();
    EXPECT_EQ (table().getBounds(), tableBounds);
    panel->setSize (300, 400);
    panel->setSize (400, 555);
    EXPECT_EQ (table().getBounds(), tableBounds);
}

TEST_F (PluginLoaderPanelTest, DrawsItsRulesAcrossTheWidth)
{
    const auto image = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    const auto border = velmora::colours::border;

    // Away from the text: the middle of the panel's width, past the options button.
    for (const int x : { 200, 390 })
    {
        for (const int y : { 49, 525, 554 })
            EXPECT_EQ (image.getPixelAt (x, y), border) << x << ", " << y;

        EXPECT_EQ (image.getPixelAt (x, 524), velmora::colours::list) << x;
        EXPECT_EQ (image.getPixelAt (x, 540), velmora::colours::list) << x;
    }

    EXPECT_EQ (image.getPixelAt (0, 300), border);
    EXPECT_EQ (image.getPixelAt (200, 0), velmora::colours::separator);
    EXPECT_EQ (image.getPixelAt (200, 45), velmora::colours::background);
}

struct SelectionCase
{
    const char* name;
    int selectedRow;
    bool callbackSet;
    const char* expectedIdentifier; // null: nothing handed on
};

class PluginLoaderSelectionTest : public PluginLoaderPanelTest, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P (PluginLoaderSelectionTest, LoadSelectedPluginHandsOnOnlyAListedPlugin)
{
    const auto& c = GetParam();
    juce::StringArray handedOn;
    if (c.callbackSet)
        panel->onPluginSelected = [&] (const juce::PluginDescription& d) { handedOn.add (d.fileOrIdentifier); };

    // Three rows: the two plug-ins, then the blacklisted file.
    ASSERT_EQ (table().getNumRows(), 3);
    if (c.selectedRow >= 0)
        table().selectRow (c.selectedRow);
    else
        table().deselectAllRows();

    panel->loadSelectedPlugin();

    if (c.expectedIdentifier == nullptr)
        EXPECT_TRUE (handedOn.isEmpty());
    else
        EXPECT_EQ (handedOn, juce::StringArray (c.expectedIdentifier));
}

INSTANTIATE_TEST_SUITE_P (Rows, PluginLoaderSelectionTest,
                          ::testing::Values (SelectionCase { "noRow", -1, true, nullptr },
                                             SelectionCase { "firstPlugin", 0, true, "a" },
                                             SelectionCase { "secondPlugin", 1, true, "b" },
                                             SelectionCase { "blacklistedFile", 2, true, nullptr },
                                             SelectionCase { "callbackUnset", 1, false, nullptr }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (PluginLoaderPanelTest, OneRowStaysSelectedWithShiftOrCtrlHeld)
{
    table().selectRowsBasedOnModifierKeys (0, {}, false);
    for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier })
    {
        const auto row = modifier == juce::ModifierKeys::shiftModifier ? 2 : 1;
        table().selectRowsBasedOnModifierKeys (row, juce::ModifierKeys (modifier), false);
        EXPECT_EQ (table().getNumSelectedRows(), 1);
        EXPECT_EQ (table().getSelectedRow (0), row);
    }
}

/** Sends the mouse events of a left double click at a point of a component on the desktop. */
void doubleClick (juce::Component& target, juce::Point<int> localPoint)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = peer->getComponent().getLocalPoint (&target, localPoint).toFloat();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    auto time = juce::Time::currentTimeMillis();

    peer->handleMouseEvent (source, position, {}, pressure, orientation, time);
    for (int click = 0; click < 2; ++click)
    {
        peer->handleMouseEvent (source, position, left, pressure, orientation, time += 20);
        peer->handleMouseEvent (source, position, {}, pressure, orientation, time += 20);
    }
}

TEST (PluginLoaderInEditor, ADoubleClickOnARowLoadsThatPluginIntoTheSlot)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    auto& manager = *processor.pluginManager;
    manager.knownPluginList.addType (FakePluginFormat::describe ("a"));
    const auto kelvane = kelvane::test::describeBuiltVst3();
    manager.knownPluginList.addType (kelvane);

    OpenEditor editor (processor);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->pluginLoader.getBounds().isEmpty(); }, 1000));
    editor->toolbar.pluginsButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! editor->pluginLoader.getBounds().isEmpty(); }, 1000));

    auto& table = editor->pluginLoader.pluginListComponent.getTableListBox();
    // The table shows the list's types in the list's own (sorted) order.
    const auto types = manager.knownPluginList.getTypes();
    const auto row =
        (int) std::distance (types.begin(), std::find_if (types.begin(), types.end(),
                                                          [&] (const auto& t) { return t.isDuplicateOf (kelvane); }));
    ASSERT_LT (row, types.size());
    const auto rowArea = table.getRowPosition (row, true);
    doubleClick (table, rowArea.getCentre().withX (rowArea.getX() + 40));
    EXPECT_EQ (table.getSelectedRow (0), row);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return processor.getHostedPluginInstance() != nullptr; }, 10000));
    EXPECT_EQ (processor.getState().nonParams.hostedPluginIdentifier.get(), kelvane.fileOrIdentifier);
    EXPECT_EQ (processor.getHostedPluginInstance()->getPluginDescription().fileOrIdentifier, kelvane.fileOrIdentifier);

    const auto hostedLatency = processor.getHostedPluginInstance()->getLatencySamples();
    EXPECT_GT (hostedLatency, 0);
    // The hosted VST3 reports its latency from its own message thread, so it may reach the effect
    // after a block has gone by: blocks keep coming, as from a host, until the effect reports it.
    juce::AudioBuffer<float> block (2, effect.blockSize);
    juce::MidiBuffer midi;
    const auto expected = effect.oversamplingLatency() + hostedLatency;
    EXPECT_TRUE (runMessageLoopUntil (
        [&]
        {
            block.clear();
            processor.processBlock (block, midi);
            return processor.getLatencySamples() == expected;
        },
        10000))
        << processor.getLatencySamples() << " instead of " << expected;
}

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
    juce::PluginListComponent& pluginList() { return (*editor)->pluginLoader.pluginListComponent; }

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
        pluginList().scanFor (format (formatName));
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
        return runMessageLoopUntil ([&] { return ! pluginList().isScanning(); }, 60000);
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

        pluginList().scanFor (format ("VST"), files);
        ASSERT_TRUE (runMessageLoopUntil ([] { return kelvane::test::hangingPluginMarker().existsAsFile(); }, 20000));
        ASSERT_TRUE (pluginList().isScanning());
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
    EXPECT_EQ (pluginList().getTableListBox().getNumRows(), 2);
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

TEST (PluginLoaderScanOfAHangingFile, EveryOtherFileIsListedAndTheHangingOneFailsAfterTheTimeLimit)
{
    kelvane::test::skipUnlessInstalled ({ kelvane::test::debianVst2::threeBandEq });
    if (IsSkipped())
        return;

    kelvane::test::hangingPluginMarker().deleteFile();
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("hanging last");
    ASSERT_TRUE (folder.createDirectory());
    const auto hanging = folder.getChildFile ("Hanging.so");
    ASSERT_TRUE (kelvane::test::hangingVst2File().createSymbolicLink (hanging, true));
    auto good = linkVst2sInto (folder, 4);

    // Short, but far more than a good probe takes under a sanitizer on a loaded machine.
    constexpr int timeLimitMs = 5000;
    juce::AudioPluginFormatManager formatManager;
    auto* vst2 = new juce::VSTPluginFormat();
    formatManager.addFormat (vst2);
    juce::KnownPluginList list;
    auto scanner = std::make_unique<velmora::ScanningProcess> (list, kelvane::test::sifteronExecutable(), timeLimitMs);
    auto* coordinator = scanner.get();
    list.setCustomScanner (std::move (scanner));

    {
        velmora::PluginLoaderComponent panel (formatManager, list, coordinator);
        panel.setSize (400, 555);

        // JUCE hands the files out from the end of the list: the hanging one goes last, while the
        // other threads end the scan.
        auto files = good;
        files.insert (0, hanging.getFullPathName());
        const auto start = Clock::now();
        panel.pluginListComponent.scanFor (*vst2, files);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! panel.pluginListComponent.isScanning(); }, 60000));

        EXPECT_GE (Clock::now() - start, std::chrono::milliseconds (timeLimitMs));
        EXPECT_TRUE (kelvane::test::hangingPluginMarker().existsAsFile());
        good.sort (false);
        EXPECT_EQ (sortedFiles (list.getTypes()), good);
        EXPECT_EQ (list.getBlacklistedFiles(), juce::StringArray (hanging.getFullPathName()));
        EXPECT_EQ (kelvane::test::sifteronChildren(), std::vector<pid_t>());

        // JUCE tells of the failed file in a box of its own, which goes on the next turns of the
        // message loop.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runMessageLoop (100);
    }
    folder.deleteRecursively();
}
} // namespace
