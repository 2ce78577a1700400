/*
 * Counts requests for heap memory, separately for each thread. The replaced malloc family and
 * operator new report each call to note and pass it on to glibc's own functions; arm zeroes the
 * count and starts it, disarm stops it and returns it. Under the address or thread sanitizer the
 * replacements are left out, so available returns false and disarm returns 0.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// gcc names the sanitizers with macros, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ONDREL3_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ONDREL3_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef ONDREL3_COUNT_ALLOCATIONS
#define ONDREL3_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool armed = false;
thread_local long count = 0;
} // namespace

namespace allocations {
bool available() { return ONDREL3_COUNT_ALLOCATIONS != 0; }
void arm()
{
    count = 0;
    armed = true;
}
long disarm()
{
    armed = false;
    return count;
}
} // namespace allocations

#if ONDREL3_COUNT_ALLOCATIONS
namespace {
// Runs inside every allocation, so it must not allocate itself: that would call it again without
// end.
void note()
{
    if (armed)
        ++count;
}
} // namespace

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t size)
{
    note();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size)
{
    note();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size)
{
    note();
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) { __libc_free(p); }

void* operator new(size_t size)
{
    note();
    // Calls __libc_malloc rather than malloc so that one new counts once. A size of 0 becomes 1,
    // as operator new may not return null.
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
#endif
