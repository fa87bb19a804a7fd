// The wow stage's depth glide and its clean start and stop.
#include "COrlempaWow.h"

namespace libFX {

namespace {

constexpr float kOn = 1e-19f;
constexpr float kDepthGlide = 0.0001f;
// Below this depth the vibrato's swing rounds to no samples at any rate up to 384 kHz.
constexpr float kRestingDepth = 0.007f;
constexpr float kSlowHz = 0.55f;
constexpr float kFastHz = 0.75f;

}   // namespace

COrlempaWow::COrlempaWow()
{
    mVibrato.setParameter(DSP::FX::CVibrato::kRateHz, kSlowHz);
    mVibrato.setParameter(DSP::FX::CVibrato::kDepth, 1.0f);
}

void COrlempaWow::reset(float depth)
{
    mDepth = depth;
    mVibrato.reset();
}

void COrlempaWow::start()
{
    mVibrato.setParameter(DSP::FX::CVibrato::kDepth, mDepth);
    mVibrato.clear();
    mIsRunning = true;
    mIsFadingIn = true;
    mFade = kFadeFrames;
}

void COrlempaWow::process(float** io, int frames, float target, bool isFast)
{
    const bool isWanted = target >= kOn;
    if (!isWanted && !mIsRunning) {
        return;
    }
    if (isWanted && !mIsRunning) {
        start();
    }
    if (isFast != mIsFast) {
        mIsFast = isFast;
        mVibrato.setParameter(DSP::FX::CVibrato::kRateHz, isFast ? kFastHz : kSlowHz);
    }
    const float goal = isWanted ? target : 0.0f;
    float* left = io[0];
    float* right = io[1];
    for (int i = 0; i < frames; ++i) {
        mDepth += (goal - mDepth) * kDepthGlide;
        mVibrato.setParameter(DSP::FX::CVibrato::kDepth, mDepth);
        float wetLeft, wetRight;
        mVibrato.processSample(left[i], right[i], &wetLeft, &wetRight);
        if (mFade > 0) {
            // A straight cross-fade between the plain and the delayed signal.
            const float wet =
                mIsFadingIn ? float(kFadeFrames - mFade) / kFadeFrames : float(mFade) / kFadeFrames;
            wetLeft = left[i] + (wetLeft - left[i]) * wet;
            wetRight = right[i] + (wetRight - right[i]) * wet;
            if (--mFade == 0 && !mIsFadingIn) {
                mIsRunning = false;
                left[i] = wetLeft;
                right[i] = wetRight;
                return;
            }
        }
        left[i] = wetLeft;
        right[i] = wetRight;
    }
    // Gone back to the one-sample read: fade out over the next frames.
    if (!isWanted && mFade == 0 && mDepth < kRestingDepth && mVibrato.getSmoothedDelay() < 0.5f) {
        mIsFadingIn = false;
        mFade = kFadeFrames;
    }
    // A target that returns during a fade-out fades back in from where it is.
    if (isWanted && mFade > 0 && !mIsFadingIn) {
        mIsFadingIn = true;
        mFade = kFadeFrames - mFade;
    }
}

}   // namespace libFX
