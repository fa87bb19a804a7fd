// The fuzz engine's sample loop, its glides and its settings.
#include "libFXGrizzle.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

using DSP::Filter::CookbookBiquadState;

// Added to every filter output so that a tail decaying into silence does not sink into denormal
// floats, which can be slow to compute. Beside ordinary sample values it vanishes in the rounding.
constexpr double kDenormalGuard = 1e-24;
// About 138 samples halve the remaining distance, whatever the sample rate, so glides take less
// time at higher rates.
constexpr double kMixFuzzStep = 0.005;   // of the remaining distance, per sample
constexpr double kEQGlideStep = 0.02;    // of the remaining distance, per glide step
constexpr float kEQ1StartHz = 0.0f;
constexpr float kEQ2StartHz = 2500.0f;

// A copy of one filter's coefficients for the sample loop. It does not follow the filter, so it
// must be taken again after each redesign.
struct Coefficients
{
    float b0, b1, b2, a1, a2;

    explicit Coefficients(const CookbookBiquadState& f)
        : b0(f.mB0), b1(f.mB1), b2(f.mB2), a1(f.mA1), a2(f.mA2)
    {}
};

// One direct-form-I step. The order of the float sum and the guard added in double are part of the
// engine's sound.
inline float biquadStep(const Coefficients& c, CookbookBiquadState::History& h, float x)
{
    const float sum = c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2 + c.b0 * x;
    const auto y = static_cast<float>(static_cast<double>(sum) + kDenormalGuard);
    // The older entries move first; storing x or y earlier would lose the previous sample.
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

inline float glide(float current, float target, double step)
{
    // From 0 toward 500 with step 0.005 the first results are 2.5 and 4.9875. Steps shrink with
    // the distance, so the value may settle just short of its target once a step is lost in float
    // rounding.
    return static_cast<float>(current + (static_cast<double>(target) - current) * step);
}

}   // namespace

libFXGrizzle::libFXGrizzle()
{
    const float startHz[kNumEQs] = {kEQ1StartHz, kEQ2StartHz};
    for (int k = 0; k < kNumEQs; ++k) {
        // At 0 dB a peaking filter passes its input unchanged, so these frequencies are not heard.
        // The glided values start at 0 independently and replace them at the first glide step.
        mEQ[k].update_coeffs(DSP::Filter::kPeaking, startHz[k], kEQQ, 0.0f, false);
    }
}

void libFXGrizzle::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(rate >= 1.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    for (DSP::Filter::CEQFilter& eq : mEQ) {
        eq.setSampleRate(static_cast<long>(rate));
    }
    // 44100 Hz gives 44.1, cut to 44, so a glide step falls on every 45th sample. The upper bound
    // keeps the cast within int.
    mGlideInterval = static_cast<int>(std::min(0.001 * rate, 1e9));
}

void libFXGrizzle::setParameter(int index, float value)
{
    // A NaN target would enter the gliding value, and since each step starts from the current
    // value it would never leave.
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kMix:
        mMixTarget.store(value, std::memory_order_relaxed);
        break;
    case kFuzz:
        mFuzzTarget.store(value, std::memory_order_relaxed);
        break;
    case kEQ1Freq:
        mEQFreqTarget[0].store(value, std::memory_order_relaxed);
        break;
    case kEQ1Gain:
        mEQGainTarget[0].store(value, std::memory_order_relaxed);
        break;
    case kEQ2Freq:
        mEQFreqTarget[1].store(value, std::memory_order_relaxed);
        break;
    case kEQ2Gain:
        mEQGainTarget[1].store(value, std::memory_order_relaxed);
        break;
    default:
        break;
    }
}

void libFXGrizzle::setNormalisedFuzz(float normalised)
{
    if (std::isfinite(normalised)) {
        mNormalisedFuzzTarget.store(normalised, std::memory_order_relaxed);
    }
}

// Called from the sample loop with the targets read at the block's start. It changes only the
// filters' own coefficients; the caller must refresh its copies.
void libFXGrizzle::glideEQs(const float* freqTargets, const float* gainTargets)
{
    for (int k = 0; k < kNumEQs; ++k) {
        mEQFreqCurrent[k] = glide(mEQFreqCurrent[k], freqTargets[k], kEQGlideStep);
        mEQGainCurrent[k] = glide(mEQGainCurrent[k], gainTargets[k], kEQGlideStep);
        // One design for both settings; unchanged settings cost nothing.
        mEQ[k].setFreqGainAndQ(mEQFreqCurrent[k], mEQGainCurrent[k], kEQQ);
    }
}

