#pragma once

#include "kit/tasks/AudioRingBuffer.h"
#include "kit/tasks/TimeSliceBackgroundTask.h"

#include <mutex>

namespace kit
{
/**
    Hands audio from the audio thread to a task that analyses it on a background thread, for
    display in the user interface.

    The audio thread pushes every block with pushSamples() (no lock, no allocation). While the
    task is prepared and switched on, the background thread calls runTask() about every wait
    period that prepareTask() asked for, with the newest requested number of samples of every
    channel, oldest first.

    BackgroundTaskType runs the task (kit::detail::TimeSliceBackgroundTask). A concrete task must
    call this->stopRuns() in its destructor, before its own members die.
*/
template <typename BackgroundTaskType>
class AudioUIBackgroundTask : public BackgroundTaskType
{
public:
    /** Names the task and joins its background thread. */
    explicit AudioUIBackgroundTask (const juce::String& taskName)
        : BackgroundTaskType (taskName)
    {
    }

    ~AudioUIBackgroundTask() override { this->stopRuns(); }

    /**
        Stops the task's runs, prepares the task, sizes the rings for the requested number of
        samples and then resumes the runs when the task is switched on. A task prepared with no
        channel or no requested sample never runs. Not on the audio thread; never while
        pushSamples() may be called.
    */
    void prepare (double sampleRate, int samplesPerBlock, int numChannels)
    {
        const std::lock_guard<std::mutex> lock (dataMutex);
        this->stopRuns();

        int requestedBlockSize = 0;
        int waitMilliseconds = 0;
        prepareTask (sampleRate, samplesPerBlock, requestedBlockSize, waitMilliseconds);

        // Room for one more block, so the next push does not overwrite the samples being read.
        rings.prepare (numChannels, requestedBlockSize + juce::jmax (samplesPerBlock, 0));
        taskData.setSize (numChannels, juce::jmax (requestedBlockSize, 0));

        if (numChannels > 0 && requestedBlockSize > 0)
            this->allowRuns (waitMilliseconds);
    }

    /** Zeroes the pushed samples and resets the task. Any non-audio thread. */
    void reset()
    {
        const std::lock_guard<std::mutex> lock (dataMutex);
        rings.clear();
        resetTask();
    }

    /** Audio thread: keeps the block's samples for the next runs. */
    void pushSamples (const juce::AudioBuffer<float>& buffer) noexcept
    {
        rings.write (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), buffer.getNumSamples());
    }

protected:
    /** Prepares the task; sets the number of samples each run needs and the wait between runs. */
    virtual void prepareTask (double sampleRate, int samplesPerBlock, int& requestedBlockSize,
                              int& waitMilliseconds) = 0;

    /** Brings the task back to its initial results. */
    virtual void resetTask() {}

    /** Background thread: analyses the newest samples (channels x requested block size). */
    virtual void runTask (const juce::AudioBuffer<float>& data) = 0;

private:
    void runBackgroundTask() final
    {
        rings.readNewest (taskData);
        runTask (taskData);
    }

    // Serialises prepare() and reset(), which may come from different non-audio threads.
    std::mutex dataMutex;

    // Written by the audio thread, read by the background thread, re-sized by prepare().
    detail::AudioRingBuffer rings;

    // Background thread only; re-sized by prepare() while runs are stopped.
    juce::AudioBuffer<float> taskData;
};
} // namespace kit
