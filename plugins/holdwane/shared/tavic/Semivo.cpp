// Grain pitch stage: tap movement, windows, dry delay, grain-length glide and reset.
#include "Semivo.h"

#include <algorithm>
#include <cmath>

namespace tavic {

namespace {

constexpr double kPi = 3.14159265358979323846;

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
    mAntiAlias = on;
    mFilterLeft.reset();
    mFilterRight.reset();
}

void Semivo::reset()
{
    for (double* line : {mWetLeft.get(), mWetRight.get(), mDryLeft.get(), mDryRight.get()}) {
        std::fill_n(line, mLineLength, 0.0);
    }
    mFilterLeft.reset();
    mFilterRight.reset();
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

double Semivo::readTap(const double* line, double distance) const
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
    return line[index] + (line[index - 1] - line[index]) * fraction;
}

void Semivo::getSampleFrameStereo(double& left, double& right)
{
    const double grain = mGrainSamples;
    const double half = mHalfGrain;

    // 1. The two taps and their windows.
    const double d1 = mDistance1;
    const double d2 = d1 >= half ? d1 - half : d1 + half;
    mDistance2 = d2;
    const double cosine1 = std::cos((2.0 * d1 - grain) * mGrainReciprocal * kPi / 2.0);
    const double cosine2 = std::cos((2.0 * d2 - grain) * mGrainReciprocal * kPi / 2.0);
    const double window1 = cosine1 * cosine1;
    const double window2 = cosine2 * cosine2;
    const double wetLeft = readTap(mWetLeft.get(), d1) * window1 + readTap(mWetLeft.get(), d2) * window2;
    const double wetRight = readTap(mWetRight.get(), d1) * window1 + readTap(mWetRight.get(), d2) * window2;

    // 2. Write the wet lines, through the anti-aliasing filters when they are on.
    double writeLeft = mFeedback * wetLeft + left;
    double writeRight = mFeedback * wetRight + right;
    if (mAntiAlias) {
        writeLeft = mFilterLeft.processGliding(writeLeft);
        writeRight = mFilterRight.processGliding(writeRight);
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
