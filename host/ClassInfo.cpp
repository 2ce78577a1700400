/*
 * Copies a factory's fixed-size records into structures with std::string fields. The two
 * fixedString overloads take narrow and UTF-16 arrays, which lets the fromBasic and fromExtended
 * templates serve different record types with the same code. describeClasses chooses the record
 * type by the requested level.
 */
#include "host/ClassInfo.h"

#include "host/TextConversion.h"

#include <cstring>

namespace ondrel3::host {

using namespace Steinberg;

namespace {

// An array filled to its last character has no terminator, so strnlen limits the search to N.
template <size_t N>
std::string fixedString(const char8 (&text)[N])
{
    return std::string(text, strnlen(text, N));
}

// Stops at the first zero or at N; the u16string then supplies the terminator that an array filled
// to the end lacks.
template <size_t N>
std::string fixedString(const char16 (&text)[N])
{
    std::u16string wide;
    for (size_t i = 0; i < N && text[i] != 0; ++i)
        wide.push_back(static_cast<char16_t>(text[i]));
    return toUtf8(wide.c_str());
}

// As a parameter, cid is only a pointer, so the length is written out; sizeof would give the
// pointer's size.
void copyId(ClassDescription& out, const TUID cid) { std::memcpy(out.classId.data(), cid, 16); }

// Every class-info flavour carries these; PClassInfoW keeps its name in UTF-16.
template <class Info>
ClassDescription fromBasic(const Info& info)
{
    ClassDescription out;
    copyId(out, info.cid);
    out.cardinality = info.cardinality;
    out.category = fixedString(info.category);
    out.name = fixedString(info.name);
    return out;
}

// Needs a record with the extended fields, as PClassInfo2 and PClassInfoW have; fromBasic fills
// the common part.
template <class Info>
ClassDescription fromExtended(const Info& info)
{
    ClassDescription out = fromBasic(info);
    out.classFlags = info.classFlags;
    out.subCategories = fixedString(info.subCategories);
    out.vendor = fixedString(info.vendor);
    out.version = fixedString(info.version);
    out.sdkVersion = fixedString(info.sdkVersion);
    return out;
}

} // namespace

std::string classIdText(const std::array<uint8_t, 16>& classId)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : classId) {
        // High half first: 0xA3 becomes "A3".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

std::optional<FactoryDescription> describeFactory(IPluginFactory* factory)
{
    PFactoryInfo info {};
    if (!factory || factory->getFactoryInfo(&info) != kResultOk)
        return std::nullopt;
    return FactoryDescription {fixedString(info.vendor), fixedString(info.url), fixedString(info.email), info.flags};
}

std::vector<ClassDescription> describeClasses(IPluginFactory* factory, InfoLevel level)
{
    std::vector<ClassDescription> classes;
    if (!factory)
        return classes;
    // Each pointer is null when the factory lacks that interface. The loop then adds nothing for
    // that level and does not fall back to a lower one.
    FUnknownPtr<IPluginFactory2> factory2(factory);
    FUnknownPtr<IPluginFactory3> factory3(factory);
    // A class whose info call fails is left out, so an index in the result can differ from the
    // factory's index.
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        if (level == InfoLevel::Unicode3 && factory3) {
            PClassInfoW info {};
            if (factory3->getClassInfoUnicode(i, &info) == kResultOk)
                classes.push_back(fromExtended(info));
        } else if (level == InfoLevel::Ascii2 && factory2) {
            PClassInfo2 info {};
            if (factory2->getClassInfo2(i, &info) == kResultOk)
                classes.push_back(fromExtended(info));
        } else if (level == InfoLevel::Basic) {
            PClassInfo info {};
            if (factory->getClassInfo(i, &info) == kResultOk)
                classes.push_back(fromBasic(info));
        }
    }
    return classes;
}

} // namespace ondrel3::host
