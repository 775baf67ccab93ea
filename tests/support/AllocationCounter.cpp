#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingOnThisThread = false;
thread_local std::size_t allocationsOnThisThread = 0;

void noteHeapCall() noexcept
{
    if (countingOnThisThread)
        ++allocationsOnThisThread;
}

void* allocate (std::size_t size)
{
    noteHeapCall();
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteHeapCall();
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (auto* memory = std::aligned_alloc (align, rounded))
        return memory;
    throw std::bad_alloc();
}

void release (void* memory) noexcept
{
    if (memory != nullptr)
        noteHeapCall();
    std::free (memory);
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
// The nothrow forms too (std::stable_sort's buffer uses them): otherwise the runtime's own new
// would hand out memory that the delete above frees, which AddressSanitizer reports as a mismatch.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void operator delete (void* memory, const std::nothrow_t&) noexcept
{
    release (memory);
}
void operator delete[] (void* memory, const std::nothrow_t&) noexcept
{
    release (memory);
}
void operator delete (void* memory) noexcept
{
    release (memory);
}
void operator delete[] (void* memory) noexcept
{
    release (memory);
}
void operator delete (void* memory, std::size_t) noexcept
{
    release (memory);
}
void operator delete[] (void* memory, std::size_t) noexcept
{
    release (memory);
}
void operator delete (void* memory, std::align_val_t) noexcept
{
    release (memory);
}
void operator delete[] (void* memory, std::align_val_t) noexcept
{
    release (memory);
}
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept
{
    release (memory);
}
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept
{
    release (memory);
}

namespace kelvane::test
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : wasCounting (countingOnThisThread)
    , countAtStart (allocationsOnThisThread)
{
    countingOnThisThread = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    countingOnThisThread = wasCounting;
}

std::size_t ScopedAllocationCounter::getCount() const noexcept
{
    return allocationsOnThisThread - countAtStart;
}
} // namespace kelvane::test
