// Tarsis_VST3: what the plug-in tells the host, queued on any thread and sent from the main thread.
#include "Tarsis_VST3.h"

#include "CRunLoopTimerHandler.h"
#include "IdleList.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

using Tarsis::CHostNotificationQueue;

// Only marks the kind as raised and returns 1, which means queued, not delivered.
// sendHostNotifications later turns it into unit and program-list notifications on the main
// thread.
int Tarsis_VST3::CB_updateHostDisplay()
{
    mNotifications.raise(CHostNotificationQueue::kDisplay);
    return 1;
}

int Tarsis_VST3::CB_ioChanged()
{
    // When sent, this also covers latency and parameter titles, so the host re-reads those along
    // with the buses.
    mNotifications.raise(CHostNotificationQueue::kIo);
    return 1;
}

int Tarsis_VST3::CB_setOutputLatency(int samples)
{
    // Stored before the flag is raised, so the tick that takes the flag loads this value or a
    // newer one.
    mLatency = samples;
    mNotifications.raise(CHostNotificationQueue::kLatency);
    return 1;
}

void Tarsis_VST3::CB_parameterInfoChanged(const char*)
{
    mNotifications.raise(CHostNotificationQueue::kParameterInfo);
}

void Tarsis_VST3::sendHostNotifications()
{
    // Taking empties the queue, so several raises of one kind between two ticks reach the host as
    // one.
    const uint32_t raised = mNotifications.take();
    if (raised == 0 || componentHandler == nullptr) {
        return;   // a host without a handler listens to nothing; it reads the latency itself
    }
    int32 flags = 0;
    if (raised & CHostNotificationQueue::kParameterInfo) {
        flags |= kParamValuesChanged | kParamTitlesChanged;
    }
    const int64 latency = mLatency.load();
    if (raised & CHostNotificationQueue::kIo) {
        flags |= kIoChanged | kLatencyChanged | kParamTitlesChanged;
        // The bus change already carries the latency flag; recording the value stops a later
        // report of the same latency from repeating it.
        mLatencyReported = latency;
    } else if ((raised & CHostNotificationQueue::kLatency) && mLatencyReported.exchange(latency) != latency) {
        // Reached only when the value differs from the last one known to the host. If it read 64
        // and the plug-in reports 128, then 64 again before the tick, nothing is sent.
        flags |= kLatencyChanged;
    }
    // The flags are gathered first so that the host gets a single restart request.
    if (flags != 0) {
        restartComponent(flags);
    }
    if (raised & CHostNotificationQueue::kDisplay) {
        void* face = nullptr;
        if (componentHandler->queryInterface(IUnitHandler::iid.bytes, &face) == kResultOk &&
            face != nullptr) {
            mUnitHandler = static_cast<IUnitHandler*>(face);
            mUnitHandler->notifyUnitSelection(kRootUnitId);
            // In VST 3 an index of -1 stands for the whole list rather than one program.
            mUnitHandler->notifyProgramListChange(kProgramChangeTag, -1);
            mUnitHandler->release();
            mUnitHandler = nullptr;
        }
    }
}

// Plain function for both the run-loop timer and the editor timer; self is the component that was
// given when they were installed.
void Tarsis_VST3::onNotificationTick(void* self)
{
    static_cast<Tarsis_VST3*>(self)->sendHostNotifications();
}

tresult PLUGIN_API Tarsis_VST3::setComponentHandler(IComponentHandler* handler)
{
    const tresult result = SingleComponentEffect::setComponentHandler(handler);
    // After terminate there is no plug-in, so a handler set then does not start a timer.
    if (mHostRunLoop == nullptr && mPlugin != nullptr) {
        attachHostRunLoop(handler);
    }
    return result;
}

void Tarsis_VST3::attachHostRunLoop(FUnknown* source)
{
    if (source == nullptr || mHostRunLoop != nullptr) {
        return;
    }
    void* face = nullptr;
    if (source->queryInterface(Linux::IRunLoop::iid.bytes, &face) != kResultOk || face == nullptr) {
        return;
    }
    auto* runLoop = static_cast<Linux::IRunLoop*>(face);
    auto* timer = new Tarsis::CRunLoopTimerHandler(1, Tarsis::IdleList::kPeriodMs, &onNotificationTick, this);
    // A refusal gives back both references and leaves mHostRunLoop null, so a later source can
    // still be tried. On success the members keep them until detachHostRunLoop.
    if (runLoop->registerTimer(timer, Tarsis::IdleList::kPeriodMs) != kResultTrue) {
        timer->cancel();
        timer->release();
        runLoop->release();
        return;
    }
    mHostRunLoop = runLoop;
    mNotificationTimer = timer;
}

void Tarsis_VST3::detachHostRunLoop()
{
    if (mHostRunLoop == nullptr) {
        return;
    }
    mHostRunLoop->unregisterTimer(mNotificationTimer);
    mNotificationTimer->cancel();   // a host may keep its reference a while longer
    mNotificationTimer->release();
    mNotificationTimer = nullptr;
    mHostRunLoop->release();
    mHostRunLoop = nullptr;
}

void Tarsis_VST3::startEditorTicks()
{
    // Only the first attached view installs the timer; later ones just raise the count.
    if (mEditorTickUsers++ == 0) {
        mEditorTick = Core::installEventLoopTimer(Tarsis::IdleList::kPeriodMs, &onNotificationTick, this);
    }
}

void Tarsis_VST3::stopEditorTicks()
{
    if (mEditorTickUsers > 0 && --mEditorTickUsers == 0) {
        Core::removeEventLoopTimer(mEditorTick);
    }
}
