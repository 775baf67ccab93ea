/*
 * Runs one scan as numThreads long-lived pool jobs that share a countdown index into the file
 * list. Each job claims an index, probes the file if it needs it, and queues a ProbedFile under
 * resultsLock. The message thread drains that queue through handOverResults, and handOver applies
 * each result to the list and the failure records. The destructor waits for the jobs, drains the
 * queue once more, then calls scanFinished on the list.
 */
#include "source/engine/scanning/ScanDriver.h"

namespace velmora
{
namespace
{
    // Long enough for every probe to notice a cancel, however it is stopped.
    constexpr int jobEndTimeoutMs = 60000;

    // removeDuplicates(false) compares case-sensitively, so "A.vst3" and "a.vst3" both stay.
    juce::StringArray withoutRepeats (juce::StringArray files)
    {
        files.removeDuplicates (false);
        return files;
    }
} // namespace

// nextIndex is read from files.size(), which relies on files being declared before it.
ScanDriver::ScanDriver (juce::KnownPluginList& listToFill, ScanningProcess& coordinator,
                        juce::AudioPluginFormat& formatToScan, const juce::StringArray& filesOrIdentifiers,
                        int numThreads)
    : list (listToFill)
    , scanner (coordinator)
    , format (formatToScan)
    , files (withoutRepeats (filesOrIdentifiers))
    , blacklistedBeforeScan (listToFill.getBlacklistedFiles())
    , nextIndex (files.size())
    , pool (juce::jmax (1, numThreads))
{
    // One job per pool thread; each loops until the files run out, so numThreads 0 still gives one
    // job.
    for (int i = juce::jmax (1, numThreads); --i >= 0;)
        pool.addJob ([this] { runJob(); });
}

ScanDriver::~ScanDriver()
{
    // Waits up to jobEndTimeoutMs, then drains whatever the ended jobs queued, so no result is
    // lost.
    pool.removeAllJobs (true, jobEndTimeoutMs);
    handOverResults();
    list.scanFinished();
}

void ScanDriver::cancel()
{
    // A timeout of 0 signals every job and returns without waiting.
    pool.removeAllJobs (true, 0);
}

bool ScanDriver::handOverResults()
{
    // Read first: a job queues its last result before the pool lets go of it. A job that a
    // cancel removed before it started has left the pool too.
    const auto over = pool.getNumJobs() == 0;

    // Swaps under the lock so handOver, which touches the list, runs without holding resultsLock
    // while jobs keep queuing.
    std::vector<ProbedFile> taken;
    {
        const std::scoped_lock lock (resultsLock);
        taken.swap (probedFiles);
    }

    for (auto& probed : taken)
        handOver (probed);

    return over;
}

double ScanDriver::getProgress() const noexcept
{
    if (files.isEmpty())
        return 1.0;

    // With 10 files and nextIndex at 4, progress is 1 - 4/10 = 0.6. Jobs push the index below zero
    // as they finish, and jmax clamps that to 1.0.
    return 1.0 - (double) juce::jmax (0, nextIndex.load()) / (double) files.size();
}

juce::String ScanDriver::getNameOfPluginBeingScanned() const
{
    // The coordinator serves one exchange at a time; its file may still be one of an earlier scan.
    const auto file = scanner.getFileInExchange();
    // An exchange left over from an earlier scan names a file outside this list and gives an empty
    // name.
    return files.contains (file) ? format.getNameOfPluginFromIdentifier (file) : juce::String();
}

void ScanDriver::runJob()
{
    const auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();

    while (! job->shouldExit())
    {
        // The atomic pre-decrement gives each index to exactly one job, counting down from size-1
        // to 0.
        const auto index = --nextIndex;
        if (index < 0)
            break;

        const auto& file = files.getReference (index);
        // A file is only skipped on a failed check; the loop still continues to the next index.
        if (needsProbing (file))
            probeFile (file);
    }
}

bool ScanDriver::needsProbing (const juce::String& file) const
{
    // Uses the blacklist snapshot rather than the list's own, which the message thread may change
    // meanwhile.
    return file.isNotEmpty() && ! list.isListingUpToDate (file, format) && ! blacklistedBeforeScan.contains (file);
}

void ScanDriver::probeFile (const juce::String& file)
{
    ProbedFile probed { file, {}, {} };
    // The descriptions are collected on the pool thread; the list is not touched here.
    probed.result = scanner.probe (format, probed.found, file);

    const std::scoped_lock lock (resultsLock);
    probedFiles.push_back (std::move (probed));
}

void ScanDriver::handOver (ProbedFile& probed)
{
    using Result = ScanningProcess::ProbeResult;

    switch (probed.result)
    {
    case Result::answered:
        // An answer with no descriptions counts as failed, but the file is not blacklisted.
        if (probed.found.isEmpty())
            failedFiles.add (probed.file);

        for (const auto* description : probed.found)
            list.addType (*description);
        break;

    case Result::failed:
        list.addToBlacklist (probed.file);
        blacklistedFiles.add (probed.file);
        break;

    case Result::unanswered:
    case Result::timedOut:
    case Result::scannerUnavailable:
        failedFiles.add (probed.file);
        break;

    // A cancelled probe is recorded nowhere, so the next scan probes the file again.
    case Result::cancelled:
        break;
    }
}
} // namespace velmora
