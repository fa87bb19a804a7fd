// The Vocorra parameter table and its value texts. String IDs are stored in chunks; they never
// change.
#include "VocorraParameters.h"

#include "ParameterUnitType.h"
#include "VocorraSyncTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vocorra {

namespace {

// Modulation amounts have a unit type of their own; their texts come from the renderers here.
constexpr int32_t kUnitAmount = 15;
// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 64;
// Boost spans -12 .. +12 dB as linear gains (10^(-12/20) and 10^(12/20) in single precision).
constexpr float kBoostMin = 0.25118864f;
// The two limits are reciprocals, so a gain of 1.0, the default of the Boost row, lies at 0 dB,
// midway between them in decibels.
constexpr float kBoostMax = 3.9810719f;

using Tarsis::kUnitGainDb;
using Tarsis::kUnitHertz;
using Tarsis::kUnitInteger;
using Tarsis::kUnitMilliseconds;
using Tarsis::kUnitOnOff;
using Tarsis::kUnitPercent;

}   // namespace

// clang-format off
const Tarsis::ParameterPropertySetup gVocorraParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 0.5f, 0.5f, true, 0.0f, kUnitPercent, kMix},
    {"Speed", "Speed", "Speed", 0.0f, 10.0f, 0.0f, 0.0f, true, 10.0f, kUnitHertz, kSpeed},
    {"SpeedSynced", "Speed Synced", "Speed Synced", 0.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, kUnitInteger, kSpeedSynced},
    {"SpeedSync", "Sync", "Sync", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitOnOff, kSpeedSync},
    {"Formant", "Formant", "Formant", 0.0f, 1.0f, 0.5f, 0.5f, true, 0.0f, kUnitPercent, kFormant},
    {"Offset", "Offset", "Offset", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercent, kOffset},
    {"Robotize", "Robotize", "Robotize", 8000.0f, 44100.0f, 44100.0f, 44100.0f, true, -1.25f, kUnitHertz, kRobotize},
    {"Env1Length", "Sync Length", "Env1SyncLength", 0.0f, 15.0f, 3.0f, 3.0f, false, 0.0f, kUnitInteger, kEnv1Length},
    {"Env1ToMix", "Env1 -> Mix", "Env1ToMix", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv1ToMix},
    {"Env1ToSpeed", "Env1 -> Vowel", "Env1ToVowel", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv1ToSpeed},
    {"Env1ToFormant", "Env1 -> Formant", "Env1ToFormant", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv1ToFormant},
    {"Env1ToOffset", "Env1 -> Offset", "Env1ToOffset", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv1ToOffset},
    {"Env1ToRobotize", "Env1 -> Robotize", "Env1ToRobotize", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv1ToRobotize},
    {"Env2Length", "Sync Length", "Env2SyncLength", 0.0f, 15.0f, 3.0f, 3.0f, false, 0.0f, kUnitInteger, kEnv2Length},
    {"Env2ToMix", "Env2 -> Mix", "Env2ToMix", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv2ToMix},
    {"Env2ToSpeed", "Env2 -> Vowel", "Env2ToVowel", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv2ToSpeed},
    {"Env2ToFormant", "Env2 -> Formant", "Env2ToFormant", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv2ToFormant},
    {"Env2ToOffset", "Env2 -> Offset", "Env2ToOffset", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv2ToOffset},
    {"Env2ToRobotize", "Env2 -> Robotize", "Env2ToRobotize", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kEnv2ToRobotize},
    {"Folwr1Attack", "Folwr1 Attack", "Folwr1Attack", 1.0f, 200.0f, 10.0f, 10.0f, true, 0.0f, kUnitMilliseconds, kFolwr1Attack},
    {"Folwr1Release", "Folwr1 Release", "Folwr1Release", 1.0f, 200.0f, 50.0f, 50.0f, true, 0.0f, kUnitMilliseconds, kFolwr1Release},
    {"Folwr1Area", "Folwr1 Area", "Folwr1Area", 100.0f, 16000.0f, 100.0f, 100.0f, true, 15.0f, kUnitHertz, kFolwr1Area},
    {"Folwr1Boost", "Folwr1 Boost", "Folwr1Boost", kBoostMin, kBoostMax, 1.0f, 1.0f, true, 2.98f, kUnitGainDb, kFolwr1Boost},
    {"Folwr1ToMix", "Folwr1 -> Mix", "Folwr1ToMix", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kFolwr1ToMix},
    {"Folwr1ToSpeed", "Folwr1 -> Vowel", "Folwr1ToVowel", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kFolwr1ToSpeed},
    {"Folwr1ToFormant", "Folwr1 -> Formant", "Folwr1ToFormant", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kFolwr1ToFormant},
    {"Folwr1ToOffset", "Folwr1 -> Offset", "Folwr1ToOffset", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kFolwr1ToOffset},
    {"Folwr1ToRobot", "Folwr1 -> Robotize", "Folwr1ToRobotize", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitAmount, kFolwr1ToRobot},
    {"TimeOffset", "Time Offset", "Time Offset", -4.0f, 4.0f, 0.0f, 0.0f, false, 0.0f, kUnitInteger, kTimeOffset},
};
// clang-format on

