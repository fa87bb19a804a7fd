// libFXTessivar: settings, rebuilds, the block loop and the mix.
#include "libFXTessivar.h"

#include "AutoLock.h"
#include "BufferMath.h"
#include "SampleRateConverterDelay.h"
#include "libFXTessivarGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velumbra {

using namespace libFXTessivarGlobals;

namespace {

constexpr int kBlockPadding = 8;
constexpr float kMixSmoothing = 0.001f;   // per inner sample
constexpr float kPitchSmoothing = 0.1f;   // per block
constexpr float kAntiDenormal = 1e-24f;
constexpr float kFadeOutDecay = 0.995f;   // per inner sample: a 5 ms fade
constexpr int kFadeInSamples = 256;       // 6 ms

// 2^(x / 12), in the two single-precision steps that saved sound was made with.
float pitchFactor(float semitones)
{
    return semitones >= 0.0f ? std::pow(1.0594631f, semitones) : std::pow(0.94387424f, -semitones);
}

// One sample of an EQ on its own coefficients and the channel's history; the tiny constant keeps
// the recursion out of denormal numbers.
float runEQ(const DSP::Filter::CEQFilter& eq, DSP::Filter::CookbookBiquadState::History& h, float x)
{
    const float y =
        eq.mB0 * x + eq.mB1 * h.x1 + eq.mB2 * h.x2 - eq.mA1 * h.y1 - eq.mA2 * h.y2 + kAntiDenormal;
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

bool isFinite(const DSP::Filter::CookbookBiquadState::History& h)
{
    return std::isfinite(h.x1) && std::isfinite(h.x2) && std::isfinite(h.y1) && std::isfinite(h.y2);
}

void copyChannels(float** in, float** out, int n)
{
    for (int c = 0; c < 2; ++c) {
        if (in[c] != out[c]) {
            std::memmove(out[c], in[c], static_cast<size_t>(n) * sizeof(float));
        }
    }
}

}   // namespace

libFXTessivar::libFXTessivar() : mWorker([this] { rebuild(); })
{
    for (int k = 0; k < 2; ++k) {
        DSP::Filter::CEQFilter& eq = mEQ[k];
        eq.setSampleRate(static_cast<long>(kInnerSampleRate));
        eq.setFilterType(DSP::Filter::kPeaking);
        eq.setQIsBandWidth(true);
        eq.setFreq(2000.0f + 2000.0f * k);
        eq.setGain(0.0f);
        eq.SetQ(2.1f);
        mEQSettings[k].frequencyHz = 2000.0f + 2000.0f * k;
    }
    mVibrato.setSampleRate(kInnerSampleRate);
    // Both lines get their longest delay now, so later changes never allocate.
    mDryDelay.setDelaySamples(kAlignmentSamples);
    mWetDelay.setDelaySamples(kAlignmentSamples);
    mWetDelay.setDelaySamples(0);
    for (Band& band : mBands) {
        band.volume = 1.0f;
    }
    mConverter.setInnerSampleRate(kInnerSampleRate);
    mConverter.setSampleRate(mSampleRate);
    resizeBlockBuffers();
}

libFXTessivar::~libFXTessivar() = default;

// Settings

void libFXTessivar::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    {
        Core::Threads::AutoLock lock(&mLock);
        mConverter.setSampleRate(rate);
        resizeBlockBuffers();
    }
    const double converterDelay = libFX::measureSampleRateConverterDelay(rate, kInnerSampleRate);
    mLatencySamples =
        static_cast<int>(std::lround(kAlignmentSamples * static_cast<double>(rate) / kInnerSampleRate) +
                         std::lround(converterDelay));
}

void libFXTessivar::setBlockSize(int frames)
{
    if (frames <= 0) {
        return;
    }
    mBlockSize = frames;
    {
        Core::Threads::AutoLock lock(&mLock);
        resizeBlockBuffers();
    }
    if (mFFTSize > 0 && mOverlap > 0) {
        requestRebuild();
        waitForRebuild();
    }
}

