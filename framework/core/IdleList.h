// The list of open editors that one 25 ms UI-loop timer idles.
#pragma once

#include "CriticalSection.h"
#include "IEventLoop.h"
#include "IPluginEditor.h"

#include <cstdint>
#include <list>

namespace Tarsis {

struct idleListItem
{
    IPluginEditor* editor;   // not owned
    bool removed;
};

// Editors join when they open and leave when they close. The timer runs from the first add()
// until the first tick that finds the list empty (the tick after the one that deleted the last
// item). Everything runs on the main thread; the lock (recursive) serialises add, remove and
// the tick, and the tick only try-locks so it never blocks the event loop. Because the lock is
// recursive, an editor's idle() may itself call add() or remove().
class IdleList
{
public:
    static constexpr int32_t kPeriodMs = 25;

    IdleList() = default;
    virtual ~IdleList();

    IdleList(const IdleList&) = delete;
    IdleList& operator=(const IdleList&) = delete;

    void add(IPluginEditor* editor);
    // The idle period from now on (25 ms at start). A running timer is replaced by one of the new
    // period; without one only the period is stored, for the next add(). The current period changes
    // nothing. Main thread.
    void setTimerInterval(int ms);
    int getTimerInterval() const { return mPeriodMs; }
    // Marks every item of the editor; the next tick deletes them.
    void remove(IPluginEditor* editor);

    // The timer's callback; userData is the list.
    static void TimerCallback(void* userData);

    bool isTimerRunning() const { return mTimer.isInstalled(); }
    int getItemCount() const { return static_cast<int>(mItems.size()); }
    Core::Threads::CriticalSection& getLock() { return mLock; }

private:
    void tick();
    // The timer at the current period, unless one runs.
    void installTimer();

    std::list<idleListItem> mItems;
    Core::Threads::CriticalSection mLock;
    int32_t mPeriodMs = kPeriodMs;
    Core::EventLoopTimer mTimer;
};

// The bundle's one idle list.
extern IdleList idleList;

}   // namespace Tarsis
