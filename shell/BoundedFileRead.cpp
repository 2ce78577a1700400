/*
 * Opens the path once and runs both the type check and the read on that descriptor, so both
 * concern the same file even if the path is replaced meanwhile.
 */
#include "shell/BoundedFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel3Files {

namespace {

using Status = BoundedRead::Status;

// Reads up to maxBytes + 1 bytes, so that a file over the limit is told apart from one exactly at it.
Status readAll(int fd, std::size_t maxBytes, std::string& text)
{
    text.resize(maxBytes + 1);
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::Failed;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // With a limit of 10, an 11-byte file fills the buffer and stops here, while a 4-byte file
    // leaves filled at 4 and is trimmed to it.
    if (filled > maxBytes)
        return Status::Unusable;
    text.resize(filled);
    return Status::Read;
}

} // namespace

BoundedRead readBoundedRegularFile(const std::string& path, std::size_t maxBytes)
{
    BoundedRead result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so nothing can exist there either.
        result.status = (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Failed;
        return result;
    }
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        result.status = Status::Failed;
    else if (!S_ISREG(info.st_mode))
        result.status = Status::Unusable;
    else
        result.status = readAll(fd, maxBytes, result.text);
    ::close(fd);
    // A failed or oversized read leaves its buffer in text.
    if (result.status != Status::Read)
        result.text.clear();
    return result;
}

} // namespace Ondrel3Files