void libFXTessivar::resizeBlockBuffers()
{
    mConverter.setBlockSize(mBlockSize);
    const int capacity = mConverter.getInnerBlockSize();
    mDry.alloc(static_cast<unsigned long>(capacity + kBlockPadding), 2);
    mWet.alloc(static_cast<unsigned long>(capacity + kBlockPadding), 2);
    mInnerBlockCapacity = capacity;
}

void libFXTessivar::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;   // the last valid value stays
    }
    switch (index) {
    case 0:
        mMixTarget = value;
        break;
    case 1: {
        const int size = g_fft_size_values[listIndex(value, kFFTSizeCount)];
        if (mFFTSize.exchange(size) != size && mOverlap > 0) {
            requestRebuild();
        }
        break;
    }
    case 2: {
        const int overlap = g_oversample_values[listIndex(value, kOversampleCount)];
        if (mOverlap.exchange(overlap) != overlap && mFFTSize > 0) {
            requestRebuild();
        }
        break;
    }
    case 3:
    case 6:
        mEQSettings[(index - 3) / 3].frequencyHz = value;
        mEQChanged = true;
        break;
    case 4:
    case 7:
        mEQSettings[(index - 4) / 3].gainDb = value;
        mEQChanged = true;
        break;
    case 5:
    case 8:
        mEQSettings[(index - 5) / 3].bandwidthOctaves = 4.0f * value + 0.1f;
        mEQChanged = true;
        break;
    case 9:
        mSplitHz = value;
        break;
    case 10:
        mSplitBeforeShift = value > 0.5f;
        break;
    case 11:
    case 12:
        mBands[index - 11].transposeTarget = value;
        break;
    case 13:
    case 14:
        mBands[index - 13].fine = value;
        break;
    case 15:
    case 16:
        mBands[index - 15].solo = value > 0.5f;
        break;
    case 17:
    case 18:
        mBands[index - 17].volume = value;
        break;
    case 19:
    case 20:
        mBands[index - 19].pitchModTarget = value;
        break;
    case 21:
        mVibratoRateHz = value;
        mVibratoChanged = true;
        break;
    case 22:
        mVibratoAmount = 0.5f * value;
        mVibratoChanged = true;
        break;
    default:
        break;   // not a row of the table
    }
}

void libFXTessivar::reset()
{
    mResetPending = true;
}

void libFXTessivar::waitForRebuild()
{
    mWorker.waitUntilDone();
}

void libFXTessivar::requestRebuild()
{
    mWorker.request();
}

void libFXTessivar::rebuild()
{
    const int size = mFFTSize;
    const int overlap = mOverlap;
    const int block = mInnerBlockCapacity;
    if (size <= 0 || overlap <= 0 ||
        (size == mBuiltFFTSize && overlap == mBuiltOverlap && block == mBuiltBlockSize && mSlot.get())) {
        return;
    }
    if (mSlot.rebuild(size, overlap, block, libFX::libFXFFTEffect::kWindowHann, &static_fft_pitch_algorithm,
                      this)) {
        mBuiltFFTSize = size;
        mBuiltOverlap = overlap;
        mBuiltBlockSize = block;
        mEngineGeneration.fetch_add(1);
    }
}

// Audio thread

void libFXTessivar::process(float** in, float** out, int frames, double)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    DSP::BufferMath::forEachStereoPiece(
        in, out, frames, mBlockSize,
        [this](float** pieceIn, float** pieceOut, int n) { processBlock(pieceIn, pieceOut, n); });
}

