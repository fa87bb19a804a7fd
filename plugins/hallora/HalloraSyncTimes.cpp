// The Hallora's pre-delay sync steps and their texts.
#include "HalloraSyncTimes.h"

#include <cmath>

namespace Hallora {

const qAudio::String SyncTimeStrings[4] = {std::string("1/32"), std::string("1/16"), std::string("1/8"),
                                           std::string("1/4")};

qAudio::String gHalloraSyncTimeStrings[kSyncTimeStringCount];

void initializeSyncTimeStrings(qAudio::String* table)
{
    if (!table) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        table[i] = SyncTimeStrings[i];
        // Triplets sit four entries after their straight step: i = 1 puts "1/16T" in entry 5.
        table[4 + i] = qAudio::String(SyncTimeStrings[i].str() + "T");
    }
}

float getBeatTime_ms(float tempo, int index)
{
    if (tempo == 0.0f || !std::isfinite(tempo)) {
        return 0.0f;
    }
    static constexpr float kFractions[4] = {1.0f / 32.0f, 1.0f / 16.0f, 1.0f / 8.0f, 1.0f / 4.0f};
    const int remainder = index % 4;
    const float fraction = remainder >= 0 ? kFractions[remainder] : 1.0f;
    // 240000 / tempo is a whole note in ms: at 120 that is 2000, so index 3 gives 500 and index 7,
    // after the 2/3 below, about 333.3.
    float ms = 60.0f / tempo * 4000.0f * fraction;
    if (index / 4 == 1) {
        ms *= 2.0f / 3.0f;
    }
    return ms;
}

int get_beattime_from_ms(float ms, float tempo)
{
    static constexpr int kOrder[kSyncStepCount] = {0, 4, 1, 5, 2, 6, 3, 7};
    int best = kOrder[0];
    float bestDistance = std::fabs(getBeatTime_ms(tempo, best) - ms);
    // At tempo 120, 35 ms lies 27.5 from index 0 and about 6.7 from index 4, so 4 wins. With tempo
    // 0 every duration is 0 and index 0 stays.
    for (int k = 1; k < kSyncStepCount; ++k) {
        const float distance = std::fabs(getBeatTime_ms(tempo, kOrder[k]) - ms);
        if (distance < bestDistance) {
            best = kOrder[k];
            bestDistance = distance;
        }
    }
    return best;
}

}   // namespace Hallora
