#include "support/LeakCheckAtExit.h"

#include <atomic>

namespace
{
std::atomic<bool> leakCheckSkipped { false };
} // namespace

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer asks this at exit, before it stops the process's threads to look for leaks.
extern "C" int __lsan_is_turned_off()
{
    return leakCheckSkipped.load() ? 1 : 0;
}
#endif

namespace kelvane::test
{
void skipLeakCheckAtExit() noexcept
{
    leakCheckSkipped = true;
}
} // namespace kelvane::test
