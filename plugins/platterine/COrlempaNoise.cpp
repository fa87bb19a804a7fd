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
    // The pole is about 0.9929 and the input weight its complement, about 0.0071, so the low-pass
    // has a gain of 1 at 0 Hz.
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
    // Bits 8 to 13 of the seed choose the factor that scrambles it, and the low six bits of the
    // result choose the multiplier for the run. Seed 0 gives state 0, which still gets going
    // because nextWhite() adds 1.
    const uint32_t* multipliers = getMultipliers();
    mState = seed * multipliers[(seed >> 8) & 63];
    mMultiplier = multipliers[mState & 63];
}

float COrlempaNoise::nextWhite()
{
    // The top 16 bits are used because the low bits of such a generator repeat after short
    // periods. They map 0 to -1, 32768 to 0 and 65535 to just under 1. The multiplication in the
    // next step wraps at 32 bits by design of unsigned arithmetic.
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
    // Returning here draws nothing from the generator and leaves all filters as they were; it also
    // keeps the gain step from dividing by zero.
    if (frames <= 0 || (gainStart < kSilent && gainEnd < kSilent)) {
        return;
    }
    // The weights of white, pink and brown for the colour.
    const float t = std::clamp(colour, 0.0f, 1.0f);
    // These starting values are the result for exactly 0.5. Colour 0.25 gives white 0.5 and pink
    // 0.625; colour 0.75 gives pink 0.625 and brown 3.75.
    float white = 0.0f, pink = 1.25f, brown = 0.0f;
    if (t < 0.5f) {
        white = 1.0f - 2.0f * t;
        pink = 1.25f * 2.0f * t;
    } else if (t > 0.5f) {
        pink = 1.25f * (2.0f - 2.0f * t);
        brown = 7.5f * (2.0f * t - 1.0f);
    }
    // At white weight 0 the pole is 1 and the input 0, so the low-pass state simply holds, and its
    // term below is multiplied by 0.
    const float whitePole = std::exp(-kTwoPi * white * 1000.0f / engineRate);
    const float whiteInput = 1.0f - whitePole;

    // Both channels side by side in the first two lanes of a vector: each lane gets the arithmetic
    // of one channel, the left channel drawing first from the generator as ever.
    using Lanes = float __attribute__((vector_size(16)));
    Lanes b[7], brownState, whiteLowPass;
    for (int k = 0; k < 7; ++k) {
        b[k] = Lanes{mColour[0].pink[k], mColour[1].pink[k], 0.0f, 0.0f};
    }
    brownState = Lanes{mColour[0].brown, mColour[1].brown, 0.0f, 0.0f};
    whiteLowPass = Lanes{mColour[0].whiteLowPass, mColour[1].whiteLowPass, 0.0f, 0.0f};
    for (int i = 0; i < frames; ++i) {
        const float left = nextWhite();
        const float right = nextWhite();
        const Lanes w = {left, right, 0.0f, 0.0f};
        b[0] = 0.99886f * b[0] + 0.0555179f * w;
        b[1] = 0.99332f * b[1] + 0.0750759f * w;
        b[2] = 0.969f * b[2] + 0.153852f * w;
        b[3] = 0.8665f * b[3] + 0.3104856f * w;
        b[4] = 0.55f * b[4] + 0.5329522f * w;
        b[5] = 0.7616f * b[5] + 0.016898f * w;
        // The sum must be taken before b[6] is renewed, since it needs the value from the previous
        // sample.
        const Lanes sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w;
        b[6] = 0.115926f * w;
        brownState = mBrownPole * brownState + mBrownInput * w;
        whiteLowPass = whitePole * whiteLowPass + whiteInput * w;
        // The constant 0.2 is an offset that grows with the pink weight; the high-pass after the
        // loop takes it out.
        const Lanes out = (sum * 0.1428f + 0.2f) * pink + brownState * brown + (w - whiteLowPass) * white;
        scratch[0][i] = out[0];
        scratch[1][i] = out[1];
    }
    // The state goes back to the members so that the next block continues without a jump.
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 7; ++k) {
            mColour[c].pink[k] = b[k][c];
        }
        mColour[c].brown = brownState[c];
        mColour[c].whiteLowPass = whiteLowPass[c];
    }
    // Filtering comes before the gain, so the filter state does not depend on the level and a gain
    // ramp acts on the finished noise.
    CRSFilter::processStereo(mHighPass[0], mHighPass[1], scratch, scratch, frames);
    const float step = (gainEnd - gainStart) / static_cast<float>(frames);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) {
            io[c][i] += scratch[c][i] * (gainStart + step * static_cast<float>(i));
        }
    }
}

}   // namespace libFX
