#pragma once

#include <cstddef>

namespace kelvane::test
{
/**
    Counts the heap calls (allocations, reallocations and releases) that the calling thread
    makes while an instance is alive, whoever makes them: operator new and delete, malloc and its
    family called directly (JUCE's HeapBlock, the C library), and any module loaded into the
    process, a hosted plug-in included. Other threads are not counted. Real-time code is checked
    with it for heap calls in its steady state.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** The heap calls made on this thread since construction. */
    std::size_t getCount() const noexcept;

private:
    bool wasCounting;
    std::size_t countAtStart;
};
} // namespace kelvane::test
