// The Holdwane's value texts.
#include "HoldwaneValueTexts.h"

#include "CFXHoldwane.h"
#include "HoldwaneSyncTimes.h"
#include "ParameterProperty.h"

#include <cstdio>
#include <cstring>

namespace Holdwane {

namespace {

// The text goes through "%s", so a percent sign in it stays literal, and a text too long for the
// parameter buffer is cut and still terminated.
void writeText(char* out, const char* text)
{
    std::snprintf(out, Tarsis::ParameterProperty::kTextBufferSize, "%s", text);
}

int stepsPerBeatOf(void* data)
{
    return static_cast<CFXHoldwane*>(data)->getSequencerInfo()->stepsPerBeat.load();
}

}   // namespace

void renderEnvelopeMode(float value, char* out, bool)
{
    writeText(out, value < 0.5f ? "Normal" : "Step");
}

void renderEnvelopeLength(float value, char* out, bool)
{
    if (out == nullptr) {
        return;
    }
    // Truncated without the usual rounding offset: 4.99 is "1 Bar".
    const libFX::SyncTimeHelper::beat_info_t* entry = gSyncTimes.getEntry(static_cast<int>(value));
    writeText(out, entry ? entry->name : "");
}

void renderSeqResolution(float value, char* out, bool)
{
    // The 0.02 lifts a float that landed just under a whole number: 7.99 becomes 8.01 and picks
    // entry 8, the first triplet. The range test below matches the 16 sequencer entries.
    const int index = static_cast<int>(value + 0.02f);
    const libFX::SyncTimeHelper::beat_info_t* entry =
        index >= 0 && index <= 15 ? gSequencerTimes.getEntry(index) : nullptr;
    writeText(out, entry ? entry->name : "");
}

void renderSeqLength(Tarsis::ParameterProperty*, char* out, bool, void* data, float value)
{
    if (data == nullptr) {
        writeText(out, "");
        return;
    }
    // The parameter counts beats from 0, so 1 is added along with the rounding offset: a value of
    // 3 gives 4 beats, shown as 16 at 4 steps per beat and as 12 for triplets.
    std::snprintf(out, Tarsis::ParameterProperty::kTextBufferSize, "%i",
                  static_cast<int>(value + 1.02f) * stepsPerBeatOf(data));
}

void renderSeqOffset(Tarsis::ParameterProperty*, char* out, bool, void* data, float value)
{
    if (data == nullptr) {
        writeText(out, "");
        return;
    }
    auto* effect = static_cast<CFXHoldwane*>(data);
    int steps = 4;
    // The offset is a fraction of the current sequence, so its text depends on the length and
    // resolution too; 4 steps stand in when there is no length parameter.
    if (Tarsis::ParameterProperty* length = effect->getParameterProperty(kSeqLength)) {
        steps = static_cast<int>(length->getCurrentValue() + 1.02f) * stepsPerBeatOf(data);
    }
    // Truncated to a whole step: 0.3 of 16 steps is 4.8 and shows 4.
    std::snprintf(out, Tarsis::ParameterProperty::kTextBufferSize, "%i",
                  static_cast<int>(value * static_cast<float>(steps)));
}

}   // namespace Holdwane
