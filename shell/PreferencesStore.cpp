#include "shell/PreferencesStore.h"

#include "shell/AtomicFileWrite.h"
#include "shell/BoundedFileRead.h"
#include "shell/PreferencesJson.h"

#include <cstdlib>
#include <utility>

namespace Ondrel3Preferences {

namespace {

constexpr const char* kVendorFolder = "/velmora/ondrel3";
constexpr const char* kFileName = "/preferences.json";
// Only the user may read the folders we create, as for any XDG configuration folder.
constexpr mode_t kFolderMode = 0700;

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

std::string defaultDirectory()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (isAbsolute(configHome))
        return std::string(configHome) + kVendorFolder;
    const char* home = std::getenv("HOME");
    if (isAbsolute(home))
        return std::string(home) + "/.config" + kVendorFolder;
    return {};
}

} // namespace

PreferencesStore::PreferencesStore() : PreferencesStore(defaultDirectory()) {}

PreferencesStore::PreferencesStore(std::string folder)
    : directory(isAbsolute(folder.c_str()) ? std::move(folder) : std::string()),
      filePath(directory.empty() ? std::string() : directory + kFileName)
{}

Values PreferencesStore::read() const
{
    if (filePath.empty())
        return {};
    try {
        const Ondrel3Files::BoundedRead file = Ondrel3Files::readBoundedRegularFile(filePath, kMaxFileBytes);
        if (file.status != Ondrel3Files::BoundedRead::Status::Read)
            return {};
        return parsePreferences(file.text);
    } catch (...) {
        // Only memory exhaustion can get here; defaults are the safe answer.
        return {};
    }
}

bool PreferencesStore::write(const Values& changes) const
{
    if (filePath.empty())
        return false;
    try {
        if (!Ondrel3Files::makeDirectories(directory, kFolderMode))
            return false;
        // A file we cannot read may hold keys we must keep: refuse rather than replace it blindly. One that
        // is corrupt, oversized or not a file at all has nothing worth keeping.
        const Ondrel3Files::BoundedRead old = Ondrel3Files::readBoundedRegularFile(filePath, kMaxFileBytes);
        if (old.status == Ondrel3Files::BoundedRead::Status::Failed)
            return false;
        const std::optional<std::string> text = mergePreferences(old.text, changes, kMaxFileBytes);
        return text && Ondrel3Files::replaceFileAtomically(filePath, *text);
    } catch (...) {
        return false;
    }
}

} // namespace Ondrel3Preferences
