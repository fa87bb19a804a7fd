// CRunLoopTimerHandler: a timer callback behind the host's ITimerHandler.
#include "CRunLoopTimerHandler.h"

using namespace Steinberg;

namespace Tarsis {

CRunLoopTimerHandler::CRunLoopTimerHandler(Core::IEventLoop::TimerId id, uint32_t periodMs,
                                           Core::IEventLoop::TimerProc proc, void* userData)
    : mId(id), mPeriodMs(periodMs), mProc(proc), mUserData(userData)
{}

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
