#pragma once
// What a host reads from a plug-in factory: the vendor description and every class description, at each of the
// three levels of the factory interfaces (plain, IPluginFactory2, IPluginFactory3 with UTF-16 strings).

#include "pluginterfaces/base/ipluginbase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ondrel3::host {

struct FactoryDescription
{
    std::string vendor;
    std::string url;
    std::string email;
    int32_t flags = 0;
};

enum class InfoLevel
{
    Basic,
    Ascii2,
    Unicode3
};

// Strings from the Unicode level are converted to UTF-8; fields a level lacks stay empty or 0.
struct ClassDescription
{
    std::array<uint8_t, 16> classId {};
    int32_t cardinality = 0;
    std::string category;
    std::string name;
    uint32_t classFlags = 0;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
};

// A class ID as hosts write it in file names and moduleinfo.json: 32 upper-case hex digits, the 16
// bytes in the order the factory hands them out.
std::string classIdText(const std::array<uint8_t, 16>& classId);

std::optional<FactoryDescription> describeFactory(Steinberg::IPluginFactory* factory);
std::vector<ClassDescription> describeClasses(Steinberg::IPluginFactory* factory, InfoLevel level);

} // namespace ondrel3::host
