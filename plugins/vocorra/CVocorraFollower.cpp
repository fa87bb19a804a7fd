// The Vocorra's envelope follower: boost, band-pass and the attack/release detector.
#include "CVocorraFollower.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Vocorra {

namespace {

constexpr int kChannels = 3;
constexpr float kFirstAreaHz = 500.0f;
// Added to every band-pass output: keeps its state away from denormal numbers.
constexpr double kDenormalGuard = 1e-24;
// From this magnitude on (2^-55) the guard is below half a float step: adding it in double
// precision and rounding back gives the value itself.
constexpr float kGuardUnheardFrom = 0x1p-55f;

// a when choose is set, else b: picked by bits, so that a data-dependent choice costs no branch.
float select(bool choose, float a, float b)
{
    const uint32_t mask = 0u - uint32_t(choose);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

}   // namespace

CVocorraFollower::CVocorraFollower()
{
    mBuffer.alloc(kDefaultFrames, kChannels);
    mFilter.setSampleRate(long(mSampleRate));
    mFilter.update_coeffs(DSP::Filter::kBandPassPeak, kFirstAreaHz, kBandwidthOctaves, 0.0f, true);
    mFilter.Clear();
}

float CVocorraFollower::coefficientFor(float ms, float rate)
{
    if (!(ms > 0.0f)) {
        return 0.0f;
    }
    const float samples = rate * ms;
    return static_cast<float>(std::exp(-std::log(2.0) / (0.001 * static_cast<double>(samples))));
}

void CVocorraFollower::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    setAttackMs(mAttackMs.load(std::memory_order_relaxed));
    setReleaseMs(mReleaseMs.load(std::memory_order_relaxed));
    mFilter.setSampleRate(long(rate));
}

void CVocorraFollower::setAttackMs(float ms)
{
    if (std::isfinite(ms)) {
        mAttackMs.store(ms, std::memory_order_relaxed);
        mAttackCoefficient.store(coefficientFor(ms, mSampleRate), std::memory_order_relaxed);
    }
}

void CVocorraFollower::setReleaseMs(float ms)
{
    if (std::isfinite(ms)) {
        mReleaseMs.store(ms, std::memory_order_relaxed);
        mReleaseCoefficient.store(coefficientFor(ms, mSampleRate), std::memory_order_relaxed);
    }
}

void CVocorraFollower::setAreaHz(float hz)
{
    if (std::isfinite(hz)) {
        mAreaHz.store(hz, std::memory_order_relaxed);
    }
}

void CVocorraFollower::setBoost(float gain)
{
    if (std::isfinite(gain)) {
        mBoost.store(gain, std::memory_order_relaxed);
    }
}

void CVocorraFollower::setMaxFrames(long frames)
{
    if (frames > 0) {
        mBuffer.alloc(static_cast<unsigned long>(frames), kChannels);
    }
}

float CVocorraFollower::process(const float* left, const float* right, int frames)
{
    float** channels = mBuffer.getChannels();
    frames = std::min(frames, int(std::min<long>(getMaxFrames(), 1L << 30)));
    if (frames <= 0 || !channels || mBuffer.getChannelCount() < kChannels) {
        return mLevel;
    }
    const float area = mAreaHz.load(std::memory_order_relaxed);
    const bool filtered = area > kUnfilteredAreaHz;
    if (filtered) {
        mFilter.setFreq(area);
    }
    const float boost = mBoost.load(std::memory_order_relaxed);
    const float attack = mAttackCoefficient.load(std::memory_order_relaxed);
    const float release = mReleaseCoefficient.load(std::memory_order_relaxed);
    // Left and right of the band-pass side by side; the detector's level runs beside them.
    using FloatPair = float __attribute__((vector_size(8)));
    using DoublePair = double __attribute__((vector_size(16)));
    const float b0 = mFilter.mB0, b1 = mFilter.mB1, b2 = mFilter.mB2, a1 = mFilter.mA1, a2 = mFilter.mA2;
    DSP::Filter::CookbookBiquadState::History& l = mFilter.mLeft;
    DSP::Filter::CookbookBiquadState::History& r = mFilter.mRight;
    FloatPair x1 = {l.x1, r.x1}, x2 = {l.x2, r.x2}, y1 = {l.y1, r.y1}, y2 = {l.y2, r.y2};
    float* detectLeft = channels[0];
    float* detectRight = channels[1];
    float* levels = channels[2];
    float level = mLevel;
    for (int i = 0; i < frames; ++i) {
        FloatPair x = {left[i] * boost, right[i] * boost};
        if (filtered) {
            FloatPair y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The guard is added in double precision and the sum rounded to float, where it can
            // change the value at all.
            if (__builtin_expect(
                    !(std::fabs(y[0]) >= kGuardUnheardFrom && std::fabs(y[1]) >= kGuardUnheardFrom), 0)) {
                y = __builtin_convertvector(__builtin_convertvector(y, DoublePair) + kDenormalGuard,
                                            FloatPair);
            }
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }
        detectLeft[i] = x[0];
        detectRight[i] = x[1];
        // A NaN never becomes the largest magnitude: the level stays finite.
        const float u = std::min(1.0f, std::max({0.0f, std::fabs(x[0]), std::fabs(x[1])}));
        level = u + (level - u) * select(u > level, attack, release);
        levels[i] = level;
    }
    if (filtered) {
        l = {x1[0], x2[0], y1[0], y2[0]};
        r = {x1[1], x2[1], y1[1], y2[1]};
        mFilter.clearHistoriesIfNotFinite();
    }
    mLevel = level;
    return level;
}

}   // namespace Vocorra
