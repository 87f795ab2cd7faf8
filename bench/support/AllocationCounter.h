// AllocationCounter: counts the heap allocations of a benchmark program by replacing the global operator new.
//
// Include it in exactly one source file of a program (it defines the replacements). Read allocationCount()
// before and after the part that must not allocate.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::uint64_t> g_allocationCount { 0 };

inline std::uint64_t allocationCount()
{
    return g_allocationCount.load(std::memory_order_relaxed);
}

}

// The replacements pair malloc with free on purpose; GCC cannot see that through the replaced new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

#pragma GCC diagnostic pop
