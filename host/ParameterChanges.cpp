/*
 * Collects parameter points in queues set up in advance: the constructor creates them all with
 * room for their points, and adding data takes the next unused one. Queues below used_ are active,
 * one for each parameter id. Both capacities are fixed limits, and data beyond them is refused.
 */
#include "host/ParameterChanges.h"

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

ParamValueQueue::ParamValueQueue(int32 pointCapacity) : capacity_(static_cast<size_t>(pointCapacity))
{
    // With addPoint stopping at capacity_, this reservation keeps inserts from reallocating.
    points_.reserve(capacity_);
}

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParamValueQueue)
    QUERY_INTERFACE(iid, obj, IParamValueQueue::iid, IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points_[static_cast<size_t>(index)].offset;
    value = points_[static_cast<size_t>(index)].value;
    return kResultOk;
}

// Points stay sorted by offset; a point at an offset already present replaces it, as the interface asks.
tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Finds the first point whose offset is not smaller. With offsets 0, 64 and 128, a point at
    // 100 goes in at index 2, while one at 64 overwrites index 1.
    size_t at = 0;
    while (at < points_.size() && points_[at].offset < sampleOffset)
        ++at;
    if (at < points_.size() && points_[at].offset == sampleOffset) {
        points_[at].value = value;
        index = static_cast<int32>(at);
        return kResultOk;
    }
    // Comes after the replace case, so a full queue still takes a new value at an offset it
    // already has.
    if (points_.size() >= capacity_)
        return kResultFalse;
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), {sampleOffset, value});
    index = static_cast<int32>(at);
    return kResultOk;
}

void ParamValueQueue::reset(ParamID id)
{
    id_ = id;
    // clear() keeps the reserved storage, so the queue can be filled again to its capacity.
    points_.clear();
}

ParameterChanges::ParameterChanges(int32 parameterCapacity, int32 pointCapacity)
{
    // Built in place: a copied queue would not keep its reserved points.
    queues_.reserve(static_cast<size_t>(parameterCapacity));
    for (int32 i = 0; i < parameterCapacity; ++i)
        queues_.emplace_back(pointCapacity);
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParameterChanges)
    QUERY_INTERFACE(iid, obj, IParameterChanges::iid, IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    // Queues from used_ on exist but belong to no parameter, so they are not handed out.
    if (index < 0 || index >= used_)
        return nullptr;
    return &queues_[static_cast<size_t>(index)];
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // Asking again for a known id returns its queue with the points kept.
    for (int32 i = 0; i < used_; ++i) {
        if (queues_[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues_[static_cast<size_t>(i)];
        }
    }
    // The container is not grown here, because that could move the queues and break pointers
    // already handed out.
    if (used_ >= static_cast<int32>(queues_.size()))
        return nullptr;
    index = used_++;
    auto& queue = queues_[static_cast<size_t>(index)];
    // Sets the id that the search above compares and empties the queue before the caller sees it.
    queue.reset(id);
    return &queue;
}

bool ParameterChanges::add(ParamID id, ParamValue value, int32 sampleOffset)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    int32 pointIndex = 0;
    // False means a limit was reached: no queue left for a new id, or no room for a new offset.
    return queue && queue->addPoint(sampleOffset, value, pointIndex) == kResultOk;
}

} // namespace ondrel3::host
