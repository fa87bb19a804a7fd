// CFXHallora on the audio thread: the engine inside the rate converter, filters, levels and mix.
#include "CFXHallora.h"

#include "BufferMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Hallora {

namespace {

constexpr float kLevelSmoothing = 0.005f;
constexpr float kShelfOffset = 1e-24f;
// 10 ms at the engine's rate: how long a mix change takes to arrive.
constexpr int kGainRampFrames = 441;

// Both channels of a block through a shelf on its own coefficients and histories, side by side.
// The histories live in locals for the loop, and the last output enters last, so each channel
// waits on one multiply and one subtraction per sample.
void runShelf(DSP::Filter::CEQFilter& shelf, float* left, float* right, int n)
{
    const float b0 = shelf.mB0, b1 = shelf.mB1, b2 = shelf.mB2, a1 = shelf.mA1, a2 = shelf.mA2;
    DSP::Filter::CookbookBiquadState::History l = shelf.mLeft;
    DSP::Filter::CookbookBiquadState::History r = shelf.mRight;
    for (int i = 0; i < n; ++i) {
        const float xl = left[i];
        const float xr = right[i];
        const float yl = (b0 * xl + b1 * l.x1 + b2 * l.x2 - a2 * l.y2 + kShelfOffset) - a1 * l.y1;
        const float yr = (b0 * xr + b1 * r.x1 + b2 * r.x2 - a2 * r.y2 + kShelfOffset) - a1 * r.y1;
        l = {xl, l.x1, yl, l.y1};
        r = {xr, r.x1, yr, r.y1};
        left[i] = yl;
        right[i] = yr;
    }
    shelf.mLeft = l;
    shelf.mRight = r;
}

// Replaces what is no number by silence: nothing that is not finite enters a filter or delay.
void keepFinite(float* samples, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(samples[i])) {
            samples[i] = 0.0f;
        }
    }
}

}   // namespace

void CFXHallora::process(float** in, float** out, Tarsis::CHostTimeInfo&, long frames)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    if (!mEngine) {
        for (int c = 0; c < 2; ++c) {
            std::memmove(out[c], in[c], static_cast<size_t>(frames) * sizeof(float));
        }
        return;
    }
    // The converter takes at most the announced block; a longer one runs in pieces.
    const long frameCount = std::min(frames, static_cast<long>(std::numeric_limits<int>::max()));
    DSP::BufferMath::forEachStereoPiece(
        in, out, static_cast<int>(frameCount), mConverter.getHostBlockSize(),
        [this](float** pieceIn, float** pieceOut, int n) { processPiece(pieceIn, pieceOut, n); });
}

void CFXHallora::processPiece(float** in, float** out, int frames)
{
    takeSettings();
    const int m = mConverter.processForward(in, frames);
    float** inner = mConverter.getChannelBuffers().getChannels();
    if (inner && m > 0) {
        for (int c = 0; c < 2; ++c) {
            keepFinite(inner[c], m);
            std::memcpy(inner[2 + c], inner[c], static_cast<size_t>(m) * sizeof(float));
        }
        // The engine works on the copies in place; channels 0 and 1 stay as the dry signal, so dry
        // and wet take the same way through the converter.
        mEngine->process(inner[2], inner[3], m);
        mixInner(inner, m);
    }
    mConverter.processBackward(out);
}

void CFXHallora::takeSettings()
{
    if (mResetPending.exchange(false)) {
        mEngine->mute();
        mMonoLevel = mMonoTarget;
        mStereoLevel = mStereoTarget;
        mConverter.mute();
        mLowCutShelf.Clear();
        mHighCutShelf.Clear();
    }
    mVerbSettings.applyTo(*mEngine);
    if (mShelvesChanged.exchange(false)) {
        mLowCutShelf.setFreq(mLowShelfHz);
        mHighCutShelf.setFreq(mHighShelfHz);
    }
}

void CFXHallora::mixInner(float** inner, int frames)
{
    // The mix law's gains; the gains ramp to them over a fixed time (across blocks), so a mix,
    // mix-mode or send-mode change never steps, whatever the host's block size.
    float wet = 1.0f;
    float dry = 0.0f;
    if (!mSendModeOn) {
        const float mix = mMix;
        if (mMixLawB) {
            wet = std::clamp(2.0f * mix, 0.0f, 1.0f);
            dry = std::clamp(2.0f * (1.0f - mix), 0.0f, 1.0f);
        } else {
            wet = mix;
            dry = 1.0f - mix;
        }
    }
    if (!mGainsKnown) {
        mWetGain = mWetTarget = wet;
        mDryGain = mDryTarget = dry;
        mGainsKnown = true;
    }
    if (wet != mWetTarget || dry != mDryTarget) {
        mWetTarget = wet;
        mDryTarget = dry;
        mGainRampLeft = kGainRampFrames;
        mWetStep = (wet - mWetGain) / static_cast<float>(kGainRampFrames);
        mDryStep = (dry - mDryGain) / static_cast<float>(kGainRampFrames);
    }

    const bool smooth = mSmoothFilters;
    if (smooth && !mShelvesRunning) {
        // Histories from the last time the shelves ran would sound as a click.
        mLowCutShelf.Clear();
        mHighCutShelf.Clear();
    }
    mShelvesRunning = smooth;

    const float monoTarget = mMonoTarget;
    const float stereoTarget = mStereoTarget;
    float mono = mMonoLevel;
    float stereo = mStereoLevel;
    // Levels that one more step would not move hold for the whole block.
    const bool levelsSettled = glide(mono, monoTarget, kLevelSmoothing) == mono &&
                               glide(stereo, stereoTarget, kLevelSmoothing) == stereo;
    float* left = inner[2];
    float* right = inner[3];
    if (smooth) {
        runShelf(mLowCutShelf, left, right, frames);
        runShelf(mHighCutShelf, left, right, frames);
    }
    const float* dryLeft = inner[0];
    const float* dryRight = inner[1];
    for (int i = 0; i < frames; ++i) {
        if (!levelsSettled) {
            mono = glide(mono, monoTarget, kLevelSmoothing);
            stereo = glide(stereo, stereoTarget, kLevelSmoothing);
        }
        const float l = left[i];
        const float r = right[i];
        const float mid = mono * 0.5f * (l + r);
        const float side = stereo * 0.5f * (l - r);
        if (mGainRampLeft > 0) {
            --mGainRampLeft;
            mWetGain = mGainRampLeft > 0 ? mWetGain + mWetStep : mWetTarget;
            mDryGain = mGainRampLeft > 0 ? mDryGain + mDryStep : mDryTarget;
        }
        left[i] = dryLeft[i] * mDryGain + (mid + side) * mWetGain;
        right[i] = dryRight[i] * mDryGain + (mid - side) * mWetGain;
    }
    mMonoLevel = mono;
    mStereoLevel = stereo;
    mLowCutShelf.clearHistoriesIfNotFinite();
    mHighCutShelf.clearHistoriesIfNotFinite();
}

}   // namespace Hallora
