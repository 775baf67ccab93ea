/*
 * Tests GlobalPluginSettings, a JSON file under the user's application data folder whose settings
 * are registered with defaults through addProperties. A value whose JSON kind doesn't match its
 * default, a missing key or an unreadable file reads as the default, and the file is left as it
 * was. setProperty rewrites the file while keeping keys it doesn't know, and listeners hear of a
 * setting only when its value actually changes, whether by a set here or through the file changing
 * on disk. SetUp and TearDown delete the settings folder so each test starts without a file.
 */
#include "kit/presets/GlobalPluginSettings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kit::presets::GlobalPluginSettings;

constexpr auto settingsPath = "KelvaneKitTests/.plugin_settings.json";
constexpr auto folderID = "presets_dir";
constexpr auto countID = "count";

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (settingsPath);
}

struct RecordingListener : GlobalPluginSettings::Listener
{
    void globalSettingChanged (const GlobalPluginSettings::SettingID& settingID) override
    {
        changes.push_back (settingID);
    }
    std::vector<GlobalPluginSettings::SettingID> changes;
};

class GlobalPluginSettingsTest : public ::testing::Test
{
protected:
    // Removes the whole KelvaneKitTests folder, not just the settings file.
    void SetUp() override { settingsFile().getParentDirectory().deleteRecursively(); }
    void TearDown() override { settingsFile().getParentDirectory().deleteRecursively(); }

    void writeSettings (const juce::String& text)
    {
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().replaceWithText (text);
    }

    void start()
    {
        // Initialise first, then register the settings, then listen, so neither registering nor
        // the first read reaches the listener.
        settings.initialise (settingsPath);
        settings.addProperties ({ { folderID, "/default/folder" }, { countID, 3 } });
        settings.addListener (&listener);
    }

    GlobalPluginSettings settings;
    RecordingListener listener;
};

TEST_F (GlobalPluginSettingsTest, WrongTypesMissingKeysAndBrokenFilesReadAsAbsentAndStayOnDisk)
{
    struct Case
    {
        const char* fileText;
        nlohmann::json expectedFolder;
        nlohmann::json expectedCount;
    };

    // Cases: both values of the wrong kind; a non-integer number where the default is 3
    // (accepted); a top-level array; text that is not JSON; and a valid user choice.
    for (const auto& c :
         { Case { R"({"presets_dir": 42, "count": "three", "other": true})", "/default/folder", 3 },
           Case { R"({"count": 7.5})", "/default/folder", 7.5 },
           Case { R"(["presets_dir", "/x"])", "/default/folder", 3 }, Case { "not json at all", "/default/folder", 3 },
           Case { R"({"presets_dir": "/user/choice"})", "/user/choice", 3 } })
    {
        writeSettings (c.fileText);

        GlobalPluginSettings fresh;
        fresh.initialise (settingsPath);
        fresh.addProperties ({ { folderID, "/default/folder" }, { countID, 3 } });

        EXPECT_EQ (fresh.getProperty (folderID), c.expectedFolder) << c.fileText;
        EXPECT_EQ (fresh.getProperty (countID), c.expectedCount) << c.fileText;
        EXPECT_EQ (fresh.getProperty ("never_registered"), nullptr);
        // Reading must never rewrite or repair the file.
        EXPECT_EQ (settingsFile().loadFileAsString(), c.fileText);
    }
}

TEST_F (GlobalPluginSettingsTest, SettingWritesTheFileKeepsOtherKeysAndNotifiesOnlyOnChange)
{
    writeSettings (R"({"other": {"kept": [1, 2]}, "presets_dir": 42})");
    start();

    // Both sets are refused: 5 is not a string like the default, and the other key was never
    // registered.
    EXPECT_FALSE (settings.setProperty (folderID, 5));
    EXPECT_FALSE (settings.setProperty ("never_registered", "x"));
    EXPECT_TRUE (listener.changes.empty());

    EXPECT_TRUE (settings.setProperty (folderID, "/new/folder"));
    // Setting the same value again still returns true but announces nothing, so only one change is
    // recorded.
    EXPECT_TRUE (settings.setProperty (folderID, "/new/folder"));
    EXPECT_EQ (listener.changes, std::vector<GlobalPluginSettings::SettingID> { folderID });

    const auto written = nlohmann::json::parse (settingsFile().loadFileAsString().toStdString());
    // The unknown "other" key survives the rewrite; the bad 42 is replaced.
    EXPECT_EQ (written, (nlohmann::json { { "other", { { "kept", { 1, 2 } } } }, { "presets_dir", "/new/folder" } }));
    // The file is written with bare newline line endings.
    EXPECT_FALSE (settingsFile().loadFileAsString().containsChar ('\r'));

    // Its own write is not taken for a change made by someone else.
    settings.checkSettingsFile();
    EXPECT_EQ (listener.changes.size(), 1u);
}

TEST_F (GlobalPluginSettingsTest, ChangesOnDiskReachListenersForTheSettingsThatChanged)
{
    writeSettings (R"({"presets_dir": "/first"})");
    start();

    // Only count differs from what was read before, so only count is announced.
    writeSettings (R"({"presets_dir": "/first", "count": 4})");
    settings.checkSettingsFile();
    EXPECT_EQ (listener.changes, std::vector<GlobalPluginSettings::SettingID> { countID });
    EXPECT_EQ (settings.getProperty (countID), 4);

    listener.changes.clear();
    // With the file gone both settings fall back to their defaults, and both are announced, count
    // before folder.
    settingsFile().deleteFile();
    settings.checkSettingsFile();
    EXPECT_EQ (listener.changes, (std::vector<GlobalPluginSettings::SettingID> { countID, folderID }));
    EXPECT_EQ (settings.getProperty (folderID), "/default/folder");
}

TEST_F (GlobalPluginSettingsTest, TheFileIsWatchedWithoutBeingAsked)
{
    settings.initialise (settingsPath, 1);
    settings.addProperties ({ { folderID, "/default/folder" } });
    settings.addListener (&listener);

    writeSettings (R"({"presets_dir": "/from/another/process"})");
    // No checkSettingsFile call here: running the message loop alone must bring the change to the
    // listener within 3 seconds.
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil ([this] { return ! listener.changes.empty(); }, 3000));
    EXPECT_EQ (settings.getProperty (folderID), "/from/another/process");
}

TEST_F (GlobalPluginSettingsTest, ThreadsMayReadAndWriteWhileListenersComeAndGo)
{
    start();

    std::vector<std::thread> threads;
    // Four threads each run 200 rounds of adding a listener, setting count to thread·1000 + round,
    // reading it and removing the listener.
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back (
            [this, thread]
            {
                RecordingListener own;
                for (int round = 0; round < 200; ++round)
                {
                    settings.addListener (&own);
                    settings.setProperty (countID, thread * 1000 + round);
                    // Reads may interleave with other threads' writes, but each must still see a
                    // number.
                    EXPECT_TRUE (settings.getProperty (countID).is_number());
                    settings.removeListener (&own);
                }
            });
    for (auto& thread : threads)
        thread.join();

    settings.removeListener (&listener);
    EXPECT_TRUE (settings.getProperty (countID).is_number_integer());
}
} // namespace
