#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>
#include <vector>

namespace kit
{
/**
    Runs state loads on the message thread: at once when asked there, otherwise the bytes are
    copied into a queue and a 10 ms message-thread timer runs them at its next tick. The queue
    keeps the order of the loads from each thread; loads queued by different threads at the same
    time may run in either order.

    Until a load has run, a save must write what it will put in place: pendingLoads() lists the
    loads queued or running. Created and destroyed on the message thread.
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

    /** The loads running or queued, in the order they run; a load leaves the list only once it
        has run. Any thread. */
    std::vector<juce::MemoryBlock> pendingLoads() const;

    static constexpr int timerIntervalMilliseconds = 10;

private:
    using Bytes = std::shared_ptr<const juce::MemoryBlock>;

    void timerCallback() override;
    void runQueuedLoads();
    void run (const Bytes& bytes);
    Bytes takeNextQueued();

    LoadOperation loadOperation;

    // Any thread queues, the message thread takes and runs; a load stays listed while it runs, so
    // that a save never misses one that has left the queue but not yet reached the values.
    mutable std::mutex pendingLock;
    std::vector<Bytes> queued;  // guarded by pendingLock
    std::vector<Bytes> running; // guarded by pendingLock; more than one when a load starts another

    JUCE_DECLARE_NON_COPYABLE (DeferredStateLoader)
};
} // namespace kit
