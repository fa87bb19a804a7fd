// The process-wide setting that would move queued automation onto a beat grid.
#pragma once

namespace Tarsis {

// Off (-1) is the only value the system uses. Other values make the queue answer that it will
// apply events itself (TarsisOS::addSyncParameterSetEvent returns true), and they are then
// applied at their sample offsets like the off setting; no grid is applied.
enum AutomationSyncResolution : int
{
    kAutomationSyncOff = -1,
    kAutomationSyncEighthBeat = 0,
    kAutomationSyncQuarterBeat = 1,
    kAutomationSyncHalfBeat = 2,
};

extern AutomationSyncResolution gAutomationSync;

}   // namespace Tarsis
