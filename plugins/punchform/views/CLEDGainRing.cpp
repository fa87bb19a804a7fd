// CLEDGainRing: ballistics on the audio side, the frame on the main side.
#include "CLEDGainRing.h"

#include "CBitmap.h"
#include "CFXPunchformEditor.h"
#include "CoreVectorHelpers.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

// Turns blocks of envelope samples into one frame of a ring filmstrip. The audio thread feeds
// copy_data, which makes mLevel follow each block's peak with mSpeed as the current rate of
// change; a timer marks the view dirty, and draw converts the latest level and the boost into a
// frame through frameFor. mLock guards level and speed, and copy_data and draw take it only when
// it is free, so neither waits for the other. The boost travels separately, through an atomic.
CLEDGainRing::CLEDGainRing(const CRect& size, CFXPunchformEditor* editor, CBitmap* ring, CBitmap* greyRing,
                           int frames, Tarsis::ParameterProperty* boost)
    : CView(size), mEditor(editor), mBoost(boost), mRing(ring), mGreyRing(greyRing),
      mFrames(std::max(frames, 1)), mCentreFrame(int(mFrames * 0.5)),
      mFrameHeight(ring != nullptr ? ring->getHeight() / mFrames : 0.0), mShownFrame(mCentreFrame)
{
    // The bitmap is greyed in place, so greyRing must be a separate copy: passing the same bitmap
    // as ring would grey the enabled look too.
    if (mGreyRing != nullptr) {
        mGreyRing->makeRectBlackWhite(CRect(0.0, 0.0, mGreyRing->getWidth(), mGreyRing->getHeight()), 1.0f);
    }
    if (mBoost != nullptr) {
        mBoost->AddListener(this, true);
    }
}

CLEDGainRing::~CLEDGainRing()
{
    RemoveTimerObject(this);
    if (mBoost != nullptr) {
        mBoost->ForgetListener(this);
    }
}

bool CLEDGainRing::attached(CView* parent)
{
    const bool done = CView::attached(parent);
    RegisterTimerObject(this, kTimerMs, true);
    return done;
}

bool CLEDGainRing::removed(CView* parent)
{
    RemoveTimerObject(this);
    return CView::removed(parent);
}

void CLEDGainRing::onTimer(int32_t)
{
    setDirty(true);
}

void CLEDGainRing::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mBoost) {
        return;
    }
    mBoostValue.store(parameter->getCurrentValue(), std::memory_order_relaxed);
    postDirty();
}

void CLEDGainRing::copy_data(const float* samples, int frames)
{
    if (samples == nullptr || frames <= 0) {
        return;
    }
    const float rate = mEditor != nullptr ? mEditor->getMeterSampleRate() : 44100.0f;
    float v = 0.0f;
    Core::BufferAbsMax_32f(samples, frames, &v);
    if (!std::isfinite(v)) {
        v = 0.0f;
    }
    // Proportional to the block's duration: 441 frames at 44100 Hz give 0.0001. From rest the
    // attack ring's speed then runs 0.0001, 0.000205, 0.00031525, because the old speed is
    // multiplied by 1.05 on each falling block.
    const double step = double(frames) / (double(rate) * 100.0);
    if (!mLock.tryEnter()) {
        return;
    }
    if (!mSustainBallistics) {
        if (v >= mLevel) {
            mLevel = v;
            mSpeed = 0.0;
        } else {
            mSpeed = step + 1.05 * mSpeed;
            mLevel = float(std::max(0.0, mLevel - mSpeed));
        }
    } else {
        if (v < mLevel) {
            mLevel = v;
            mSpeed = 0.0;
        } else {
            mSpeed = step + 1.09 * mSpeed;
            // Capped at the block's peak, so a fast rise lands on it instead of overshooting.
            mLevel = float(std::min(double(mLevel) + mSpeed, double(v)));
        }
    }
    mSpeed = mSpeed > 0.0 ? std::min(mSpeed, 1.0) : 0.0;
    mLock.leave();
}

float CLEDGainRing::getLevel()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    return mLevel;
}

int CLEDGainRing::frameFor(float level) const
{
    const float boost = mBoostValue.load(std::memory_order_relaxed);
    // With 65 frames the centre is 32: level 0.5 at boost 1 gives frame 48, at boost -1 frame 16.
    // Results beyond either end are clamped to the first or last frame.
    const double frame = mCentreFrame + double(level) * mCentreFrame * boost;
    if (!std::isfinite(frame)) {
        return mCentreFrame;
    }
    return std::clamp(int(frame), 0, mFrames - 1);
}

int CLEDGainRing::getFrame()
{
    return frameFor(getLevel());
}

void CLEDGainRing::draw(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    // The audio side holds the lock for a few operations: when it is busy the ring keeps its frame.
    if (mLock.tryEnter()) {
        const float level = mLevel;
        mLock.leave();
        mShownFrame = frameFor(level);
    }
    // Without a grey copy a disabled ring still draws, using the normal filmstrip.
    CBitmap* ring = getEnabled() || mGreyRing == nullptr ? mRing : mGreyRing;
    if (ring != nullptr) {
        ring->draw(context, getViewSize(), CPoint(0.0, mShownFrame * mFrameHeight));
    }
    setDirty(false);
}

}   // namespace Meruv
