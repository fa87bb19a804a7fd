// The Vocorra's envelope follower: boost, band-pass and the attack/release detector.
#include "CVocorraFollower.h"

#include <algorithm>
#include <cmath>

namespace Vocorra {

namespace {

constexpr int kChannels = 3;
constexpr float kFirstAreaHz = 500.0f;
// Added to every band-pass output: keeps its state away from denormal numbers.
constexpr double kDenormalGuard = 1e-24;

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

void CVocorraFollower::filterInPlace(float* samples, DSP::Filter::CookbookBiquadState::History& h, int frames)
{
    const float b0 = mFilter.mB0, b1 = mFilter.mB1, b2 = mFilter.mB2, a1 = mFilter.mA1, a2 = mFilter.mA2;
    float x1 = h.x1, x2 = h.x2, y1 = h.y1, y2 = h.y2;
    for (int i = 0; i < frames; ++i) {
        const float x = samples[i];
        const float sum = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        const auto y = static_cast<float>(static_cast<double>(sum) + kDenormalGuard);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = y;
    }
    h = {x1, x2, y1, y2};
}

float CVocorraFollower::process(const float* left, const float* right, int frames)
{
    float** channels = mBuffer.getChannels();
    frames = std::min(frames, int(std::min<long>(getMaxFrames(), 1L << 30)));
    if (frames <= 0 || !channels || mBuffer.getChannelCount() < kChannels) {
        return mLevel;
    }
    float* detectLeft = channels[0];
    float* detectRight = channels[1];
    float* levels = channels[2];
    const float boost = mBoost.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        detectLeft[i] = left[i] * boost;
        detectRight[i] = right[i] * boost;
    }
    const float area = mAreaHz.load(std::memory_order_relaxed);
    if (area > kUnfilteredAreaHz) {
        mFilter.setFreq(area);
        filterInPlace(detectLeft, mFilter.mLeft, frames);
        filterInPlace(detectRight, mFilter.mRight, frames);
        mFilter.clearHistoriesIfNotFinite();
    }
    const float attack = mAttackCoefficient.load(std::memory_order_relaxed);
    const float release = mReleaseCoefficient.load(std::memory_order_relaxed);
    float level = mLevel;
    for (int i = 0; i < frames; ++i) {
        // A NaN never becomes the largest magnitude: the level stays finite.
        const float u = std::min(1.0f, std::max({0.0f, std::fabs(detectLeft[i]), std::fabs(detectRight[i])}));
        level = u + (level - u) * (u > level ? attack : release);
        levels[i] = level;
    }
    mLevel = level;
    return level;
}

}   // namespace Vocorra
