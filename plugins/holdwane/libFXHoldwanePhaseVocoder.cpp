// libFXHoldwanePhaseVocoder: analysis, hold, phase advance and locking, resynthesis.
#include "libFXHoldwanePhaseVocoder.h"

#include "CoreVectorHelpers.h"
#include "ipps.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace libFX {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kSpectrumScale = 0.75f;
constexpr float kSilence = 1e-11f;

// Whole turns off, into -2 pi .. 2 pi. The advance of a frame reaches thousands of radians; kept
// small, the phases stay precise and within the range the vector library's polar form handles fast.
inline float wrapPhase(float phase)
{
    // Truncation through an int, which vectorises; the phases stay far below 2^31 turns.
    return phase - kTwoPi * static_cast<float>(static_cast<int>(phase / kTwoPi));
}

}   // namespace

libFXHoldwanePhaseVocoder::libFXHoldwanePhaseVocoder(int frameSize, int overlap)
    : mFrameSize(frameSize), mHop(frameSize / overlap), mBins(frameSize / 2), mTransform(4096)
{
    __setup_fft();
}

void libFXHoldwanePhaseVocoder::__setup_fft()
{
    if (!mTransform.setFFTSize(mFrameSize)) {
        throw std::bad_alloc();
    }
    const long n = mFrameSize;
    const long k = mBins;
    mMonoFrame.allocate(n);
    for (libFXAutoBuffer<float>* buffer :
         {&mSavedAnalysisPhase, &mPhaseA, &mPhaseB, &mAccumulatedPhase, &mPhaseAdvance, &mLeftMagnitudes,
          &mRightMagnitudes, &mHeldMagnitudes, &mHeldLeftMagnitudes, &mHeldRightMagnitudes}) {
        buffer->allocate(k);
    }
    mMagnitudes.allocate(k + 2);
    mPeakList.allocate(k);
    mRandomPhases.allocate(2 * k);
    for (libFXAutoBuffer<float>* buffer : {&mAnalysisWindow, &mSynthesisWindow, &mSpectrumARe, &mSpectrumAIm,
                                           &mSpectrumBRe, &mSpectrumBIm, &mTransformRe, &mTransformIm}) {
        buffer->allocate(n);
    }
    mOutputAccumulator.alloc(static_cast<unsigned long>(n), 2);
    if (mOutputAccumulator.getChannelCount() != 2) {
        throw std::bad_alloc();
    }

    // With an overlap of 4, g^2 x 1.5 = 1: the squared windows of overlapping frames sum to 1.
    const double g =
        2.0 * std::sqrt(static_cast<double>(mHop)) / std::sqrt(static_cast<double>(n)) / 1.224744871391589;
    for (long i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
        mAnalysisWindow[i] = static_cast<float>(hann * g);
        mSynthesisWindow[i] = -mAnalysisWindow[i];
    }
}

void libFXHoldwanePhaseVocoder::reset()
{
    for (libFXAutoBuffer<float>* buffer :
         {&mMonoFrame, &mSavedAnalysisPhase, &mPhaseA, &mPhaseB, &mAccumulatedPhase, &mPhaseAdvance,
          &mMagnitudes, &mLeftMagnitudes, &mRightMagnitudes, &mHeldMagnitudes, &mHeldLeftMagnitudes,
          &mHeldRightMagnitudes, &mSpectrumARe, &mSpectrumAIm, &mSpectrumBRe, &mSpectrumBIm, &mTransformRe,
          &mTransformIm, &mRandomPhases}) {
        buffer->clear();
    }
    mPeakList.clear();
    mOutputAccumulator.clear();
    mRandomState = 1;
}

void libFXHoldwanePhaseVocoder::drawRandomPhases(float* phases, int count)
{
    // The classic linear congruential generator, state x 1103515245 + 12345, its bits 16..30 as a
    // phase. Eight lanes hold eight consecutive states and each jumps eight steps at once, so the
    // sequence is the generator's own, drawn eight at a time.
    constexpr uint32_t kMultiplier = 1103515245u;
    constexpr uint32_t kIncrement = 12345u;
    constexpr int kLanes = 8;
    uint32_t jumpMultiplier = 1;
    uint32_t jumpIncrement = 0;
    for (int step = 0; step < kLanes; ++step) {
        jumpMultiplier *= kMultiplier;
        jumpIncrement = jumpIncrement * kMultiplier + kIncrement;
    }
    uint32_t lanes[kLanes];
    uint32_t state = mRandomState;
    for (int lane = 0; lane < kLanes; ++lane) {
        state = state * kMultiplier + kIncrement;
        lanes[lane] = state;
    }
    const float scale = kTwoPi / 32768.0f;
    state = mRandomState;   // the state of the last draw
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        state = lanes[kLanes - 1];
        for (int lane = 0; lane < kLanes; ++lane) {
            phases[i + lane] = static_cast<float>((lanes[lane] >> 16) & 0x7fffu) * scale;
            lanes[lane] = lanes[lane] * jumpMultiplier + jumpIncrement;
        }
    }
    for (; i < count; ++i) {
        state = state * kMultiplier + kIncrement;
        phases[i] = static_cast<float>((state >> 16) & 0x7fffu) * scale;
    }
    mRandomState = state;
}

