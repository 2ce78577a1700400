/*
 * Declares a reference-counted stream over a byte vector it owns, created empty or with given
 * content. One object can take a state being written, be rewound and then serve as the source for
 * reading it.
 */
#pragma once
// An in-memory IBStream, the kind of stream hosts hand to getState and setState.

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <vector>

namespace ondrel3::host {

class ByteStream : public Steinberg::IBStream
{
public:
    ByteStream();
    explicit ByteStream(std::vector<uint8_t> bytes);
    virtual ~ByteStream() = default;

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    // Refers to the live content, so a later write can change it or move its storage.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Moves only the position; the content stays.
    void rewind() { position_ = 0; }

    DECLARE_FUNKNOWN_METHODS

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace ondrel3::host
