/*
 * Tests for AudioUIBackgroundTask. Samples pushed from an audio thread are copied without heap
 * calls into a ring. A shared background thread then hands the newest requestedBlockSize samples
 * to runTask. RecordingTask keeps what each run received under a mutex, so the test thread can
 * read it while runs go on. The tests cover ordering, overlong blocks, silence before any push,
 * when runs are allowed, and reset. They also check that every task shares one thread, which exits
 * once the last task is gone, seen through Linux's /proc/self/task.
 */
#include "kit/tasks/AudioUIBackgroundTask.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace
{
using kit::AudioUIBackgroundTask;
using kit::detail::TimeSliceBackgroundTask;

// Polls every millisecond. At the deadline it checks the condition once more, so a condition that
// turns true just as time runs out still counts as met.
bool waitUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMilliseconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

/** Records what the background thread hands to it. */
class RecordingTask : public AudioUIBackgroundTask<TimeSliceBackgroundTask>
{
public:
    explicit RecordingTask (int samplesPerRun)
        : AudioUIBackgroundTask ("Recording Task")
        , requestedSamples (samplesPerRun)
    {
    }

    // Stops the runs while this class's members still exist, so a run in progress cannot touch the
    // mutex or buffer while they are being destroyed.
    ~RecordingTask() override { stopRuns(); }

    int getNumRuns() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return numRuns;
    }

    int getNumResets() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return numResets;
    }

    juce::AudioBuffer<float> getLastData() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return lastData;
    }

    /** The kernel id and the JUCE thread of the last run. */
    std::pair<pid_t, juce::Thread*> getLastRunThread() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return { lastThreadId, lastThread };
    }

    /** Blocks until the task has completed one run that started after this call. */
    bool waitForFreshRun()
    {
        const auto runsBefore = getNumRuns();
        // Waits for two more runs, not one. A run already under way when this is called would
        // count as the first, but only the second surely started after the call.
        return waitUntil ([&] { return getNumRuns() >= runsBefore + 2; });
    }

protected:
    void prepareTask (double, int, int& requestedBlockSize, int& waitMilliseconds) override
    {
        // This sets how many of the newest samples each runTask receives; expectNewestSamples
        // checks that length. A 1 ms wait keeps the runs frequent, so the tests finish quickly.
        requestedBlockSize = requestedSamples;
        waitMilliseconds = 1;
    }

    void resetTask() override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++numResets;
    }

    void runTask (const juce::AudioBuffer<float>& data) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // The data is copied under the lock, because getLastData is called from the test thread
        // while runs continue.
        lastData.makeCopyOf (data);
        // gettid gives the kernel id that the /proc/self/task check looks up. getCurrentThread
        // gives the JUCE thread, to check its name.
        lastThreadId = gettid();
        lastThread = juce::Thread::getCurrentThread();
        ++numRuns;
    }

private:
    const int requestedSamples;
    mutable std::mutex mutex;
    int numRuns = 0;
    int numResets = 0;
    juce::AudioBuffer<float> lastData;
    pid_t lastThreadId = 0;
    juce::Thread* lastThread = nullptr;
};

/** Channel 0 carries the running sample index, channel 1 its negative. */
void pushCountingBlock (RecordingTask& task, juce::AudioBuffer<float>& block, int& nextIndex)
{
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        block.setSample (0, i, (float) nextIndex);
        block.setSample (1, i, -(float) nextIndex);
        // nextIndex carries on across calls, so successive blocks form one unbroken count.
        ++nextIndex;
    }
    task.pushSamples (block);
}

void expectNewestSamples (const juce::AudioBuffer<float>& data, int numSamples, int endIndex)
{
    ASSERT_EQ (data.getNumChannels(), 2);
    ASSERT_EQ (data.getNumSamples(), numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // endIndex is one past the last index pushed. With 64 samples and an endIndex of 1000, the
        // data must hold 936 through 999.
        const auto expected = (float) (endIndex - numSamples + i);
        ASSERT_EQ (data.getSample (0, i), expected) << "sample " << i;
        ASSERT_EQ (data.getSample (1, i), -expected) << "sample " << i;
    }
}

