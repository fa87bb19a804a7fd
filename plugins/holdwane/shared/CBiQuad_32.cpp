// Anti-aliasing low-pass of the sample-rate converter: design, block filtering, cross-fade.
#include "CBiQuad_32.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFlushLimit = 1e-19f;

// Filters k samples and answers the recursion with its state after them. The state is a local
// while the loop runs: the output could alias the filter's members for all the compiler knows,
// and storing and reloading them would lengthen every step.
CBiQuad_32::Recursion runFilter(CBiQuad_32::Recursion recursion, const float* in, float* out, int k)
{
    for (int i = 0; i < k; ++i) {
        out[i] = recursion.step(in[i]);
    }
    return recursion;
}

}   // namespace

void CBiQuad_32::design(float sourceRate, float destinationRate)
{
    const float filterRate = std::max(sourceRate, destinationRate);
    const float period = 1.0f / filterRate;
    const float cutoff = std::min(0.499f * filterRate, 0.5f * std::min(sourceRate, destinationRate));
    // A second design before the fade has run keeps fading from the older coefficients.
    if (mCrossFadePending == 0) {
        mOldB0 = mB0;
        mOldB1 = mB1;
        mOldB2 = mB2;
        mOldF1 = mF1;
        mOldF2 = mF2;
        mOldW1 = mW1;
        mOldW2 = mW2;
    }
    mCrossFadePending = 1;
    mSamplePeriod = period;
    mCutoffHz = cutoff;
    // Bilinear transform of 1 / (s^2 + 0.8 s + 1) with the cut-off pre-warped (damping 0.4).
    const float k = std::tan(kPi * cutoff * period);
    const float kSquared = k * k;
    const float norm = 1.0f + 0.8f * k + kSquared;
    mB0 = kSquared / norm;
    mB2 = mB0;
    mB1 = 2.0f * kSquared / norm;
    mF1 = -2.0f * (kSquared - 1.0f) / norm;
    mF2 = -(1.0f - 0.8f * k + kSquared) / norm;
}

void CBiQuad_32::clearState()
{
    mW1 = mW2 = 0.0f;
    mOldW1 = mOldW2 = 0.0f;
    std::fill(mOldOutput, mOldOutput + kCrossFadeLength, 0.0f);
}

void CBiQuad_32::filterBlock(const float* in, float* out, int k)
{
    if (k <= 0) {
        return;
    }
    if (mCrossFadePending != 0) {
        const int fadeSamples = std::min(k, kCrossFadeLength);
        const Recursion old = runFilter(Recursion{mOldB0, mOldB1, mOldB2, mOldF1, mOldF2, mOldW1, mOldW2}, in,
                                        mOldOutput, fadeSamples);
        mOldW1 = old.w1;
        mOldW2 = old.w2;
        giveRecursion(runFilter(takeRecursion(), in, out, k));
        const int oldOnly = std::min(10, fadeSamples);
        std::copy(mOldOutput, mOldOutput + oldOnly, out);
        const int fade = fadeSamples - 10;
        for (int j = 0; j < fade; ++j) {
            const float oldValue = mOldOutput[10 + j];
            const float newValue = out[10 + j];
            out[10 + j] = oldValue * static_cast<float>(fade - j) / static_cast<float>(fade) +
                          newValue * static_cast<float>(j) / static_cast<float>(fade);
        }
        mCrossFadePending = 0;
    } else {
        giveRecursion(runFilter(takeRecursion(), in, out, k));
    }
    settleState();
}

void CBiQuad_32::settleState()
{
    // One NaN or infinity in the input would otherwise stay in the recursion and silence the
    // converter for good: such a state starts again from silence.
    if (!std::isfinite(mW1) || !std::isfinite(mW2)) {
        mW1 = mW2 = 0.0f;
    }
    if (!std::isfinite(mOldW1) || !std::isfinite(mOldW2)) {
        mOldW1 = mOldW2 = 0.0f;
    }
    // Denormal arithmetic is slow; a decayed state is as good as silence.
    if (std::fabs(mW1) < kFlushLimit) {
        mW1 = 0.0f;
    }
    if (std::fabs(mOldW1) < kFlushLimit) {
        mOldW1 = 0.0f;
    }
}

}   // namespace libFX
