// The Prismel's value texts and speed rules.
#include "PrismelValueTexts.h"

#include "LFOShapes.h"
#include "ParameterProperty.h"
#include "PrismelParameters.h"
#include "PrismelSyncTimes.h"

#include <cmath>
#include <cstdio>

namespace Prismel {

namespace {

// trunc(x) as an index; values beyond any list (and NaN) give -1.
int indexOf(double x)
{
    // The range test has to precede the cast, since converting NaN or a too large double to int is
    // undefined. NaN fails the comparison and so ends as -1.
    const double whole = std::trunc(x);
    return whole >= 0.0 && whole < 1.0e6 ? static_cast<int>(whole) : -1;
}

int listIndex(float value)
{
    // The tolerance absorbs row values that sit just under a whole number: 2.99 becomes 3.01 and
    // selects entry 3, while 2.97 still selects entry 2.
    return indexOf(static_cast<double>(value) + 0.02);
}

void writeText(char* text, const char* content)
{
    if (text != nullptr) {
        std::snprintf(text, Tarsis::ParameterProperty::kTextBufferSize, "%s", content);
    }
}

void writeSyncTimeName(char* text, int index)
{
    const libFX::SyncTimeHelper::beat_info_t* entry = gSyncTimes.getEntry(index);
    writeText(text, entry ? entry->name : "");
}

}   // namespace

void __render_beat_time(float value, char* text, bool)
{
    writeSyncTimeName(text, listIndex(value));
}

void __render_lfo_shape(float value, char* text, bool)
{
    const int shape = __convertLFOShape(value);
    // The range check also catches the -1 of an unknown row value, so the name table is never
    // indexed with it.
    writeText(text, shape >= 0 && shape < libFX::kLFOShapeCount ? libFX::gShapeNames[shape] : "");
}

void __render_lfo_speed(Tarsis::ParameterProperty*, char* text, bool withUnit, void* data, float value)
{
    const auto* sync = static_cast<const Tarsis::ParameterProperty*>(data);
    // Without a sync parameter the row reads as free-running.
    if (sync != nullptr && sync->getCurrentValue_asBOOL()) {
        writeSyncTimeName(text, __get_lfo_speed_index(value));
        return;
    }
    if (text != nullptr) {
        std::snprintf(text, Tarsis::ParameterProperty::kTextBufferSize, withUnit ? "%.2fHz" : "%.2f",
                      static_cast<double>(__get_lfo_hz_value(value)));
    }
}

int __convertLFOShape(float value)
{
    const int index = listIndex(value);
    return index >= 0 && index < gNumLFOShapes ? gShapeTable[index] : -1;
}

int __get_lfo_speed_index(float value)
{
    // The product in single precision, the tolerance added in double: saved texts and rates
    // depend on where the truncation lands.
    const float steps = static_cast<float>(static_cast<int>(static_cast<float>(gNumEnvSpeed) / 3.0f) - 1);
    // With 33 entries in three groups, steps is 10. The scale is reversed, so faster settings pick
    // shorter notes: value 0.25 gives 7.5, then 7.52, hence index 7.
    const float product = steps * (1.0f - value);
    return indexOf(static_cast<double>(product) + 0.02);
}

float __get_lfo_hz_value(float value)
{
    // Squaring gives the slow rates more of the control's travel: 0.5 yields about 5.01 Hz, not
    // 10.
    return value * value * 19.99f + 0.01f;
}

}   // namespace Prismel
