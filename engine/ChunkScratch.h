#pragma once
// Room for one chunk's intermediate results on the audio thread's stack, left uninitialised: every slot is
// written before it is read, and clearing a few kilobytes at every block would cost more than a short block's
// samples.

#include <type_traits>

template <typename T, int Size>
class ChunkScratch
{
    // Slots are assigned without being constructed: only types whose copies and destruction do nothing else.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ChunkScratch() noexcept {}

    T& operator[](int i) noexcept { return slots[i].value; }

private:
    union Slot
    {
        Slot() noexcept {}
        T value;
    };
    Slot slots[Size];
};
