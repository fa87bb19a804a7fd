// The Prismel's note-length list, built at load time.
#include "PrismelSyncTimes.h"

namespace Prismel {

namespace {

// Bar lengths, ended by 0; every one comes straight, as a triplet and dotted.
constexpr float kBarValues[] = {1.0f / 32, 1.0f / 16, 1.0f / 8, 1.0f / 4, 0.5f,  1.0f,
                                2.0f,      4.0f,      8.0f,     16.0f,    32.0f, 0.0f};

}   // namespace

const libFX::SyncTimeHelper gSyncTimes(kBarValues, libFX::SyncTimeHelper::kStraight |
                                                       libFX::SyncTimeHelper::kTriplet |
                                                       libFX::SyncTimeHelper::kDotted);
const libFX::SyncTimeHelper* const gSyncTimesRef = &gSyncTimes;

}   // namespace Prismel
