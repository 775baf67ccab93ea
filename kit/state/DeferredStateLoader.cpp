#include "kit/state/DeferredStateLoader.h"

namespace kit
{
DeferredStateLoader::DeferredStateLoader (LoadOperation operation)
    : loadOperation (std::move (operation))
{
    startTimer (timerIntervalMilliseconds);
}

DeferredStateLoader::~DeferredStateLoader()
{
    stopTimer();
}

void DeferredStateLoader::load (const void* data, size_t numBytes)
{
    juce::MemoryBlock bytes (data, data != nullptr ? numBytes : 0);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Loads queued earlier from other threads are older than this one: they go first.
        runQueuedLoads();
        loadOperation (bytes);
        return;
    }

    queuedLoads.enqueue (std::move (bytes));
    loadsQueued.store (true, std::memory_order_release);
}

void DeferredStateLoader::timerCallback()
{
    if (loadsQueued.exchange (false, std::memory_order_acq_rel))
        runQueuedLoads();
}

void DeferredStateLoader::runQueuedLoads()
{
    juce::MemoryBlock bytes;
    while (queuedLoads.try_dequeue (bytes))
        loadOperation (bytes);
}
} // namespace kit
