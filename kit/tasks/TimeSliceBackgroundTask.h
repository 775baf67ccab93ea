#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace kit::detail
{
/**
    Runs a task on the one juce::TimeSliceThread, "Audio UI Background Thread", that every task of
    the process shares. The thread is created with the first task and destroyed with the last one;
    it is started when a task first asks to run.

    A task runs while it is switched on (setShouldBeRunning) and its owner has allowed runs
    (allowRuns, after preparing it); the thread then calls runBackgroundTask() about every wait
    period. A derived class whose runBackgroundTask() uses its own members must call stopRuns() in
    its destructor, before those members die.

    The switch and the run control may be used from any non-audio threads.
*/
class TimeSliceBackgroundTask : private juce::TimeSliceClient
{
public:
    /** Joins the shared background thread. */
    explicit TimeSliceBackgroundTask (const juce::String& taskName);

    /** Leaves the shared thread, waiting for a run in progress to finish. */
    ~TimeSliceBackgroundTask() override;

    /** Switches the task's background runs on or off. Switching off waits for a run in progress. */
    void setShouldBeRunning (bool shouldRun);

    /** The state of the run switch. */
    bool getShouldBeRunning() const;

    /** True while the background thread calls the task: switched on and runs allowed. */
    bool isRunning() const;

    /** The name given at construction. */
    const juce::String& getTaskName() const noexcept;

    TimeSliceBackgroundTask (const TimeSliceBackgroundTask&) = delete;
    TimeSliceBackgroundTask& operator= (const TimeSliceBackgroundTask&) = delete;

protected:
    /** Takes the task off the thread until allowRuns(); returns once no run is in progress. */
    void stopRuns();

    /** Allows runs every waitMilliseconds and starts them when the task is switched on. */
    void allowRuns (int waitMilliseconds);

    /** The task's work, called on the background thread. */
    virtual void runBackgroundTask() = 0;

private:
    int useTimeSlice() override;
    void updateThreadMembership();

    const juce::String name;
    const std::shared_ptr<juce::TimeSliceThread> sharedThread;

    // Guards the three flags below; taken by the threads that switch, prepare and destroy the task.
    mutable std::mutex controlMutex;
    bool shouldBeRunning = false;
    bool runsAllowed = false;
    bool isOnThread = false;

    // Written while the task is off the thread, read by the background thread.
    std::atomic<int> waitPeriodMilliseconds { 0 };
};
} // namespace kit::detail
