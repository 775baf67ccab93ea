#include "source/engine/scanning/ScanDriver.h"
#include "scanner/ScannerTestSupport.h"
#include "support/BuiltPlugin.h"
#include "support/MessageLoop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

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
            auto scanner = std::make_unique<velmora::ScanningProcess> (list, scannerExecutable);
            coordinator = scanner.get();
            list.setCustomScanner (std::move (scanner));
        }

        juce::KnownPluginList list;
        velmora::ScanningProcess* coordinator = nullptr;
    };

    bool runUntilOver (velmora::ScanDriver& driver)
    {
        return runMessageLoopUntil ([&] { return driver.handOverResults(); }, 30000);
    }
} // namespace

TEST (ScanDriver, WithoutAScannerEveryFileFailsAndNoneIsBlacklisted)
{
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
    EXPECT_TRUE (scanning.list.getBlacklistedFiles().isEmpty());
    EXPECT_EQ (driver.getProgress(), 1.0);
}

TEST (ScanDriver, ACancelReturnsAtOnceAndEndsTheProbesWithinMomentsWithNothingFailedOrBlacklisted)
{
    hangingPluginMarker().deleteFile();
    ListWithCoordinator scanning (sifteronExecutable());
    juce::VST3PluginFormat format;
    juce::StringArray files;
    for (int i = 0; i < 6; ++i)
        files.add (hangingBundle().getFullPathName());

    {
        velmora::ScanDriver driver (scanning.list, *scanning.coordinator, format, files, 4);
        ASSERT_TRUE (runMessageLoopUntil ([] { return hangingPluginMarker().existsAsFile(); }, 20000));
        EXPECT_FALSE (driver.handOverResults());
        EXPECT_EQ (driver.getNameOfPluginBeingScanned(), format.getNameOfPluginFromIdentifier (files[0]));

        const auto cancelTime = DriverClock::now();
        driver.cancel();
        EXPECT_LT (DriverClock::now() - cancelTime, std::chrono::milliseconds (100));
        ASSERT_TRUE (runUntilOver (driver));
        // Well short of the probe's time limit: within a few of the coordinator's 50 ms slices.
        EXPECT_LT (DriverClock::now() - cancelTime, std::chrono::milliseconds (2000));

        EXPECT_TRUE (driver.getFailedFiles().isEmpty());
        EXPECT_TRUE (scanning.list.getBlacklistedFiles().isEmpty());
    }
    EXPECT_EQ (sifteronChildren(), std::vector<pid_t>());
}
} // namespace kelvane::test