TEST (AudioUIBackgroundTaskTest, PushedSamplesReachTheTaskAsTheNewestInOrder)
{
    constexpr int samplesPerRun = 64;
    constexpr int blockSize = 32;
    RecordingTask task (samplesPerRun);
    task.prepare (48000.0, blockSize, 2);
    task.setShouldBeRunning (true);

    int nextIndex = 0;
    std::thread audioThread (
        [&]
        {
            juce::AudioBuffer<float> block (2, blockSize);
            for (int blockIndex = 0; blockIndex < 2000; ++blockIndex)
            {
                {
                    // The counter only sees heap calls made on this thread, so the assertion
                    // checks that pushSamples never reaches the heap on the audio thread.
                    const kelvane::test::ScopedAllocationCounter allocations;
                    pushCountingBlock (task, block, nextIndex);
                    ASSERT_EQ (allocations.getCount(), 0u);
                }
                // A pause every 100 blocks lets the background thread run in the middle of the
                // pushes, not only after them.
                if (blockIndex % 100 == 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    audioThread.join();

    ASSERT_TRUE (task.waitForFreshRun());
    // 2000 blocks of 32 end at index 64000, so the last run must hold 63936 through 63999.
    expectNewestSamples (task.getLastData(), samplesPerRun, nextIndex);
}

TEST (AudioUIBackgroundTaskTest, BlockLongerThanTheRingKeepsItsEnd)
{
    RecordingTask task (64);
    task.prepare (48000.0, 32, 2);
    task.setShouldBeRunning (true);

    int nextIndex = 0;
    juce::AudioBuffer<float> block (2, 1000);
    // A single 1000-sample push: only its last 64 samples, 936 through 999, must reach the task.
    pushCountingBlock (task, block, nextIndex);

    ASSERT_TRUE (task.waitForFreshRun());
    expectNewestSamples (task.getLastData(), 64, 1000);
}

TEST (AudioUIBackgroundTaskTest, BeforeAnyPushTheTaskSeesSilence)
{
    RecordingTask task (16);
    task.prepare (48000.0, 8, 2);
    task.setShouldBeRunning (true);

    ASSERT_TRUE (task.waitForFreshRun());
    const auto data = task.getLastData();
    // All zero samples give the empty range (0, 0) as the minimum and maximum.
    EXPECT_EQ (data.findMinMax (0, 0, 16), juce::Range<float>());
    EXPECT_EQ (data.findMinMax (1, 0, 16), juce::Range<float>());
}

TEST (AudioUIBackgroundTaskTest, RunsOnlyWhilePreparedAndSwitchedOn)
{
    RecordingTask task (16);

    task.setShouldBeRunning (true);
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    // Being switched on is not enough. No run may start before prepare.
    EXPECT_EQ (task.getNumRuns(), 0) << "ran before it was prepared";
    EXPECT_FALSE (task.isRunning());

    task.prepare (48000.0, 8, 0);
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    // Preparing with zero channels must not start runs either.
    EXPECT_EQ (task.getNumRuns(), 0) << "ran without a channel";

    task.prepare (48000.0, 8, 2);
    // Once prepared with channels while switched on, isRunning turns true at once, before any run
    // has happened.
    EXPECT_TRUE (task.isRunning());
    ASSERT_TRUE (waitUntil ([&] { return task.getNumRuns() > 0; }));

    task.setShouldBeRunning (false);
    EXPECT_FALSE (task.isRunning());
    const auto runsWhenSwitchedOff = task.getNumRuns();
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (task.getNumRuns(), runsWhenSwitchedOff);

    task.prepare (44100.0, 8, 2);
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    // Preparing again must keep the task switched off; only setShouldBeRunning turns it back on.
    EXPECT_EQ (task.getNumRuns(), runsWhenSwitchedOff) << "prepare switched it on";

    task.setShouldBeRunning (true);
    EXPECT_TRUE (waitUntil ([&] { return task.getNumRuns() > runsWhenSwitchedOff; }));
}

TEST (AudioUIBackgroundTaskTest, ResetZeroesThePushedSamplesAndResetsTheTask)
{
    RecordingTask task (16);
    task.prepare (48000.0, 16, 2);
    task.setShouldBeRunning (true);

    juce::AudioBuffer<float> ones (2, 16);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (ones.getWritePointer (channel), 1.0f, 16);
    task.pushSamples (ones);
    ASSERT_TRUE (task.waitForFreshRun());
    // Sample 15 of channel 1 is the last of the pushed ones, so a run has seen the whole block.
    ASSERT_EQ (task.getLastData().getSample (1, 15), 1.0f);

    task.reset();

    // This is checked straight after reset, with no wait, so resetTask runs once, before reset
    // returns.
    EXPECT_EQ (task.getNumResets(), 1);
    ASSERT_TRUE (task.waitForFreshRun());
    const auto data = task.getLastData();
    EXPECT_EQ (data.findMinMax (0, 0, 16), juce::Range<float>());
    EXPECT_EQ (data.findMinMax (1, 0, 16), juce::Range<float>());
}

TEST (AudioUIBackgroundTaskTest, TasksShareOneThreadThatEndsWithTheLastTask)
{
    pid_t sharedThreadId = 0;
    {
        RecordingTask first (8);
        RecordingTask second (8);
        // Both tasks have the same run settings, so any difference between them can only come from
        // the thread they run on.
        for (auto* task : { &first, &second })
        {
            task->prepare (48000.0, 8, 2);
            task->setShouldBeRunning (true);
        }
        ASSERT_TRUE (first.waitForFreshRun());
        ASSERT_TRUE (second.waitForFreshRun());

        const auto [firstId, firstThread] = first.getLastRunThread();
        const auto [secondId, secondThread] = second.getLastRunThread();
        EXPECT_EQ (firstId, secondId);
        EXPECT_EQ (firstThread, secondThread);
        ASSERT_NE (firstThread, nullptr);
        EXPECT_EQ (firstThread->getThreadName(), "Audio UI Background Thread");
        sharedThreadId = firstId;

        second.setShouldBeRunning (false);
        first.setShouldBeRunning (false);
        // With both tasks switched off but not yet destroyed, the shared thread must still exist.
        EXPECT_TRUE (std::filesystem::exists ("/proc/self/task/" + std::to_string (sharedThreadId)))
            << "the thread ended while tasks still held it";
    }

    // After both tasks are destroyed, the kernel entry for the thread must disappear within the
    // waitUntil timeout.
    EXPECT_TRUE (
        waitUntil ([&] { return ! std::filesystem::exists ("/proc/self/task/" + std::to_string (sharedThreadId)); }))
        << "the shared thread outlived its last task";
}
} // namespace
