// CRunLoopTimerHandler: a timer callback behind the host's ITimerHandler.
#include "CRunLoopTimerHandler.h"

using namespace Steinberg;

namespace Tarsis {

CRunLoopTimerHandler::CRunLoopTimerHandler(Core::IEventLoop::TimerId id, uint32_t periodMs,
                                           Core::IEventLoop::TimerProc proc, void* userData)
    : mId(id), mPeriodMs(periodMs), mProc(proc), mUserData(userData)
{}

tresult PLUGIN_API CRunLoopTimerHandler::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    if (answerInterface<Linux::ITimerHandler>(iid, this, obj)) {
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

uint32 PLUGIN_API CRunLoopTimerHandler::addRef()
{
    return ++mReferences;
}

uint32 PLUGIN_API CRunLoopTimerHandler::release()
{
    const uint32 left = --mReferences;
    if (left == 0) {
        delete this;
    }
    return left;
}

void PLUGIN_API CRunLoopTimerHandler::onTimer()
{
    // The callback may remove this very timer, which drops the loop's reference: hold one of
    // our own until it returns.
    if (mProc == nullptr) {
        return;
    }
    addRef();
    mProc(mUserData);
    release();
}

}   // namespace Tarsis
