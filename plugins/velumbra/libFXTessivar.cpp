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
    // Every line gets its longest delay now, so later changes never allocate.
    mDryDelay.setDelaySamples(kAlignmentSamples);
    for (Chain& chain : mChains) {
        chain.wetDelay.setDelaySamples(kAlignmentSamples);
        chain.wetDelay.setDelaySamples(0);
    }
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
    mRetiringWet.alloc(static_cast<unsigned long>(capacity + kBlockPadding), 2);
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
    const int latest = mLatestChain.load(std::memory_order_relaxed);
    if (size <= 0 || overlap <= 0 ||
        (size == mBuiltFFTSize && overlap == mBuiltOverlap && block == mBuiltBlockSize &&
         mChains[latest].slot.get())) {
        return;
    }
    // The new engine goes into the chain not heard, so the one playing can go on until the new one
    // has taken over. Two changes before the audio thread took the first one both go into the same
    // chain: building the second into the other one would replace the engine still playing.
    const int heard = mHeardChain.load(std::memory_order_acquire);
    const int target = heard >= 0 && mChains[heard].slot.get() ? 1 - heard
                       : mChains[latest].slot.get()            ? 1 - latest
                                                               : latest;
    if (mChains[target].slot.rebuild(size, overlap, block, libFX::libFXFFTEffect::kWindowHann,
                                     &static_fft_pitch_algorithm, &mChains[target])) {
        mBuiltFFTSize = size;
        mBuiltOverlap = overlap;
        mBuiltBlockSize = block;
        mChains[target].built.fetch_add(1, std::memory_order_release);
        mLatestChain.store(target, std::memory_order_release);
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
    takeEngine();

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
        Chain& chain = mChains[std::max(mCurrentChain, 0)];
        if (libFX::libFXFFTEffect* engine = chain.slot.get()) {
            fadeInAfterRestart(wet, n);
            engine->process(wet, wet, n, 0.0);
        }
        float** retiring = mRetiringWet.getChannels();
        if (mRetiringChain >= 0 && retiring &&
            static_cast<unsigned long>(n) <= mRetiringWet.getChannelLength()) {
            // The retiring engine goes on with the plain input, taken before the dry line delays it.
            Chain& old = mChains[mRetiringChain];
            for (int c = 0; c < 2; ++c) {
                std::memcpy(retiring[c], dry[c], static_cast<size_t>(n) * sizeof(float));
            }
            old.slot.get()->process(retiring, retiring, n, 0.0);
            old.wetDelay.process(retiring, retiring, n);
        } else {
            retiring = nullptr;
        }
        mDryDelay.process(dry, dry, n);
        chain.wetDelay.process(wet, wet, n);
        levelWet(wet, n);
        crossFade(wet, retiring, n);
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

    const bool anySolo = mBands[0].solo || mBands[1].solo;
    CTessivarSpectralState::FrameSettings& frame = mFrameSettings;
    frame.sampleRate = kInnerSampleRate;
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

void libFXTessivar::takeEngine()
{
    // Whether a chain still holds the engine its state was restarted for. The count tells a new
    // engine from an old one that happens to get the same address.
    const auto holdsItsEngine = [](const Chain& chain) {
        return chain.engine && chain.slot.get() == chain.engine &&
               chain.built.load(std::memory_order_acquire) == chain.heard;
    };
    // A chain whose engine the worker replaced cannot play on: its share of the last wet sample
    // fades out instead, beside the chain that goes on.
    if (mRetiringChain >= 0 && !holdsItsEngine(mChains[mRetiringChain])) {
        mRetiringChain = -1;
        mWetFadeOut[0] += mLastRetiring[0];
        mWetFadeOut[1] += mLastRetiring[1];
    }
    const int latest = mLatestChain.load(std::memory_order_acquire);
    Chain& next = mChains[latest];
    const unsigned built = next.built.load(std::memory_order_acquire);
    const libFX::libFXFFTEffect* engine = next.slot.get();
    // The count is bumped once the engine is in: until then the chain is not taken (again).
    if (engine && built != 0 && (latest != mCurrentChain || built != next.heard)) {
        // The first engine needs no fades: nothing played before it.
        if (mCurrentChain >= 0) {
            if (latest != mCurrentChain && holdsItsEngine(mChains[mCurrentChain])) {
                // It plays on through its own line until the new engine's output has come through.
                mRetiringChain = mCurrentChain;
            } else {
                mRetiringChain = -1;
                mWetFadeOut[0] = mLastWet[0];
                mWetFadeOut[1] = mLastWet[1];
            }
            mFadeInPosition = 0;
            mSinceSwitch = 0;
        }
        mCurrentChain = latest;
        mHeardChain.store(latest, std::memory_order_release);
        next.heard = built;
        restartChain(next, *engine);
    }
    for (Chain& chain : mChains) {
        const int overlap = chain.frame.overlap;
        chain.frame = mFrameSettings;
        chain.frame.overlap = overlap;
    }
}

void libFXTessivar::restartChain(Chain& chain, const libFX::libFXFFTEffect& engine)
{
    // A new engine starts from a restarted spectral state and an empty line of its own alignment:
    // nothing old may replay from it.
    const int size = engine.getFFTSize();
    chain.engine = &engine;
    chain.spectral.restart(size);
    chain.frame.overlap = engine.getOverlap();
    chain.wetDelay.setDelaySamples(kAlignmentSamples - size);
    chain.wetDelay.reset();
    const int* overlap =
        std::find(g_oversample_values, g_oversample_values + kOversampleCount, engine.getOverlap());
    chain.overlapGain =
        g_oversample_vol_correction[std::min<long>(overlap - g_oversample_values, kOversampleCount - 1)];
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
        const float gain = mCurrentChain >= 0 ? mChains[mCurrentChain].overlapGain : 1.0f;
        for (int i = 0; i < n; ++i) {
            samples[i] = samples[i] * gain + fade;
            fade *= kFadeOutDecay;
        }
        mWetFadeOut[c] = fade;
        mLastWet[c] = samples[n - 1];
    }
}

