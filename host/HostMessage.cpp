/*
 * Stores attributes as variants under their string ids and returns them only as the type they were
 * stored with. A setter replaces an earlier value of the same id, even one of another type.
 * Getters go through find, and a missing id or a wrong type gives kResultFalse with the outputs
 * untouched.
 */
#include "host/HostMessage.h"

#include <cstring>

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

template <class T>
tresult store(AttributeMap& values, IAttributeList::AttrID id, T value)
{
    if (!id)
        return kInvalidArgument;
    values[id] = value;
    return kResultOk;
}

template <class T, class Out>
tresult copyFound(const T* found, Out& out)
{
    if (!found)
        return kResultFalse;
    out = *found;
    return kResultOk;
}

} // namespace

IMPLEMENT_FUNKNOWN_METHODS(HostAttributes, IAttributeList, IAttributeList::iid)
IMPLEMENT_FUNKNOWN_METHODS(HostMessage, IMessage, IMessage::iid)

HostAttributes::HostAttributes() { FUNKNOWN_CTOR }

template <class T>
const T* HostAttributes::find(AttrID id) const
{
    if (!id)
        return nullptr;
    auto it = values_.find(id);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

tresult PLUGIN_API HostAttributes::setInt(AttrID id, int64 value)
{
    // The cast names the variant's own integer type, since the SDK's int64 can be a distinct type
    // of the same width.
    return store(values_, id, static_cast<int64_t>(value));
}

tresult PLUGIN_API HostAttributes::getInt(AttrID id, int64& value) { return copyFound(find<int64_t>(id), value); }

tresult PLUGIN_API HostAttributes::setFloat(AttrID id, double value) { return store(values_, id, value); }

tresult PLUGIN_API HostAttributes::getFloat(AttrID id, double& value) { return copyFound(find<double>(id), value); }

tresult PLUGIN_API HostAttributes::setString(AttrID id, const TChar* string)
{
    if (!id || !string)
        return kInvalidArgument;
    // Copies up to the first zero, so the caller's string must be terminated.
    values_[id] = std::u16string(reinterpret_cast<const char16_t*>(string));
    return kResultOk;
}

tresult PLUGIN_API HostAttributes::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    auto found = find<std::u16string>(id);
    if (!found || !string || sizeInBytes < sizeof(TChar))
        return kResultFalse;
    // The size is in bytes, not characters: 8 bytes hold 4 units, so "gain" comes back as "gai"
    // plus the terminator, still with kResultOk.
    size_t capacity = sizeInBytes / sizeof(TChar);
    size_t n = std::min(found->size(), capacity - 1);
    std::memcpy(string, found->data(), n * sizeof(TChar));
    string[n] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostAttributes::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    if (!id || (!data && sizeInBytes > 0))
        return kInvalidArgument;
    auto bytes = static_cast<const uint8_t*>(data);
    // Null data with size 0 stores an empty vector, so the attribute exists but has no bytes.
    values_[id] = std::vector<uint8_t>(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API HostAttributes::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    auto found = find<std::vector<uint8_t>>(id);
    if (!found)
        return kResultFalse;
    // Hands out the stored bytes without copying; the pointer holds only until this attribute is
    // set again or the list is destroyed.
    data = found->data();
    sizeInBytes = static_cast<uint32>(found->size());
    return kResultOk;
}

HostMessage::HostMessage()
    : attributes_(new HostAttributes) {FUNKNOWN_CTOR}

      HostMessage::~HostMessage()
{
    // Drops only the message's own reference; a list that someone else has retained lives on.
    attributes_->release();
}

} // namespace ondrel3::host
