// The Vocorra's vowel filter: LFO, three state-variable bands per channel, mix and crusher.
#include "CFX_Vocorra.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

// The damping of every band; it scales the input as well. The single-precision value of 1 - 0.95.
constexpr float kDamping = 1.0f - 0.95f;
// The frequency-to-coefficient factor of the state-variable bands, per Hz and sample rate.
constexpr float kCoefficientPerHz = 6.0f;
constexpr float kWetScale = 8.0f;
constexpr float kBand2Gain = 0.9f;
// Keeps the high-pass state away from denormal numbers.
constexpr double kDenormalGuard = 1e-19;
constexpr float kReferenceRate = 44100.0f;

float fraction(float x)
{
    return x - std::trunc(x);
}

}   // namespace

CFX_Vocorra::CFX_Vocorra()
{
    mCrusher.setSampleRate(kReferenceRate);
    mCrusher.setParameter(libFXBitcrusher::kResolution, 1.0f);
    mCrusher.setParameter(libFXBitcrusher::kMix, 1.0f);
    mCrusher.setParameter(libFXBitcrusher::kRate, kReferenceRate);
}

void CFX_Vocorra::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    mCrusher.setSampleRate(rate);
}

void CFX_Vocorra::setParameter(int index, float value)
{
    if (index < 0 || index >= kNumSlots || !std::isfinite(value)) {
        return;
    }
    mSlots[index].store(value, std::memory_order_relaxed);
    if (index == kMix) {
        mSlots[kWetGain].store(value, std::memory_order_relaxed);
        mSlots[kDryGain].store(1.0f - value, std::memory_order_relaxed);
    }
}

float CFX_Vocorra::getParameter(int index) const
{
    return index >= 0 && index < kNumSlots ? mSlots[index].load(std::memory_order_relaxed) : 0.0f;
}

void CFX_Vocorra::setVowelShift(float cycles)
{
    if (std::isfinite(cycles)) {
        mVowelShift = cycles;
    }
}

void CFX_Vocorra::reset()
{
    CFXBase::reset();
    clearChannel(0);
    clearChannel(1);
    mCrusher.reset();
}

void CFX_Vocorra::clearChannel(int channel)
{
    for (BandState& band : mBands[channel]) {
        band = BandState();
    }
}

bool CFX_Vocorra::isChannelFinite(int channel) const
{
    for (const BandState& band : mBands[channel]) {
        if (!std::isfinite(band.lowPass) || !std::isfinite(band.bandPass) || !std::isfinite(band.highPass)) {
            return false;
        }
    }
    return true;
}

void CFX_Vocorra::resetLfo(float position)
{
    const float rate = getParameter(kLfoRate);
    if (!(rate > 0.0f)) {
        mLfoPhase[0] = mLfoPhase[1] = 0.0f;
        return;
    }
    if (!std::isfinite(position)) {
        return;
    }
    const float period = mSampleRate / rate;
    const auto withinPeriod =
        static_cast<float>(std::fmod(static_cast<double>(std::fabs(position)), static_cast<double>(period)));
    const auto phase = static_cast<float>(static_cast<double>(withinPeriod) / static_cast<double>(period));
    if (std::isfinite(phase)) {
        mLfoPhase[0] = mLfoPhase[1] = phase;
    }
}

void CFX_Vocorra::process(float** in, float** out, int frames, double position)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    const float wet = getParameter(kWetGain);
    const float dry = getParameter(kDryGain);
    if (getParameter(kLfoRate) == 0.0f) {
        mLfoPhase[0] = mLfoPhase[1] = 0.0f;
    }
    mLfoPhase[1] = fraction(mLfoPhase[0] + getParameter(kStereoPhase));
    processChannel(in[0], out[0], 0, frames, dry, wet);
    processChannel(in[1], out[1], 1, frames, dry, wet);

    mCrusher.setParameter(libFXBitcrusher::kMix, wet);
    mCrusher.setParameter(libFXBitcrusher::kRate, getParameter(kCrusherRate));
    mCrusher.process(out, out, frames, position);

    // One NaN or infinity in the input must not silence the channel for good, nor stay in the crusher.
    const bool leftFinite = isChannelFinite(0);
    const bool rightFinite = isChannelFinite(1);
    if (!leftFinite || !rightFinite) {
        if (!leftFinite) {
            clearChannel(0);
        }
        if (!rightFinite) {
            clearChannel(1);
        }
        mCrusher.reset();
    }
}

void CFX_Vocorra::processChannel(const float* in, float* out, int channel, int frames, float dry, float wet)
{
    channel &= 1;
    const float rate = mSampleRate;
    const float increment = getParameter(kLfoRate) / rate;
    const float k = (1.5f * getParameter(kFormant) + 0.5f) * kCoefficientPerHz / rate;
    float phase = std::clamp(mLfoPhase[channel], 0.0f, 1.0f);
    mLfoPhase[channel] = phase;
    if (frames <= 0) {
        return;
    }
    const float shift = mVowelShift;
    const float wetScale = kWetScale * wet;
    BandState one = mBands[channel][0];
    BandState two = mBands[channel][1];
    BandState three = mBands[channel][2];
    auto step = [](BandState& band, float f, float sample) {
        band.lowPass = band.lowPass + f * band.bandPass;
        const float highPass = kDamping * (sample - band.bandPass) - band.lowPass;
        band.highPass = static_cast<float>(static_cast<double>(highPass) + kDenormalGuard);
        band.bandPass = band.bandPass + f * band.highPass;
    };
    for (int i = 0; i < frames; ++i) {
        const float p = phase;
        phase = fraction(p + increment);
        const float v = std::fabs(2.0f * fraction(p + shift) - 1.0f);
        const float vSquared = v * v;
        const float sample = in[i];
        step(one, (2250.0f - 1400.0f * v) * k, sample);
        step(two, (2900.0f - 700.0f * v) * k, sample);
        step(three, (270.0f + 1513.0f * v - 1468.0f * vSquared) * k, sample);
        const float gainOne = 1.0f - 0.3f * vSquared;
        const float gainThree = 0.2f - 1.8f * (vSquared - v);
        out[i] =
            wetScale * (gainOne * one.bandPass + kBand2Gain * two.bandPass + gainThree * three.bandPass) +
            dry * sample;
    }
    mBands[channel][0] = one;
    mBands[channel][1] = two;
    mBands[channel][2] = three;
    mLfoPhase[channel] = phase;
}

}   // namespace libFX
