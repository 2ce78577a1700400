#pragma once
// The user's defaults for new instances, kept as one JSON object in
// ${XDG_CONFIG_HOME:-$HOME/.config}/velmora/ondrel3/preferences.json. Runs on the host's main thread
// (instance creation, the editor's save and reset); nothing here throws or logs.
#include "shell/PreferenceValues.h"
#include "shell/StartPreferences.h"

#include <cstddef>
#include <string>

namespace Ondrel3Preferences {

class PreferencesStore
{
public:
    // The per-user location, from the environment as it is now. XDG_CONFIG_HOME counts only when it
    // is an absolute path, HOME likewise; without either the store is unavailable.
    PreferencesStore();
    // preferences.json in `directory` (an absolute path); an empty one makes the store unavailable.
    explicit PreferencesStore(std::string directory);

    // The JSON file; empty when the store is unavailable.
    const std::string& path() const { return filePath; }

    // The validated keys; a missing, unreadable, oversized or corrupt file gives all keys absent.
    Values read() const;

    // Writes the present keys of `changes` over the file's, keeping every other key (unknown ones too),
    // as one atomic replacement. False on any failure, and the old file is then left as it was.
    bool write(const Values& changes) const;

    // More than this is not a preferences file but something hostile or broken; it reads as absent.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

private:
    std::string directory;
    std::string filePath;
};

} // namespace Ondrel3Preferences