void libFXHoldwanePhaseVocoder::analyse(const float* re, const float* im, float* aRe, float* aIm, float* bRe,
                                        float* bIm)
{
    float* zRe = mTransformRe.get();
    float* zIm = mTransformIm.get();
    mTransform.forward(re, im, zRe, zIm);
    Core::BufferMulC_32f(zRe, kSpectrumScale, zRe, mFrameSize);
    Core::BufferMulC_32f(zIm, kSpectrumScale, zIm, mFrameSize);
    aRe[0] = 2.0f * zRe[0];
    aIm[0] = 0.0f;
    bRe[0] = 2.0f * zIm[0];
    bIm[0] = 0.0f;
    const int n = mFrameSize;
    for (int k = 1; k < mBins; ++k) {
        aRe[k] = zRe[k] + zRe[n - k];
        aIm[k] = zIm[k] - zIm[n - k];
        bRe[k] = zIm[k] + zIm[n - k];
        bIm[k] = zRe[n - k] - zRe[k];
    }
}

void libFXHoldwanePhaseVocoder::hold(const float* __restrict magnitudes, float* __restrict held)
{
    const float coefficient = mHoldCoefficient;
    // Both arms are computed, so the loop runs without branches.
    for (int k = 0; k < mBins; ++k) {
        const float magnitude = magnitudes[k];
        const float h = held[k];
        const float released = h + (magnitude - h) * coefficient;
        held[k] = magnitude >= h ? magnitude : released;
    }
}

void libFXHoldwanePhaseVocoder::lockPhasesNarrow()
{
    const float* magnitudes = mHeldMagnitudes.get();
    const float* analysis = mPhaseA.get();
    const float* advance = mPhaseAdvance.get();
    float* accumulated = mAccumulatedPhase.get();
    // The peaks first, listed without a branch (whether a bin is a peak is as good as random), then
    // each hands its phase offset to the neighbours whose advance lies within 1 % of its own.
    int* peaks = mPeakList.get();
    int count = 0;
    for (int p = 1; p < mFrameSize / 4; ++p) {
        peaks[count] = p;
        count +=
            (magnitudes[p] > magnitudes[p - 1]) & (magnitudes[p] > magnitudes[p + 1]) & (advance[p] != 0.0f);
    }
    for (int i = 0; i < count; ++i) {
        const int p = peaks[i];
        const float diff = accumulated[p] - analysis[p];
        for (int q : {p - 1, p + 1}) {
            if (std::fabs(advance[q] / advance[p] - 1.0f) < 0.01f) {
                accumulated[q] = analysis[q] + diff;
            }
        }
    }
}

void libFXHoldwanePhaseVocoder::lockPhasesInRegions()
{
    const float* magnitudes = mHeldMagnitudes.get();
    const float* analysis = mPhaseA.get();
    float* accumulated = mAccumulatedPhase.get();
    const int k = mBins;
    for (int p = 1; p < k - 1; ++p) {
        const bool isPeak =
            magnitudes[p] > magnitudes[p + 1] && (p == 1 || magnitudes[p] > magnitudes[p - 1]);
        if (!isPeak) {
            continue;
        }
        const float diff = accumulated[p] - analysis[p];
        for (int q = p - 1; q > 0 && magnitudes[q] < magnitudes[q + 1]; --q) {
            accumulated[q] = analysis[q] + diff;
        }
        for (int q = p + 1; q < k - 1 && magnitudes[q] < magnitudes[q - 1]; ++q) {
            accumulated[q] = analysis[q] + diff;
        }
    }
}

