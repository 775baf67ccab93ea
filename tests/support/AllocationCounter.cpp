#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>

/*
    Every heap call meets in the C library's allocator: operator new and delete call malloc and
    free, and JUCE's HeapBlock, the C library and every loaded module (a hosted plug-in too) call
    them directly. So the counting happens there, on the calling thread only:

    - In the normal build the executable defines malloc and its family; the dynamic linker binds
      every module's calls to the executable's definitions, which count and hand the call to the
      C library's own allocator (its __libc_ entry points).
    - The sanitizer runtimes define malloc and its family themselves to watch every block, and a
      definition in the executable would take their place and blind them. They call hooks on every
      allocation and release instead (operator new's included), and the counting happens there.
      ThreadSanitizer's runtime (GCC 12) calls no hook for the aligned routes, so in that build the
      executable defines those routes: each counts and hands the call to the runtime's own entry
      point, which keeps watching the block.
*/

namespace
{
thread_local bool countingOnThisThread = false;
thread_local std::size_t heapCallsOnThisThread = 0;

void noteHeapCall() noexcept
{
    if (countingOnThisThread)
        ++heapCallsOnThisThread;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The runtimes' hook interface; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*allocationHook) (const volatile void*, std::size_t),
                                                          void (*releaseHook) (const volatile void*));

namespace
{
void noteAllocation (const volatile void*, std::size_t)
{
    noteHeapCall();
}
void noteRelease (const volatile void*)
{
    noteHeapCall();
}

// Installed before main(); the runtime only calls the release hook for a block, never for null.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (noteAllocation, noteRelease);
} // namespace

#if defined(__SANITIZE_THREAD__)
extern "C"
{
    void* __interceptor_memalign (std::size_t alignment, std::size_t size) noexcept;
    void* __interceptor_aligned_alloc (std::size_t alignment, std::size_t size) noexcept;
    int __interceptor_posix_memalign (void** memory, std::size_t alignment, std::size_t size) noexcept;
    void* __interceptor_valloc (std::size_t size) noexcept;
    void* __interceptor_pvalloc (std::size_t size) noexcept;

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __interceptor_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __interceptor_aligned_alloc (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __interceptor_posix_memalign (memory, alignment, size);
    }

    void* valloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __interceptor_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __interceptor_pvalloc (size);
    }
}
#endif

#else

extern "C"
{
    void* __libc_malloc (std::size_t size) noexcept;
    void* __libc_calloc (std::size_t count, std::size_t size) noexcept;
    void* __libc_realloc (void* memory, std::size_t size) noexcept;
    void* __libc_memalign (std::size_t alignment, std::size_t size) noexcept;
    void* __libc_valloc (std::size_t size) noexcept;
    void* __libc_pvalloc (std::size_t size) noexcept;
    void __libc_free (void* memory) noexcept;

    void* malloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_realloc (memory, size);
    }

    void free (void* memory) noexcept
    {
        if (memory != nullptr)
            noteHeapCall();
        __libc_free (memory);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size) noexcept
    {
        const auto isPowerOfTwo = (alignment & (alignment - 1)) == 0;
        if (! isPowerOfTwo || alignment % sizeof (void*) != 0)
            return EINVAL;

        noteHeapCall();
        auto* block = __libc_memalign (alignment, size);
        if (block == nullptr)
            return ENOMEM;
        *memory = block;
        return 0;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_pvalloc (size);
    }
}

#endif

namespace kelvane::test
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : wasCounting (countingOnThisThread)
    , countAtStart (heapCallsOnThisThread)
{
    countingOnThisThread = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    countingOnThisThread = wasCounting;
}

std::size_t ScopedAllocationCounter::getCount() const noexcept
{
    return heapCallsOnThisThread - countAtStart;
}
} // namespace kelvane::test
