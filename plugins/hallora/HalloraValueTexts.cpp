// Value texts of the Hallora rows that the unit type cannot render.
#include "HalloraValueTexts.h"

#include "HalloraSyncTimes.h"

#include <algorithm>
#include <cstdio>

namespace Hallora {

namespace {
// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 64;
}   // namespace

void renderDecay(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%.2fs", static_cast<double>(value));
    }
}

void renderERMix(float value, char* text, bool)
{
    if (text) {
        // The trailing blank belongs to the text.
        std::snprintf(text, kTextRoom, "%.0f%% / %.0f%% ", (1.0 - std::clamp(value, 0.0f, 1.0f)) * 100.0,
                      std::clamp(value + 1.0f, 0.0f, 1.0f) * 100.0);
    }
}

void renderFilterMode(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s", value > 0.5f ? "Smooth" : "Cut");
    }
}

void renderModType(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s", value > 0.5f ? "Mode B" : "Mode A");
    }
}

void renderMixMode(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s",
                      value > 0.5f ? "B (50% = 100% Dry / 100% Wet)" : "A (50% = 50% Dry / 50% Wet)");
    }
}

void renderSyncTimes(float value, char* text, bool)
{
    if (text) {
        const int index = std::clamp(static_cast<int>(value + 0.02f), 0, kSyncTimeStringCount - 1);
        std::snprintf(text, kTextRoom, "%s", gHalloraSyncTimeStrings[index].c_str());
    }
}

}   // namespace Hallora
