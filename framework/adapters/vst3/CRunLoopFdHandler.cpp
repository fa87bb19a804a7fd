// CRunLoopFdHandler: the host's IEventHandler calling back into the view.
#include "CRunLoopFdHandler.h"

using namespace Steinberg;

namespace Tarsis {

tresult PLUGIN_API CRunLoopFdHandler::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    if (answerInterface<Linux::IEventHandler>(iid, this, obj)) {
        return kResultOk;
    }
    if (iidEqual(iid, FUnknown::iid.bytes)) {
        addRef();
        *obj = static_cast<FUnknown*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CRunLoopFdHandler::addRef()
{
    return ++mReferences;
}

uint32 PLUGIN_API CRunLoopFdHandler::release()
{
    const uint32 left = --mReferences;
    if (left == 0) {
        delete this;
    }
    return left;
}

void PLUGIN_API CRunLoopFdHandler::onFDIsSet(Linux::FileDescriptor)
{
    if (mProc == nullptr) {
        return;
    }
    addRef();
    mProc(mUserData);
    release();
}

}   // namespace Tarsis
