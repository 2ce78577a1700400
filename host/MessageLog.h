#pragma once
// The messages one side of a connection sent, as copies, in order.

#include "host/HostMessage.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ondrel3::host {

struct RecordedMessage
{
    std::string id;
    AttributeMap attributes;

    bool has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    // The binary attribute's bytes, or null when it is missing or of another kind.
    const std::vector<uint8_t>* binary(const std::string& attribute) const
    {
        auto it = attributes.find(attribute);
        return it == attributes.end() ? nullptr : std::get_if<std::vector<uint8_t>>(&it->second);
    }
};

class MessageLog
{
public:
    void add(RecordedMessage message) { messages_.push_back(std::move(message)); }
    void clear() { messages_.clear(); }

    const std::vector<RecordedMessage>& all() const { return messages_; }

    // Messages that carry the attribute `name` (a message is named after its single attribute).
    std::vector<const RecordedMessage*> named(const std::string& name) const
    {
        std::vector<const RecordedMessage*> found;
        for (const auto& message : messages_)
            if (message.has(name))
                found.push_back(&message);
        return found;
    }
    size_t count(const std::string& name) const { return named(name).size(); }

private:
    std::vector<RecordedMessage> messages_;
};

} // namespace ondrel3::host
