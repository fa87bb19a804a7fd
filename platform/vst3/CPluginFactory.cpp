// The module's class registry.
#include "CPluginFactory.h"

#include <cstring>

namespace Steinberg {

// Keeps the module's registered classes in mClasses and serves the host from that list: it counts
// them, copies out their descriptions by index and creates instances by class id. Registration
// refuses an id that is already present, so the search in createInstance can stop at its first
// match. The factory is reference counted and deletes itself when the last reference is released.
CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info)
{}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction createFunction, void* context)
{
    if (info == nullptr || createFunction == nullptr || isClassRegistered(info->cid)) {
        return false;
    }
    mClasses.push_back({*info, createFunction, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const
{
    for (const ClassEntry& entry : mClasses) {
        if (iidEqual(entry.info.cid, cid)) {
            return true;
        }
    }
    return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    // One IPluginFactory2 pointer serves all three ids, because that interface extends the other
    // two.
    if (iidEqual(iid, FUnknown::iid.bytes) || iidEqual(iid, IPluginFactory::iid.bytes) ||
        iidEqual(iid, IPluginFactory2::iid.bytes)) {
        // The reference taken here belongs to the caller, who must release it.
        addRef();
        *obj = static_cast<IPluginFactory2*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return ++mReferences;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    // The count is kept in a local because mReferences is gone after the delete.
    const uint32 left = --mReferences;
    if (left == 0) {
        delete this;
    }
    return left;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr) {
        return kInvalidArgument;
    }
    *info = mFactoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (info == nullptr) {
        return kInvalidArgument;
    }
    // Checked while still signed; a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= countClasses()) {
        return kInvalidArgument;
    }
    const PClassInfo2& source = mClasses[static_cast<std::size_t>(index)].info;
    // Copied field by field, because the older PClassInfo holds only part of a PClassInfo2.
    std::memcpy(info->cid, source.cid, sizeof(TUID));
    info->cardinality = source.cardinality;
    std::memcpy(info->category, source.category, sizeof(info->category));
    std::memcpy(info->name, source.name, sizeof(info->name));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (info == nullptr) {
        return kInvalidArgument;
    }
    if (index < 0 || index >= countClasses()) {
        return kInvalidArgument;
    }
    *info = mClasses[static_cast<std::size_t>(index)].info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr) {
        return kInvalidArgument;
    }
    for (const ClassEntry& entry : mClasses) {
        // Despite its string type, cid is compared as raw id bytes, not as text.
        if (!iidEqual(entry.info.cid, cid)) {
            continue;
        }
        FUnknown* instance = entry.create(entry.context);
        if (instance == nullptr) {
            return kOutOfMemory;
        }
        // The new object starts with one reference and a successful query adds the caller's. The
        // release drops the first, leaving one (1, 2, 1); after a failed query it lets go of the
        // object.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            // Whatever error the query gave, the host sees kNoInterface.
            return kNoInterface;
        }
        return kResultOk;
    }
    // An unknown class id gets the same answer as an unsupported interface.
    return kNoInterface;
}

}   // namespace Steinberg
