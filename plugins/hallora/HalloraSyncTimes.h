// The Hallora's tempo-synchronous pre-delay steps: 1/32 to 1/4, straight and as triplets.
#pragma once

#include "qAudioString.h"

namespace Hallora {

constexpr int kSyncStepCount = 8;          // indices 0 .. 3 straight, 4 .. 7 triplets
constexpr int kSyncTimeStringCount = 12;   // the text table; entries 8 .. 11 stay empty

// "1/32", "1/16", "1/8", "1/4".
extern const qAudio::String SyncTimeStrings[4];
// The texts of the PreDelaySynced row, filled once by the first effect constructed.
extern qAudio::String gHalloraSyncTimeStrings[kSyncTimeStringCount];

// Entries 0 .. 3 become the straight texts, 4 .. 7 the same with "T"; the rest stay as they are.
void initializeSyncTimeStrings(qAudio::String* table);

// 60 / tempo x 4000 x f ms, f = 1/32, 1/16, 1/8, 1/4 for index mod 4 = 0 .. 3 (1 for a negative
// remainder), times 2/3 for indices 4 .. 7. 0 for a tempo of 0 or one that is no number.
float getBeatTime_ms(float tempo, int index);
// The index 0 .. 7 whose duration lies nearest to ms, tried in the order 0, 4, 1, 5, 2, 6, 3, 7; a
// later candidate wins only when strictly nearer.
int get_beattime_from_ms(float ms, float tempo);

}   // namespace Hallora
