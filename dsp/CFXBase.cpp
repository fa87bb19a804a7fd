// Defaults of the engine base class and its silence detector.
#include "CFXBase.h"

namespace libFX {

// Keeps the host settings as plain values and measures silence: processTail adds quiet blocks to
// mSilentRun, isActive compares that run with mTailLength, and reset or resetTail returns it to 0,
// which makes an engine with a positive tail length active again.
void CFXBase::process(float**, float**, int, double)
{}

void CFXBase::setSampleRate(float rate)
{
    mSampleRate = rate;
}

float CFXBase::getSampleRate()
{
    return mSampleRate;
}

void CFXBase::setTempo(float bpm)
{
    mTempo = bpm;
}

float CFXBase::getTempo()
{
    return mTempo;
}

void CFXBase::setParameter(int, float)
{}

void CFXBase::reset()
{
    mSilentRun = 0;
}

void CFXBase::processTail(float** buffers, int n)
{
    if (n <= 0 || buffers == nullptr)
        return;
    constexpr float kSilence = 1e-10f;
    const float* left = buffers[0];
    const float* right = buffers[1];
    for (int i = 0; i < n; ++i) {
        // Written as "louder than" so that a NaN, failing both comparisons, counts as silent.
        const bool leftLoud = left[i] > kSilence || left[i] < -kSilence;
        const bool rightLoud = right[i] > kSilence || right[i] < -kSilence;
        if (leftLoud || rightLoud) {
            mSilentRun = 0;
            return;
        }
    }
    // Reached only when no sample was loud, so the run grows by whole blocks: with a tail length
    // of 1000 and blocks of 512, the engine turns inactive after the second block, at 1024.
    mSilentRun += n;
}

void CFXBase::setTailLength(int samples)
{
    mTailLength = samples;
}

bool CFXBase::isActive()
{
    return mSilentRun < mTailLength;
}

void CFXBase::resetTail()
{
    mSilentRun = 0;
}

void CFXBase::setBypass(bool bypass)
{
    mBypass = bypass;
}

bool CFXBase::getBypass()
{
    return mBypass;
}

void CFXBase::setBlockSize(int frames)
{
    mBlockSize = frames;
}

}   // namespace libFX
