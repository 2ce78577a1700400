// ondrel3-presets: writes every factory preset of the table as a .vstpreset file into one folder.
//   ondrel3-presets FOLDER
// Files in FOLDER that the table no longer names are removed, so a renamed preset leaves no copy.
#include "presets/FactoryPresets.h"
#include "presets/PresetWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A failed open leaves the stream in a failed state and the write then does nothing, so the one
// check at the end covers both.
bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Looks at the folder's top level only and leaves other extensions alone. Errors are dropped, so a
// file that can't be removed does not fail the run.
void removeStale(const fs::path& folder, const std::set<std::string>& names)
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().extension() == ".vstpreset" && !names.count(entry.path().filename().string()))
            fs::remove(entry.path(), ignored);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ondrel3-presets FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code made;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "ondrel3-presets: cannot create %s\n", folder.c_str());
        return 2;
    }
    std::set<std::string> names;
    for (const auto& preset : Ondrel3Presets::factoryPresets()) {
        std::vector<uint8_t> bytes;
        std::string error;
        const fs::path path = folder / Ondrel3Presets::presetFileName(preset);
        // presetFile gives a reason in `error` and writeFile does not, so an empty `error` below
        // means the write failed.
        if (!Ondrel3Presets::presetFile(preset, bytes, error) || !writeFile(path, bytes)) {
            std::fprintf(stderr, "ondrel3-presets: %s\n",
                         error.empty() ? ("cannot write " + path.string()).c_str() : error.c_str());
            return 2;
        }
        names.insert(path.filename().string());
    }
    // Runs only once every preset is written: a failure above returns first, so old files are not
    // removed after an incomplete run.
    removeStale(folder, names);
    return 0;
}
