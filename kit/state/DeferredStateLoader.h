#pragma once

#include <juce_events/juce_events.h>

#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <functional>

namespace kit
{
/**
    Runs state loads on the message thread: at once when asked there, otherwise the bytes are
    copied into a lock-free queue and a 10 ms message-thread timer runs them at its next tick.
    The queue keeps the order of the loads from each thread; loads queued by different threads at
    the same time may run in either order. Created and destroyed on the message thread.
*/
class DeferredStateLoader : private juce::Timer
{
public:
    using LoadOperation = std::function<void (const juce::MemoryBlock&)>;

    /** Starts the timer; loadOperation is what every load runs (on the message thread). */
    explicit DeferredStateLoader (LoadOperation loadOperation);
    ~DeferredStateLoader() override;

    /** Loads now on the message thread, or queues the bytes for it from any other thread. */
    void load (const void* data, size_t numBytes);

    static constexpr int timerIntervalMilliseconds = 10;

private:
    void timerCallback() override;
    void runQueuedLoads();

    LoadOperation loadOperation;
    moodycamel::ConcurrentQueue<juce::MemoryBlock> queuedLoads; // any thread enqueues, the message thread dequeues
    std::atomic<bool> loadsQueued { false };                    // raised by enqueuers, lowered by the message thread

    JUCE_DECLARE_NON_COPYABLE (DeferredStateLoader)
};
} // namespace kit
