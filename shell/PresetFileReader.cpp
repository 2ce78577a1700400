/*
 * Reads a preset file into memory and copies out its component and controller chunks, giving a
 * distinct result for each reason to refuse it. readPresetFile checks the file itself and passes
 * the bytes to parsePreset, which also works alone on bytes already in memory. The caller's chunks
 * are replaced only when the result is Ok.
 */
#include "shell/PresetFileReader.h"

#include "shell/Ondrel3Ids.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel3Presets {

namespace {
using Steinberg::Vst::PresetFile;

// The bytes of one chunk, which must lie inside the file.
bool chunkBytes(const PresetFile& preset, Steinberg::Vst::ChunkType which, const uint8_t* data, size_t size,
                std::vector<uint8_t>& out)
{
    const PresetFile::Entry* entry = preset.getEntry(which);
    // The order matters: negatives go before the casts, and offset <= size is settled before the
    // subtraction, which could otherwise wrap. With 100 bytes, offset 90 and size 20, 20 exceeds
    // the remaining 10 and the chunk is refused.
    if (!entry || entry->offset < 0 || entry->size < 0 || static_cast<uint64_t>(entry->offset) > size ||
        static_cast<uint64_t>(entry->size) > size - static_cast<uint64_t>(entry->offset))
        return false;
    out.assign(data + entry->offset, data + entry->offset + entry->size);
    return true;
}

bool readAll(int fd, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.resize(size);
    size_t done = 0;
    // read() may deliver less than asked, hence the loop. A return of 0 means the file became
    // shorter after its size was taken, and that counts as failure.
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size - done);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}
} // namespace

ReadResult parsePreset(const uint8_t* data, size_t size, PresetChunks& out)
{
    if (!data || size == 0)
        return ReadResult::NotAPreset;
    // The stream works directly on the caller's bytes without copying them, so they must outlive
    // it. The cast only satisfies the constructor; the stream is just read here.
    Steinberg::IPtr<Steinberg::MemoryStream> stream =
        Steinberg::owned(new Steinberg::MemoryStream(const_cast<uint8_t*>(data), static_cast<Steinberg::TSize>(size)));
    PresetFile preset(stream);
    if (!preset.readChunkList())
        return ReadResult::NotAPreset;
    if (preset.getClassID() != Ondrel3Ids::kProcessorUID)
        return ReadResult::OtherPlugin;
    // Collected locally so that a failure further down leaves `out` untouched.
    PresetChunks chunks;
    if (!chunkBytes(preset, Steinberg::Vst::kComponentState, data, size, chunks.component) || chunks.component.empty())
        return ReadResult::NoComponentState;
    // The controller chunk is optional: when it is missing or out of bounds, the vector stays
    // empty and the preset still loads.
    chunkBytes(preset, Steinberg::Vst::kControllerState, data, size, chunks.controller);
    out = std::move(chunks);
    return ReadResult::Ok;
}

ReadResult readPresetFile(const std::string& path, PresetChunks& out)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang the caller before the file
    // type could be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ReadResult::Unreadable;
    struct stat status
    {};
    ReadResult result = ReadResult::Ok;
    std::vector<uint8_t> bytes;
    // Checking the open descriptor, not the path, means the file examined is the one read. Type
    // and size come before readAll because it allocates the full size at once.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        result = ReadResult::NotARegularFile;
    else if (static_cast<uint64_t>(status.st_size) > kMaxPresetFileBytes)
        result = ReadResult::TooLarge;
    else if (!readAll(fd, static_cast<size_t>(status.st_size), bytes))
        result = ReadResult::Unreadable;
    ::close(fd);
    // An empty regular file gets this far with zero bytes, and parsePreset answers NotAPreset.
    return result == ReadResult::Ok ? parsePreset(bytes.data(), bytes.size(), out) : result;
}

} // namespace Ondrel3Presets
