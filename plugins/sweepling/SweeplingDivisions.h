// Tempo divisions (division ids 0..32) and the lists that map list parameters to division or shape ids.
#pragma once

namespace libFX {

// A division id is 11 x kind + step: kind 0 straight, 1 dotted, 2 triplet; step indexes
// quarter_multiplier (32 bars down to a 32nd note).
inline constexpr int kSyncTimeCount = 33;
inline constexpr int kSyncStepCount = 11;

// Straight division lengths in quarter notes, by step.
extern const float quarter_multiplier[kSyncStepCount];
// Names by division id, as menus and value texts show them.
extern const char* const sync_names_long[kSyncTimeCount];
extern const char* const sync_names_short[kSyncTimeCount];

}   // namespace libFX

namespace Sweepling {

inline constexpr int kEnvelopeLengthCount = 11;
inline constexpr int kLFOSyncRateCount = 24;
inline constexpr int kLFOShapeListCount = 17;

// List position -> division id of the envelope-length parameters (18, 27).
extern const int g_envelope_lengths[kEnvelopeLengthCount];
// List position -> division id of the synced LFO rates (39, 58).
extern const int g_lfo_sync_rates[kLFOSyncRateCount];
// List position -> shape id of libFX::ClibFXLFO for the LFO shapes (36, 55).
extern const int g_lfo_shapes[kLFOShapeListCount];

// The list position a list parameter's value selects: value + 0.02 with the fraction dropped,
// clamped into 0 .. count - 1 (a value that is not a number selects position 0).
int listPosition(float value, int count);

}   // namespace Sweepling
