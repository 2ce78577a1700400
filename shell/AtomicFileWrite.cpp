#include "shell/AtomicFileWrite.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel3Files {

namespace {

bool isDirectory(const std::string& path)
{
    struct stat info
    {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeOne(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    return errno == EEXIST && isDirectory(path);
}

std::string parentOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& contents)
{
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(fd, contents.data() + written, contents.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += static_cast<std::size_t>(put);
    }
    return true;
}

// The new contents on disk under a fresh name in `path`'s folder; empty on failure (nothing left behind).
std::string writeTemporaryCopy(const std::string& path, const std::string& contents)
{
    // Hidden, and named after the file it will replace, should a crash ever leave one behind.
    std::string name = parentOf(path) + "/." + path.substr(path.find_last_of('/') + 1) + "-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return name;
    ::unlink(name.c_str());
    return {};
}

// Makes the rename itself durable. Filesystems that cannot sync a folder say EINVAL; nothing more can be done.
bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

bool makeDirectories(const std::string& path, mode_t mode)
{
    if (path.empty() || path[0] != '/')
        return false;
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (!makeOne(path.substr(0, slash), mode))
            return false;
    return makeOne(path, mode);
}

bool replaceFileAtomically(const std::string& path, const std::string& contents)
{
    const std::string temporary = writeTemporaryCopy(path, contents);
    if (temporary.empty())
        return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncFolder(parentOf(path));
}

} // namespace Ondrel3Files
