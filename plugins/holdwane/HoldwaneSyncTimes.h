// The Holdwane's tempo-synchronous length tables: envelope lengths and sequencer resolutions.
#pragma once

#include "SyncTimeHelper.h"

namespace Holdwane {

// Bar multipliers of the envelope lengths; every one comes straight, as a triplet and dotted.
inline constexpr float kSyncTimeBars[] = {0.0625f, 0.125f, 0.25f, 0.5f,  1.0f,  2.0f,
                                          4.0f,    8.0f,   16.0f, 24.0f, 32.0f, 0.0f};
inline constexpr int kSyncTimeBarCount = 11;

// Envelope lengths: 11 straight, 11 triplet, then 11 dotted entries ("1/16" .. "32D Bars").
extern const libFX::SyncTimeHelper gSyncTimes;
// Sequencer step lengths: 8 straight ("1/128" .. "1 Bar"), then 8 triplet ("1/64T" .. "2T Bars").
extern const libFX::SyncTimeHelper gSequencerTimes;

// The highest index of gSyncTimes: the maximum of the six envelope Length parameters. A constant,
// so the parameter table holds it before any parameter is made.
inline constexpr int e_max = 3 * kSyncTimeBarCount - 1;

// Sequencer resolutions from this index on are triplets (3 steps per beat instead of 4).
inline constexpr int kFirstTripletResolution = 8;

}   // namespace Holdwane
