// The Sweepling's factory presets as data: parameter values, envelopes and matrix slots.
#pragma once

#include <vector>

namespace Sweepling {
class CFXSweepling;
}

namespace SweeplingPresets {

// One envelope: its length (a position in the "Env. Size" list), its start level and its points
// as (segment length in the envelope's 0..1000 time, level, curve); the last point ends at 1000.
struct EnvelopeRecipe
{
    int lengthPosition = 4;   // "1 Bar"
    float startLevel = 0.0f;
    struct Point
    {
        double timeMs;
        float level;
        float curve;
    };
    std::vector<Point> points;
};

// One matrix slot: which LFO's matrix, the source and target by their stored IDs, the amount.
struct SlotRecipe
{
    int matrix;
    const char* source;
    const char* target;
    float strength;
};

struct PresetRecipe
{
    const char* category;
    const char* name;
    std::vector<std::pair<int, float>> values;   // row, plain value; every other row at its default
    std::vector<EnvelopeRecipe> envelopes;       // none, envelope 1, or envelopes 1 and 2
    std::vector<SlotRecipe> slots;
};

// Every factory preset, in the order they are written.
const std::vector<PresetRecipe>& factoryPresets();

// Sets the effect to the preset (from its default settings). Main thread.
void applyPreset(Sweepling::CFXSweepling& effect, const PresetRecipe& preset);

}   // namespace SweeplingPresets
