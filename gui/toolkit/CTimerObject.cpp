// The toolkit's timer list: one event-loop timer shared by every timer client of the module.
#include "CTimerObject.h"

#include <algorithm>
#include <vector>

#include "AutoLock.h"
#include "IEventLoop.h"
#include "IFrame.h"
#include "ModuleObject.h"

namespace Meruv {
namespace {

using Core::Threads::AutoLock;

struct TimerListState
{
    std::vector<CTimerListItem> items;
    Core::EventLoopTimer timer;
    int64_t baseIntervalMs = 0;
    uint64_t emptiedCount = 0;   // rises whenever removal empties the list
    Core::Threads::CriticalSection lock;
};

// At unload the event-loop timer goes; the list is freed once no client is left (a client still
// listed may unregister later, during static destruction, and then still finds it).
bool releaseTimerList(TimerListState& timers)
{
    AutoLock lock(&timers.lock);
    Core::removeEventLoopTimer(timers.timer);
    return std::all_of(timers.items.begin(), timers.items.end(),
                       [](const CTimerListItem& item) { return item.remove; });
}

// Made on first use.
Core::CModuleObject<TimerListState> gState(&releaseTimerList);

TimerListState& state()
{
    return gState.get();
}

int64_t now()
{
    return int64_t(IFrame::getTicks());
}

int64_t ticksFor(int64_t intervalMs, int64_t baseMs)
{
    return baseMs > 0 ? intervalMs / baseMs : 0;
}

void reloadAll(TimerListState& timers)
{
    for (CTimerListItem& item : timers.items)
        item.countdown = item.reload = ticksFor(item.interval, timers.baseIntervalMs);
}

void installTimer(TimerListState& timers)
{
    timers.timer =
        Core::installEventLoopTimer(uint32_t(timers.baseIntervalMs), &__Meruv_TimerItemListCallback, nullptr);
}

int64_t smallestInterval(const TimerListState& timers)
{
    int64_t smallest = 0;
    for (const CTimerListItem& item : timers.items) {
        if (item.interval == 0)
            continue;
        if (smallest == 0 || item.interval < smallest)
            smallest = item.interval;
    }
    return smallest;
}

}   // namespace

Core::Threads::CriticalSection& GlobalTimer::__timer_critical()
{
    return state().lock;
}

CTimerObject::~CTimerObject()
{
    RemoveTimerObject(this);
}

void CTimerObject::onTimer(int32_t)
{}

bool checkRemoveTimerListItem(const CTimerListItem& item)
{
    return item.remove;
}

bool RegisterTimerObject(CTimerObject* client, int64_t intervalMs, bool callNow)
{
    if (client == nullptr)
        return false;
    intervalMs = std::max<int64_t>(intervalMs, 1);
    TimerListState& timers = state();

    const int64_t minimum = smallestInterval(timers);
    if (intervalMs < minimum && timers.timer.isInstalled()) {
        AutoLock lock(&timers.lock);
        Core::removeEventLoopTimer(timers.timer);
        timers.baseIntervalMs = intervalMs;
        reloadAll(timers);
        installTimer(timers);
    } else if (!timers.timer.isInstalled()) {
        AutoLock lock(&timers.lock);
        timers.baseIntervalMs = intervalMs;
        reloadAll(timers);
        installTimer(timers);
    }

    AutoLock lock(&timers.lock);
    auto listed = std::find_if(timers.items.begin(), timers.items.end(),
                               [client](const CTimerListItem& item) { return item.client == client; });
    const int64_t ticks = ticksFor(intervalMs, timers.baseIntervalMs);
    if (listed != timers.items.end()) {
        listed->interval = intervalMs;
        listed->countdown = listed->reload = ticks;
        listed->remove = false;
        if (callNow)
            client->onTimer(0);
        client->mLastTime = now();
    } else {
        if (callNow)
            client->onTimer(0);
        client->mLastTime = now();
        timers.items.push_back(CTimerListItem{client, intervalMs, ticks, ticks, false});
    }
    return timers.timer.isInstalled();
}

bool RemoveTimerObject(CTimerObject* client)
{
    if (gState.existing() == nullptr) {
        return true;   // never listed, or the list was freed at unload
    }
    TimerListState& timers = state();
    AutoLock lock(&timers.lock);
    if (timers.items.empty())
        return true;
    if (timers.items.size() > 1) {
        for (CTimerListItem& item : timers.items) {
            if (item.client == client)
                item.remove = true;
        }
        return true;
    }
    if (timers.items.front().client == client) {
        Core::removeEventLoopTimer(timers.timer);
        timers.items.clear();
        ++timers.emptiedCount;
    }
    return true;
}

void __Meruv_TimerItemListCallback(void*)
{
    TimerListState& timers = state();
    if (!timers.lock.tryEnter())
        return;   // a registration holds the list: the next tick catches up
    if (!timers.items.empty()) {
        timers.items.erase(std::remove_if(timers.items.begin(), timers.items.end(), checkRemoveTimerListItem),
                           timers.items.end());
        if (timers.items.empty())
            Core::removeEventLoopTimer(timers.timer);   // every client left: nothing to tick for
        const int64_t time = now();
        // By index: a client may register others (appended) or unregister any (flagged) meanwhile.
        // Clients registered during this tick wait for their first full period.
        const size_t listedAtStart = timers.items.size();
        for (size_t index = 0; index < listedAtStart && index < timers.items.size(); ++index) {
            if (timers.items[index].client == nullptr || timers.items[index].remove)
                continue;   // unregistered earlier in this tick: its client may be gone
            if (--timers.items[index].countdown > 0)
                continue;
            CTimerObject* client = timers.items[index].client;
            const uint64_t emptiedBefore = timers.emptiedCount;
            client->onTimer(int32_t(time - client->mLastTime));
            if (timers.items.empty() || timers.emptiedCount != emptiedBefore)
                break;   // the client removed the last registration (and may be gone)
            CTimerListItem& item = timers.items[index];
            if (item.remove)
                continue;   // the client may be destroyed: leave it to the next sweep
            item.countdown = item.reload;
            client->mLastTime = time;
        }
    }
    timers.lock.leave();
}

int64_t getTimerBaseIntervalMs()
{
    return state().baseIntervalMs;
}

int getTimerListCount()
{
    return int(state().items.size());
}

bool isTimerInstalled()
{
    return state().timer.isInstalled();
}

}   // namespace Meruv
