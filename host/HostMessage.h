/*
 * Declares an attribute list built on one map of variants and a message that pairs such a list
 * with an id. The message creates its list and exposes it twice: as an interface through
 * getAttributes and as the concrete class through attributes(), from which values() gives the
 * whole map.
 */
#pragma once
// The messages the host context hands out through IHostApplication::createInstance. Attributes are kept in plain
// containers so the harness can read back everything a plug-in put into a message.

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ondrel3::host {

using AttributeValue = std::variant<int64_t, double, std::u16string, std::vector<uint8_t>>;
using AttributeMap = std::map<std::string, AttributeValue>;

class HostAttributes : public Steinberg::Vst::IAttributeList
{
public:
    HostAttributes();
    virtual ~HostAttributes() = default;

    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString(AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* string,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

    const AttributeMap& values() const { return values_; }

    DECLARE_FUNKNOWN_METHODS

private:
    // Null when the id is null, absent or stored with another type.
    template <class T>
    const T* find(AttrID id) const;

    AttributeMap values_;
};

class HostMessage : public Steinberg::Vst::IMessage
{
public:
    HostMessage();
    virtual ~HostMessage();

    // Points into id_, so it holds until the next setMessageID or the end of the message. Before
    // an id is set it is an empty string, not null.
    Steinberg::FIDString PLUGIN_API getMessageID() override { return id_.c_str(); }
    // A null id becomes an empty one, as a std::string cannot be assigned from null.
    void PLUGIN_API setMessageID(Steinberg::FIDString id) override { id_ = id ? id : ""; }
    // Adds no reference: a caller that keeps the list longer than the message must retain it.
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes_; }

    const HostAttributes& attributes() const { return *attributes_; }

    DECLARE_FUNKNOWN_METHODS

private:
    std::string id_;
    // Holds the reference that came with new; the destructor releases it.
    HostAttributes* attributes_;
};

} // namespace ondrel3::host
