#pragma once
// Reads a small file that someone else may have replaced with anything: only a regular file is read,
// never more than a limit, and opening never waits (a FIFO in its place must not hang the host).
#include <cstddef>
#include <string>

namespace Ondrel3Files {

struct BoundedRead
{
    enum class Status
    {
        Read,     // `text` holds the whole file
        Missing,  // nothing at the path
        Unusable, // not a regular file, or larger than the limit
        Failed,   // there is a file, but it could not be read (permissions, I/O)
    };
    Status status = Status::Missing;
    std::string text;
};

BoundedRead readBoundedRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace Ondrel3Files