void libFXHoldwanePhaseVocoder::process(float** in, float** out, bool lockPhases, bool narrowLocking,
                                        bool keepAnalysisPhases)
{
    const int n = mFrameSize;
    const int bins = mBins;
    float* left = in[0];
    float* right = in[1];
    for (int i = 0; i < n; ++i) {
        left[i] = std::fabs(left[i]) < kSilence ? 0.0f : left[i];
        right[i] = std::fabs(right[i]) < kSilence ? 0.0f : right[i];
    }

    // Mono analysis: the frame and the frame one sample later in one transform, for the
    // instantaneous frequency of every bin.
    const float* window = mAnalysisWindow.get();
    float* mono = mMonoFrame.get();
    // The windowed inputs live in the B spectrum pair until the transform has read them.
    float* a = mSpectrumBRe.get();
    float* b = mSpectrumBIm.get();
    Core::BufferAdd_32f(left, right, mono, n);
    Core::BufferMul_32f(mono, window, a, n);
    Core::BufferMul_32f(mono + 1, window, b, n - 1);
    b[n - 1] = 0.0f;
    float* aRe = mSpectrumARe.get();
    float* aIm = mSpectrumAIm.get();
    analyse(a, b, aRe, aIm, mSpectrumBRe.get(), mSpectrumBIm.get());

    float* magnitudes = mMagnitudes.get();
    for (int k = 0; k < bins; ++k) {
        magnitudes[k] = std::sqrt(aRe[k] * aRe[k] + aIm[k] * aIm[k]);
    }
    hold(magnitudes, mHeldMagnitudes.get());

    float* pa = mPhaseA.get();
    float* pb = mPhaseB.get();
    float* advance = mPhaseAdvance.get();
    float* accumulated = mAccumulatedPhase.get();
    ippsPhase_32f(aRe, aIm, pa, bins);
    ippsPhase_32f(mSpectrumBRe.get(), mSpectrumBIm.get(), pb, bins);
    const float hop = static_cast<float>(mHop);
    for (int k = 0; k < bins; ++k) {
        advance[k] = (pb[k] - pa[k]) * hop;
        accumulated[k] = wrapPhase(accumulated[k] + advance[k]);
    }

    if (lockPhases) {
        if (narrowLocking) {
            lockPhasesNarrow();
        } else {
            lockPhasesInRegions();
        }
    }
    Core::BufferCopy_32f(pa, mSavedAnalysisPhase.get(), bins);

    float* accumulatorLeft = mOutputAccumulator.getChannel(0);
    float* accumulatorRight = mOutputAccumulator.getChannel(1);
    for (float* channel : {accumulatorLeft, accumulatorRight}) {
        Core::BufferCopy_32f(channel + mHop, channel, n - mHop);
        Core::BufferZero_32f(channel + n - mHop, mHop);
    }

    // The two channels as the real and imaginary input of one transform.
    float* l = mSpectrumBRe.get();
    float* r = mSpectrumBIm.get();
    Core::BufferMul_32f(left, window, l, n);
    Core::BufferMul_32f(right, window, r, n);
    float* lRe = aRe;
    float* lIm = aIm;
    float* rRe = mSpectrumBRe.get();
    float* rIm = mSpectrumBIm.get();
    analyse(l, r, lRe, lIm, rRe, rIm);
    float* leftMagnitudes = mLeftMagnitudes.get();
    float* rightMagnitudes = mRightMagnitudes.get();
    for (int k = 0; k < bins; ++k) {
        leftMagnitudes[k] = std::sqrt(lRe[k] * lRe[k] + lIm[k] * lIm[k]);
        rightMagnitudes[k] = std::sqrt(rRe[k] * rRe[k] + rIm[k] * rIm[k]);
    }
    float* phaseLeft = pa;
    float* phaseRight = pb;
    ippsPhase_32f(lRe, lIm, phaseLeft, bins);
    ippsPhase_32f(rRe, rIm, phaseRight, bins);

    const float coefficient = mHoldCoefficient;
    if (coefficient != 1.0f) {
        // Two random phases per bin, the left one's first.
        float* random = mRandomPhases.get();
        drawRandomPhases(random, 2 * bins);
        for (int k = 0; k < bins; ++k) {
            const float u = random[2 * k];
            const float v = random[2 * k + 1];
            phaseLeft[k] = u + (phaseLeft[k] - u) * coefficient;
            phaseRight[k] = v + (phaseRight[k] - v) * coefficient;
        }
    }

    const float* saved = mSavedAnalysisPhase.get();
    if (keepAnalysisPhases) {
        Core::BufferCopy_32f(saved, accumulated, bins);
    } else {
        for (int k = 0; k < bins; ++k) {
            phaseLeft[k] = phaseLeft[k] - saved[k] + accumulated[k];
            phaseRight[k] = phaseRight[k] - saved[k] + accumulated[k];
        }
    }

    hold(leftMagnitudes, mHeldLeftMagnitudes.get());
    hold(rightMagnitudes, mHeldRightMagnitudes.get());
    ippsPolarToCart_32f(mHeldLeftMagnitudes.get(), phaseLeft, lRe, lIm, bins);
    ippsPolarToCart_32f(mHeldRightMagnitudes.get(), phaseRight, rRe, rIm, bins);

    // Both spectra packed into one for a single inverse transform: left real, right imaginary.
    float* zRe = mTransformRe.get();
    float* zIm = mTransformIm.get();
    zRe[0] = zIm[0] = 0.0f;
    zRe[bins] = zIm[bins] = 0.0f;
    for (int k = 1; k < bins; ++k) {
        zRe[k] = lRe[k] - rIm[k];
        zIm[k] = lIm[k] + rRe[k];
        zRe[n - k] = lRe[k] + rIm[k];
        zIm[n - k] = rRe[k] - lIm[k];
    }
    mTransform.inverse(zRe, zIm, zRe, zIm);

    const float* synthesis = mSynthesisWindow.get();
    for (int i = 0; i < n; ++i) {
        accumulatorLeft[i] += zRe[i] * synthesis[i];
        accumulatorRight[i] += zIm[i] * synthesis[i];
    }
    Core::BufferCopy_32f(accumulatorLeft, out[0], mHop);
    Core::BufferCopy_32f(accumulatorRight, out[1], mHop);
}

}   // namespace libFX
