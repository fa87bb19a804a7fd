// Grain pitch stage: tap movement, windows, dry delay, grain-length glide and reset.
#include "Semivo.h"

#include <algorithm>
#include <cmath>

namespace tavic {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Switching the anti-aliasing filters on or off cross-fades what is written over this long.
constexpr double kAntiAliasFadeSeconds = 0.002;

using SamplePair = double __attribute__((vector_size(16)));

// cos^2 of two angles side by side. Within +-pi/2 (where the heads' windows live) a Taylor series of
// cos up to x^20, whose error there is below 2e-17; beyond (only while a grain shrinks under a
// head) std::cos.
inline void squaredCosines(double angle1, double angle2, double& square1, double& square2)
{
    constexpr double kLimit = kPi / 2.0 + 1e-9;
    if (std::fabs(angle1) > kLimit || std::fabs(angle2) > kLimit) {
        const double cosine1 = std::cos(angle1);
        const double cosine2 = std::cos(angle2);
        square1 = cosine1 * cosine1;
        square2 = cosine2 * cosine2;
        return;
    }
    // c[n] = (-1)^n / (2n)!, the coefficients of z^n = x^2n; summed in Estrin's order (pairs, then
    // pairs of pairs), which keeps the chain of dependent operations short.
    constexpr double c[] = {1.0,
                            -0.5,
                            4.1666666666666666667e-02,
                            -1.3888888888888888889e-03,
                            2.4801587301587301587e-05,
                            -2.7557319223985890653e-07,
                            2.0876756987868098979e-09,
                            -1.1470745597729724714e-11,
                            4.7794773323873852974e-14,
                            -1.5619206968586226462e-16,
                            4.1103176233121648585e-19};
    const SamplePair x{angle1, angle2};
    const SamplePair z = x * x;
    const SamplePair z2 = z * z;
    const SamplePair z4 = z2 * z2;
    const SamplePair z8 = z4 * z4;
    const SamplePair q0 = c[0] + c[1] * z;
    const SamplePair q1 = c[2] + c[3] * z;
    const SamplePair q2 = c[4] + c[5] * z;
    const SamplePair q3 = c[6] + c[7] * z;
    const SamplePair q4 = c[8] + c[9] * z;
    const SamplePair r0 = q0 + q1 * z2;
    const SamplePair r1 = q2 + q3 * z2;
    const SamplePair r2 = q4 + c[10] * z2;
    const SamplePair cosine = (r0 + r1 * z4) + r2 * z8;
    const SamplePair square = cosine * cosine;
    square1 = square[0];
    square2 = square[1];
}

std::unique_ptr<double[]> zeroedLine(int length)
{
    return std::make_unique<double[]>(static_cast<size_t>(length));
}

}   // namespace

Semivo::Semivo()
    : mWetLeft(zeroedLine(kLineLength)), mWetRight(zeroedLine(kLineLength)),
      mDryLeft(zeroedLine(kLineLength)), mDryRight(zeroedLine(kLineLength))
{
    updatePitch();
    mFilterLeft.setSubDivision(1.0);
    mFilterRight.setSubDivision(1.0);
    mAntiAliasCascade.copyCoefficients(mFilterLeft, mFilterRight);
    updateDistanceVariables();
    mDistance1 = mGrainSamples;
    mDistance2 = mHalfGrain;
}

Semivo::~Semivo() = default;

void Semivo::updatePitch()
{
    mPitchFactor = std::pow(2.0, (mDetuneCoarse + 0.01 * mDetuneFine) / 12.0);
    mDistanceIncrement = 1.0 - mPitchFactor;
    const double subDivision = std::max(mPitchFactor, 1.0);
    mFilterLeft.setSubDivision(subDivision);
    mFilterRight.setSubDivision(subDivision);
}

void Semivo::setGrainLength(double ms)
{
    if (ms >= 1.0 && ms != mTargetGrainLengthMs && mLineLength - 10 > 0.001 * ms * mSampleRate) {
        mTargetGrainLengthMs = ms;
    }
}

void Semivo::setDetuneCoarse(double semitones)
{
    mDetuneCoarse = semitones;
    updatePitch();
}

void Semivo::setDetuneFine(double cents)
{
    mDetuneFine = cents;
    updatePitch();
}

void Semivo::setAntiAliasing(bool on)
{
    if (on != mAntiAlias) {
        mAntiAliasFadeFrames = std::max(1, static_cast<int>(kAntiAliasFadeSeconds * mSampleRate));
        mAntiAliasFadeLeft = mAntiAliasFadeFrames;
    }
    mAntiAlias = on;
    // Switched off, they run on through the fade-out; switched on again, they start from silence.
    if (on) {
        resetFilters();
    }
}

void Semivo::resetFilters()
{
    mFilterLeft.reset();
    mFilterRight.reset();
    mAntiAliasCascade.reset();
}

void Semivo::reset()
{
    for (double* line : {mWetLeft.get(), mWetRight.get(), mDryLeft.get(), mDryRight.get()}) {
        std::fill_n(line, mLineLength, 0.0);
    }
    resetFilters();
    mAntiAliasFadeLeft = 0;
    mGrainLengthInUseMs = mTargetGrainLengthMs;
    updateDistanceVariables();
    mDistance1 = mGrainSamples;
}

void Semivo::updateDistanceVariables()
{
    mGrainSamples = static_cast<int>(0.001 * mGrainLengthInUseMs * mSampleRate);
    if (mGrainSamples % 2 != 0) {
        ++mGrainSamples;
    }
    mHalfGrain = mGrainSamples / 2;
    mGrainReciprocal = mGrainSamples > 0 ? 1.0 / mGrainSamples : 0.0;
}

