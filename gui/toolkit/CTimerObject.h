// Periodic calls on the main event loop: the toolkit's timer clients and the list that drives them.
#pragma once

#include <cstdint>

#include "CriticalSection.h"

namespace Meruv {

// Derive from it (usually as a second base) to be called back every interval registered with
// RegisterTimerObject. The destructor unregisters the object, so a client is never called after
// its destruction, also when it is destroyed inside its own onTimer. Main thread.
class CTimerObject
{
public:
    CTimerObject() = default;
    CTimerObject(const CTimerObject&) : CTimerObject() {}
    CTimerObject& operator=(const CTimerObject&) { return *this; }
    virtual ~CTimerObject();

    // elapsedMs: milliseconds since the client's previous call (or its registration); 0 for the
    // call made at registration.
    virtual void onTimer(int32_t elapsedMs);

    int64_t mLastTime = 0;   // the toolkit clock at the last call
};

// One entry of the timer list. Periods count in ticks of the base interval.
struct CTimerListItem
{
    CTimerObject* client = nullptr;   // not owned
    int64_t interval = 0;             // milliseconds
    int64_t countdown = 0;            // ticks left until the next call
    int64_t reload = 0;               // ticks between calls
    bool remove = false;              // swept at the start of the next tick
};

// Registers client (or changes the interval of a registered one, clearing a pending removal);
// intervals below 1 ms count as 1. All clients share one event-loop timer whose period (the base
// interval) is the smallest interval registered since the list was last empty; each client's
// period is its interval rounded down to a multiple of the base (at least one tick). With callNow
// the client gets onTimer(0) at once. Answers whether the event-loop timer is installed; when it
// could not be (no event loop), the client stays listed and the next registration tries again.
bool RegisterTimerObject(CTimerObject* client, int64_t intervalMs, bool callNow = false);
// Unregisters client. Always true. Safe inside any onTimer.
bool RemoveTimerObject(CTimerObject* client);
// The sweep's predicate: the item's remove flag.
bool checkRemoveTimerListItem(const CTimerListItem& item);

// The event-loop timer's callback (userData unused): one tick of every listed client.
void __Meruv_TimerItemListCallback(void* userData);

namespace GlobalTimer {
// Guards the timer list against registration and removal during a tick; the tick only try-locks.
Core::Threads::CriticalSection& __timer_critical();
}   // namespace GlobalTimer

// For tests and diagnostics.
int64_t getTimerBaseIntervalMs();
int getTimerListCount();
bool isTimerInstalled();

}   // namespace Meruv
