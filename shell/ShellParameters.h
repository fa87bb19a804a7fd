// The shell's five parameters, registered after the effect's own.
#pragma once

#include "ParameterPropertySetup.h"

namespace Shell {

// Numeric IDs (four-character codes) and string IDs are what saved projects know: keep them.
enum ShellParameterID : int
{
    kInputGainID = 0x0049474E,        // 'IGN'
    kOutputGainID = 0x004F474E,       // 'OGN'
    kLimiterEnableID = 0x4C4D5452,    // 'LMTR'
    kLimiterReleaseID = 0x4C524C53,   // 'LRLS'
    kBypassID = 0x62797073,           // 'byps'
};

enum ShellParameterRow : int
{
    kInputGain,
    kOutputGain,
    kLimiterEnable,
    kLimiterRelease,
    kBypass,
    kNumShellParams
};

extern const Tarsis::ParameterPropertySetup gParams[kNumShellParams];

}   // namespace Shell

// Value text of "_kLimiterRelease": "Auto" at 1 ms or less, else "%.2fms". out holds 256 bytes.
void renderLimiterRelease(float value, char* out, bool withUnit);
