// The Holdwane's two length tables, built at load time.
#include "HoldwaneSyncTimes.h"

namespace Holdwane {

namespace {

// Passed for the envelope lengths only; the sequencer table below adds its two families one at a
// time, since each has its own multipliers.
constexpr long kAllFamilies =
    libFX::SyncTimeHelper::kStraight | libFX::SyncTimeHelper::kTriplet | libFX::SyncTimeHelper::kDotted;
constexpr float seq_times_normal[] = {1.0f / 128, 1.0f / 64, 1.0f / 32, 1.0f / 16, 1.0f / 8,
                                      1.0f / 4,   0.5f,      1.0f,      0.0f};
// Each entry is twice the straight one in the same position: index 8 is 1/64T where index 0 is
// 1/128.
constexpr float seq_times_t[] = {1.0f / 64, 1.0f / 32, 1.0f / 16, 1.0f / 8, 1.0f / 4, 0.5f, 1.0f, 2.0f, 0.0f};

libFX::SyncTimeHelper initialize_sequencer_times()
{
    libFX::SyncTimeHelper times(nullptr, 0);
    // Straight goes in before triplet because kFirstTripletResolution counts on the 8 straight
    // entries filling indices 0 to 7.
    times.init_with_multiplier(seq_times_normal, libFX::SyncTimeHelper::kStraight);
    times.init_with_multiplier(seq_times_t, libFX::SyncTimeHelper::kTriplet);
    return times;
}

}   // namespace

const libFX::SyncTimeHelper gSyncTimes(kSyncTimeBars, kAllFamilies);
const libFX::SyncTimeHelper gSequencerTimes = initialize_sequencer_times();

}   // namespace Holdwane
