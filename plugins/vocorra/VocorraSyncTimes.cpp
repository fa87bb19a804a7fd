// The Vocorra's sync periods, their texts and the tempo conversions.
#include "VocorraSyncTimes.h"

#include <cmath>

namespace Vocorra {

namespace {

constexpr float kQuarterMultiples[8] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f};
constexpr float kDottedFactor = 1.5f;
constexpr float kTripletFactor = 0.6666667f;

// The length in ms of m bars of four quarter notes; 0 for a tempo that is not a positive number.
float barsMs(float tempo, float m)
{
    if (!(tempo > 0.0f) || !std::isfinite(tempo)) {
        return 0.0f;
    }
    return 60.0f / tempo * 4000.0f * m;
}

// Whole samples in ms milliseconds (the product widened to double before the factor 0.001).
double wholeSamples(float ms, float sampleRate)
{
    return std::trunc(static_cast<double>(ms * sampleRate) * 0.001);
}

}   // namespace

const qAudio::String SyncTimeStrings[8] = {std::string("1/4"),  std::string("1/2"), std::string("1/1"),
                                           std::string("2/1"),  std::string("4/1"), std::string("8/1"),
                                           std::string("16/1"), std::string("32/1")};

qAudio::String gVocorraSyncTimeStrings[kSyncTimeCount];

void initializeSyncTimeStrings(qAudio::String* list)
{
    if (!list) {
        return;
    }
    for (int i = 0; i < 8; ++i) {
        list[i] = SyncTimeStrings[i];
        list[8 + i] = qAudio::String(SyncTimeStrings[i].str() + "D");
        list[16 + i] = qAudio::String(SyncTimeStrings[i].str() + "T");
    }
}

float BeatTime2Hz(int index, float tempo, float sampleRate)
{
    const int group = static_cast<int>(std::trunc(0.125f * static_cast<float>(index)));
    const int k = index - 8 * group;
    float periodMs = barsMs(tempo, k >= 0 && k < 8 ? kQuarterMultiples[k] : 1.0f);
    if (group == 1) {
        periodMs *= kDottedFactor;
    } else if (group == 2) {
        periodMs *= kTripletFactor;
    }
    const double samples = wholeSamples(periodMs, sampleRate);
    // A period under one sample has no rate the LFO could follow.
    if (!(samples >= 1.0)) {
        return 0.0f;
    }
    return sampleRate / static_cast<float>(samples);
}

double getSamplesFrom16th(float tempo, float sampleRate)
{
    const double samples = wholeSamples(barsMs(tempo, 0.25f), sampleRate);
    return (samples >= 1.0 ? samples : 1.0) * 0.25;
}

}   // namespace Vocorra
