// One timer of the run-loop event loop, as the host's run loop sees it.
#pragma once

#include "CRunLoopHandler.h"
#include "IEventLoop.h"

namespace Tarsis {

// Reference counted, because a host may keep its own reference for a while after the timer was
// unregistered; once cancel() ran, onTimer does nothing. Main thread (the counter is atomic
// only because hosts may release from elsewhere).
class CRunLoopTimerHandler : public CRunLoopHandler<Steinberg::Linux::ITimerHandler>
{
public:
    CRunLoopTimerHandler(Core::IEventLoop::TimerId id, uint32_t periodMs, Core::IEventLoop::TimerProc proc,
                         void* userData);

    void PLUGIN_API onTimer() override;

    void cancel() { mProc = nullptr; }
    Core::IEventLoop::TimerId getId() const { return mId; }
    uint32_t getPeriodMs() const { return mPeriodMs; }

private:
    ~CRunLoopTimerHandler() override = default;

    Core::IEventLoop::TimerId mId;
    uint32_t mPeriodMs;
    Core::IEventLoop::TimerProc mProc;
    void* mUserData;
};

}   // namespace Tarsis
