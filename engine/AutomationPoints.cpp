/*
 * Queues parameter changes in one lane per id and hands them to the engine as rendering reaches
 * their samples. add() fills the lanes, applyDue() drains them up to a given sample, and the
 * cached due tells when the next drain is needed. Offsets must rise within a lane, since only its
 * head is checked.
 */
#include "AutomationPoints.h"

#include "Ondrel3FX.h"

#include <algorithm>

void AutomationPoints::reserve(std::int32_t maxBlockSize)
{
    for (Lane& lane : lanes)
        lane.points.resize(static_cast<std::size_t>(std::max(maxBlockSize, 1)));
}

bool AutomationPoints::add(std::int32_t id, std::int32_t offset, double value) noexcept
{
    Lane& lane = lanes[static_cast<std::size_t>(id)];
    if (lane.points.empty())
        return false;
    // With 4 slots, a fifth point overwrites index 3.
    if (lane.used == lane.points.size())
        --lane.used;
    lane.points[lane.used++] = {offset, value};
    // The lane's head counts here, as an earlier point may still be waiting.
    due = std::min<std::int64_t>(due, lane.points[lane.next].offset);
    return true;
}

void AutomationPoints::applyDue(int i) noexcept
{
    for (std::int32_t id = 0; id < kLanes; ++id) {
        Lane& lane = lanes[static_cast<std::size_t>(id)];
        for (; lane.next < lane.used && lane.points[lane.next].offset <= i; ++lane.next)
            engine.setParameter(id, lane.points[lane.next].value);
    }
    updateDue();
}

void AutomationPoints::applyRemaining() noexcept
{
    for (std::int32_t id = 0; id < kLanes; ++id) {
        Lane& lane = lanes[static_cast<std::size_t>(id)];
        for (; lane.next < lane.used; ++lane.next)
            engine.setParameter(id, lane.points[lane.next].value);
    }
    clear();
}

void AutomationPoints::updateDue() noexcept
{
    due = INT64_MAX;
    bool pending = false;
    for (const Lane& lane : lanes)
        if (lane.next < lane.used) {
            due = std::min<std::int64_t>(due, lane.points[lane.next].offset);
            pending = true;
        }
    // Rewinding both cursors lets the next block fill its lanes from slot 0.
    if (!pending)
        clear();
}

void AutomationPoints::clear() noexcept
{
    for (Lane& lane : lanes)
        lane.used = lane.next = 0;
    due = INT64_MAX;
}
