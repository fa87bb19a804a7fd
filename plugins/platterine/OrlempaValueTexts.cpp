// The Platterine's value texts. The list rows show what the engine plays: a value is read as the
// next whole number when it lies within 0.02 below it.
#include "OrlempaValueTexts.h"

#include <cstdio>

namespace Platterine {

namespace {

constexpr int kTextRoom = 32;

void write(char* text, const char* shown)
{
    if (text != nullptr) {
        std::snprintf(text, kTextRoom, "%s", shown);
    }
}

bool isSecondListEntry(float value)
{
    return value + 0.02f >= 1.0f;
}

}   // namespace

void renderInput(float value, char* text, bool)
{
    write(text, value > 0.5f ? "Line" : "Phono");
}

void renderHumType(float value, char* text, bool)
{
    write(text, value > 0.5f ? "50 Hz" : "60 Hz");
}

void renderPrePost(float value, char* text, bool)
{
    write(text, value > 0.5f ? "Pre Filters/Dist" : "Post Filters/Dist");
}

void renderIndexPlus_1(float value, char* text, bool)
{
    if (text != nullptr) {
        // One for counting from 1, plus the 0.02 tolerance: 2.99 gives 4.01 and shows 4, 2.9 gives
        // 3.92 and shows 3. The range test keeps the cast defined; a NaN or huge value shows 0.
        const float shown = value + 1.02f;
        std::snprintf(text, kTextRoom, "%i", shown > -1.0e9f && shown < 1.0e9f ? static_cast<int>(shown) : 0);
    }
}

void renderNoiseType(float value, char* text, bool)
{
    if (text == nullptr) {
        return;
    }
    const double v = value;
    if (value < 0.5f) {
        // Each half of the range is its own crossfade: 0.25 shows white and pink at 50% each, 0.75
        // pink and brown at 50% each.
        std::snprintf(text, kTextRoom, "White %.1f%%, Pink %.1f%%", (1.0 - 2.0 * v) * 100.0, 2.0 * v * 100.0);
    } else if (value > 0.5f) {
        std::snprintf(text, kTextRoom, "Pink %.1f%%, Brown %.1f%%", (2.0 - 2.0 * v) * 100.0,
                      (2.0 * v - 1.0) * 100.0);
    } else {
        std::snprintf(text, kTextRoom, "Pink 100%%");
    }
}

void renderWearSpeed(float value, char* text, bool)
{
    write(text, isSecondListEntry(value) ? "45 rpm" : "33 rpm");
}

void renderEngineType(float value, char* text, bool)
{
    write(text, isSecondListEntry(value) ? "Low" : "High");
}

}   // namespace Platterine
