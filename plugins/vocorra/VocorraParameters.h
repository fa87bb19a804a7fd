// The Vocorra's 29 parameters and the value texts of the rows the unit type cannot render.
#pragma once

#include "ParameterPropertySetup.h"

namespace Vocorra {

// Numeric IDs equal row numbers. Rows 7 and 13 are stored with every chunk but drive nothing: the
// envelope lengths travel in the envelope records.
enum : int
{
    kMix,
    kSpeed,
    kSpeedSynced,
    kSpeedSync,
    kFormant,
    kOffset,
    kRobotize,
    kEnv1Length,
    kEnv1ToMix,
    kEnv1ToSpeed,
    kEnv1ToFormant,
    kEnv1ToOffset,
    kEnv1ToRobotize,
    kEnv2Length,
    kEnv2ToMix,
    kEnv2ToSpeed,
    kEnv2ToFormant,
    kEnv2ToOffset,
    kEnv2ToRobotize,
    kFolwr1Attack,
    kFolwr1Release,
    kFolwr1Area,
    kFolwr1Boost,
    kFolwr1ToMix,
    kFolwr1ToSpeed,
    kFolwr1ToFormant,
    kFolwr1ToOffset,
    kFolwr1ToRobot,
    kTimeOffset,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gVocorraParams[kNumParams];

// The value texts below write at most 64 bytes and do nothing for a null text; the flag is not read.
// "+25%" for 0.25, "-25%" for -0.25, "0%" for 0.
void renderModPercent(float value, char* text, bool withUnit);
// "off" below 0.01 Hz, else "2.00Hz".
void renderHz(float value, char* text, bool withUnit);
// "off" below 1, else the sync-time text of index trunc(value - 0.99), at most the last one.
void renderSyncTimes(float value, char* text, bool withUnit);
// A to-vowel amount as the share of a whole vowel sweep: 0.5 is "100%".
void renderToSpeed(float value, char* text, bool withUnit);
// "all" at exactly 100 Hz (the detector listens unfiltered), else the frequency without unit.
void renderArea(float value, char* text, bool withUnit);
// Sixteenth notes with their sign: "+2 x 16th", "-2 x 16th", "0 x 16th".
void renderTimeOffset(float value, char* text, bool withUnit);

}   // namespace Vocorra
