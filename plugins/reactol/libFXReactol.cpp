// libFXReactol: blocks through the STFT engine, recording and matching per frame, the output gain.
#include "libFXReactol.h"

#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Reactol {

namespace {

// Blocks enter through process, go in pieces to the STFT engine and come back as frames in
// processFrame, which either records them or matches them. A recording builds levels in
// mAccumulator, and finishRecording turns them into the current fingerprint. The correction
// derived from the fingerprints returns as mBinGains, which match applies to the spectrum. Other
// threads only set atomic values and requests, which the audio thread picks up at its next block
// or frame.
constexpr float kSilentMagnitude = 1.0e-9f;
// The limit as a power, so accumulate can compare re * re + im * im without taking a root.
constexpr float kSilentPower = kSilentMagnitude * kSilentMagnitude;
// Share of the remaining distance covered per frame. A bin at -60 dB that meets -20 dB goes to
// -40, then -30; one at -20 dB that meets -60 dB falls by only 0.004 dB.
constexpr float kRiseCoefficient = 0.5f;
constexpr float kFallCoefficient = 0.0001f;

// g limited to plus or minus rangeDb; not a number gives no change.
float limitGainDb(float g, float rangeDb)
{
    if (g < -rangeDb) {
        return -rangeDb;
    }
    if (g > rangeDb) {
        return rangeDb;
    }
    // A NaN fails both comparisons above and is not equal to itself, so it ends here as 0 dB.
    return g == g ? g : 0.0f;
}

}   // namespace

libFXReactol::libFXReactol(CFingerprintSet& fingerprints) : mFingerprints(fingerprints)
{
    std::memset(&mAccumulator, 0, sizeof(mAccumulator));
    // Unity gains leave the spectrum unchanged if the first frames find the fingerprints' lock
    // busy.
    std::fill(std::begin(mBinGains), std::end(mBinGains), 1.0f);
    std::memset(mInput, 0, sizeof(mInput));
    setBlockSize(mBlockSize);
}

libFXReactol::~libFXReactol()
{
    // The engine's callback points at this object, so the engine goes while the other members
    // still exist.
    mSlot.clear();
}

void libFXReactol::setBlockSize(int frames)
{
    mBlockSize = frames;
    // The engine starts empty. Blocks reach it in pieces of at most kChunkFrames.
    mSlot.rebuild(kFFTSize, kOverlap, std::clamp(frames, 1, kChunkFrames),
                  libFX::libFXFFTEffect::kWindowBlackman, &__static_call_process_fft, this);
}

void libFXReactol::reset()
{
    // A running recording is asked to end, not dropped: the next frame still turns it into a
    // fingerprint. The engine itself is left to process, which clears it under the lock.
    if (mRecording.load()) {
        mStopRequest.store(true);
    }
    mResetPending.store(true);
}

void libFXReactol::setParameter(int index, float value)
{
    // Checked before the limits, because std::clamp lets a NaN through.
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kMixParameter:
        mMix.store(std::clamp(value, 0.0f, 1.0f));
        break;
    case kBoostRangeParameter:
        mBoostRangeDb.store(std::clamp(value, 0.0f, 96.0f));
        break;
    default:
        break;
    }
}

void libFXReactol::startRecording()
{
    // A stop request left over from an earlier press would end this recording at once.
    mStopRequest.store(false);
    // Set before mRecording, so a finishRecording that runs between the two stores reads the
    // request and leaves recording on.
    mStartRequest.store(true);
    mRecording.store(true);
}

