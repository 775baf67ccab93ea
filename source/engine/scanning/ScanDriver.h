#pragma once

#include "source/engine/scanning/ScanningProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace velmora
{
/**
    One scan of plug-in files: probes them through the scanner coordinator on a JUCE thread pool
    and hands what it learns to the known-plug-in list on the message thread.

    The pool's jobs take the files one at a time, from the last to the first as JUCE's directory
    scanner does, skip those that are listed and up to date or were blacklisted before the scan,
    and queue each probe's result. A file given twice is probed once. Only the message thread touches the list's
   blacklist (which JUCE does not guard) and adds the plug-ins found: every probe's result goes through
    handOverResults(). A probe that fails because of the file (the scanner crashed on it)
    blacklists it; a file in which nothing was found, a probe that was not answered and a scanner
    that could not start count as failed without being blacklisted, so the next scan probes the
    file again. A cancelled probe counts as neither. A probe has no time limit: a plug-in that
    hangs holds the scan until it is cancelled.

    The jobs run out of files at the normal end of a scan and are asked to stop only by cancel()
    or the destructor, so every stop is a cancel for the coordinator, which then ends every probe
    within about 50 ms. The message thread never waits for a probe, except in the destructor.
*/
class ScanDriver
{
public:
    /** Starts probing filesOrIdentifiers with format on numThreads pool threads (at least one).
        list, scanner and format must outlive the driver. Message thread. */
    ScanDriver (juce::KnownPluginList& list, ScanningProcess& scanner, juce::AudioPluginFormat& format,
                const juce::StringArray& filesOrIdentifiers, int numThreads);

    /** Cancels what is still running, waits for the jobs (each ends within about 50 ms of the
        cancel), hands over their last results and tells the list that the scan finished.
        Message thread. */
    ~ScanDriver();

    /** Asks every job to stop and returns at once; the scan is over once handOverResults() says
        so. Message thread. */
    void cancel();

    /** Adds the plug-ins that the probes ended since the last call found to the list, blacklists
        the files they failed on and records the failed ones. Returns true once the scan is over:
        every job has ended and its results are handed over. Message thread. */
    bool handOverResults();

    /** The share of the files handed out to the jobs so far, 0 to 1. Any thread. */
    double getProgress() const noexcept;

    /** The plug-in name of the file of this scan whose exchange with the scanner is under way
        (or ended last); empty before the first. Any thread. */
    juce::String getNameOfPluginBeingScanned() const;

    /** The files that failed without being blacklisted, in the order their probes ended.
        Message thread. */
    const juce::StringArray& getFailedFiles() const noexcept { return failedFiles; }

    /** The files that the scan blacklisted, in the order their probes ended. Message thread. */
    const juce::StringArray& getBlacklistedFiles() const noexcept { return blacklistedFiles; }

private:
    struct ProbedFile
    {
        juce::String file;
        ScanningProcess::ProbeResult result;
        juce::OwnedArray<juce::PluginDescription> found;
    };

    // Pool threads
    void runJob();
    bool needsProbing (const juce::String& file) const;
    void probeFile (const juce::String& file);

    // Message thread
    void handOver (ProbedFile& probed);

    juce::KnownPluginList& list;
    ScanningProcess& scanner;
    juce::AudioPluginFormat& format;
    const juce::StringArray files; // each file once
    // The blacklist as the scan found it, for the jobs: the list's own may change meanwhile.
    const juce::StringArray blacklistedBeforeScan;

    std::atomic<int> nextIndex; // one past the next file to hand out; below 1 when none is left

    // Queued by the jobs, taken by handOverResults().
    std::mutex resultsLock;
    std::vector<ProbedFile> probedFiles;

    juce::StringArray failedFiles, blacklistedFiles; // message thread

    // Last, so that its threads end before the members they use.
    juce::ThreadPool pool;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanDriver)
};
} // namespace velmora
