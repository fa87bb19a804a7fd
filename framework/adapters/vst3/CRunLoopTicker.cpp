// CRunLoopTicker: one timer on the first offered host run loop.
#include "CRunLoopTicker.h"

#include "CEditorIdleEventLoop.h"
#include "CRunLoopTimerHandler.h"
#include "ModuleObject.h"

#include <algorithm>

using namespace Steinberg;

namespace Tarsis {

CRunLoopTicker::CRunLoopTicker(void (*tick)(void*), void* userData)
    : mTimer(new CRunLoopTimerHandler(1, kTickMs, tick != nullptr ? tick : &CRunLoopTicker::tickBundleLoop,
                                      tick != nullptr ? userData : nullptr))
{}

CRunLoopTicker::~CRunLoopTicker()
{
    if (Linux::IRunLoop* active = getActiveRunLoop()) {
        active->unregisterTimer(mTimer);
    }
    mTimer->cancel();
    mTimer->release();
    for (Linux::IRunLoop* runLoop : mRunLoops) {
        runLoop->release();
    }
}

namespace {

// Freed when the library is unloaded, unless a host still holds a view that offered its run loop
// (the ticker then stays with the loop it references).
bool releaseBundleTicker(CRunLoopTicker& ticker)
{
    return ticker.getRunLoopCount() == 0;
}

Core::CModuleObject<CRunLoopTicker> gBundleTicker(&releaseBundleTicker);

}   // namespace

CRunLoopTicker& CRunLoopTicker::bundleTicker()
{
    return gBundleTicker.get();
}

void CRunLoopTicker::tickBundleLoop(void*)
{
    CEditorIdleEventLoop::bundleLoop().idle();
}

Linux::IRunLoop* CRunLoopTicker::getActiveRunLoop() const
{
    return mRunLoops.empty() ? nullptr : mRunLoops.front();
}

void CRunLoopTicker::addRunLoop(Linux::IRunLoop* runLoop)
{
    if (runLoop == nullptr) {
        return;
    }
    runLoop->addRef();
    mRunLoops.push_back(runLoop);
    if (mRunLoops.size() == 1) {
        runLoop->registerTimer(mTimer, kTickMs);
    }
}

void CRunLoopTicker::removeRunLoop(Linux::IRunLoop* runLoop)
{
    auto it = std::find(mRunLoops.begin(), mRunLoops.end(), runLoop);
    if (runLoop == nullptr || it == mRunLoops.end()) {
        return;
    }
    const bool wasActive = it == mRunLoops.begin();
    if (wasActive) {
        runLoop->unregisterTimer(mTimer);
    }
    mRunLoops.erase(it);
    // The same host loop may still be offered by another view; registering again is then a move
    // onto the same loop.
    if (wasActive && !mRunLoops.empty()) {
        mRunLoops.front()->registerTimer(mTimer, kTickMs);
    }
    runLoop->release();
}

}   // namespace Tarsis