void libFXTessivar::processBlock(float** in, float** out, int frames)
{
    if (!mLock.tryEnter()) {
        // A rebuild is being swapped in: this block passes unaligned.
        copyChannels(in, out, frames);
        return;
    }
    if (mResetPending.exchange(false)) {
        clearSignal();
    }
    takeSettings();

    const int n = mConverter.processForward(in, frames);
    float** inner = mConverter.getInputChannels();
    float** innerOut = mConverter.getOutputChannels();
    float** dry = mDry.getChannels();
    float** wet = mWet.getChannels();
    const bool buffered =
        dry && wet && inner && innerOut && n > 0 && static_cast<unsigned long>(n) <= mDry.getChannelLength();
    if (buffered) {
        for (int c = 0; c < 2; ++c) {
            // A NaN or infinity in the input must not reach any filter, delay or phase.
            for (int i = 0; i < n; ++i) {
                const float x = inner[c][i];
                dry[c][i] = std::isfinite(x) ? x : 0.0f;
            }
            std::memcpy(wet[c], dry[c], static_cast<size_t>(n) * sizeof(float));
        }
        if (libFX::libFXFFTEffect* engine = mSlot.get()) {
            fadeInAfterRestart(wet, n);
            engine->process(wet, wet, n, 0.0);
        }
        mDryDelay.process(dry, dry, n);
        mWetDelay.process(wet, wet, n);
        levelWet(wet, n);
        mixInto(dry, wet, innerOut, n);
    } else if (innerOut && n > 0) {
        for (int c = 0; c < 2; ++c) {
            std::fill(innerOut[c],
                      innerOut[c] +
                          std::min<unsigned long>(n, mConverter.getChannelBuffers().getChannelLength()),
                      0.0f);
        }
    }
    mLock.leave();
    mConverter.processBackward(out);
}

void libFXTessivar::takeSettings()
{
    if (mEQChanged.exchange(false)) {
        for (int k = 0; k < 2; ++k) {
            mEQ[k].setFreq(mEQSettings[k].frequencyHz);
            mEQ[k].setGain(mEQSettings[k].gainDb);
            mEQ[k].SetQ(mEQSettings[k].bandwidthOctaves);
        }
    }
    if (mVibratoChanged.exchange(false)) {
        mVibrato.setParameter(DSP::FX::CVibrato::kRateHz, mVibratoRateHz);
        mVibrato.setParameter(DSP::FX::CVibrato::kDepth, mVibratoAmount);
    }

    // A new STFT engine starts from a restarted spectral state and its own alignment.
    const libFX::libFXFFTEffect* engine = mSlot.get();
    const uint64_t generation = mEngineGeneration.load();
    if (engine != mStateEngine || generation != mStateGeneration) {
        // The first engine needs no fades: nothing played before it.
        const bool replacing = mStateEngine != nullptr;
        mStateEngine = engine;
        mStateGeneration = generation;
        if (engine) {
            const int size = engine->getFFTSize();
            mSpectral.restart(size);
            // The new engine starts from silence: nothing old may replay from the wet line, and the
            // wet signal's last value fades out rather than stopping dead.
            mWetDelay.setDelaySamples(kAlignmentSamples - size);
            mWetDelay.reset();
            if (replacing) {
                mWetFadeOut[0] = mLastWet[0];
                mWetFadeOut[1] = mLastWet[1];
                mFadeInPosition = 0;
            }
            const int* overlap =
                std::find(g_oversample_values, g_oversample_values + kOversampleCount, engine->getOverlap());
            mOverlapGain = g_oversample_vol_correction[std::min<long>(overlap - g_oversample_values,
                                                                      kOversampleCount - 1)];
        }
    }

    const bool anySolo = mBands[0].solo || mBands[1].solo;
    CTessivarSpectralState::FrameSettings& frame = mFrameSettings;
    frame.sampleRate = kInnerSampleRate;
    frame.overlap = engine ? engine->getOverlap() : 1;
    frame.splitHz = mSplitHz;
    frame.splitBeforeShift = mSplitBeforeShift;
    for (int b = 0; b < 2; ++b) {
        Band& band = mBands[b];
        band.transpose += (band.transposeTarget - band.transpose) * kPitchSmoothing;
        band.pitchMod += (band.pitchModTarget - band.pitchMod) * kPitchSmoothing;
        frame.pitchFactor[b] = pitchFactor(band.transpose + band.fine + band.pitchMod);
        const float soloGain = !anySolo || band.solo ? 1.0f : 0.0f;
        frame.gain[b] = band.volume * soloGain;
    }
}