void libFXReactol::process(float** in, float** out, int frames, double position)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    if (!mLock.tryEnter()) {
        // An engine is being swapped in right now: one silent block rather than a wait.
        Core::BufferZero_32f(out[0], frames);
        Core::BufferZero_32f(out[1], frames);
        return;
    }
    libFX::libFXFFTEffect* engine = mSlot.get();
    // Without an engine the input passes at full level and without delay.
    if (!engine) {
        Core::BufferCopy_32f(in[0], out[0], frames);
        Core::BufferCopy_32f(in[1], out[1], frames);
        mLock.leave();
        return;
    }
    // Taken only once the lock is held and an engine exists, so a reset requested during a swap
    // stays pending. The output gain jumps to its target here instead of gliding from the old
    // value.
    if (mResetPending.exchange(false)) {
        engine->reset();
        mOutputGain = mOutputGainTarget = autoGainTarget();
        mOutputGainStep = 0.0f;
    }
    // A block of 2500 frames runs as 1024, 1024 and 452, with the position moved on for each
    // piece.
    for (int done = 0; done < frames;) {
        const int count = std::min(frames - done, kChunkFrames);
        for (int c = 0; c < 2; ++c) {
            const float* source = in[c] + done;
            float* input = mInput[c];
            for (int i = 0; i < count; ++i) {
                // Working on a copy keeps the caller's input unscaled and allows in-place calls.
                // One NaN or infinity would otherwise spread over all bins of a transform.
                input[i] = std::isfinite(source[i]) ? source[i] * kInputGain : 0.0f;
            }
        }
        float* input[2] = {mInput[0], mInput[1]};
        float* output[2] = {out[0] + done, out[1] + done};
        engine->process(input, output, count, position + done);
        applyOutputGain(output, count);
        done += count;
    }
    mLock.leave();
}

float libFXReactol::autoGainTarget() const
{
    if (!mAutoGain.load() || mRecording.load()) {
        return 1.0f;
    }
    // With mix 0.5 and an auto-gain level of -12 dB, g is -6 dB and the factor about 0.5.
    const float g = limitGainDb(mMix.load() * mFingerprints.getAutoGainDb(), mBoostRangeDb.load());
    return std::pow(10.0f, g * 0.05f);
}

