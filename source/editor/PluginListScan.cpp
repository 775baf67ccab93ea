/*
 * Runs one plug-in scan as a chain of modal steps on the message thread. The constructor opens the
 * folder chooser or starts the scan at once. The chooser's Scan leads to the check for unwise
 * folders, and that check's Scan leads to startScan; every Cancel leads to finish. startScan
 * builds the ScanDriver, and a timer polls it every 20 ms, feeding the progress bar and message
 * until the driver reports the scan over. finish turns the driver's failed and blacklisted files
 * into the completion text and hands it to onFinished.
 */
#include "source/editor/PluginListScan.h"

namespace velmora
{
namespace
{
    // The driver is polled at this period, so the bar and the tested plug-in's name update about
    // 50 times a second.
    constexpr int progressIntervalMs = 20;
    constexpr int pathListWidth = 500;
    constexpr int pathListHeight = 300;
    // The panel's list allows plug-ins that need asynchronous instantiation; the search for files
    // follows it.
    constexpr bool allowAsynchronousInstantiation = true;

    // Keeps only the last path component of each entry, so "/a/B.vst3" and "/c/D.so" give "B.vst3,
    // D.so".
    juce::String fileNames (const juce::StringArray& files)
    {
        juce::StringArray names;
        for (const auto& file : files)
            names.add (juce::File::createFileWithoutCheckingPath (file).getFileName());

        return names.joinIntoString (", ");
    }
} // namespace

PluginListScan::PluginListScan (juce::KnownPluginList& listToScanFor, ScanningProcess& coordinator,
                                juce::AudioPluginFormat& formatToScan, const juce::StringArray& files, int threads,
                                FinishedCallback finished)
    : list (listToScanFor)
    , scanner (coordinator)
    , format (formatToScan)
    , filesOrIdentifiers (files)
    , numThreads (threads)
    , onFinished (std::move (finished))
    , pathChooserWindow (TRANS ("Select folders to scan..."), {}, juce::MessageBoxIconType::NoIcon)
    , progressWindow (TRANS ("Scanning for plug-ins..."), TRANS ("Searching for all possible plug-in files..."),
                      juce::MessageBoxIconType::NoIcon)
{
    // An empty list goes through the folder chooser only when the format has default folders to
    // show in it; otherwise the scan starts at once.
    if (filesOrIdentifiers.isEmpty() && format.getDefaultLocationsToSearch().getNumPaths() > 0)
        askForFolders();
    else
        startScan();
}

PluginListScan::~PluginListScan() = default;

juce::String PluginListScan::scanCompleteText (const juce::StringArray& failedFiles,
                                               const juce::StringArray& newlyBlacklistedFiles)
{
    juce::StringArray warnings;
    // Each non-empty group becomes its heading, a blank line and the comma-joined names. Groups
    // are joined by blank lines, so two blacklisted files and no failures give a single paragraph.
    const auto addWarning = [&warnings] (const juce::StringArray& files, const juce::String& prefix)
    {
        if (! files.isEmpty())
            warnings.add (prefix + ":\n\n" + fileNames (files));
    };

    addWarning (newlyBlacklistedFiles, TRANS ("The following files encountered fatal errors during validation"));
    addWarning (failedFiles, TRANS ("The following files appeared to be plugin files, but failed to load correctly"));
    return warnings.joinIntoString ("\n\n");
}

void PluginListScan::askForFolders()
{
    pathList.setSize (pathListWidth, pathListHeight);
    pathList.setPath (format.getDefaultLocationsToSearch());

    pathChooserWindow.addCustomComponent (&pathList);
    pathChooserWindow.addButton (TRANS ("Scan"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    pathChooserWindow.addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The chooser's Scan button returns 1 and goes on to the folder check; Cancel or Escape
    // returns 0 and finishes with empty text. The final false keeps the window owned by this scan
    // rather than deleted on dismissal.
    pathChooserWindow.enterModalState (true, goOnOrFinish (&PluginListScan::warnAboutUnwiseFolders), false);
}

// The weak reference makes a callback that arrives after the scan is destroyed do nothing; any
// non-zero result counts as the first button.
juce::ModalComponentManager::Callback* PluginListScan::goOnOrFinish (void (PluginListScan::*nextStep)())
{
    return juce::ModalCallbackFunction::create (
        [scan = juce::WeakReference<PluginListScan> (this), nextStep] (int result)
        {
            if (scan == nullptr)
                return;

            if (result != 0)
                (scan.get()->*nextStep)();
            else
                scan->finish();
        });
}

void PluginListScan::warnAboutUnwiseFolders()
{
    // As JUCE's list does: scanning the whole disk, or a home or system folder, takes long and
    // loads files that are no plug-ins.
    const auto path = pathList.getPath();
    // Only the first unwise folder raises the box: its Scan goes straight to startScan without
    // checking the remaining folders.
    for (int i = 0; i < path.getNumPaths(); ++i)
    {
        const auto folder = path[i];
        if (! isUnwiseToScan (folder))
            continue;

        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::WarningIcon, TRANS ("Plugin Scanning"),
            TRANS ("If you choose to scan folders that contain non-plugin files, "
                   "then scanning may take a long time, and can cause crashes when "
                   "attempting to load unsuitable files.") +
                juce::newLine +
                TRANS ("Are you sure you want to scan the folder \"XYZ\"?").replace ("XYZ", folder.getFullPathName()),
            TRANS ("Scan"), {}, nullptr, goOnOrFinish (&PluginListScan::startScan));
        return;
    }

    startScan();
}

bool PluginListScan::isUnwiseToScan (const juce::File& folder)
{
    juce::Array<juce::File> roots;
    juce::File::findFileSystemRoots (roots);
    if (roots.contains (folder))
        return true;

    for (const auto location :
         { juce::File::globalApplicationsDirectory, juce::File::userHomeDirectory, juce::File::userDocumentsDirectory,
           juce::File::userDesktopDirectory, juce::File::tempDirectory, juce::File::userMusicDirectory,
           juce::File::userMoviesDirectory, juce::File::userPicturesDirectory })
    {
        const auto unwise = juce::File::getSpecialLocation (location);
        // A folder is unwise when it is one of these locations or contains one, so the home
        // folder's parent warns but a subfolder of home does not.
        if (folder == unwise || unwise.isAChildOf (folder))
            return true;
    }

    return false;
}

void PluginListScan::startScan()
{
    pathChooserWindow.setVisible (false);

    // Explicit files win; only without them are the chosen folders searched recursively, after
    // nested duplicates are removed so no folder is searched twice.
    auto files = filesOrIdentifiers;
    if (files.isEmpty())
    {
        auto folders = pathList.getPath();
        folders.removeRedundantPaths();
        files = format.searchPathsForPlugins (folders, true, allowAsynchronousInstantiation);
    }

    // The driver exists before the timer starts, so the first tick always has one to poll.
    driver = std::make_unique<ScanDriver> (list, scanner, format, files, numThreads);

    progressWindow.addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    progressWindow.addProgressBarComponent (progress);
    // No callback is given, so the window's dismissal is noticed only by the timer's
    // isCurrentlyModal check.
    progressWindow.enterModalState();

    startTimer (progressIntervalMs);
}

void PluginListScan::timerCallback()
{
    // The Cancel button, the Escape key and a closed window all end the progress window's modal
    // state: the scan is cancelled, and over once its probes have ended.
    if (! progressWindow.isCurrentlyModal())
        driver->cancel();

    const auto over = driver->handOverResults();
    progress = driver->getProgress();

    if (over)
        finish();
    else
        progressWindow.setMessage (TRANS ("Testing") + ":\n\n" + driver->getNameOfPluginBeingScanned());
}

void PluginListScan::finish()
{
    // Stopped first, because onFinished may destroy this scan. When the chooser was cancelled, the
    // driver is null, the text stays empty and no box is shown.
    stopTimer();

    juce::StringArray failed, newlyBlacklisted;
    if (driver != nullptr)
    {
        failed = driver->getFailedFiles();
        newlyBlacklisted = driver->getBlacklistedFiles();
        // In JUCE's order: sorted.
        newlyBlacklisted.sort (false);
    }
    // Last: the owner may destroy this scan in it.
    onFinished (scanCompleteText (failed, newlyBlacklisted));
}
} // namespace velmora
