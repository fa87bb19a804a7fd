// IdleList: the 25 ms idle tick of every open editor.
#include "IdleList.h"

#include "AutoLock.h"

#include <cstddef>

namespace Tarsis {

IdleList idleList;

IdleList::~IdleList()
{
    Core::Threads::AutoLock lock(&mLock);
    Core::removeEventLoopTimer(mTimer);
    mItems.clear();
}

void IdleList::add(IPluginEditor* editor)
{
    {
        Core::Threads::AutoLock lock(&mLock);
        mItems.push_back({editor, false});
    }
    installTimer();
}

void IdleList::setTimerInterval(int ms)
{
    if (ms == mPeriodMs) {
        return;
    }
    mPeriodMs = ms;
    if (!mTimer.isInstalled()) {
        return;
    }
    Core::Threads::AutoLock lock(&mLock);
    Core::removeEventLoopTimer(mTimer);
    installTimer();
}

void IdleList::installTimer()
{
    Core::Threads::AutoLock lock(&mLock);
    if (!mTimer.isInstalled()) {
        mTimer =
            Core::installEventLoopTimer(static_cast<uint32_t>(mPeriodMs), &IdleList::TimerCallback, this);
    }
}

void IdleList::remove(IPluginEditor* editor)
{
    Core::Threads::AutoLock lock(&mLock);
    for (idleListItem& item : mItems) {
        if (item.editor == editor) {
            item.removed = true;
        }
    }
}

void IdleList::TimerCallback(void* userData)
{
    if (userData) {
        static_cast<IdleList*>(userData)->tick();
    }
}

void IdleList::tick()
{
    if (!mLock.tryEnter()) {
        return;   // another thread holds the list: the next tick catches up
    }
    if (mItems.empty()) {
        Core::removeEventLoopTimer(mTimer);
        mLock.leave();
        return;
    }
    mItems.remove_if([](const idleListItem& item) { return item.removed; });
    // The pass visits the items present when it began: one added during an idle() is appended
    // behind them and idled from the next tick on, as its add() promises. Removals only mark, so
    // the iteration stays valid.
    std::size_t count = mItems.size();
    for (auto it = mItems.begin(); count > 0; ++it, --count) {
        if (!it->removed && it->editor && it->editor->isOpen()) {
            it->editor->idle();
        }
    }
    mLock.leave();
}

}   // namespace Tarsis
