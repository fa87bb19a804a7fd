// One timer of the run-loop event loop, as the host's run loop sees it.
#pragma once

#include "IEventLoop.h"
#include "Vst3RunLoop.h"

#include <atomic>

namespace Tarsis {

// Reference counted, because a host may keep its own reference for a while after the timer was
// unregistered; once cancel() ran, onTimer does nothing. Main thread (the counter is atomic
// only because hosts may release from elsewhere).
class CRunLoopTimerHandler : public Steinberg::Linux::ITimerHandler
{
public:
    CRunLoopTimerHandler(Core::IEventLoop::TimerId id, uint32_t periodMs, Core::IEventLoop::TimerProc proc,
                         void* userData);

    CRunLoopTimerHandler(const CRunLoopTimerHandler&) = delete;
    CRunLoopTimerHandler& operator=(const CRunLoopTimerHandler&) = delete;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;
    void PLUGIN_API onTimer() override;

    void cancel() { mProc = nullptr; }
    Core::IEventLoop::TimerId getId() const { return mId; }
    uint32_t getPeriodMs() const { return mPeriodMs; }

private:
    virtual ~CRunLoopTimerHandler() = default;

    Core::IEventLoop::TimerId mId;
    uint32_t mPeriodMs;
    Core::IEventLoop::TimerProc mProc;
    void* mUserData;
    std::atomic<Steinberg::uint32> mReferences{1};
};

}   // namespace Tarsis
