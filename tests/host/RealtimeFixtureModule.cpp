// Loaded by the guard test: one allocation through operator new and one mutex lock, made inside a module.
#include <new>
#include <mutex>

extern "C" __attribute__((visibility("default"))) int fixtureAllocateAndLock()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Calls to operator new itself, unlike new-expressions, are never elided by the optimiser.
    void* block = ::operator new(sizeof(int));
    *static_cast<volatile int*>(block) = 42;
    int value = *static_cast<volatile int*>(block);
    ::operator delete(block);
    return value;
}
