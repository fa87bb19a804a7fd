// Tempo-division arithmetic of the Sweepling engine and the parameter-block lookups.
#include "libFXSweepling.h"

#include <algorithm>
#include <cmath>

namespace libFX {

const char* libFXSweepling::getStringFromSynceTime(int id, bool longName)
{
    const int clamped = std::clamp(id, 0, kSyncTimeCount - 1);
    return longName ? sync_names_long[clamped] : sync_names_short[clamped];
}

float libFXSweepling::getQuarterMultiplierFromSyncTime(int id)
{
    // Ids outside 0..32 never come from the lists; they are clamped rather than read out of bounds.
    const int clamped = std::clamp(id, 0, kSyncTimeCount - 1);
    static constexpr float kKindFactors[3] = {1.0f, 1.5f, 0.6666667f};
    const int kind = std::min(clamped / kSyncStepCount, 2);
    return quarter_multiplier[clamped % kSyncStepCount] * kKindFactors[kind];
}

double libFXSweepling::getHzFromSyncTime(int id, float tempo, float sampleRate)
{
    // Infinite values pass the comparisons, so they need the separate finite checks.
    if (id < 0 || id >= kSyncTimeCount || !(tempo > 0.0f) || !(sampleRate > 0.0f) || !std::isfinite(tempo) ||
        !std::isfinite(sampleRate)) {
        return 0.0;
    }
    const float quarterMs = 60000.0f / tempo;
    // Length of one cycle in samples: one quarter at 120 bpm and 48000 Hz is 24000, which gives 2
    // Hz.
    const double length = double(getQuarterMultiplierFromSyncTime(id)) * quarterMs * sampleRate * 0.001;
    return length > 0.0 ? sampleRate / length : 0.0;
}

int libFXSweepling::getSyncTimeFromHz(float hz, float tempo, float sampleRate, const int* candidates,
                                      int count)
{
    const bool all = candidates == nullptr || count <= 0;
    const int total = all ? kSyncTimeCount : count;
    int best = all ? 0 : candidates[0];
    // Starts above any realistic difference, so the first candidate normally replaces it.
    float bestDifference = 1e8f;
    for (int i = 0; i < total; ++i) {
        const int id = all ? i : candidates[i];
        const float difference = std::fabs(float(getHzFromSyncTime(id, tempo, sampleRate)) - hz);
        // Strictly smaller, so the earlier candidate wins a tie. Distance is measured in Hz:
        // between 1 and 2 Hz, 1.4 goes to 1.
        if (difference < bestDifference) {
            bestDifference = difference;
            best = id;
            if (difference == 0.0f) {
                break;
            }
        }
    }
    return best;
}

int libFXSweepling::getEnvelopeIndexFromParameter(int id)
{
    // Relies on the ids of each block being contiguous and the blocks following one another in
    // this order.
    if (id >= Sweepling::kEnv1State && id < Sweepling::kEnv2State) {
        return 0;
    }
    if (id >= Sweepling::kEnv2State && id < Sweepling::kLFO1State) {
        return 1;
    }
    return -1;
}

int libFXSweepling::getLFOIndexFromParameter(int id)
{
    if (id >= Sweepling::kLFO1State && id < Sweepling::kLFO2State) {
        return 0;
    }
    // The second block ends just before the automation parameters, which belong to neither LFO.
    if (id >= Sweepling::kLFO2State && id < Sweepling::kAutomation1) {
        return 1;
    }
    return -1;
}

}   // namespace libFX
