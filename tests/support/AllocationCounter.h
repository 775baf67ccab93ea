#pragma once

#include <cstddef>

namespace kelvane::test
{
/**
    Counts the heap allocations and releases that the calling thread makes while an instance is
    alive. The test executable replaces the global operator new and delete to do the counting,
    so real-time code can be checked for allocations in its steady state.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** Allocations plus releases made on this thread since construction. */
    std::size_t getCount() const noexcept;

private:
    bool wasCounting;
    std::size_t countAtStart;
};
} // namespace kelvane::test