void renderModPercent(float value, char* text, bool)
{
    // Only values above zero get a plus, since the format writes the minus itself and a plain zero
    // stays bare. The sign is chosen before rounding, so 0.004 reads "+0%".
    if (text) {
        std::snprintf(text, kTextRoom, value > 0.0f ? "+%.0f%%" : "%.0f%%",
                      static_cast<double>(value * 100.0f));
    }
}

// The Speed row starts and defaults at 0, which reads as a switched-off LFO rather than as
// "0.00Hz". Negative values take the same branch.
void renderHz(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    if (value < 0.01f) {
        std::snprintf(text, kTextRoom, "off");
    } else {
        std::snprintf(text, kTextRoom, "%.2fHz", static_cast<double>(value));
    }
}

// The row runs from 0 to 24: 0 means off and 1 to 24 stand for entries 0 to 23 of
// gVocorraSyncTimeStrings. initializeSyncTimeStrings must have filled that list before the texts
// are asked for.
void renderSyncTimes(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    // The negated comparison also catches NaN, which would fail a plain "below 1" test and reach
    // the conversion to int. From here on the value is at least 1, so the index cannot be
    // negative.
    if (!(value >= 1.0f)) {
        std::snprintf(text, kTextRoom, "off");
        return;
    }
    // Subtracting 0.99 instead of 1 leaves a little slack for a whole number that arrives slightly
    // low. A value of 1 gives 0.01 and index 0 ("1/4"), 1.995 gives 1.005 and index 1, and 24
    // gives 23.01 and index 23. The minimum keeps larger values, infinity included, on the last
    // entry, and it is taken before the conversion to int so that the conversion stays in range.
    const float index = std::min(std::trunc(value - 0.99f), float(kSyncTimeCount - 1));
    std::snprintf(text, kTextRoom, "%s", gVocorraSyncTimeStrings[int(index)].c_str());
}

// The to-vowel rows run from 0 to 1 and have no negative side, so no sign is added. The factor 200
// makes the text run from "0%" to "200%"; 0.25 reads "50%".
void renderToSpeed(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%.0f%%", static_cast<double>(value * 200.0f));
    }
}

// The number of decimals falls as the frequency grows, which keeps the text short beside the dial:
// 440 reads "440.00", 2500 reads "2500.0" and 12000 reads "12000". The branch is picked before
// rounding, so a value just under 1000 can still print as "1000.00".
void renderArea(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    const double hz = value;
    // The exact comparison works because 100 is the minimum and default of the Folwr1Area row and
    // has an exact float form. A value slightly above it is already shown as a frequency, such as
    // "100.50". If the row's minimum changes, this constant has to change with it.
    if (value == 100.0f) {
        std::snprintf(text, kTextRoom, "all");
    } else if (value < 1000.0f) {
        std::snprintf(text, kTextRoom, "%.2f", hz);
    } else if (value < 10000.0f) {
        std::snprintf(text, kTextRoom, "%.1f", hz);
    } else {
        std::snprintf(text, kTextRoom, "%.0f", hz);
    }
}

// The row is not limited to whole numbers here; the format rounds, so 1.6 reads "+2 x 16th". As in
// renderModPercent, the plus depends on the unrounded value, and 0.3 reads "+0 x 16th".
void renderTimeOffset(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, value > 0.0f ? "+%.0f x 16th" : "%.0f x 16th",
                      static_cast<double>(value));
    }
}

}   // namespace Vocorra
