#pragma once
// Changes that land inside a block at a sample of their own, such as host automation. The delay line renders
// up to each and applies it there, at the seam where it takes the sequencer's step messages.
#include <cstdint>

class BlockEvents
{
public:
    // The block sample of the next change; INT64_MAX when none is left.
    virtual std::int64_t nextDue() const noexcept = 0;
    // Applies every change due at or before block sample i.
    virtual void applyDue(int i) noexcept = 0;

protected:
    ~BlockEvents() = default;
};
