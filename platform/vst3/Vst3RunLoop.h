// The Linux run loop a host lends to an editor for fd events and timers.
#pragma once

#include "Vst3Types.h"

namespace Steinberg::Linux {

using FileDescriptor = int;
using TimerInterval = uint64;   // milliseconds

// Main thread: called by the host's run loop when fd is readable.
class IEventHandler : public FUnknown
{
public:
    virtual void PLUGIN_API onFDIsSet(FileDescriptor fd) = 0;

    TARSIS_VST3_IID(IEventHandler, 0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
};

// Main thread: called by the host's run loop at the registered interval.
class ITimerHandler : public FUnknown
{
public:
    virtual void PLUGIN_API onTimer() = 0;

    TARSIS_VST3_IID(ITimerHandler, 0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
};

// Main thread. Asked for through the IPlugFrame a view receives.
class IRunLoop : public FUnknown
{
public:
    virtual tresult PLUGIN_API registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult PLUGIN_API unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult PLUGIN_API registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult PLUGIN_API unregisterTimer(ITimerHandler* handler) = 0;

    TARSIS_VST3_IID(IRunLoop, 0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
};

}   // namespace Steinberg::Linux
