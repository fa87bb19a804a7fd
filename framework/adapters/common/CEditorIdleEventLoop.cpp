// CEditorIdleEventLoop: timers fired from the host's periodic hooks.
#include "CEditorIdleEventLoop.h"

#include "ModuleObject.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace Tarsis {

namespace {

constexpr uint64_t kNotStarted = std::numeric_limits<uint64_t>::max();

// Freed when the library is unloaded (or the process ends), but only once no timer is left on it:
// the idle list and the toolkit's timer list are globals that may remove their timers during their
// own destruction, whatever the order, and an installed timer means its owner still holds the loop.
bool releaseBundleLoop(CEditorIdleEventLoop& loop)
{
    if (loop.getTimerCount() != 0) {
        return false;
    }
    if (Core::getCurrentEventLoop() == &loop) {
        Core::setCurrentEventLoop(nullptr);
    }
    return true;
}

Core::CModuleObject<CEditorIdleEventLoop> gBundleLoop(&releaseBundleLoop);

}   // namespace

CEditorIdleEventLoop& CEditorIdleEventLoop::bundleLoop()
{
    return gBundleLoop.get();
}

uint64_t CEditorIdleEventLoop::nowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Core::IEventLoop::TimerId CEditorIdleEventLoop::installTimer(uint32_t periodMs, TimerProc proc,
                                                             void* userData)
{
    if (proc == nullptr) {
        return 0;
    }
    // The period counts from the next idle call: the clock is only read there.
    const TimerId id = mNextId++;
    mTimers.push_back({id, std::max<uint32_t>(periodMs, 1), kNotStarted, proc, userData});
    return id;
}

void CEditorIdleEventLoop::removeTimer(TimerId id)
{
    std::erase_if(mTimers, [id](const Timer& timer) { return timer.id == id; });
}

bool CEditorIdleEventLoop::hasTimer(TimerId id) const
{
    return std::any_of(mTimers.begin(), mTimers.end(), [id](const Timer& timer) { return timer.id == id; });
}

void CEditorIdleEventLoop::setEventPump(Pump pump, void* userData)
{
    mPump = pump;
    mPumpData = userData;
}

bool CEditorIdleEventLoop::isUIThread() const
{
    return mUIThread == std::thread::id{} || mUIThread == std::this_thread::get_id();
}

void CEditorIdleEventLoop::idle()
{
    idleAt(nowMs());
}

int CEditorIdleEventLoop::idleAt(uint64_t now)
{
    if (!isUIThread()) {
        return 0;
    }
    if (mPump != nullptr) {
        mPump(mPumpData);
    }
    // Callbacks may install and remove timers (their own included), so only ids are kept across
    // a call and each timer is looked up again before it fires. Timers installed during this
    // pass start counting at the next one.
    std::vector<TimerId> due;
    for (Timer& timer : mTimers) {
        if (timer.dueMs == kNotStarted) {
            timer.dueMs = now + timer.periodMs;
        } else if (timer.dueMs <= now) {
            due.push_back(timer.id);
        }
    }
    int calls = 0;
    for (TimerId id : due) {
        auto it =
            std::find_if(mTimers.begin(), mTimers.end(), [id](const Timer& timer) { return timer.id == id; });
        if (it == mTimers.end()) {
            continue;
        }
        // Keep the rhythm when the host idles often; after a stall start afresh instead of
        // catching up.
        it->dueMs += it->periodMs;
        if (it->dueMs <= now) {
            it->dueMs = now + it->periodMs;
        }
        const TimerProc proc = it->proc;
        void* const userData = it->userData;
        proc(userData);
        ++calls;
    }
    return calls;
}

}   // namespace Tarsis
