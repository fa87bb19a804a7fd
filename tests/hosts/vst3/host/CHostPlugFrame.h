// The frame our VST 3 test host puts around an editor view: resize requests and a run loop.
#pragma once

#include "CHostObjects.h"
#include "Vst3RunLoop.h"
#include "Vst3View.h"

#include <cstdint>
#include <vector>

namespace TarsisTestHost {

// Like a Linux host's plug-in window, the frame answers IRunLoop: timers and descriptor handlers
// registered with it run from runFor() (real time, polling the descriptors) or, for tests that
// keep time themselves, from fireTimers(). Registration takes a reference on the handler, as a
// careful host does, and unregistration gives it back. resizeView resizes the host's side and
// tells the view (onSize). One thread: the test's.
class CHostPlugFrame : public CHostObject<IPlugFrame, Linux::IRunLoop>
{
public:
    CHostPlugFrame() = default;
    ~CHostPlugFrame() override;   // releases what is still registered

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override;

    // Runs the loop for about milliseconds of real time: due timers fire, readable descriptors
    // call their handlers. Returns the number of timer calls.
    int runFor(uint32_t milliseconds);
    // Calls every registered timer once (in registration order), as if each period had passed.
    int fireTimers();

    int getTimerCount() const { return static_cast<int>(mTimers.size()); }
    int getEventHandlerCount() const { return static_cast<int>(mHandlers.size()); }
    // The period a handler was registered with; 0 when it is not registered.
    uint64_t getTimerPeriod(Linux::ITimerHandler* handler) const;
    int getResizeCount() const { return mResizeCount; }
    const ViewRect& getLastResize() const { return mLastResize; }
    // A frame that answers no run loop, like hosts of other systems.
    void setAnswersRunLoop(bool answers) { mAnswersRunLoop = answers; }
    // How resizeView answers a request: agreeing (and telling the view through onSize at once, or
    // not at all, as hosts that resize later do) or refusing.
    void setResizeAnswer(tresult answer, bool callsOnSize = true)
    {
        mResizeAnswer = answer;
        mResizeCallsOnSize = callsOnSize;
    }

private:
    struct Timer
    {
        Linux::ITimerHandler* handler;
        uint64_t periodMs;
        uint64_t dueMs;
    };
    struct Handler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    bool isTimerRegistered(Linux::ITimerHandler* handler) const;

    std::vector<Timer> mTimers;
    std::vector<Handler> mHandlers;
    int mResizeCount = 0;
    ViewRect mLastResize{0, 0, 0, 0};
    bool mAnswersRunLoop = true;
    tresult mResizeAnswer = kResultTrue;
    bool mResizeCallsOnSize = true;
};

}   // namespace TarsisTestHost
