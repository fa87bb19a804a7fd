// libFXCurvex on the audio thread: requests, the block, the shaper, the filter section and the mix.
#include "libFXCurvex.h"

#include "BufferMath.h"
#include "tavic2/CascadeDirectForm1.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Curvex {

namespace {

constexpr double kAntiDenormal = 1e-19;
constexpr double kSilence = 1e-10;
constexpr float kGlidePerStep = 0.0185f;   // of the remaining distance, once per millisecond
constexpr double kGlideStopHz = 1.0;
constexpr int kPairChunk = 128;
// dry samples per pass of the paired all-pass cascades

// One sample through the table of its sign: magnitudes below the table's floor pass, above 1 they
// give 1; in between the table, linearly interpolated; the sign comes back afterwards.
inline float shapeSample(float x, const CShapeTableSet& tables)
{
    constexpr int kLast = CShapeTableSet::kSize - 1;
    const bool negative = x < 0.0f;
    const float* table = negative ? tables.negativeLookup : tables.positive;
    const float floor = tables.noiseFloor[negative ? 1 : 0];
    const float magnitude = std::fabs(x);
    // Written so that a NaN lands on the table's end rather than on an undefined index.
    const float position = (magnitude < 1.0f ? magnitude : 1.0f) * static_cast<float>(kLast);
    const int i = static_cast<int>(position);
    const int next = i < kLast ? i + 1 : i;
    const float value = table[i] + (position - static_cast<float>(i)) * (table[next] - table[i]);
    float result = magnitude < floor ? magnitude : value;
    result = magnitude > 1.0f ? 1.0f : result;
    return negative ? -result : result;
}

// The same, eight samples at a time on machines with AVX2 (two gathers per eight samples). Every
// lane computes exactly what shapeSample computes, with the same operations in the same order and
// no fused multiply-adds, so the results are the same bit for bit. The negative table is reached
// from the positive one by an offset of 0 (curves linked) or kSize.
#if defined(__x86_64__)
__attribute__((target("avx2"))) int shapeChannelAvx2(const float* in, float* out, int n,
                                                     const CShapeTableSet& tables, int negativeOffset)
{
    constexpr int kLast = CShapeTableSet::kSize - 1;
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 lastPosition = _mm256_set1_ps(static_cast<float>(kLast));
    const __m256i lastIndex = _mm256_set1_epi32(kLast);
    const __m256i step = _mm256_set1_epi32(1);
    const __m256i offset = _mm256_set1_epi32(negativeOffset);
    const __m256 positiveFloor = _mm256_set1_ps(tables.noiseFloor[0]);
    const __m256 negativeFloor = _mm256_set1_ps(tables.noiseFloor[1]);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        const __m256 negative = _mm256_cmp_ps(x, zero, _CMP_LT_OQ);
        const __m256 magnitude = _mm256_andnot_ps(signBit, x);
        // min returns its second operand for a NaN: the table's end, as in shapeSample.
        const __m256 position = _mm256_mul_ps(_mm256_min_ps(magnitude, one), lastPosition);
        const __m256i index = _mm256_cvttps_epi32(position);
        const __m256i next = _mm256_min_epi32(_mm256_add_epi32(index, step), lastIndex);
        const __m256i table = _mm256_and_si256(_mm256_castps_si256(negative), offset);
        const __m256 low = _mm256_i32gather_ps(tables.positive, _mm256_add_epi32(index, table), 4);
        const __m256 high = _mm256_i32gather_ps(tables.positive, _mm256_add_epi32(next, table), 4);
        const __m256 fraction = _mm256_sub_ps(position, _mm256_cvtepi32_ps(index));
        const __m256 value = _mm256_add_ps(low, _mm256_mul_ps(fraction, _mm256_sub_ps(high, low)));
        const __m256 floor = _mm256_blendv_ps(positiveFloor, negativeFloor, negative);
        __m256 result = _mm256_blendv_ps(value, magnitude, _mm256_cmp_ps(magnitude, floor, _CMP_LT_OQ));
        result = _mm256_blendv_ps(result, one, _mm256_cmp_ps(magnitude, one, _CMP_GT_OQ));
        _mm256_storeu_ps(out + i, _mm256_xor_ps(result, _mm256_and_ps(negative, signBit)));
    }
    return i;
}
#endif

