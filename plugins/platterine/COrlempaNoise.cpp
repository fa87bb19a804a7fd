// Noise generation per sample, colour blend and the high-pass.
#include "COrlempaNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace libFX {

namespace {

constexpr float kSilent = 1e-19f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}   // namespace

COrlempaNoise::COrlempaNoise(uint32_t seed)
{
    reseed(seed);
    mBrownPole = std::exp(-kTwoPi * 50.0f / 44100.0f);
    mBrownInput = 1.0f - mBrownPole;
    for (CRSFilter& filter : mHighPass) {
        filter.setType(CRSFilter::kHighPass);
        filter.setButterworthOrder(4);
        filter.setSampleRate(44100.0);
        filter.setCrossoverFrequency(80.0);
    }
}

void COrlempaNoise::reseed(uint32_t seed)
{
    const uint32_t* multipliers = getMultipliers();
    mState = seed * multipliers[(seed >> 8) & 63];
    mMultiplier = multipliers[mState & 63];
}

float COrlempaNoise::nextWhite()
{
    const float white = static_cast<float>(mState >> 16) * (1.0f / 32768.0f) - 1.0f;
    mState = mState * mMultiplier + 1u;
    return white;
}

void COrlempaNoise::clearHighPass()
{
    mHighPass[0].resetBuffers();
    mHighPass[1].resetBuffers();
}

void COrlempaNoise::addTo(float** io, float** scratch, int frames, float colour, float engineRate,
                          float gainStart, float gainEnd)
{
    if (frames <= 0 || (gainStart < kSilent && gainEnd < kSilent)) {
        return;
    }
    // The weights of white, pink and brown for the colour.
    const float t = std::clamp(colour, 0.0f, 1.0f);
    float white = 0.0f, pink = 1.25f, brown = 0.0f;
    if (t < 0.5f) {
        white = 1.0f - 2.0f * t;
        pink = 1.25f * 2.0f * t;
    } else if (t > 0.5f) {
        pink = 1.25f * (2.0f - 2.0f * t);
        brown = 7.5f * (2.0f * t - 1.0f);
    }
    const float whitePole = std::exp(-kTwoPi * white * 1000.0f / engineRate);
    const float whiteInput = 1.0f - whitePole;

    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const float w = nextWhite();
            ColourState& s = mColour[c];
            float* b = s.pink;
            b[0] = 0.99886f * b[0] + 0.0555179f * w;
            b[1] = 0.99332f * b[1] + 0.0750759f * w;
            b[2] = 0.969f * b[2] + 0.153852f * w;
            b[3] = 0.8665f * b[3] + 0.3104856f * w;
            b[4] = 0.55f * b[4] + 0.5329522f * w;
            b[5] = 0.7616f * b[5] + 0.016898f * w;
            const float sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w;
            b[6] = 0.115926f * w;
            s.brown = mBrownPole * s.brown + mBrownInput * w;
            s.whiteLowPass = whitePole * s.whiteLowPass + whiteInput * w;
            scratch[c][i] = (sum * 0.1428f + 0.2f) * pink + s.brown * brown + (w - s.whiteLowPass) * white;
        }
    }
    CRSFilter::processStereo(mHighPass[0], mHighPass[1], scratch, scratch, frames);
    const float step = (gainEnd - gainStart) / static_cast<float>(frames);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) {
            io[c][i] += scratch[c][i] * (gainStart + step * static_cast<float>(i));
        }
    }
}

}   // namespace libFX
