/*
 * Sends every state load to the message thread. load() runs it at once when called there; from any
 * other thread it puts a shared copy of the bytes in queued, and the timer takes queued loads in
 * order. A load moves from queued to running before its operation starts and leaves running once
 * the operation is done, always under pendingLock. Because of this, pendingLoads() sees each load
 * until it has taken effect.
 */
#include "kit/state/DeferredStateLoader.h"

#include <algorithm>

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
    // Null data gives an empty block, so nothing is copied from a null pointer.
    auto bytes = std::make_shared<const juce::MemoryBlock> (data, data != nullptr ? numBytes : 0);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Loads queued earlier from other threads are older than this one: they go first.
        runQueuedLoads();
        {
            // The load is listed before it runs, so a save made during the operation still
            // includes it.
            const std::scoped_lock lock (pendingLock);
            running.push_back (bytes);
        }
        // The lock is released first: the operation may call load() or pendingLoads() again, and
        // the mutex is not recursive.
        run (bytes);
        return;
    }

    const std::scoped_lock lock (pendingLock);
    queued.push_back (std::move (bytes));
}

std::vector<juce::MemoryBlock> DeferredStateLoader::pendingLoads() const
{
    const std::scoped_lock lock (pendingLock);
    std::vector<juce::MemoryBlock> loads;
    loads.reserve (running.size() + queued.size());
    for (const auto* list : { &running, &queued })
        for (const auto& bytes : *list)
            loads.push_back (*bytes);
    return loads;
}

void DeferredStateLoader::timerCallback()
{
    runQueuedLoads();
}

void DeferredStateLoader::runQueuedLoads()
{
    // Each take locks again, so loads queued while earlier ones run are taken in this same pass.
    while (const auto bytes = takeNextQueued())
        run (bytes);
}

DeferredStateLoader::Bytes DeferredStateLoader::takeNextQueued()
{
    const std::scoped_lock lock (pendingLock);
    if (queued.empty())
        return nullptr;

    auto next = queued.front();
    queued.erase (queued.begin());
    running.push_back (next);
    return next;
}

void DeferredStateLoader::run (const Bytes& bytes)
{
    loadOperation (*bytes);

    const std::scoped_lock lock (pendingLock);
    // Looks for this exact pointer, so a different load with the same bytes is not removed in its
    // place.
    running.erase (std::find (running.begin(), running.end(), bytes));
}
} // namespace kit
