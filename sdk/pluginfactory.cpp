/*
 * Keeps a list of class descriptions paired with creation functions and serves it to a host by
 * index or by class id. Registration has to come first, since enumeration and creation both read
 * that list. Creation scans it for the id, calls the stored function and passes the new object on
 * through queryInterface. The factory counts its own references and deletes itself at zero, which
 * also lets go of the host context and clears the shared pointer if it still points here.
 */
#include "sdk/pluginfactory.h"

#include <cstring>

namespace Steinberg {

namespace {
CPluginFactory* gSharedFactory = nullptr;

// The three getClassInfo flavours differ only in how the stored PClassInfo2 is copied out.
template <typename Entry, typename Info, typename Copy>
tresult copyClassInfo(const Entry* entry, Info* info, Copy copy)
{
    // entryAt answers null for an index out of range, so a bad index and a missing output both end
    // here.
    if (!info || !entry)
        return kInvalidArgument;
    copy(entry->info, *info);
    return kResultOk;
}
} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
    // Another factory may have been made the shared one since; its pointer must survive this
    // destructor.
    if (gSharedFactory == this)
        gSharedFactory = nullptr;
    if (hostContext)
        hostContext->release();
}

CPluginFactory* CPluginFactory::sharedInstance() { return gSharedFactory; }

void CPluginFactory::setSharedInstance(CPluginFactory* factory) { gSharedFactory = factory; }

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // A second entry with the same id could never be created, because createInstance stops at the
    // first match.
    if (!create || isClassRegistered(info.cid))
        return false;
    classes.push_back({info, create, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const
{
    for (const ClassEntry& entry : classes)
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) == 0)
            return true;
    return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    // With three classes, 0 to 2 pass while -1 and 3 give null. The pointer answered can go stale
    // when registerClass grows the vector, so callers copy from it at once.
    if (index < 0 || index >= static_cast<int32>(classes.size()))
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes.size()); }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    return copyClassInfo(entryAt(index), info, [](const PClassInfo2& from, PClassInfo& to) {
        to = PClassInfo(from.cid, from.cardinality, from.category, from.name);
    });
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    return copyClassInfo(entryAt(index), info, [](const PClassInfo2& from, PClassInfo2& to) { to = from; });
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    return copyClassInfo(entryAt(index), info, [](const PClassInfo2& from, PClassInfoW& to) { to.fromAscii(from); });
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    for (const ClassEntry& entry : classes) {
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.create(entry.context);
        if (!instance)
            return kOutOfMemory;
        // The creation function hands over one reference; queryInterface adds the caller's own.
        const tresult result = instance->queryInterface(iid, obj);
        // Drops the creation reference: on success the caller's own remains, on failure the object
        // goes away unless something else holds it.
        instance->release();
        if (result != kResultOk)
            *obj = nullptr;
        return result == kResultOk ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    // Taking the new reference before dropping the old one keeps the object alive when the same
    // context is set again.
    if (context)
        context->addRef();
    if (hostContext)
        hostContext->release();
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() { return ++refCount; }

uint32 PLUGIN_API CPluginFactory::release()
{
    // Kept in a local because the member is gone once the object has deleted itself.
    const uint32 remaining = --refCount;
    if (remaining == 0)
        delete this;
    return remaining;
}

} // namespace Steinberg
