// The Platterine parameter table. String IDs are stored in chunks; they never change.
#include "OrlempaParameters.h"

#include "ParameterUnitType.h"

namespace Platterine {

namespace {

using L = libFX::libFXOrlempa;
// Unit of the amount rows and of NoiseType. The numbers in these rows stay fractions, so full is
// 1.0 and not 100; AgeOffset is the one row that also goes below 0, down to -1. A row ends with
// its unit and its engine index, and the row's position must equal that index.
constexpr int32_t kPercent = Tarsis::kUnitPercent;
// Unit of ScratchLowCut and CrackleLowCut. Their limits are plain frequencies, 10 to 6000, where
// the other rows stay within small ranges around 0 and 1. They are also the two rows with 5.0 just
// before the unit; the rest hold 0.0 there.
constexpr int32_t kHertz = Tarsis::kUnitHertz;
// Unit of the two-state rows, which run from 0 to 1. It also covers choices that are no literal on
// and off, such as HumType, whose text is "50 Hz" above 0.5 and "60 Hz" otherwise. AutoOff and
// RumbleType carry 1.0 as their third and fourth numbers, the others 0.0.
constexpr int32_t kOnOff = Tarsis::kUnitOnOff;
// Unit of the rows that pick a list entry by whole number, counted from 0: ScratchType and
// CrackleType offer 0 to 3, EngineSpeed 0 and 1. renderIndexPlus_1() shows such a number one
// higher, so 3.0 reads "4".
constexpr int32_t kInteger = Tarsis::kUnitInteger;

}   // namespace

// clang-format off
const Tarsis::ParameterPropertySetup gOrlempaParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kPercent, L::kMix},
    {"AutoOff", "Auto Off", "Auto Off", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kOnOff, L::kAutoOff},
    {"Input", "Input", "Input", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kInput},
    {"HumAmount", "Hum Amount", "Hum Amount", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kHumAmount},
    {"HumType", "Hum Type", "Hum Type", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kHumType},
    {"HumPre", "Hum Position", "Hum Position", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kHumPre},
    {"ScratchAmount", "Scratch Amount", "Scratch Amount", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kScratchAmount},
    {"ScratchLowCut", "Scratch Low Cut", "Scratch Low Cut", 10.0f, 6000.0f, 10.0f, 10.0f, true, 5.0f, kHertz, L::kScratchLowCut},
    {"ScratchType", "Scratch Type", "Scratch Type", 0.0f, 3.0f, 0.0f, 0.0f, true, 0.0f, kInteger, L::kScratchType},
    {"ScratchPre", "Scratch Position", "Scratch Position", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kScratchPre},
    {"CrackleAmount", "Crackle Amount", "Crackle Amount", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kCrackleAmount},
    {"CrackleLowCut", "Crackle Low Cut", "Crackle Low Cut", 10.0f, 6000.0f, 10.0f, 10.0f, true, 5.0f, kHertz, L::kCrackleLowCut},
    {"CrackleType", "Crackle Type", "Crackle Type", 0.0f, 3.0f, 0.0f, 0.0f, true, 0.0f, kInteger, L::kCrackleType},
    {"CracklePre", "Crackle Position", "Crackle Position", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kCracklePre},
    {"Tone", "Tone", "Tone", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kTone},
    {"Horn", "Horn", "Horn", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kHorn},
    {"Distortion", "Distortion", "Distortion", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kDistortion},
    {"Vintage", "Vintage", "Vintage", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kVintage},
    {"NoiseAmount", "Noise Amount", "Noise Amount", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kNoiseAmount},
    {"NoiseType", "Noise Type", "Noise Type", 0.0f, 1.0f, 0.5f, 0.5f, true, 0.0f, kPercent, L::kNoiseType},
    {"NoisePre", "Noise Position", "Noise Position", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kNoisePre},
    {"Engine", "Engine", "Engine", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kEngine},
    {"EngineSpeed", "Engine Speed", "Engine Speed", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kInteger, L::kEngineSpeed},
    {"Age", "Age", "Age", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kAge},
    {"AgeOffset", "Age Offset", "Age Offset", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kAgeOffset},
    {"Rumble", "Rumble", "Rumble", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kPercent, L::kRumble},
    {"RumbleType", "Rumble Type", "Rumble Type", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kOnOff, L::kRumbleType},
    {"RumblePre", "Rumble Position", "Rumble Position", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kOnOff, L::kRumblePre},
};
// clang-format on

}   // namespace Platterine