void shapeChannel(const float* in, float* out, int n, const CShapeTableSet& tables)
{
    int i = 0;
#if defined(__x86_64__)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    static_assert(offsetof(CShapeTableSet, negative) ==
                  offsetof(CShapeTableSet, positive) + CShapeTableSet::kSize * sizeof(float));
    const int negativeOffset = tables.negativeLookup == tables.positive   ? 0
                               : tables.negativeLookup == tables.negative ? CShapeTableSet::kSize
                                                                          : -1;
    if (hasAvx2 && negativeOffset >= 0) {
        i = shapeChannelAvx2(in, out, n, tables, negativeOffset);
    }
#endif
    for (; i < n; ++i) {
        out[i] = shapeSample(in[i], tables);
    }
}

// Every sample below 1e-10 in magnitude (compared in double precision).
bool isSilent(const float* samples, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(static_cast<double>(samples[i])) < kSilence)) {
            return false;
        }
    }
    return true;
}

}   // namespace

void libFXCurvex::process(float** in, float** out, int frames, double)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    if (getBypass()) {
        DSP::BufferMath::copyStereoBuffer(out, in, frames);
        return;
    }
    // Longer blocks than announced run in pieces of the announced size.
    DSP::BufferMath::forEachStereoPiece(
        in, out, frames, mBlockSize,
        [this](float** pieceIn, float** pieceOut, int n) { processBlock(pieceIn, pieceOut, n); });
}

void libFXCurvex::processBlock(float** in, float** out, int n)
{
    if (!mLock.tryEnter()) {
        // The main thread is reallocating: this block passes unprocessed.
        DSP::BufferMath::copyStereoBuffer(out, in, n);
        return;
    }
    float** dry = mDry.getChannels();
    float** wet = mWet.getChannels();
    if (!dry || !wet || static_cast<unsigned long>(n) > mDry.getChannelLength()) {
        mLock.leave();
        DSP::BufferMath::copyStereoBuffer(out, in, n);
        return;
    }
    takeRequests();
    const CShapeTableSet& tables = *mTables.acquire();

    // A NaN or an infinity never reaches a filter, a converter or the delay.
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < n; ++i) {
            const float x = in[c][i];
            dry[c][i] = wet[c][i] = std::isfinite(x) ? x : 0.0f;
        }
    }
    if (mInputFade < 1.0f) {
        fadeInput(wet, dry, n);
    }

    const bool filterFirst = mFilterBeforeShaper;
    if (filterFirst) {
        processFilter(wet, dry, n);
    }
    bool silent = true;
    if (mActiveIndex > 0) {
        const int m = mUpConverter.processForward(wet, n);
        const int dryFrames = mDryConverter.processForward(dry, n);
        float** dryInner = mDryConverter.getInputChannels();
        float** dryInnerOut = mDryConverter.getOutputChannels();
        for (int c = 0; c < 2; ++c) {
            std::memcpy(dryInnerOut[c], dryInner[c], static_cast<size_t>(dryFrames) * sizeof(float));
        }
        silent = shape(mUpConverter.getInputChannels(), mUpConverter.getOutputChannels(), m, tables);
        mUpConverter.processBackward(out);
        mDryConverter.processBackward(dry);
    } else {
        silent = shape(wet, out, n, tables);
    }
    if (!filterFirst) {
        processFilter(out, dry, n);
    }
    mixAndPad(out, dry, n);
    if (silent) {
        processTail(out, n);
    } else {
        resetTail();
    }
    mLock.leave();
}

