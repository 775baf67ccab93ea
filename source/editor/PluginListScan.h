#pragma once

#include "source/engine/scanning/ScanDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace velmora
{
/**
    A scan started from the plug-in list, with the windows that JUCE's plug-in list shows for it:
    the folder chooser ("Select folders to scan...", Scan and Cancel) with JUCE's warning about
    folders that are unwise to scan, then the progress window ("Scanning for plug-ins...", the
    plug-in being tested, a progress bar and Cancel). Its end text is the text of JUCE's
    "Scan complete" box, listing the files blacklisted by the scan and those that failed.

    The probes run in a ScanDriver. Unlike JUCE's list, the window keeps running (repainting,
    answering Cancel) until the last probe has ended, and a Cancel ends the probes without the
    message thread waiting for them. The panel passes JUCE's list no dead-man's-pedal file and no
    properties file, so neither is read or written here: the folders offered are the format's
    default ones every time.

    Message thread only.
*/
class PluginListScan : private juce::Timer
{
public:
    /** Told once the scan is over (or the folder chooser was cancelled) with the "Scan complete"
        text, empty when nothing failed; the scan may be destroyed from within it. */
    using FinishedCallback = std::function<void (const juce::String& scanCompleteText)>;

    /** Scans the given files or, when there are none, asks for the folders to scan first.
        Everything passed in must outlive the scan. */
    PluginListScan (juce::KnownPluginList& list, ScanningProcess& scanner, juce::AudioPluginFormat& format,
                    const juce::StringArray& filesOrIdentifiers, int numThreads, FinishedCallback onFinished);

    /** Cancels the probes still running and waits for them (each ends within about 50 ms). */
    ~PluginListScan() override;

private:
    /** The text of JUCE's "Scan complete" box: the files that newly failed fatally (blacklisted),
        then those that failed to load; empty when there are none. */
    static juce::String scanCompleteText (const juce::StringArray& failedFiles,
                                          const juce::StringArray& newlyBlacklistedFiles);
    void askForFolders();
    /** The answer to a question of the scan: the next step on its first button, the end of the
        scan on Cancel; nothing once the scan has gone. */
    juce::ModalComponentManager::Callback* goOnOrFinish (void (PluginListScan::*nextStep)());
    void warnAboutUnwiseFolders();
    static bool isUnwiseToScan (const juce::File& folder);
    void startScan();
    void finish();
    void timerCallback() override;

    juce::KnownPluginList& list;
    ScanningProcess& scanner;
    juce::AudioPluginFormat& format;
    const juce::StringArray filesOrIdentifiers;
    const int numThreads;
    const FinishedCallback onFinished;

    juce::AlertWindow pathChooserWindow, progressWindow;
    juce::FileSearchPathListComponent pathList;
    double progress = 0.0; // shown by the progress window's bar
    std::unique_ptr<ScanDriver> driver;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginListScan)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginListScan)
};
} // namespace velmora
