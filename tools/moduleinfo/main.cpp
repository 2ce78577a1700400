// ondrel3-moduleinfo: writes a bundle's Contents/Resources/moduleinfo.json from what its factory
// answers, so that hosts can list the plug-in without loading it.
//   ondrel3-moduleinfo BUNDLE
// The snapshot images already in Contents/Resources/Snapshots are listed with their classes.
#include "host/BundleModule.h"
#include "host/ClassInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace ondrel3;

// Cuts the text at each '|' and drops empty pieces, so "Fx|Delay" gives ["Fx", "Delay"] and an
// empty text gives an empty array, which classEntry then leaves out of the entry.
Json splitSubCategories(const std::string& text)
{
    Json list = Json::array();
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further bar, find answers npos; clamping it to the size lets the last piece
        // run to the end, and start then lands one past the size and stops the loop.
        const size_t bar = std::min(text.find('|', start), text.size());
        if (bar > start)
            list.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return list;
}

// "<CID>_snapshot.png" is drawn at scale 1, "<CID>_snapshot_<scale>x.png" at that scale.
Json snapshotsOf(const fs::path& bundle, const std::string& classId)
{
    Json list = Json::array();
    const std::string prefix = classId + "_snapshot";
    // With an error code passed in, a bundle that has no Snapshots folder gives an empty list
    // instead of an exception.
    std::error_code ignored;
    std::vector<std::pair<double, std::string>> found;
    for (const auto& entry : fs::directory_iterator(bundle / "Contents/Resources/Snapshots", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".png")
            continue;
        // The 4 is the length of ".png". What is left is empty for the plain name and "_2.0x" for
        // a name ending in "_snapshot_2.0x.png".
        const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        double scale = 1.0;
        if (!rest.empty()) {
            // A scale suffix needs at least '_', one character and 'x'; other files that merely
            // share the prefix are passed over.
            if (rest.size() < 3 || rest.front() != '_' || rest.back() != 'x')
                continue;
            char* end = nullptr;
            const std::string number = rest.substr(1, rest.size() - 2);
            scale = std::strtod(number.c_str(), &end);
            // The number must be used up to its last character, and the negated comparison turns
            // away NaN along with zero and negative scales.
            if (end != number.c_str() + number.size() || !(scale > 0.0))
                continue;
        }
        found.emplace_back(scale, "Contents/Resources/Snapshots/" + name);
    }
    // Directory order is unspecified. Sorting by scale, then by path, keeps the JSON the same from
    // run to run.
    std::sort(found.begin(), found.end());
    for (const auto& [scale, path] : found)
        list.push_back(Json {{"Scale Factor", scale}, {"Path", path}});
    return list;
}

Json classEntry(const fs::path& bundle, const host::ClassDescription& description)
{
    // The same ID text serves as the "CID" value and as the file name prefix that snapshotsOf
    // looks for, so both must keep one spelling.
    const std::string classId = host::classIdText(description.classId);
    Json entry {{"CID", classId},
                {"Category", description.category},
                {"Name", description.name},
                {"Vendor", description.vendor},
                {"Version", description.version},
                {"SDKVersion", description.sdkVersion}};
    Json subCategories = splitSubCategories(description.subCategories);
    if (!subCategories.empty())
        entry["Sub Categories"] = subCategories;
    entry["Class Flags"] = description.classFlags;
    entry["Cardinality"] = description.cardinality;
    entry["Snapshots"] = snapshotsOf(bundle, classId);
    return entry;
}

// Leaves `info` untouched on failure; it is assigned only after the module has loaded and its
// classes are known.
bool moduleInfo(const fs::path& bundle, Json& info, std::string& error)
{
    auto module = host::BundleModule::load(bundle, error);
    if (!module)
        return false;
    const auto factory = host::describeFactory(module->factory());
    const auto classes = host::describeClasses(module->factory(), host::InfoLevel::Unicode3);
    // The empty check must come before classes.front() is read for the version below.
    if (!factory || classes.empty()) {
        error = "the factory describes no classes";
        return false;
    }
    Json flags {
        {"Unicode", (factory->flags & Steinberg::PFactoryInfo::kUnicode) != 0},
        {"Classes Discardable", (factory->flags & Steinberg::PFactoryInfo::kClassesDiscardable) != 0},
        {"Component Non Discardable", (factory->flags & Steinberg::PFactoryInfo::kComponentNonDiscardable) != 0}};
    // The module's version is that of its classes, as the factory reports it.
    info = Json {{"Name", bundle.stem().string()},
                 {"Version", classes.front().version},
                 {"Factory Info",
                  {{"Vendor", factory->vendor}, {"URL", factory->url}, {"E-Mail", factory->email}, {"Flags", flags}}}};
    Json list = Json::array();
    for (const auto& description : classes)
        list.push_back(classEntry(bundle, description));
    info["Classes"] = list;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ondrel3-moduleinfo BUNDLE\n");
        return 2;
    }
    fs::path bundle = fs::path(argv[1]);
    // A path typed with a trailing slash has an empty file name. Going to the parent turns
    // "X.vst3/" into "X.vst3", so that stem() gives the name "X".
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    Json info;
    std::string error;
    // The JSON is complete before the output file is opened, so a bundle that fails to load keeps
    // its earlier moduleinfo.json.
    if (!moduleInfo(bundle, info, error)) {
        std::fprintf(stderr, "ondrel3-moduleinfo: %s\n", error.c_str());
        return 2;
    }
    const fs::path path = bundle / "Contents/Resources/moduleinfo.json";
    std::ofstream file(path, std::ios::trunc);
    file << info.dump(2) << '\n';
    // Also catches a failed open, for instance when Contents/Resources does not exist: the stream
    // creates no folders, and output to a failed stream does nothing.
    if (!file) {
        std::fprintf(stderr, "ondrel3-moduleinfo: cannot write %s\n", path.c_str());
        return 2;
    }
    return 0;
}