void libFXCurvex::takeRequests()
{
    if (mResetPending.exchange(false)) {
        clearSignal();
    }
    mSwitchPending = mRequestedIndex.load() != mActiveIndex;
    // The output has faded out: switch now and let the new route's input fade in.
    if (mSwitchPending && mOutputFade <= 0.0f) {
        switchOversampling(mRequestedIndex.load());
        mSwitchPending = false;
        mOutputFade = 1.0f;
        mInputFade = 0.0f;
    }
}

void libFXCurvex::switchOversampling(int index)
{
    mActiveIndex = index;
    const float rate = mSampleRate * static_cast<float>(OversamplingRatios[index]);
    // Allocation-free: the converters were sized for the largest factor.
    mUpConverter.setInnerSampleRate(rate);
    mDryConverter.setInnerSampleRate(rate);
    mSmoothingCountdown = static_cast<int>(rate);   // the next filter sample runs a glide step
    for (int c = 0; c < 2; ++c) {
        mLowCut[c].resetBuffers();
        mHighCut[c].resetBuffers();
    }
    for (auto& cascade : mDryCascades) {
        cascade->reset();
    }
    mPadDelay.setDelaySamples(mPadSamples[index]);
    mPadDelay.reset();
}

void libFXCurvex::clearSignal()
{
    mLowCutHz = mLowCutTarget;
    mHighCutHz = mHighCutTarget;
    for (int c = 0; c < 2; ++c) {
        mLowCut[c].setCrossoverFrequency(mLowCutHz);
        mHighCut[c].setCrossoverFrequency(mHighCutHz);
    }
    copyDryCascadeSettings();
    for (int c = 0; c < 2; ++c) {
        mLowCut[c].resetBuffers();
        mHighCut[c].resetBuffers();
    }
    for (auto& cascade : mDryCascades) {
        cascade->reset();
    }
    // Nothing is heard at a reset: a pending factor is taken at once, without fades.
    switchOversampling(mRequestedIndex.load());
    mSwitchPending = false;
    mOutputFade = 1.0f;
    mInputFade = 1.0f;
    mUpConverter.mute();
    mDryConverter.mute();
    mMix = mMixTarget;
    mPostGain = mPostGainTarget;
    resetTail();
}

void libFXCurvex::copyDryCascadeSettings()
{
    for (int c = 0; c < 2; ++c) {
        mDryCascades[c]->copySettingsFrom(&mHighCut[c].getAllpassCascade());
        mDryCascades[2 + c]->copySettingsFrom(&mLowCut[c].getAllpassCascade());
    }
}

bool libFXCurvex::shape(float** in, float** out, int n, const CShapeTableSet& tables)
{
    bool silent = true;
    for (int c = 0; c < 2; ++c) {
        silent = silent && isSilent(in[c], n);
        shapeChannel(in[c], out[c], n, tables);
    }
    return silent;
}

void libFXCurvex::fadeInput(float** wet, float** dry, int n)
{
    for (int i = 0; i < n && mInputFade < 1.0f; ++i) {
        for (int c = 0; c < 2; ++c) {
            wet[c][i] *= mInputFade;
            dry[c][i] *= mInputFade;
        }
        mInputFade = std::min(1.0f, mInputFade + mFadeStep);
    }
}

// The filter section

void libFXCurvex::processFilter(float** wet, float** dry, int n)
{
    const double lowTarget = mLowCutTarget.load();
    const double highTarget = mHighCutTarget.load();
    if (std::fabs(mLowCutHz - lowTarget) <= kGlideStopHz &&
        std::fabs(mHighCutHz - highTarget) <= kGlideStopHz) {
        filterRun(wet, dry, 0, n);
        copyDryCascadeSettings();
        return;
    }
    // While a frequency glides it takes a step once per millisecond; between steps the filters run
    // on unchanged settings, a run of samples at a time.
    for (int i = 0; i < n;) {
        int run = 1;
        if (mSmoothingCountdown + 1 >= mSmoothingPeriod) {
            glideFilters(lowTarget, highTarget);
            mSmoothingCountdown = 0;
        } else {
            run = std::min(n - i, mSmoothingPeriod - 1 - mSmoothingCountdown);
            mSmoothingCountdown += run;
        }
        filterRun(wet, dry, i, run);
        i += run;
    }
}

