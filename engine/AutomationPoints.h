#pragma once
// Host automation of the five knob controls (Dry/Wet, Volume, Time, Feedback, Filter), each point applied at
// its sample inside the block. The other parameters change what the delay line decides once per block
// (switches, the sequencer's clock), so they take the last point of their queue at the block start.
//
// Audio thread, except reserve (activation).
#include "BlockEvents.h"

#include <array>
#include <cstdint>
#include <vector>

class Ondrel3FX;

class AutomationPoints final : public BlockEvents
{
public:
    static constexpr std::int32_t kLanes = 5; // parameter ids 0..4

    explicit AutomationPoints(Ondrel3FX& engine) noexcept : engine(engine) {}
    AutomationPoints(const AutomationPoints&) = delete;
    AutomationPoints& operator=(const AutomationPoints&) = delete;

    static bool takesMidBlock(std::int32_t id) noexcept { return id >= 0 && id < kLanes; }

    // Room for a point at every sample of the longest block.
    void reserve(std::int32_t maxBlockSize);
    // A point of parameter id (one that takes points mid-block) at block sample `offset`. A full lane keeps
    // its latest point. False when there is no room at all (before activation).
    bool add(std::int32_t id, std::int32_t offset, double value) noexcept;
    // Every point not applied yet, in order: the block was not rendered, or they lie beyond its end.
    void applyRest() noexcept
    {
        if (due != INT64_MAX)
            applyRemaining();
    }

    std::size_t memoryBytes() const noexcept { return kLanes * lanes[0].points.capacity() * sizeof(Point); }

    std::int64_t nextDue() const noexcept override { return due; }
    void applyDue(int i) noexcept override;

private:
    struct Point
    {
        std::int32_t offset;
        double value;
    };
    struct Lane
    {
        std::vector<Point> points; // reserved capacity; `used` of them hold this block's points
        std::size_t used = 0;
        std::size_t next = 0;
    };

    void applyRemaining() noexcept;
    void updateDue() noexcept;
    void clear() noexcept;

    Ondrel3FX& engine;
    std::array<Lane, kLanes> lanes;
    std::int64_t due = INT64_MAX;
};
