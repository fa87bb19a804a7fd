// Value texts of the Curvex's filter, filter position, noise floor and scale rows.
#include "CurvexValueTexts.h"

#include <cmath>
#include <cstdio>

namespace Curvex {

namespace {
// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;
}   // namespace

void ppRenderFilter(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    if (value == 0.0f) {
        std::snprintf(text, kTextRoom, "DC only");
        return;
    }
    // The engine's cut frequency without its 20 Hz floor: the high cut below 0, the low cut above.
    const float b = value < 0.0f ? -value : 1.0f - value;
    std::snprintf(text, kTextRoom, "%.1fHz", 20.0f + 22030.0f * (1.0f - 31.0f * b / (30.0f * b + 1.0f)));
}

void ppRenderFilterPosition(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s", value > 0.5f ? "Pre" : "Post");
    }
}

void ppRenderdB(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    const float db = 20.0f * std::log10(value);
    std::snprintf(text, kTextRoom, db >= 0.0f ? "+%2.2fdB" : "%2.2fdB", db);
}

void ppRenderScale(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%.2f%%", value * 100.0f);
    }
}

}   // namespace Curvex
