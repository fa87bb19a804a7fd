// The fade-out, change, fade-in sequence of the switch declicker.
#include "CSwitchDeclicker.h"

#include <algorithm>

namespace DSP {

CSwitchDeclicker::CSwitchDeclicker(int fadeFrames) : mFadeFrames(std::max(fadeFrames, 1))
{}

void CSwitchDeclicker::setFadeFrames(int frames)
{
    mFadeFrames = std::max(frames, 1);
    // A shortened fade may already be past its new end; the clamp keeps pieceLength() from going
    // negative.
    mPosition = std::min(mPosition, mFadeFrames);
}

bool CSwitchDeclicker::takeChangeToApply()
{
    // Starts only from idle, so a request made during a fade-in waits until that has finished.
    if (mPhase == kIdle && mIsPending.load()) {
        mPhase = kFadingOut;
        mPosition = 0;
    }
    if (mPhase == kFadingOut && mPosition >= mFadeFrames) {
        // Cleared before the caller applies the change, so a request arriving meanwhile stays
        // pending and gets its own fade.
        mIsPending.store(false);
        mPhase = kFadingIn;
        mPosition = 0;
        return true;
    }
    return false;
}

int CSwitchDeclicker::pieceLength(int wanted) const
{
    if (mPhase == kIdle) {
        return wanted;
    }
    return std::min(wanted, mFadeFrames - mPosition);
}

void CSwitchDeclicker::applyGain(float* left, float* right, int frames)
{
    if (mPhase == kIdle) {
        return;
    }
    const float step = 1.0f / static_cast<float>(mFadeFrames);
    for (int i = 0; i < frames && mPosition < mFadeFrames; ++i) {
        // Counted before the gain is formed: over 128 frames a fade-out runs from 127/128 to
        // exactly 0, and a fade-in ends on 1.
        ++mPosition;
        const float done = static_cast<float>(mPosition) * step;
        const float gain = mPhase == kFadingOut ? 1.0f - done : done;
        left[i] *= gain;
        right[i] *= gain;
    }
    // Only a finished fade-in goes idle; a finished fade-out holds until takeChangeToApply() turns
    // it round.
    if (mPhase == kFadingIn && mPosition >= mFadeFrames) {
        mPhase = kIdle;
        mPosition = 0;
    }
}

void CSwitchDeclicker::applyNow()
{
    mIsPending.store(false);
    mPhase = kIdle;
    mPosition = 0;
}

}   // namespace DSP
