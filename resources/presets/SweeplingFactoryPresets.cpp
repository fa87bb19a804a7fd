// The Sweepling's 44 factory presets in five categories, and how one is set on the effect.
#include "SweeplingFactoryPresets.h"

#include "CFXSweepling.h"
#include "CModHandler.h"
#include "SweeplingParameters.h"
#include "libFXPingPongEnvelope.h"

#include <cstring>

using namespace Sweepling;

namespace SweeplingPresets {

namespace {

using Point = EnvelopeRecipe::Point;

// "Env. Size" list positions and LFO synced-rate list positions, LFO shape list positions.
enum : int
{
    // These are positions in the effect's own list, so reordering that list means renumbering
    // here. The numbering is not continuous: the triplets start at 9, not after kLen4Bars.
    kLen16th = 0,
    kLen8th = 1,
    kLenQuarter = 2,
    kLenHalf = 3,
    kLenBar = 4,
    kLen2Bars = 5,
    kLen4Bars = 6,
    kLen8thTriplet = 9,
    kLenQuarterTriplet = 10,
};
// This list runs from long to short, against the envelope lengths above: a quarter is 6 here and 2
// there. A bar is 4 in both, so mixing up the two sets can go unnoticed in a one-bar preset.
enum : int
{
    kRate4Bars = 2,
    kRate2Bars = 3,
    kRateBar = 4,
    kRateHalf = 5,
    kRateQuarter = 6,
    kRate8th = 7,
    kRate16th = 8,
    kRateQuarterTriplet = 14,
    kRate8thTriplet = 15,
    kRateQuarterDotted = 21,
};
// Sent to the LFO shape parameters as floats. A gap in the numbers is a list position that has no
// name here.
enum : int
{
    kSine = 0,
    kTriangle = 1,
    kRampUp = 2,
    kRampDown = 3,
    kSquare = 4,
    kRandomSquare = 7,
    kRandomTriangle = 8,
    kSoftSquare = 13,
    kPeak = 15,
};

// The envelope's time runs 0..1000 over its length.
constexpr double kWhole = 1000.0;
// Measured on the 0..1000 scale, so an edge takes 0.4 % of the envelope whatever its length and
// lasts longer in real time on a longer one. gate() and pump() subtract it from a plateau, which
// must therefore be longer than 4.
constexpr double kEdge = 4.0;   // a step's edge: short, but not a click

// One segment over the whole length. The curve bends the way to the end point, and equal from and
// to levels give a flat envelope.
EnvelopeRecipe ramp(int length, float from, float to, float curve = 0.0f)
{
    return {length, from, {{kWhole, to, curve}}};
}

EnvelopeRecipe triangle(int length)
{
    // A point's time is the duration since the previous point, not a position: 500 up and 500 down
    // fill the 1000. The times in a recipe should add up to kWhole.
    return {length, 0.0f, {{kWhole / 2.0, 1.0f, 0.0f}, {kWhole / 2.0, 0.0f, 0.0f}}};
}

// Steps of equal length: 'x' passes the sound for the open share of its step, '-' shuts it. Levels
// are 0 where the sound passes and 1 where the volume (envelope 1 at -100 %) is shut.
EnvelopeRecipe gate(int length, const char* steps, float openShare = 0.6f)
{
    // The text is first reduced to plateaus and only then turned into points, because an edge
    // belongs only where the level changes. The text needs at least one character, since its
    // length is a divisor and the first plateau is read unconditionally.
    std::vector<std::pair<double, float>> plateaus;   // duration, level; neighbours differ
    const double step = kWhole / double(std::strlen(steps));
    auto add = [&plateaus](double duration, float level) {
        // Without merging, the shut end of an 'x' and a following '-' would get an edge between
        // two equal levels. "x-x-" with share 0.9 has steps of 250 and gives 225 open, then 25 +
        // 250 = 275 shut, twice. The exact comparison works because the levels are only the
        // literals 0 and 1.
        if (!plateaus.empty() && plateaus.back().second == level) {
            plateaus.back().first += duration;
        } else {
            plateaus.push_back({duration, level});
        }
    };
    for (const char* c = steps; *c != 0; ++c) {
        if (*c == 'x') {
            // The share must lie between 0 and 1 and leave both parts longer than kEdge. With a
            // share of 1, "xx" would produce a shut plateau of length 0, whose hold point would
            // get a time of -4.
            add(step * double(openShare), 0.0f);
            add(step * (1.0 - double(openShare)), 1.0f);
        } else {
            add(step, 1.0f);
        }
    }
    // The first plateau needs no edge: the start level already equals its level, so it keeps its
    // full duration.
    EnvelopeRecipe recipe{
        length, plateaus.front().second, {{plateaus.front().first, plateaus.front().second, 0.0f}}};
    // Each later plateau becomes two points, the edge to its level and the hold there. The edge is
    // taken out of the plateau it leads into, so the total stays 1000: "xxxxxxxx" with share 0.5
    // gives 62.5, then fifteen times 4 + 58.5.
    for (size_t i = 1; i < plateaus.size(); ++i) {
        recipe.points.push_back({kEdge, plateaus[i].second, 0.0f});
        recipe.points.push_back({plateaus[i].first - kEdge, plateaus[i].second, 0.0f});
    }
    return recipe;
}

// Ducking: each beat starts shut (level 1 with the volume amount at -100 %) and opens on a curve.
EnvelopeRecipe pump(int length, int beats, float release = 0.7f, float curve = -3.0f)
{
    // Starting at 1 matches the last point of each beat, so a repeat continues at the same level.
    EnvelopeRecipe recipe{length, 1.0f, {}};
    const double beat = kWhole / double(beats);
    for (int i = 0; i < beats; ++i) {
        // Three points make a beat: the curved fall to 0, the hold at 0 and the edge back to 1.
        // One beat with release 0.7 gives 700, 296 and 4.
        recipe.points.push_back({beat * double(release), 0.0f, curve});
        // The release must leave more than kEdge of the beat, or this time is no longer positive.
        // Eight beats at 0.55 still leave 125 * 0.45 - 4 = 52.25.
        recipe.points.push_back({beat * (1.0 - double(release)) - kEdge, 0.0f, 0.0f});
        recipe.points.push_back({kEdge, 1.0f, 0.0f});
    }
    return recipe;
}

// An entry holds category, name, parameter values, envelopes and matrix slots, in that order. An
// envelope's place in its list is its index, so "EQ Peak Sweep" puts a flat ramp first to get its
// triangle into envelope 2. The sign of an amount sets the direction: "Lowpass Rise" and "Lowpass
// Fall" share one rising ramp, with 0.9 from a low cutoff and -0.9 from a high one.
const std::vector<PresetRecipe> kPresets = {
    // Chopped: the volume follows a step pattern (envelope 1 to volume at -100 %).
    {"Chopped", "Eighth Chop", {{kEnv1ToVolume, -1.0f}}, {gate(kLenBar, "xxxxxxxx", 0.5f)}, {}},
    {"Chopped", "Sixteenth Stutter", {{kEnv1ToVolume, -1.0f}}, {gate(kLenBar, "xxxxxxxxxxxxxxxx", 0.5f)}, {}},
    {"Chopped", "Triplet Chop", {{kEnv1ToVolume, -1.0f}}, {gate(kLenQuarterTriplet, "x", 0.5f)}, {}},
    {"Chopped", "Offbeat Cuts", {{kEnv1ToVolume, -1.0f}}, {gate(kLenBar, "-x-x-x-x", 0.8f)}, {}},
    {"Chopped",
     "Broken Chop",
     {{kEnv1ToVolume, -1.0f}, {kLPCutoff, 6000.0f}},
     {gate(kLenBar, "xx-x-xx-x-xxx--x", 0.7f)},
     {}},
    {"Chopped", "Half Bar Gate", {{kEnv1ToVolume, -1.0f}}, {gate(kLen2Bars, "x-x-", 0.9f)}, {}},
    {"Chopped",
     "Filtered Chop",
     {{kEnv1ToVolume, -1.0f}, {kHPCutoff, 400.0f}, {kLPCutoff, 5000.0f}, {kLPResonance, 0.3f}},
     {gate(kLenBar, "x-xxx-xx", 0.5f)},
     {}},

    // Crazy: several sources at once, random shapes and the matrix crossing them.
    {"Crazy",
     "Random Jumps",
     {{kLPCutoff, 1500.0f},
      {kLPResonance, 0.6f},
      {kLFO1Shape, float(kRandomSquare)},
      {kLFO1RateSynced, float(kRate16th)},
      {kLFO1ToLPCut, 0.7f}},
     {},
     {}},
    {"Crazy",
     "Pan Juggler",
     {{kLFO1Shape, float(kRandomSquare)},
      {kLFO1RateSynced, float(kRate8th)},
      {kLFO1ToPan, 1.0f},
      {kLFO2Shape, float(kSine)},
      {kLFO2RateSynced, float(kRateQuarterTriplet)},
      {kLFO2ToLPCut, -0.5f}},
     {},
     {{0, "LFO 2", "LFO To Pan", -0.6f}}},
    {"Crazy",
     "Resonant Chaos",
     {{kLPCutoff, 900.0f},
      {kLPResonance, 0.8f},
      {kLPSlope, 1.0f},
      {kLFO1Shape, float(kRandomTriangle)},
      {kLFO1RateSynced, float(kRate16th)},
      {kLFO1ToLPCut, 0.6f},
      {kEnv1ToLPRes, -0.5f}},
     {ramp(kLenHalf, 1.0f, 0.0f)},
     {{0, "Envelope 1", "LFO To LPF Cut", 0.4f}}},
    {"Crazy",
     "Twin Tangle",
     {{kLPCutoff, 2500.0f},
      {kHPCutoff, 200.0f},
      {kLFO1Shape, float(kTriangle)},
      {kLFO1RateSynced, float(kRate8thTriplet)},
      {kLFO1ToLPCut, 0.6f},
      {kLFO2Shape, float(kSquare)},
      {kLFO2RateSynced, float(kRateQuarterDotted)},
      {kLFO2ToHPCut, 0.5f}},
     {},
     {{0, "LFO 2", "LFO Speed", 0.3f}, {1, "LFO 1", "LFO To HPF Cut", 0.4f}}},
    {"Crazy",
     "Seasick",
     {{kLFO1Shape, float(kSine)},
      {kLFO1Sync, 0.0f},
      {kLFO1Rate, 0.37f},
      {kLFO1ToPan, 0.8f},
      {kLFO2Shape, float(kTriangle)},
      {kLFO2Sync, 0.0f},
      {kLFO2Rate, 0.23f},
      {kLFO2ToLPCut, -0.6f},
      {kLFO2ToVolume, -0.3f}},
     {},
     {}},
    {"Crazy",
     "Squelch Frenzy",
     {{kLPCutoff, 400.0f},
      {kLPResonance, 0.85f},
      {kLPSlope, 1.0f},
      {kEnv1ToLPCut, 0.8f},
      {kLFO1Shape, float(kRandomSquare)},
      {kLFO1RateSynced, float(kRate16th)},
      {kLFO1ToLPRes, -0.4f}},
     {pump(kLenBar, 8, 0.4f, 3.0f)},
     {}},

    // Filter effects: one filter moves over the envelope's length.
    {"Filter Effects",
     "Lowpass Rise",
     {{kLPCutoff, 200.0f}, {kEnv1ToLPCut, 0.9f}},
     {ramp(kLen4Bars, 0.0f, 1.0f)},
     {}},
    {"Filter Effects",
     "Lowpass Fall",
     {{kLPCutoff, 18000.0f}, {kEnv1ToLPCut, -0.9f}},
     {ramp(kLen4Bars, 0.0f, 1.0f)},
     {}},
    {"Filter Effects",
     "Highpass Riser",
     {{kHPCutoff, 30.0f}, {kEnv1ToHPCut, 0.85f}, {kHPSlope, 1.0f}},
     {ramp(kLen4Bars, 0.0f, 1.0f, 2.0f)},
     {}},
    {"Filter Effects",
     "Resonant Sweep",
     {{kLPCutoff, 300.0f}, {kLPResonance, 0.7f}, {kEnv1ToLPCut, 0.8f}},
     {triangle(kLen2Bars)},
     {}},
    {"Filter Effects",
     "Band Sweep",
     {{kLPCutoff, 1200.0f},
      {kHPCutoff, 600.0f},
      {kEnv1ToLPCut, 0.6f},
      {kEnv1ToHPCut, 0.6f},
      {kLPSlope, 1.0f},
      {kHPSlope, 1.0f}},
     {triangle(kLenBar)},
     {}},
    {"Filter Effects",
     "Telephone",
     {{kLPCutoff, 3200.0f},
      {kHPCutoff, 450.0f},
      {kLPSlope, 1.0f},
      {kHPSlope, 1.0f},
      {kEQ1Frequency, 1500.0f},
      {kEQ1Gain, 8.0f},
      {kEnv1ToHPCut, 0.2f}},
     {triangle(kLen4Bars)},
     {}},
    {"Filter Effects",
     "Dark Fade In",
     {{kLPCutoff, 22050.0f}, {kEnv1ToLPCut, -0.95f}, {kEnv1ToVolume, -0.6f}},
     {ramp(kLen2Bars, 1.0f, 0.0f, -2.0f)},
     {}},
    {"Filter Effects",
     "Thin Out",
     {{kHPCutoff, 20.0f}, {kEnv1ToHPCut, 0.7f}},
     {ramp(kLen2Bars, 0.0f, 1.0f, -2.0f)},
     {}},
    {"Filter Effects",
     "EQ Peak Sweep",
     {{kEQ1Frequency, 150.0f}, {kEQ1Gain, 12.0f}, {kEQ1Q, 0.1f}, {kEnv2ToEQ1Freq, 0.9f}},
     {ramp(kLenBar, 0.0f, 0.0f), triangle(kLen2Bars)},
     {}},

    // Modulating: the LFOs move filters, pan and volume in time with the song.
    {"Modulating",
     "Gentle Sine Filter",
     {{kLPCutoff, 1500.0f}, {kLFO1RateSynced, float(kRateBar)}, {kLFO1ToLPCut, 0.5f}},
     {},
     {}},
    {"Modulating",
     "Quarter Wobble",
     {{kLPCutoff, 600.0f},
      {kLPResonance, 0.5f},
      {kLFO1RateSynced, float(kRateQuarter)},
      {kLFO1ToLPCut, 0.7f}},
     {},
     {}},
    {"Modulating",
     "Eighth Wobble",
     {{kLPCutoff, 700.0f},
      {kLPResonance, 0.6f},
      {kLPSlope, 1.0f},
      {kLFO1RateSynced, float(kRate8th)},
      {kLFO1ToLPCut, 0.7f}},
     {},
     {}},
    {"Modulating", "Auto Pan", {{kLFO1RateSynced, float(kRateHalf)}, {kLFO1ToPan, 0.9f}}, {}, {}},
    {"Modulating",
     "Tremolo Eighths",
     {{kLFO1Shape, float(kSoftSquare)}, {kLFO1RateSynced, float(kRate8th)}, {kLFO1ToVolume, -0.8f}},
     {},
     {}},
    {"Modulating",
     "Breathing Highpass",
     {{kHPCutoff, 150.0f}, {kLFO1RateSynced, float(kRate2Bars)}, {kLFO1ToHPCut, 0.6f}},
     {},
     {}},
    {"Modulating",
     "Triangle Sweep",
     {{kLPCutoff, 1000.0f},
      {kLFO1Shape, float(kTriangle)},
      {kLFO1RateSynced, float(kRateHalf)},
      {kLFO1ToLPCut, 0.8f}},
     {},
     {}},
    {"Modulating",
     "EQ Wah",
     {{kEQ1Frequency, 700.0f},
      {kEQ1Gain, 12.0f},
      {kEQ1Q, 0.08f},
      {kLFO1RateSynced, float(kRateQuarter)},
      {kLFO1ToEQ1Freq, 0.8f}},
     {},
     {}},
    {"Modulating",
     "Slow Drift",
     {{kLPCutoff, 3000.0f},
      {kLFO1Sync, 0.0f},
      {kLFO1Rate, 0.15f},
      {kLFO1ToLPCut, 0.5f},
      {kLFO2Sync, 0.0f},
      {kLFO2Rate, 0.11f},
      {kLFO2ToPan, 0.4f}},
     {},
     {}},
    {"Modulating",
     "Ramp Pulse",
     {{kLPCutoff, 800.0f},
      {kLFO1Shape, float(kRampDown)},
      {kLFO1RateSynced, float(kRateQuarter)},
      {kLFO1ToLPCut, 0.8f}},
     {},
     {}},
    {"Modulating",
     "Growing Wobble",
     {{kLPCutoff, 900.0f}, {kLPResonance, 0.4f}, {kLFO1RateSynced, float(kRate8th)}, {kLFO1ToLPCut, 0.2f}},
     {ramp(kLen2Bars, 0.0f, 1.0f)},
     {{0, "Envelope 1", "LFO To LPF Cut", 0.6f}}},

    // Rhythmic side-chain effects: ducking on the beat, as if keyed by a kick.
    {"Rhythmic Sidechain FX", "Pump Quarters", {{kEnv1ToVolume, -1.0f}}, {pump(kLenQuarter, 1)}, {}},
    {"Rhythmic Sidechain FX", "Pump Eighths", {{kEnv1ToVolume, -1.0f}}, {pump(kLen8th, 1, 0.6f)}, {}},
    {"Rhythmic Sidechain FX", "Pump Halves", {{kEnv1ToVolume, -1.0f}}, {pump(kLenHalf, 1, 0.75f)}, {}},
    {"Rhythmic Sidechain FX", "Soft Duck", {{kEnv1ToVolume, -0.6f}}, {pump(kLenQuarter, 1, 0.8f, -1.0f)}, {}},
    {"Rhythmic Sidechain FX",
     "Hard Duck",
     {{kEnv1ToVolume, -1.0f}},
     {pump(kLenQuarter, 1, 0.35f, -5.0f)},
     {}},
    {"Rhythmic Sidechain FX",
     "Pump And Filter",
     {{kEnv1ToVolume, -0.9f}, {kEnv1ToLPCut, -0.6f}},
     {pump(kLenQuarter, 1)},
     {}},
    {"Rhythmic Sidechain FX",
     "Offbeat Pump",
     {{kEnv1ToVolume, -1.0f}, {kTimeOffset, 2.0f}},
     {pump(kLenQuarter, 1)},
     {}},
    {"Rhythmic Sidechain FX", "Triplet Pump", {{kEnv1ToVolume, -1.0f}}, {pump(kLenQuarterTriplet, 1)}, {}},
    {"Rhythmic Sidechain FX",
     "Pump Highpass",
     {{kHPCutoff, 40.0f}, {kEnv1ToHPCut, 0.7f}, {kEnv1ToVolume, -0.75f}},
     {pump(kLenQuarter, 1, 0.6f)},
     {}},
    {"Rhythmic Sidechain FX",
     "Pump Pan",
     {{kEnv1ToVolume, -0.8f}, {kLFO1RateSynced, float(kRateBar)}, {kLFO1ToPan, 0.7f}},
     {pump(kLenQuarter, 1)},
     {}},
    {"Rhythmic Sidechain FX", "Double Pump", {{kEnv1ToVolume, -1.0f}}, {pump(kLenBar, 8, 0.55f)}, {}},
};

// Replaces the envelope's length and points with those of the recipe. The index is 0 or 1; for the
// length, any value but 0 counts as the second envelope.
void writeEnvelope(CFXSweepling& effect, int index, const EnvelopeRecipe& recipe)
{
    effect.getParameterProperty(index == 0 ? kEnv1Length : kEnv2Length)
        ->setValue(float(recipe.lengthPosition));
    // The cast is unchecked, so both envelopes of the effect must really be of this type. A null
    // result survives the cast and ends the call with only the length set.
    auto* envelope = static_cast<libFX::libFXPingPongEnvelope*>(effect.getEnvelope(index));
    if (envelope == nullptr) {
        return;
    }
    // Points and start level are changed between this call and setUpdateState(true). A return
    // added in between would leave the update state off.
    envelope->setUpdateState(false);
    // Without this the recipe's points would join those already in the envelope, and the durations
    // would no longer add up to 1000.
    envelope->clearPoints();
    for (size_t i = 0; i < recipe.points.size(); ++i) {
        const Point& p = recipe.points[i];
        // Only the last point, where the envelope ends, carries the fixed-time flag. A recipe
        // without points skips the loop and leaves just the start level.
        const int flags = i + 1 == recipe.points.size() ? DSP::CNPointEnvelope::kPointTimeFixed : 0;
        envelope->addPoint(-1, {0, p.timeMs, p.level, p.curve, flags});
    }
    envelope->setStartLevel(recipe.startLevel, true);
    envelope->setUpdateState(true);
}

// Sorts one flat slot list into a record for each of the two matrices. "Twin Tangle" has a slot
// for matrix 0 and one for matrix 1, so it sends two records with one slot each. A slot with
// another matrix number is dropped.
void writeSlots(CFXSweepling& effect, const std::vector<SlotRecipe>& slots)
{
    for (int matrix = 0; matrix < 2; ++matrix) {
        // Zeroed anew for each matrix: the slot count must start at 0, and the name copies below
        // depend on the zero bytes.
        libFX::CModHandler::mod_data_chunk_t record{};
        record.enabled = 1;
        for (const SlotRecipe& slot : slots) {
            // Slots beyond kMaxSlots are skipped without a message, which also keeps the index
            // below inside the array.
            if (slot.matrix != matrix || record.slotCount >= libFX::CModHandler::kMaxSlots) {
                continue;
            }
            libFX::CModHandler::mod_slot_record_t& r = record.slots[record.slotCount++];
            r.state = 1;
            // Copying one byte less than the field leaves its last zero in place, so the name
            // stays terminated. A longer name is cut, and the same holds for the target.
            std::strncpy(r.source, slot.source, sizeof(r.source) - 1);
            std::strncpy(r.target, slot.target, sizeof(r.target) - 1);
            r.strength = slot.strength;
        }
        // A matrix without slots is not written and keeps what applyPreset() loaded as default.
        if (record.slotCount > 0) {
            effect.getModHandler(matrix)->setDataChunk(&record);
        }
    }
}

}   // namespace

// The reference stays valid for the life of the program, but the table is built during static
// initialization. An initializer in another source file may run before it and must not call this.
const std::vector<PresetRecipe>& factoryPresets()
{
    return kPresets;
}

// Order matters here: defaults first, then parameter values, envelopes and slots. An envelope
// recipe sets its own length parameter, so it overrides a length given among the values.
void applyPreset(CFXSweepling& effect, const PresetRecipe& preset)
{
    // Recipes list only the settings they change, so without this reset the previous preset's
    // values, envelopes and slots would carry over.
    effect.loadDefaultSettings();
    for (const auto& [row, value] : preset.values) {
        // A row for which the effect returns no parameter is skipped. If a row is listed twice,
        // the later value is set last.
        if (Tarsis::ParameterProperty* parameter = effect.getParameterProperty(row)) {
            parameter->setValue(value);
        }
    }
    // At most two envelopes are used and further ones are ignored. With an empty list both keep
    // their default shape.
    for (size_t e = 0; e < preset.envelopes.size() && e < 2; ++e) {
        writeEnvelope(effect, int(e), preset.envelopes[e]);
    }
    writeSlots(effect, preset.slots);
}

}   // namespace SweeplingPresets
