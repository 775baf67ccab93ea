#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>

namespace velmora
{
/**
    Tells the host about the processor's latency without touching JUCE's listener machinery from
    the audio thread.

    The audio thread computes the chain's latency for every block and applies it to its own delay
    lines at once; it only stores the value here. A message-thread timer hands a changed value to
    the processor's setLatencySamples(), which tells the host. A value is only ever reported after
    the audio path has started to use it.
*/
class LatencyPublisher : private juce::Timer
{
public:
    explicit LatencyPublisher (juce::AudioProcessor& processor);
    ~LatencyPublisher() override;

    /** Audio thread: the latency that the audio path now uses. Lock-free. */
    void publish (int latencySamples) noexcept { latestLatency.store (latencySamples, std::memory_order_relaxed); }

    /** Any thread outside block processing (preparation): reports the value at once. */
    void reportNow (int latencySamples);

private:
    void timerCallback() override;
    void report (int latencySamples); // reportLock held

    juce::AudioProcessor& processor;
    std::atomic<int> latestLatency { 0 }; // written by the audio thread and reportNow, read by the timer
    std::mutex reportLock;                // serialises reading the value and setLatencySamples (never the audio thread)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LatencyPublisher)
};
} // namespace velmora
