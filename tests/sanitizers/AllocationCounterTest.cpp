#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
int* volatile escaped = nullptr;

// The sanitizer runtimes bring an operator new of their own. The test executable's replacement
// must still be the one in use, in every build, or the tests that expect no allocation on the
// audio thread would pass without counting anything.
TEST (AllocationCounter, CountsTheAllocationsAndReleasesMadeWhileItLives)
{
    kelvane::test::ScopedAllocationCounter counter;
    escaped = new int (1);
    delete escaped;
    escaped = nullptr;

    EXPECT_EQ (counter.getCount(), 2u);
}
} // namespace
