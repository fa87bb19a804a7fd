// Value texts of the Sweepling's list and special parameters.
#include "SweeplingValueTexts.h"

#include "LFOShapes.h"
#include "SweeplingDivisions.h"

#include <cstdio>

namespace Sweepling {

namespace {
// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;
}   // namespace

// A plus sign is written only above zero, so 3 gives "+3 x 16th", 0 gives "0 x 16th" and -2 brings
// its own minus sign.
void renderTimeOffset(float value, char* text, bool)
{
    std::snprintf(text, kTextRoom, value > 0.0f ? "+%.0f x 16th" : "%.0f x 16th", double(value));
}

void renderFilterSlope(float value, char* text, bool)
{
    // The switch point of 0.5 is the one setParameter uses to choose filter order 2 over 1.
    std::snprintf(text, kTextRoom, "%s", value > 0.5f ? "24 db/Oct" : "12 db/Oct");
}

void renderLFOShapeText(float value, char* text, bool)
{
    // The value selects a list position, and the table turns that position into a shape id.
    const int shape = g_lfo_shapes[listPosition(value, kLFOShapeListCount)];
    std::snprintf(text, kTextRoom, "%s", shape < libFX::kLFOShapeCount ? libFX::gShapeNames[shape] : "");
}

void renderLFORateSynced(float value, char* text, bool)
{
    std::snprintf(text, kTextRoom, "%s",
                  libFX::sync_names_short[g_lfo_sync_rates[listPosition(value, kLFOSyncRateCount)]]);
}

void renderEnvelopeLength(Tarsis::ParameterProperty*, char* text, bool, void* names, float value)
{
    const char* const* list = static_cast<const char* const*>(names);
    // A null list or a null entry ends as an empty text, because "%s" must not be given a null
    // pointer.
    const char* name = list != nullptr ? list[listPosition(value, kEnvelopeLengthCount)] : nullptr;
    std::snprintf(text, kTextRoom, "%s", name != nullptr ? name : "");
}

}   // namespace Sweepling
