// Replaces the allocation and lock entry points of the C library for the whole process. Calls from any thread pass
// straight through; calls from a thread armed by a RealtimeGuard are counted first. The executable exports these
// symbols (realtime-guard.list), so calls made inside a dlopen'ed plug-in land here too.

#include "host/RealtimeGuard.h"

#include <cstddef>
#include <dlfcn.h>
#include <pthread.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace ondrel3::host {
namespace {

// Initial-exec TLS: reading it never allocates, which matters inside malloc.
__attribute__((tls_model("initial-exec"))) thread_local RealtimeGuard* armedGuard = nullptr;

inline void countAllocation() noexcept
{
    if (RealtimeGuard* guard = armedGuard)
        guard->allocations.fetch_add(1, std::memory_order_relaxed);
}

inline void countLock() noexcept
{
    if (RealtimeGuard* guard = armedGuard)
        guard->locks.fetch_add(1, std::memory_order_relaxed);
}

// The C library's own lock functions, looked up once. A plain pointer and not a function-local static: the guard of
// a local static may itself take a lock.
template <typename Function>
Function nextSymbol(std::atomic<Function>& cache, const char* name) noexcept
{
    Function function = cache.load(std::memory_order_acquire);
    if (!function) {
        function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        cache.store(function, std::memory_order_release);
    }
    return function;
}

using MutexFunction = int (*)(pthread_mutex_t*);
using RwlockFunction = int (*)(pthread_rwlock_t*);
std::atomic<MutexFunction> realMutexLock {nullptr};
std::atomic<MutexFunction> realMutexTrylock {nullptr};
std::atomic<RwlockFunction> realRdlock {nullptr};
std::atomic<RwlockFunction> realWrlock {nullptr};

// Resolve before main so no lookup happens later on an armed thread.
[[maybe_unused]] const bool resolved = [] {
    nextSymbol(realMutexLock, "pthread_mutex_lock");
    nextSymbol(realMutexTrylock, "pthread_mutex_trylock");
    nextSymbol(realRdlock, "pthread_rwlock_rdlock");
    nextSymbol(realWrlock, "pthread_rwlock_wrlock");
    return true;
}();

} // namespace

bool RealtimeGuard::available() { return true; }

void RealtimeGuard::arm() noexcept { armedGuard = this; }

void RealtimeGuard::disarm() noexcept { armedGuard = nullptr; }

} // namespace ondrel3::host

using namespace ondrel3::host;

extern "C" {

void* malloc(size_t size)
{
    countAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    countAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    countAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    countAllocation();
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return 12; // ENOMEM
    *out = pointer;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    countLock();
    return nextSymbol(realMutexLock, "pthread_mutex_lock")(mutex);
}

int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    countLock();
    return nextSymbol(realMutexTrylock, "pthread_mutex_trylock")(mutex);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    countLock();
    return nextSymbol(realRdlock, "pthread_rwlock_rdlock")(lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    countLock();
    return nextSymbol(realWrlock, "pthread_rwlock_wrlock")(lock);
}

} // extern "C"
