/*
 * Keeps each task on the process's shared juce::TimeSliceThread exactly while its switch is on and
 * its owner allows runs. setShouldBeRunning, allowRuns and stopRuns each change one flag under
 * controlMutex and then call updateThreadMembership, which adds or removes the task only when the
 * combined state differs from isOnThread. While the task is on the thread, the thread calls
 * useTimeSlice, which runs the task's work and returns the stored wait period. The base destructor
 * stops runs again; if a derived destructor already did, this finds the task off the thread and
 * returns.
 */
#include "kit/tasks/TimeSliceBackgroundTask.h"

namespace kit::detail
{
namespace
{
    /** The process's one background thread, kept alive by the tasks that hold it. */
    std::shared_ptr<juce::TimeSliceThread> acquireSharedThread()
    {
        // A weak pointer, so the thread dies with the last task that holds it and a later task
        // creates a fresh one.
        static std::mutex mutex;
        static std::weak_ptr<juce::TimeSliceThread> current;

        // The lock makes tasks constructed at the same time share one thread instead of each
        // creating its own.
        const std::lock_guard<std::mutex> lock (mutex);
        if (auto existing = current.lock())
            return existing;

        // The thread's destructor stops it; by then every task has left it.
        auto created = std::make_shared<juce::TimeSliceThread> ("Audio UI Background Thread");
        current = created;
        return created;
    }
} // namespace

TimeSliceBackgroundTask::TimeSliceBackgroundTask (const juce::String& taskName)
    : name (taskName)
    , sharedThread (acquireSharedThread())
{
}

TimeSliceBackgroundTask::~TimeSliceBackgroundTask()
{
    stopRuns();
}

void TimeSliceBackgroundTask::setShouldBeRunning (bool shouldRun)
{
    const std::lock_guard<std::mutex> lock (controlMutex);
    shouldBeRunning = shouldRun;
    updateThreadMembership();
}

bool TimeSliceBackgroundTask::getShouldBeRunning() const
{
    const std::lock_guard<std::mutex> lock (controlMutex);
    return shouldBeRunning;
}

bool TimeSliceBackgroundTask::isRunning() const
{
    const std::lock_guard<std::mutex> lock (controlMutex);
    return isOnThread;
}

const juce::String& TimeSliceBackgroundTask::getTaskName() const noexcept
{
    return name;
}

void TimeSliceBackgroundTask::stopRuns()
{
    const std::lock_guard<std::mutex> lock (controlMutex);
    runsAllowed = false;
    updateThreadMembership();
}

void TimeSliceBackgroundTask::allowRuns (int waitMilliseconds)
{
    const std::lock_guard<std::mutex> lock (controlMutex);
    waitPeriodMilliseconds.store (waitMilliseconds);
    runsAllowed = true;
    updateThreadMembership();
}

void TimeSliceBackgroundTask::updateThreadMembership()
{
    // Both flags must hold: a task switched on whose runs are not yet allowed, or allowed but
    // switched off, stays off the thread.
    const auto shouldBeOnThread = shouldBeRunning && runsAllowed;
    if (shouldBeOnThread == isOnThread)
        return;

    if (shouldBeOnThread)
    {
        // The thread is started by the first task that joins; startThread does nothing when the
        // thread already runs.
        sharedThread->startThread();
        sharedThread->addTimeSliceClient (this);
    }
    else
    {
        // Waits for the thread to leave a run of this task that is in progress.
        sharedThread->removeTimeSliceClient (this);
    }

    // Recorded only after the add or remove has returned, so isRunning never reports a membership
    // that is still changing.
    isOnThread = shouldBeOnThread;
}

int TimeSliceBackgroundTask::useTimeSlice()
{
    runBackgroundTask();
    // The returned value is how long the thread waits before it calls this task again.
    return waitPeriodMilliseconds.load();
}
} // namespace kit::detail