void libFXCurvex::glideFilters(double lowTarget, double highTarget)
{
    if (std::fabs(mLowCutHz - lowTarget) > kGlideStopHz) {
        mLowCutHz += (lowTarget - mLowCutHz) * kGlidePerStep;
        for (int c = 0; c < 2; ++c) {
            mLowCut[c].setCrossoverFrequency(mLowCutHz);
            mDryCascades[2 + c]->copySettingsFrom(&mLowCut[c].getAllpassCascade());
        }
    }
    if (std::fabs(mHighCutHz - highTarget) > kGlideStopHz) {
        mHighCutHz += (highTarget - mHighCutHz) * kGlidePerStep;
        for (int c = 0; c < 2; ++c) {
            mHighCut[c].setCrossoverFrequency(mHighCutHz);
            mDryCascades[c]->copySettingsFrom(&mHighCut[c].getAllpassCascade());
        }
    }
}

void libFXCurvex::filterRun(float** wet, float** dry, int from, int n)
{
    float* const pieces[2] = {wet[0] + from, wet[1] + from};
    libFX::CRSFilter::processStereo(mHighCut[0], mHighCut[1], pieces, pieces, n);
    libFX::CRSFilter::processStereo(mLowCut[0], mLowCut[1], pieces, pieces, n);
    // The dry path gets the same phase: each channel through the all-pass twins of its two filters,
    // both channels side by side.
    for (int offset = 0; offset < n; offset += kPairChunk) {
        const int count = std::min(kPairChunk, n - offset);
        float* left = dry[0] + from + offset;
        float* right = dry[1] + from + offset;
        tavic2::SamplePair pairs[kPairChunk];
        for (int i = 0; i < count; ++i) {
            pairs[i] = tavic2::SamplePair{double(left[i]), double(right[i])} + kAntiDenormal;
        }
        tavic2::runDirectForm1PairStages<false>(*mDryCascades[0], *mDryCascades[1], pairs, count);
        for (int i = 0; i < count; ++i) {
            pairs[i] += kAntiDenormal;
        }
        tavic2::runDirectForm1PairStages<false>(*mDryCascades[2], *mDryCascades[3], pairs, count);
        for (int i = 0; i < count; ++i) {
            left[i] = static_cast<float>(pairs[i][0]);
            right[i] = static_cast<float>(pairs[i][1]);
        }
    }
    for (auto& cascade : mDryCascades) {
        cascade->resetIfNotFinite();
    }
}

void libFXCurvex::mixAndPad(float** out, float** dry, int n)
{
    const float mixTarget = mMixTarget;
    const float gainTarget = mPostGainTarget;
    const float coefficient = mSmoothingCoefficient;
    for (int i = 0; i < n; ++i) {
        mMix += (mixTarget - mMix) * coefficient;
        mPostGain += (gainTarget - mPostGain) * coefficient;
        for (int c = 0; c < 2; ++c) {
            out[c][i] = dry[c][i] + (out[c][i] * mPostGain - dry[c][i]) * mMix;
        }
    }
    mPadDelay.process(out, out, n);
    if (mSwitchPending || mOutputFade < 1.0f) {
        const float step = mSwitchPending ? -mFadeStep : mFadeStep;
        for (int i = 0; i < n; ++i) {
            mOutputFade = std::clamp(mOutputFade + step, 0.0f, 1.0f);
            out[0][i] *= mOutputFade;
            out[1][i] *= mOutputFade;
        }
    }
}

}   // namespace Curvex
