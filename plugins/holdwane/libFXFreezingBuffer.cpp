// libFXFreezingBuffer: ring allocation, reset, the grain taps and the spectral frame.
#include "libFXFreezingBuffer.h"

#include "AutoLock.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace libFX {

namespace {

constexpr double kHalfPi = 0.5 * std::numbers::pi;

inline float finiteOrZero(float x)
{
    return std::isfinite(x) ? x : 0.0f;
}

}   // namespace

libFXFreezingBuffer::libFXFreezingBuffer(Core::Threads::CriticalSection& lock) : mLock(&lock)
{
    reset();
}

bool libFXFreezingBuffer::setSize(unsigned frames)
{
    if (frames == 0 || static_cast<int>(frames) == getSize()) {
        Core::Threads::AutoLock hold(mLock);
        mWritePosition = 0;
        reset();
        return true;
    }
    if (frames < static_cast<unsigned>(kMinimumSize) || frames > kMaximumSize) {
        return false;
    }
    std::vector<float> ring;
    try {
        ring.assign(2 * (static_cast<size_t>(frames) + 8), 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    {
        Core::Threads::AutoLock hold(mLock);
        mRing.swap(ring);
        mSize.store(static_cast<int>(frames), std::memory_order_relaxed);
        mWritePosition = 0;
        reset();
    }
    return true;   // the old ring is freed here, outside the lock
}

void libFXFreezingBuffer::reset()
{
    mValidFrames = 0;
    mCurrentGrainLength = mTargetGrainLength;
    mWritePosition = 0;
    mReadPosition = 0.0;
    mSpectralReadStart = -kFrameLength;
    mGrainChangePending = false;
    updateGrainLength();
    mGrainPhase = mGrainLength;   // the first sample wraps it to 0
    mFadeRemaining = 0;
}

void libFXFreezingBuffer::updateGrainLength()
{
    mGrainLength = mCurrentGrainLength;
    mHalfGrainLength = 0.5 * mGrainLength;
    mGrainReciprocal = 1.0 / mGrainLength;
}

void libFXFreezingBuffer::gatherSpectralFrame(float* left, float* right)
{
    // kFrameLength consecutive ring frames from the spectral read start (which the last frame's
    // gathering set); positions before 0 and those not written since the reset give silence.
    const int size = getSize();
    const int start = mSpectralReadStart;
    int i = 0;
    while (i < kFrameLength) {
        const int position = start + i;
        if (position < 0) {
            const int silent = std::min(kFrameLength - i, -position);
            std::fill(left + i, left + i + silent, 0.0f);
            std::fill(right + i, right + i + silent, 0.0f);
            i += silent;
            continue;
        }
        const int frame = position % size;
        const int run = std::min(kFrameLength - i, size - frame);
        const int valid = std::clamp(mValidFrames - frame, 0, run);
        const float* ring = mRing.data() + 2 * static_cast<size_t>(frame);
        for (int k = 0; k < valid; ++k) {
            left[i + k] = ring[2 * k];
            right[i + k] = ring[2 * k + 1];
        }
        std::fill(left + i + valid, left + i + run, 0.0f);
        std::fill(right + i + valid, right + i + run, 0.0f);
        i += run;
    }
    // The next frame ends 2048 frames before the read head as it stands now.
    const int next =
        static_cast<int>(std::fmod(mReadPosition - 2048.0 - kFrameLength, static_cast<double>(size)));
    mSpectralReadStart = next < 0 ? next + size : next;
}

// Inlined into replay, its only caller, where the sums stay in registers.
inline __attribute__((always_inline)) void libFXFreezingBuffer::readTaps(double read, double phase,
                                                                         double length, float window1,
                                                                         float window2, float& left,
                                                                         float& right) const
{
    const int size = getSize();
    const double half = 0.5 * length;
    const double base = read - kFrameLength - half;
    const double phase2 = phase > half ? phase - half : phase + half;
    for (int tap = 0; tap < 2; ++tap) {
        double p = base + (tap == 0 ? phase : phase2);
        if (p < 0.0) {
            p += size;
        }
        const int k = static_cast<int>(p);
        const double f = p - k;
        const int previous = k - 1 < 0 ? k - 1 + size : k - 1;
        const float weight = tap == 0 ? window1 : window2;
        const double l = sampleAt(k, 0);
        const double r = sampleAt(k, 1);
        left += static_cast<float>(l + (sampleAt(previous, 0) - l) * (1.0 - f)) * weight;
        right += static_cast<float>(r + (sampleAt(previous, 1) - r) * (1.0 - f)) * weight;
    }
}

void libFXFreezingBuffer::startFade(double phase, double length)
{
    if (mFadeRemaining == 0) {
        mFadePhase = phase;
        mFadeLength = length;
        mFadeRemaining = kFadeLength;
    }
}

void libFXFreezingBuffer::replay(const float* inL, const float* inR, float* outL, float* outR, int w)
{
    const int size = getSize();
    const double speed = mReplayActive ? mReplaySpeed : 1.0;
    if (mJumpRequest.exchange(false, std::memory_order_relaxed)) {
        mReadPosition = mWritePosition;
    }
    if (speed == 1.0) {
        mReadPosition = std::trunc(mReadPosition);
    }
    const double increment = mGrainRate - speed;
    const bool isPhaseHeld = speed == 1.0 && mPitchFactor == 1.0f;
    // Overlap 1 gives squared cosines, which sum to 1 across the two taps; smaller overlaps narrow
    // the grains.
    const float narrowing = 1.0f - mOverlap;
    const float exponent = 2.0f + 10.0f * narrowing * narrowing;
    const bool isSquare = exponent == 2.0f;
    auto window = [&](double c) {
        const float clamped = static_cast<float>(std::clamp(c, 0.0, 1.0));
        return isSquare ? clamped * clamped : std::pow(clamped, exponent);
    };

    double phase = mGrainPhase;
    if (isPhaseHeld && phase != 0.0) {
        // The phase goes to 0 at once (the second tap alone then carries the signal): the taps where
        // it stood fade out instead of stopping with a click.
        startFade(phase, mGrainLength);
        phase = 0.0;
    }
    // The window angle of tap 1 is (2 ph - L) / L x pi/2, and tap 2's lies a quarter turn away, so
    // one rotating (cos, sin) pair gives both windows; a wrap of the phase by L turns it by pi. It
    // is seeded exactly at every call and whenever the grain length changes.
    double cosine = 0.0;
    double sine = 0.0;
    double stepCosine = 1.0;
    double stepSine = 0.0;
    auto seed = [&] {
        const double angle = (2.0 * phase - mGrainLength) * mGrainReciprocal * kHalfPi;
        cosine = std::cos(angle);
        sine = std::sin(angle);
        const double step = increment * mGrainReciprocal * std::numbers::pi;
        stepCosine = std::cos(step);
        stepSine = std::sin(step);
    };
    seed();

    float* ring = mRing.data();
    int write = mWritePosition;
    double read = mReadPosition;
    for (int i = 0; i < w; ++i) {
        ring[2 * write] = finiteOrZero(inL[i]);
        ring[2 * write + 1] = finiteOrZero(inR[i]);
        if (write >= mValidFrames) {
            mValidFrames = write + 1;
        }

        float left = 0.0f;
        float right = 0.0f;
        readTaps(read, phase, mGrainLength, window(cosine), window(phase > mHalfGrainLength ? sine : -sine),
                 left, right);
        if (mFadeRemaining > 0) {
            // The outgoing taps keep moving as they did and fade out over the new ones.
            const double angle = (2.0 * mFadePhase - mFadeLength) / mFadeLength * kHalfPi;
            const double fadeSine = std::sin(angle);
            float fadingLeft = 0.0f;
            float fadingRight = 0.0f;
            readTaps(read, mFadePhase, mFadeLength, window(std::cos(angle)),
                     window(mFadePhase > 0.5 * mFadeLength ? fadeSine : -fadeSine), fadingLeft, fadingRight);
            const float share = static_cast<float>(mFadeRemaining--) / static_cast<float>(kFadeLength);
            left += (fadingLeft - left) * share;
            right += (fadingRight - right) * share;
            if (!isPhaseHeld) {
                mFadePhase += increment;
                if (mFadePhase < 0.0) {
                    mFadePhase += mFadeLength;
                } else if (mFadePhase >= mFadeLength) {
                    mFadePhase -= mFadeLength;
                }
            }
        }
        outL[i] = left;
        outR[i] = right;

        phase += increment;
        const double nextCosine = cosine * stepCosine - sine * stepSine;
        sine = sine * stepCosine + cosine * stepSine;
        cosine = nextCosine;
        if (isPhaseHeld) {
            phase = 0.0;
            cosine = 0.0;   // the angle of phase 0 is -pi/2: tap 2 carries the signal alone
            sine = -1.0;
        } else if (phase < 0.0) {
            phase += mGrainLength;
            cosine = -cosine;
            sine = -sine;
        } else if (phase >= mGrainLength) {
            phase -= mGrainLength;
            cosine = -cosine;
            sine = -sine;
        }

        if (mGrainChangePending) {
            const float difference = mTargetGrainLength - mCurrentGrainLength;
            if (difference > 1.0f) {
                mCurrentGrainLength += difference * 0.001f;
            } else {
                if (difference < 0.0f) {
                    // A shorter grain takes over at once: the longer one fades out.
                    startFade(phase, mGrainLength);
                }
                mCurrentGrainLength = mTargetGrainLength;
                mGrainChangePending = false;
            }
            if (mCurrentGrainLength != mGrainLength) {
                updateGrainLength();
                seed();
            }
        }

        if (++write >= size) {
            write = 0;
        }
        read += speed;
        if (read >= size) {
            read = std::fmod(read, static_cast<double>(size));
        }
    }
    mWritePosition = write;
    mGrainPhase = phase;
    mReadPosition = read;
}

}   // namespace libFX
