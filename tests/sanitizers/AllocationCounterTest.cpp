#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <thread>

namespace
{
void* volatile escaped = nullptr;

/** Counts the heap calls that the function makes on this thread. */
std::size_t countHeapCalls (const std::function<void()>& heapCalls)
{
    const kelvane::test::ScopedAllocationCounter counter;
    heapCalls();
    return counter.getCount();
}

struct alignas (64) OverAligned
{
    float values[16];
};

// The counting sits in malloc and its family in the normal build and in the sanitizer runtimes'
// hooks in the sanitizer builds: either way, every route to the heap must be counted, or the
// tests that expect no heap call on the audio thread would pass without seeing one. Each block
// escapes through a volatile pointer so the compiler cannot drop the call, and is released
// uncounted.
TEST (AllocationCounter, CountsEveryRouteToTheHeap)
{
    struct Case
    {
        const char* route;
        std::function<void*()> allocate;
    };
    const Case cases[] = {
        { "malloc", [] { return std::malloc (100); } },
        { "calloc", [] { return std::calloc (10, 10); } },
        { "realloc", [] { return std::realloc (nullptr, 100); } },
        { "aligned_alloc", [] { return std::aligned_alloc (64, 128); } },
        { "posix_memalign",
          []
          {
              void* memory = nullptr;
              return ::posix_memalign (&memory, 64, 100) == 0 ? memory : nullptr;
          } },
        { "memalign", [] { return ::memalign (64, 100); } },
        { "valloc", [] { return ::valloc (100); } },
        { "a call inside the C library (strdup)", [] { return static_cast<void*> (::strdup ("copied")); } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (countHeapCalls ([&] { escaped = c.allocate(); }), 1u) << c.route;
        ASSERT_NE (escaped, nullptr) << c.route;
        std::free (escaped);
    }

    escaped = std::malloc (100);
    EXPECT_EQ (countHeapCalls ([] { std::free (escaped); }), 1u) << "free";
    EXPECT_EQ (countHeapCalls ([] { std::free (nullptr); }), 0u) << "free of nothing";

    EXPECT_EQ (countHeapCalls ([] { delete static_cast<int*> (escaped = new int (1)); }), 2u) << "new and delete";
    EXPECT_EQ (countHeapCalls ([] { delete static_cast<OverAligned*> (escaped = new OverAligned()); }), 2u)
        << "aligned new and delete";
}

TEST (AllocationCounter, CountsNothingThatOtherThreadsDo)
{
    std::atomic<bool> go { false }, done { false };
    std::thread other (
        [&]
        {
            while (! go)
                std::this_thread::yield();
            std::free (escaped = std::malloc (100));
            done = true;
        });

    const auto count = countHeapCalls (
        [&]
        {
            go = true;
            while (! done)
                std::this_thread::yield();
        });
    other.join();
    EXPECT_EQ (count, 0u);
}
} // namespace