void libFXTessivar::crossFade(float** wet, float** retiring, int n)
{
    if (!retiring) {
        return;
    }
    // The new chain is silent for the alignment, then its input's fade-in comes out: the retiring
    // chain fades out over that same stretch.
    const float gain = mChains[mRetiringChain].overlapGain;
    for (int i = 0; i < n; ++i) {
        const int intoFade = mSinceSwitch + i - kAlignmentSamples;
        const float fade =
            intoFade < 0
                ? 1.0f
                : std::max(0.0f, 1.0f - static_cast<float>(intoFade) / static_cast<float>(kFadeInSamples));
        for (int c = 0; c < 2; ++c) {
            const float share = retiring[c][i] * gain * fade;
            wet[c][i] += share;
            mLastRetiring[c] = share;
        }
    }
    mSinceSwitch += n;
    for (int c = 0; c < 2; ++c) {
        mLastWet[c] = wet[c][n - 1];
    }
    if (mSinceSwitch >= kAlignmentSamples + kFadeInSamples) {
        mRetiringChain = -1;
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
    mRetiringChain = -1;
    for (Chain& chain : mChains) {
        const libFX::libFXFFTEffect* engine = chain.slot.get();
        chain.spectral.restart(engine ? engine->getFFTSize() : chain.spectral.getFFTSize());
        chain.wetDelay.reset();
    }
    if (mCurrentChain >= 0) {
        if (libFX::libFXFFTEffect* engine = mChains[mCurrentChain].slot.get()) {
            engine->reset();
        }
    }
    for (DSP::Filter::CEQFilter& eq : mEQ) {
        eq.Clear();
    }
    // Old audio in the alignment delays or the vibrato would otherwise play again after a reset.
    mDryDelay.reset();
    mVibrato.clear();
    mWetFadeOut[0] = mWetFadeOut[1] = 0.0f;
    mLastWet[0] = mLastWet[1] = 0.0f;
    mLastRetiring[0] = mLastRetiring[1] = 0.0f;
    mFadeInPosition = kFadeInSamples;
    mMix = mMixTarget;
    for (Band& band : mBands) {
        band.transpose = band.transposeTarget;
        band.pitchMod = band.pitchModTarget;
    }
}

void libFXTessivar::static_fft_pitch_algorithm(libFX::libFXFFTEffect::FFT_BufferList* list, void* user)
{
    auto* chain = static_cast<Chain*>(user);
    if (!chain || !list) {
        return;
    }
    chain->spectral.processFrame(list->spectra, list->fftSize, chain->frame);
}

}   // namespace Velumbra