void libFXReactol::applyOutputGain(float** out, int frames)
{
    const float target = autoGainTarget();
    if (target != mOutputGainTarget) {
        mOutputGainTarget = target;
        // The step starts from the gain reached so far, so a target that changes during a glide
        // causes no jump. From 1.0 to 0.5 it is -0.5 / 1024 per sample.
        mOutputGainStep = (target - mOutputGain) / static_cast<float>(kGainGlideSamples);
    }
    if (mOutputGain == mOutputGainTarget) {
        if (mOutputGain != 1.0f) {
            Core::BufferMulC_32f(out[0], mOutputGain, out[0], frames);
            Core::BufferMulC_32f(out[1], mOutputGain, out[1], frames);
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        if (mOutputGain != mOutputGainTarget) {
            mOutputGain += mOutputGainStep;
            const bool passed =
                mOutputGainStep > 0.0f ? mOutputGain > mOutputGainTarget : mOutputGain < mOutputGainTarget;
            // Rounded steps need not hit the target exactly. Pinning the gain to it ends the glide
            // and lets the equality test above take the constant-gain path.
            if (passed) {
                mOutputGain = mOutputGainTarget;
            }
        }
        out[0][i] *= mOutputGain;
        out[1][i] *= mOutputGain;
    }
}

// Frames

void libFXReactol::__static_call_process_fft(libFX::libFXFFTEffect::FFT_BufferList* list, void* user)
{
    if (list && user && list->channelCount >= 2 && list->fftSize == kFFTSize) {
        static_cast<libFXReactol*>(user)->processFrame(list);
    }
}

void libFXReactol::processFrame(libFX::libFXFFTEffect::FFT_BufferList* list)
{
    if (mStartRequest.exchange(false)) {
        fillLevels(mAccumulator.storedMagnitudes, kMagnitudeCount, kFloorDb);
    }
    // finishRecording runs only when a recording has a stop request. If it returns false, this
    // frame is recorded like the others; if true, the frame goes on to be matched with the new
    // fingerprint.
    if (mRecording.load() && (!mStopRequest.load() || !finishRecording())) {
        accumulate(list);
        return;
    }
    ISpectrumReceiver* receiver = mReceiver.load(std::memory_order_acquire);
    if (receiver) {
        // Must come before match, which scales the spectrum in place.
        displayLevels(list->spectra[0], mDisplayInput);
    }
    updateBinGains();
    match(list);
    if (receiver) {
        displayLevels(list->spectra[0], mDisplayOutput);
        receiver->copyMagnitudes(mDisplayInput, 0);
        receiver->copyMagnitudes(mDisplayOutput, 1);
    }
}

void libFXReactol::displayLevels(const Ipp32fc* spectrum, float* levels)
{
    for (int k = 0; k < kFFTSize / 2; ++k) {
        const float power = spectrum[k].re * spectrum[k].re + spectrum[k].im * spectrum[k].im;
        levels[k] = power > 0.0f && std::isfinite(power) ? 10.0f * std::log10(power) : kFloorDb;
    }
}

void libFXReactol::accumulate(const libFX::libFXFFTEffect::FFT_BufferList* list)
{
    const Ipp32fc* left = list->spectra[0];
    const Ipp32fc* right = list->spectra[1];
    float* levels = mAccumulator.storedMagnitudes;
    for (int k = 0; k < kBinCount; ++k) {
        // The louder channel decides each bin, so both channels share one fingerprint.
        const float power = std::max(left[k].re * left[k].re + left[k].im * left[k].im,
                                     right[k].re * right[k].re + right[k].im * right[k].im);
        // An infinite power is held at the limit and a NaN fails the comparison and counts as the
        // floor, so neither can stick in the running level.
        const float db = power > kSilentPower ? std::min(10.0f * std::log10(power), kLevelLimitDb) : kFloorDb;
        const float coefficient = db < levels[k] ? kFallCoefficient : kRiseCoefficient;
        levels[k] += coefficient * (db - levels[k]);
    }
}

bool libFXReactol::finishRecording()
{
    // Tried before anything is changed: on failure the accumulator is untouched and can go on
    // recording.
    if (!mFingerprints.tryEnter()) {
        return false;
    }
    // The loudest bin below Nyquist becomes 0 dB; the top bin keeps its level.
    float* levels = mAccumulator.storedMagnitudes;
    float loudest = kFloorDb;
    Core::BufferMax_32f(levels, kBinCount - 1, &loudest);
    for (int k = 0; k < kBinCount - 1; ++k) {
        levels[k] -= loudest;
    }
    processResolutionFilter(&mAccumulator, mFingerprints.getBandCount());
    // The copy comes after normalising and smoothing, hasData after the copy that would overwrite
    // it, and the correction last, since it depends on the new curve.
    fingerprint_t& current = mFingerprints.current();
    std::memcpy(&current, &mAccumulator, sizeof(current));
    current.hasData = true;
    mFingerprints.refreshCorrection();
    mFingerprints.leave();
    mStopRequest.store(false);
    // A recording started while this one ended goes on.
    mRecording.store(mStartRequest.load());
    return true;
}

void libFXReactol::updateBinGains()
{
    const float mix = mMix.load();
    const float rangeDb = mBoostRangeDb.load();
    // The stored mix and range start at -1, which setParameter cannot produce, so the first frame
    // counts as stale.
    const bool stale = mix != mBinGainsMix || rangeDb != mBinGainsRangeDb ||
                       mFingerprints.getCorrectionGeneration() != mBinGainsGeneration;
    if (!stale && !mFingerprints.hasPendingBands()) {
        return;
    }
    if (!mFingerprints.tryEnter()) {
        return;   // the gains of the last frame once more
    }
    // Taken under the lock: the correction cannot change while the gains are made from it.
    const uint32_t generation = mFingerprints.getCorrectionGeneration();
    // The generation is compared again because it may have moved on before the lock was taken.
    if (stale || generation != mBinGainsGeneration) {
        const float* correction = mFingerprints.delta().bandCurve;
        for (int k = 0; k < kMatchedBins; ++k) {
            // A correction of 40 dB at mix 1 and range 24 is limited to 24 dB, a factor of about
            // 15.8; 6 dB at mix 0.5 gives 3 dB, about 1.41.
            mBinGains[k] = std::pow(10.0f, limitGainDb(mix * correction[k], rangeDb) * 0.05f);
        }
        mBinGainsMix = mix;
        mBinGainsRangeDb = rangeDb;
        mBinGainsGeneration = generation;
    }
    mFingerprints.leave();
}

void libFXReactol::match(libFX::libFXFFTEffect::FFT_BufferList* list)
{
    for (int c = 0; c < 2; ++c) {
        Ipp32fc* spectrum = list->spectra[c];
        // Real and imaginary parts get the same factor, so the level changes and the phase stays.
        for (int k = 0; k < kMatchedBins; ++k) {
            spectrum[k].re *= mBinGains[k];
            spectrum[k].im *= mBinGains[k];
        }
    }
}

}   // namespace Reactol
