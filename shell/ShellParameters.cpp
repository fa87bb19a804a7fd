// The shell's parameter table and the limiter-release value text.
#include "ShellParameters.h"

#include "ParameterUnitType.h"

#include <cstdio>

namespace Shell {

// Gains are linear factors shown in decibels; the limiter is on by default.
const Tarsis::ParameterPropertySetup gParams[kNumShellParams] = {
    {"_kInputGain", "Input Gain", "Input Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitGainDb,
     kInputGainID},
    {"_kOutputGain", "Output Gain", "Output Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitGainDb,
     kOutputGainID},
    {"_kLimiterEnable", "Output Limiter", "Output Limiter", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f,
     Tarsis::kUnitOnOff, kLimiterEnableID},
    {"_kLimiterRelease", "Output Limiter Release", "Output Limiter RLS", 0.9f, 1000.0f, 45.0f, 45.0f, true,
     0.0f, Tarsis::kUnitMilliseconds, kLimiterReleaseID},
    {"kBypass", "Bypass", "Bypass", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, kBypassID},
};

}   // namespace Shell

void renderLimiterRelease(float value, char* out, bool)
{
    if (value > 1.0f) {
        std::snprintf(out, 256, "%.2fms", value);
    } else {
        std::snprintf(out, 256, "Auto");
    }
}
