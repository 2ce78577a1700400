/*
 * Decodes fuzz bytes into one message: an id, then one to three attributes, each made of a name, a
 * kind and a value. The reader keeps its position between calls, so a caller loops until null
 * comes back. Reads past the end give zeros or fewer bytes, so an input cut off in the middle
 * still yields a message. SeedCorpus.cpp writes this same layout by hand, so field order, kinds
 * and table order must change in both places.
 */
#include "MessageFuzz.h"

#include "host/HostMessage.h"

#include <string>

namespace ondrel3::fuzz {

namespace {
const char* const kMessageIds[] = {"BinaryMessage", "IntMessage", "LoadPreset", "TextMessage"};
const char* const kAttributes[] = {"SetStepValue", "clearautomation", "clearallautomation", "LoadPreset", "AudioData",
                                   "AudioData2",   "UpdateSequencer", "TimeBase",           "lane",       "Text"};

std::string pick(InputReader& input, const char* const* names, size_t count)
{
    const uint8_t choice = input.byte();
    // Bytes below 0xf0 pick a table entry by remainder: 5 with four names gives entry 1. The top
    // sixteen values take a free name of up to 15 bytes from the input.
    if (choice < 0xf0)
        return names[choice % count];
    const auto raw = input.bytes(input.byte() % 16);
    return std::string(raw.begin(), raw.end()); // a name nobody sends
}
} // namespace

Steinberg::IPtr<Steinberg::Vst::IMessage> nextMessage(InputReader& input)
{
    if (input.empty())
        return nullptr;
    auto message = Steinberg::owned(new host::HostMessage());
    const std::string id = pick(input, kMessageIds, std::size(kMessageIds));
    message->setMessageID(id.c_str());
    const int attributes = 1 + input.byte() % 3;
    for (int a = 0; a < attributes; ++a) {
        const std::string name = pick(input, kAttributes, std::size(kAttributes));
        auto* list = message->getAttributes();
        switch (input.byte() % 4) {
        case 0: {
            // Starting from zero defines the bytes a short read leaves unfilled.
            Steinberg::int64 value = 0;
            const auto raw = input.bytes(8);
            if (!raw.empty())
                std::memcpy(&value, raw.data(), raw.size());
            list->setInt(name.c_str(), value);
            break;
        }
        case 1: {
            double value = 0.;
            const auto raw = input.bytes(8);
            // The bit pattern is taken as it comes, so NaN and infinities can occur.
            if (!raw.empty())
                std::memcpy(&value, raw.data(), raw.size());
            list->setFloat(name.c_str(), value);
            break;
        }
        case 2: {
            const auto raw = input.bytes(input.byte() % 64);
            // Two bytes make one character and an odd last byte is dropped: 5 bytes give 2
            // characters.
            std::u16string text(raw.size() / 2, u'\0');
            if (!text.empty())
                std::memcpy(text.data(), raw.data(), text.size() * 2);
            list->setString(name.c_str(), reinterpret_cast<const Steinberg::Vst::TChar*>(text.c_str()));
            break;
        }
        default: {
            // Sizes that matter: a step record (24), a sequencer record (5456), a time base (16).
            const uint16_t size = input.word() % 8192;
            // The size is read low byte first, so 0x50 0x15 asks for 5456 bytes; fewer come back
            // when the input ends sooner.
            const auto raw = input.bytes(size);
            list->setBinary(name.c_str(), raw.data(), Steinberg::uint32(raw.size()));
            break;
        }
        }
    }
    return message;
}

} // namespace ondrel3::fuzz
