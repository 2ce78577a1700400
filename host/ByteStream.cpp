/*
 * Reads, writes and seeks over one byte vector with a single position shared by all operations.
 * Bytes just written are therefore read back only after a seek or rewind.
 */
#include "host/ByteStream.h"

#include <algorithm>
#include <cstring>

namespace ondrel3::host {

using namespace Steinberg;

IMPLEMENT_FUNKNOWN_METHODS(ByteStream, IBStream, IBStream::iid)

ByteStream::ByteStream() {FUNKNOWN_CTOR}

ByteStream::ByteStream(std::vector<uint8_t> bytes)
    : bytes_(std::move(bytes)) {FUNKNOWN_CTOR}

      tresult PLUGIN_API ByteStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    // A seek may leave the position past the end; available is then 0 instead of a wrapped
    // unsigned difference. A short read is still kResultOk: with 10 bytes, position 8 and 4 asked
    // for, the count is 2.
    size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    size_t n = std::min(available, static_cast<size_t>(numBytes));
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (numBytesRead)
        *numBytesRead = static_cast<int32>(n);
    return kResultOk;
}

tresult PLUGIN_API ByteStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    // Overwrites in place and grows only past the end: 4 bytes at position 8 of 10 make 12. If the
    // position lies beyond the end, resize fills the gap with zeros.
    size_t end = position_ + static_cast<size_t>(numBytes);
    if (end > bytes_.size())
        bytes_.resize(end);
    if (numBytes > 0)
        std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(numBytes));
    position_ = end;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API ByteStream::seek(int64 pos, int32 mode, int64* result)
{
    // The -1 marks an unknown mode, which the check below refuses along with targets before the
    // start.
    int64 base = mode == kIBSeekSet   ? 0
                 : mode == kIBSeekCur ? static_cast<int64>(position_)
                 : mode == kIBSeekEnd ? static_cast<int64>(bytes_.size())
                                      : -1;
    if (base < 0 || base + pos < 0)
        return kInvalidArgument;
    position_ = static_cast<size_t>(base + pos);
    if (result)
        *result = static_cast<int64>(position_);
    return kResultOk;
}

tresult PLUGIN_API ByteStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = static_cast<int64>(position_);
    return kResultOk;
}

} // namespace ondrel3::host
