// The note-length labels of the gate's speed, start delay and fade, with their lengths in whole notes.
#pragma once

namespace libFX {

inline constexpr int kQZSpeedCount = 24;
inline constexpr int kQZDelayCount = 9;
inline constexpr int kQZFadeCount = 17;

// Index = Speed parameter value: straight 1/128 .. 1/1, then triplets (two thirds), then dotted
// (one and a half). The labels are stored in the settings block and in pattern files.
extern const char* const gQZSpeedLabels[kQZSpeedCount];
extern const double gQZSpeedMultiplier[kQZSpeedCount];
// Start delay and fade: stored as labels, always "Off" (0) in this version.
extern const char* const gQZDelayLables[kQZDelayCount];
extern const double gQZDelayMultiplier[kQZDelayCount];
extern const char* const gQZFadeInOutLables[kQZFadeCount];
extern const double gQZFadeInOutMultiplier[kQZFadeCount];

}   // namespace libFX
