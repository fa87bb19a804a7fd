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
// From this magnitude on (2^-39) the guard is below half a float step: adding it in double
// precision and rounding back gives the value itself.
constexpr float kGuardUnheardFrom = 0x1p-39f;
constexpr float kReferenceRate = 44100.0f;

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

float fraction(float x)
{
    return x - std::trunc(x);
}

// The position within a cycle, 0 .. 1 also for a negative phase: a vowel position outside 0 .. 1
// would give the bands negative coefficients, and they would ring up without end.
float cyclePosition(float x)
{
    return x - std::floor(x);
}

// True when band 1, 2 or 3 lies below the magnitude from which the guard cannot change it. A NaN
// counts as large: the guard leaves it NaN as well.
bool hasSmallBand(Lanes values)
{
    const Lanes magnitude = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(values) & 0x7fffffff);
    const LaneMask small = magnitude < kGuardUnheardFrom;
#if defined(__SSE__)
    return (__builtin_ia32_movmskps(reinterpret_cast<Lanes>(small)) & 7) != 0;
#else
    return (small[0] | small[1] | small[2]) != 0;
#endif
}

// fraction(x) for x in 0 .. 2: the whole cycle found by a comparison.
float fractionInCycle(float x)
{
    return x - (x >= 1.0f ? 1.0f : 0.0f);
}

// cyclePosition(x) for x in -1 .. 2.
float cyclePositionInCycle(float x)
{
    return x - ((x >= 1.0f ? 1.0f : 0.0f) + (x >= 2.0f ? 1.0f : 0.0f) - (x < 0.0f ? 1.0f : 0.0f));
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
    // Both channels in one pass, as processChannel runs each: their recursions overlap.
    const BlockSettings settings = blockSettings(dry, wet);
    if (settings.isInCycle()) {
        runStereo<true>(in[0], in[1], out[0], out[1], frames, settings);
    } else {
        runStereo<false>(in[0], in[1], out[0], out[1], frames, settings);
    }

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
    const BlockSettings settings = blockSettings(dry, wet);
    ChannelRun run = startRun(channel);
    for (int i = 0; i < frames; ++i) {
        out[i] = runSample<false>(run, in[i], settings);
    }
    storeRun(channel, run);
}

template <bool kInCycle>
void CFX_Vocorra::runStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                            int frames, const BlockSettings& settings)
{
    ChannelRun left = startRun(0);
    ChannelRun right = startRun(1);
    for (int i = 0; i < frames; ++i) {
        const float l = inLeft[i];
        const float r = inRight[i];
        outLeft[i] = runSample<kInCycle>(left, l, settings);
        outRight[i] = runSample<kInCycle>(right, r, settings);
    }
    storeRun(0, left);
    storeRun(1, right);
}

CFX_Vocorra::BlockSettings CFX_Vocorra::blockSettings(float dry, float wet) const
{
    const float rate = mSampleRate;
    BlockSettings settings;
    settings.increment = getParameter(kLfoRate) / rate;
    settings.k = (1.5f * getParameter(kFormant) + 0.5f) * kCoefficientPerHz / rate;
    settings.shift = mVowelShift;
    settings.wetScale = kWetScale * wet;
    settings.dry = dry;
    return settings;
}

CFX_Vocorra::ChannelRun CFX_Vocorra::startRun(int channel)
{
    mLfoPhase[channel] = std::clamp(mLfoPhase[channel], 0.0f, 1.0f);
    const BandState* bands = mBands[channel];
    ChannelRun run;
    run.phase = mLfoPhase[channel];
    run.lowPass = BandLanes{bands[0].lowPass, bands[1].lowPass, bands[2].lowPass, 0.0f};
    run.bandPass = BandLanes{bands[0].bandPass, bands[1].bandPass, bands[2].bandPass, 0.0f};
    run.highPass = BandLanes{bands[0].highPass, bands[1].highPass, bands[2].highPass, 0.0f};
    return run;
}

void CFX_Vocorra::storeRun(int channel, const ChannelRun& run)
{
    mLfoPhase[channel] = run.phase;
    for (int b = 0; b < 3; ++b) {
        mBands[channel][b] = {run.lowPass[b], run.bandPass[b], run.highPass[b]};
    }
}

template <bool kInCycle>
inline float CFX_Vocorra::runSample(ChannelRun& run, float sample, const BlockSettings& settings)
{
    using DoubleLanes = double __attribute__((vector_size(32)));
    // Per band: the coefficient is (base + slope v + bend v^2) k, the same sums in the same order
    // as band by band ((2250 - 1400 v) k, (2900 - 700 v) k, (270 + 1513 v - 1468 v^2) k).
    static constexpr BandLanes kBase = {2250.0f, 2900.0f, 270.0f, 0.0f};
    static constexpr BandLanes kSlope = {-1400.0f, -700.0f, 1513.0f, 0.0f};
    static constexpr BandLanes kBend = {0.0f, 0.0f, -1468.0f, 0.0f};

    // The sample uses the phase before the step.
    const float p = run.phase;
    float position;
    if constexpr (kInCycle) {
        run.phase = fractionInCycle(p + settings.increment);
        position = cyclePositionInCycle(p + settings.shift);
    } else {
        run.phase = fraction(p + settings.increment);
        position = cyclePosition(p + settings.shift);
    }
    const float v = std::fabs(2.0f * position - 1.0f);
    const float vSquared = v * v;
    const BandLanes f = (kBase + kSlope * v + kBend * vSquared) * settings.k;

    run.lowPass = run.lowPass + f * run.bandPass;
    const BandLanes highPass = kDamping * (sample - run.bandPass) - run.lowPass;
    // The guard is added in double precision and the sum rounded to float, lane by lane (written as
    // vector conversions so that the rounding is kept), where it can change a band's value at all.
    if (__builtin_expect(!hasSmallBand(highPass), 1)) {
        run.highPass = highPass;
    } else {
        run.highPass = __builtin_convertvector(
            __builtin_convertvector(highPass, DoubleLanes) + kDenormalGuard, BandLanes);
    }
    run.bandPass = run.bandPass + f * run.highPass;

    const float gainOne = 1.0f - 0.3f * vSquared;
    const float gainThree = 0.2f - 1.8f * (vSquared - v);
    const BandLanes weighted = BandLanes{gainOne, kBand2Gain, gainThree, 0.0f} * run.bandPass;
    return settings.wetScale * (weighted[0] + weighted[1] + weighted[2]) + settings.dry * sample;
}

}   // namespace libFX
