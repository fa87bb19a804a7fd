// The Prismel's tempo-synchronous note lengths: envelope lengths, morph LFO and synced LFO rates.
#pragma once

#include "SyncTimeHelper.h"

namespace Prismel {

// 33 entries: 1/32 .. 32 Bars straight (0 .. 10), then the same as triplets (11 .. 21) and
// dotted (22 .. 32). Built at load time, read-only afterwards.
extern const libFX::SyncTimeHelper gSyncTimes;
// The list for the editor's note-length menus.
extern const libFX::SyncTimeHelper* const gSyncTimesRef;

// Entries per group (straight, triplet, dotted).
inline constexpr int kSyncGroupSize = 11;

}   // namespace Prismel