void libFXGrizzle::process(float** in, float** out, int frames, double)
{
    if (frames <= 0 || in == nullptr || out == nullptr) {
        return;
    }
    // Bypass leaves glides, counter and filter histories where they stood, and the next active
    // block continues from them. Channels processed in place need no copy.
    if (mBypass) {
        for (int ch = 0; ch < 2; ++ch) {
            if (in[ch] != out[ch]) {
                std::copy(in[ch], in[ch] + frames, out[ch]);
            }
        }
        return;
    }
    const float mixTarget = mMixTarget.load(std::memory_order_relaxed);
    const float fuzzTarget = mFuzzTarget.load(std::memory_order_relaxed);
    const float normalisedFuzzTarget = mNormalisedFuzzTarget.load(std::memory_order_relaxed);
    float freqTargets[kNumEQs];
    float gainTargets[kNumEQs];
    for (int k = 0; k < kNumEQs; ++k) {
        freqTargets[k] = mEQFreqTarget[k].load(std::memory_order_relaxed);
        gainTargets[k] = mEQGainTarget[k].load(std::memory_order_relaxed);
    }

    // The loop works on local copies; they go back to the filters at the end.
    CookbookBiquadState::History history[kNumEQs][2] = {{mEQ[0].mLeft, mEQ[0].mRight},
                                                        {mEQ[1].mLeft, mEQ[1].mRight}};
    Coefficients eq1(mEQ[0]);
    Coefficients eq2(mEQ[1]);
    float mix = mMixCurrent;
    float fuzz = mFuzzCurrent;
    float normalisedFuzz = mNormalisedFuzzCurrent;
    int counter = mGlideCounter;
    const int interval = mGlideInterval;
    for (int i = 0; i < frames; ++i) {
        // The step comes before the sample is filtered, so this sample already uses the new
        // coefficients. The local histories are kept through the redesign, so the filters carry on
        // without a restart.
        if (++counter > interval) {
            glideEQs(freqTargets, gainTargets);
            eq1 = Coefficients(mEQ[0]);
            eq2 = Coefficients(mEQ[1]);
            counter = 0;
        }
        float dry[2];
        float filtered[2];
        // Both channels are read before either output is written, which lets in and out share
        // buffers.
        for (int ch = 0; ch < 2; ++ch) {
            const float x = in[ch][i];
            dry[ch] = std::isfinite(x) ? x : 0.0f;
            filtered[ch] = biquadStep(eq2, history[1][ch], biquadStep(eq1, history[0][ch], dry[ch]));
        }
        fuzz = glide(fuzz, fuzzTarget, kMixFuzzStep);
        const float gain = fuzz + 1.0f;
        mix = glide(mix, mixTarget, kMixFuzzStep);
        normalisedFuzz = glide(normalisedFuzz, normalisedFuzzTarget, kMixFuzzStep);
        // The factor runs from 1 at no fuzz to 0.5 at full fuzz. For example, a filtered 0.01 at
        // gain 200 becomes 2, clips to 1 and with normalised fuzz 0.4 leaves as 0.8; mixed half
        // and half with a dry 0.01 that gives 0.405.
        const double turnDown = 1.0 - 0.5 * static_cast<double>(normalisedFuzz);
        for (int ch = 0; ch < 2; ++ch) {
            const float amplified = filtered[ch] * gain;
            // The argument order of std::min matters: a NaN compares false and yields 1, so the
            // clipped value is finite whatever the filters deliver.
            const float clipped = amplified <= -1.0f ? -1.0f : std::min(1.0f, amplified);
            const auto wet = static_cast<float>(clipped * turnDown);
            out[ch][i] = dry[ch] + (wet - dry[ch]) * mix;
        }
    }
    mMixCurrent = mix;
    mFuzzCurrent = fuzz;
    mNormalisedFuzzCurrent = normalisedFuzz;
    mGlideCounter = counter;
    for (int k = 0; k < kNumEQs; ++k) {
        mEQ[k].mLeft = history[k][0];
        mEQ[k].mRight = history[k][1];
        // The filters feed their outputs back, so a history that is no longer finite would spoil
        // every later block.
        mEQ[k].clearHistoriesIfNotFinite();
    }
}

}   // namespace libFX