void libFXTessivar::fadeInAfterRestart(float** wet, int n)
{
    // The new engine hears its input start softly, so its output, N samples on, starts softly too.
    const int fading = std::min(n, kFadeInSamples - mFadeInPosition);
    for (int i = 0; i < fading; ++i) {
        const float gain = static_cast<float>(mFadeInPosition + i) / static_cast<float>(kFadeInSamples);
        wet[0][i] *= gain;
        wet[1][i] *= gain;
    }
    mFadeInPosition += std::max(fading, 0);
}

void libFXTessivar::levelWet(float** wet, int n)
{
    for (int c = 0; c < 2; ++c) {
        float* samples = wet[c];
        float fade = mWetFadeOut[c];
        for (int i = 0; i < n; ++i) {
            samples[i] = samples[i] * mOverlapGain + fade;
            fade *= kFadeOutDecay;
        }
        mWetFadeOut[c] = fade;
        mLastWet[c] = samples[n - 1];
    }
}

void libFXTessivar::mixInto(float** dry, float** wet, float** out, int n)
{
    const bool anySolo = mBands[0].solo || mBands[1].solo;
    const float mixTarget = mMixTarget;
    DSP::Filter::CEQFilter& eq1 = mEQ[0];
    DSP::Filter::CEQFilter& eq2 = mEQ[1];
    for (int i = 0; i < n; ++i) {
        float left = wet[0][i];
        float right = wet[1][i];
        // The vibrato's read lies one sample behind even at depth 0; saved sound relies on it.
        mVibrato.processSample(left, right, &left, &right);
        left = runEQ(eq2, eq2.mLeft, runEQ(eq1, eq1.mLeft, left));
        right = runEQ(eq2, eq2.mRight, runEQ(eq1, eq1.mRight, right));
        mMix += (mixTarget - mMix) * kMixSmoothing;
        // A soloed band is heard alone: no dry signal, whatever the mix.
        const float dryGain = anySolo ? 0.0f : 1.0f - mMix;
        const float wetGain = anySolo ? 1.0f : mMix;
        out[0][i] = dry[0][i] * dryGain + left * wetGain;
        out[1][i] = dry[1][i] * dryGain + right * wetGain;
    }
    for (DSP::Filter::CEQFilter& eq : mEQ) {
        if (!isFinite(eq.mLeft) || !isFinite(eq.mRight)) {
            eq.Clear();
        }
    }
}

void libFXTessivar::clearSignal()
{
    mConverter.mute();
    libFX::libFXFFTEffect* engine = mSlot.get();
    mSpectral.restart(engine ? engine->getFFTSize() : mSpectral.getFFTSize());
    if (engine) {
        engine->reset();
    }
    for (DSP::Filter::CEQFilter& eq : mEQ) {
        eq.Clear();
    }
    // Old audio in the alignment delays or the vibrato would otherwise play again after a reset.
    mDryDelay.reset();
    mWetDelay.reset();
    mVibrato.clear();
    mWetFadeOut[0] = mWetFadeOut[1] = 0.0f;
    mLastWet[0] = mLastWet[1] = 0.0f;
    mFadeInPosition = kFadeInSamples;
    mMix = mMixTarget;
    for (Band& band : mBands) {
        band.transpose = band.transposeTarget;
        band.pitchMod = band.pitchModTarget;
    }
}

void libFXTessivar::static_fft_pitch_algorithm(libFX::libFXFFTEffect::FFT_BufferList* list, void* user)
{
    auto* engine = static_cast<libFXTessivar*>(user);
    if (!engine || !list) {
        return;
    }
    engine->mSpectral.processFrame(list->spectra, list->fftSize, engine->mFrameSettings);
}

}   // namespace Velumbra
