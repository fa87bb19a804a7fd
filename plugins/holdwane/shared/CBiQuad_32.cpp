// Anti-aliasing low-pass of the sample-rate converter: design, block filtering, cross-fade.
#include "CBiQuad_32.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFlushLimit = 1e-19f;

struct Coefficients
{
    float b0, b1, b2, f1, f2;
};

// w = x + f1 w1 + f2 w2; y = b0 w + b1 w1 + b2 w2.
void runFilter(const Coefficients& c, float& w1, float& w2, const float* in, float* out, int k)
{
    for (int i = 0; i < k; ++i) {
        const float w = in[i] + c.f1 * w1 + c.f2 * w2;
        out[i] = c.b0 * w + c.b1 * w1 + c.b2 * w2;
        w2 = w1;
        w1 = w;
    }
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
    const Coefficients current{mB0, mB1, mB2, mF1, mF2};
    if (mCrossFadePending != 0) {
        const int fadeSamples = std::min(k, kCrossFadeLength);
        const Coefficients old{mOldB0, mOldB1, mOldB2, mOldF1, mOldF2};
        runFilter(old, mOldW1, mOldW2, in, mOldOutput, fadeSamples);
        runFilter(current, mW1, mW2, in, out, k);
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
        runFilter(current, mW1, mW2, in, out, k);
    }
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