void Semivo::setSampleRate(double /*sampleRate*/)
{
    updateDistanceVariables();
    updatePitch();
}

void Semivo::readTaps(double distance, double& left, double& right) const
{
    const int whole = static_cast<int>(distance);
    const double fraction = distance - whole;
    int index = mWriteIndex - whole;
    // Written positions cycle through 1 .. length - 1; element 0 mirrors the last one.
    if (index <= 0) {
        index += mLineLength - 1;
    } else if (index >= mLineLength) {
        index -= mLineLength - 1;
    }
    left = mWetLeft[index] + (mWetLeft[index - 1] - mWetLeft[index]) * fraction;
    right = mWetRight[index] + (mWetRight[index - 1] - mWetRight[index]) * fraction;
}

void Semivo::getSampleFrameStereo(double& left, double& right)
{
    const double grain = mGrainSamples;
    const double half = mHalfGrain;

    // 1. The two taps and their windows.
    const double d1 = mDistance1;
    const double d2 = d1 >= half ? d1 - half : d1 + half;
    mDistance2 = d2;
    double window1 = 0.0;
    double window2 = 0.0;
    squaredCosines((2.0 * d1 - grain) * mGrainReciprocal * kPi / 2.0,
                   (2.0 * d2 - grain) * mGrainReciprocal * kPi / 2.0, window1, window2);
    double tap1Left = 0.0;
    double tap1Right = 0.0;
    double tap2Left = 0.0;
    double tap2Right = 0.0;
    readTaps(d1, tap1Left, tap1Right);
    readTaps(d2, tap2Left, tap2Right);
    const double wetLeft = tap1Left * window1 + tap2Left * window2;
    const double wetRight = tap1Right * window1 + tap2Right * window2;

    // 2. Write the wet lines, through the anti-aliasing filters when they are on; for a moment
    // after the switch, a cross-fade between the filtered and the plain signal.
    double writeLeft = mFeedback * wetLeft + left;
    double writeRight = mFeedback * wetRight + right;
    if (mAntiAlias || mAntiAliasFadeLeft > 0) {
        // Both filters always glide alike; either one designing anew is taken by both channels.
        const bool leftDesigned = mFilterLeft.glideOneStep();
        const bool rightDesigned = mFilterRight.glideOneStep();
        if (leftDesigned || rightDesigned) {
            mAntiAliasCascade.copyCoefficients(mFilterLeft, mFilterRight);
        }
        constexpr double kGuard = EllipticSubBandFilter::kDenormalGuard;
        const SamplePair filtered =
            mAntiAliasCascade.process(SamplePair{writeLeft + kGuard, writeRight + kGuard});
        double filteredLeft = filtered[0];
        double filteredRight = filtered[1];
        if (mAntiAliasFadeLeft > 0) {
            const double progress =
                static_cast<double>(mAntiAliasFadeFrames - --mAntiAliasFadeLeft) / mAntiAliasFadeFrames;
            const double filteredShare = mAntiAlias ? progress : 1.0 - progress;
            filteredLeft = writeLeft + (filteredLeft - writeLeft) * filteredShare;
            filteredRight = writeRight + (filteredRight - writeRight) * filteredShare;
        }
        writeLeft = filteredLeft;
        writeRight = filteredRight;
    }
    mWetLeft[mWriteIndex] = writeLeft;
    mWetRight[mWriteIndex] = writeRight;

    // 3. Element 0 mirrors the last element, so interpolation across the wrap reads it.
    if (mWriteIndex == mLineLength - 1) {
        mWetLeft[0] = mWetLeft[mLineLength - 1];
        mWetRight[0] = mWetRight[mLineLength - 1];
    }

    // 4. Move tap 1. At unity pitch it settles at a whole grain (window 0) and tap 2 carries the
    // signal alone at half a grain.
    const double increment = mReverse ? 2.0 - mDistanceIncrement : mDistanceIncrement;
    double distance = mDistance1 + increment;
    if (increment == 0.0 && distance != grain) {
        distance += distance > half ? 0.1 : -0.1;
    }
    if (distance <= 0.0) {
        distance = increment == 0.0 ? grain : distance + grain;
    } else if (distance > grain) {
        distance = increment == 0.0 ? grain : distance - grain;
    }
    mDistance1 = distance;

    // 5. Dry copy, delayed by half a grain. Writes cycle through 0 .. length - 2, so the read
    // wraps by the same length and the delay stays exact across the wrap.
    const int dryWrite = mWriteIndex - 1;
    mDryLeft[dryWrite] = left;
    mDryRight[dryWrite] = right;
    int dryRead = dryWrite - mHalfGrain;
    if (dryRead < 0) {
        dryRead += mLineLength - 1;
    }
    const double dryLeft = mDryLeft[dryRead];
    const double dryRight = mDryRight[dryRead];

    // 6. Advance the write index through 1 .. length - 1.
    if (++mWriteIndex >= mLineLength) {
        mWriteIndex = 1;
    }

    // 7. The grain length in use glides towards the target and stops within 0.5 ms of it.
    if (std::fabs(mTargetGrainLengthMs - mGrainLengthInUseMs) > 0.5) {
        mGrainLengthInUseMs += (mTargetGrainLengthMs - mGrainLengthInUseMs) * 0.0005 + 1e-19;
        updateDistanceVariables();
    }

    // 8. Mix.
    left = dryLeft + (wetLeft - dryLeft) * mMix;
    right = dryRight + (wetRight - dryRight) * mMix;
}

void Semivo::processStereo(float* left, float* right, int n)
{
    if (!left || !right) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        double l = left[i];
        double r = right[i];
        processSample(l, r);
        left[i] = static_cast<float>(l);
        right[i] = static_cast<float>(r);
    }
}

}   // namespace tavic
