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

void Semivo::getSampleFrameStereo(double& left, double& right)
{
    runFrames(&left, &right, 1, nullptr);
}

void Semivo::runFrames(double* left, double* right, int n, int* halfGrains)
{
    // The frame's state is held in locals for the whole run: the lines are written through plain
    // double pointers, which the compiler cannot tell apart from the members, so members would be
    // read again after every store.
    double* const wetLeft = mWetLeft.get();
    double* const wetRight = mWetRight.get();
    double* const dryLines[2] = {mDryLeft.get(), mDryRight.get()};
    const int length = mLineLength;
    const double feedback = mFeedback;
    const double mix = mMix;
    const bool antiAlias = mAntiAlias;
    const int fadeFrames = mAntiAliasFadeFrames;
    const double increment = mReverse ? 2.0 - mDistanceIncrement : mDistanceIncrement;
    const double targetGrainMs = mTargetGrainLengthMs;
    double grainInUseMs = mGrainLengthInUseMs;
    int grainSamples = mGrainSamples;
    int halfGrain = mHalfGrain;
    double grainReciprocal = mGrainReciprocal;
    int writeIndex = mWriteIndex;
    double distance1 = mDistance1;
    double distance2 = mDistance2;
    int fadeLeft = mAntiAliasFadeLeft;

    // Both wet lines, interpolated at distance samples behind the write position. Written positions
    // cycle through 1 .. length - 1; element 0 mirrors the last one.
    auto readTaps = [&](double distance, double& tapLeft, double& tapRight) {
        const int whole = static_cast<int>(distance);
        const double fraction = distance - whole;
        int index = writeIndex - whole;
        if (index <= 0) {
            index += length - 1;
        } else if (index >= length) {
            index -= length - 1;
        }
        tapLeft = wetLeft[index] + (wetLeft[index - 1] - wetLeft[index]) * fraction;
        tapRight = wetRight[index] + (wetRight[index - 1] - wetRight[index]) * fraction;
    };

    double window1 = 0.0;
    double window2 = 0.0;
    double windowDistance = -1.0;   // no distance: the first frame works them out
    int windowGrain = 0;
    bool filtersSettled = false;
    for (int i = 0; i < n; ++i) {
        // At unity pitch, once tap 1 has settled at a whole grain and nothing filters or glides,
        // the taps stand still at a grain and half a grain behind the write position: a run of up
        // to half a grain reads only what was written before it. Such runs skip the tap movement
        // and the window checks; the sums are the same as frame by frame.
        const bool isStill = increment == 0.0 && distance1 == grainSamples && !antiAlias && fadeLeft == 0 &&
                             !(std::fabs(targetGrainMs - grainInUseMs) > 0.5);
        const int whole1 = grainSamples;
        const int whole2 = halfGrain;
        if (isStill && writeIndex - whole1 >= 1 && writeIndex - 1 - halfGrain >= 0) {
            // No wrap of a tap, the dry read or the write position (nor the mirrored element 0).
            const int count = std::min({n - i, halfGrain, length - 1 - writeIndex});
            if (count > 0) {
                const double grain = grainSamples;
                const double d1 = distance1;
                const double d2 = d1 - halfGrain;
                const double fraction1 = d1 - whole1;
                const double fraction2 = d2 - whole2;
                if (d1 != windowDistance || grainSamples != windowGrain) {
                    squaredCosines((2.0 * d1 - grain) * grainReciprocal * kPi / 2.0,
                                   (2.0 * d2 - grain) * grainReciprocal * kPi / 2.0, window1, window2);
                    windowDistance = d1;
                    windowGrain = grainSamples;
                }
                for (int k = 0; k < count; ++k) {
                    const int at = writeIndex + k;
                    const int tap1 = at - whole1;
                    const int tap2 = at - whole2;
                    const double tap1Left = wetLeft[tap1] + (wetLeft[tap1 - 1] - wetLeft[tap1]) * fraction1;
                    const double tap1Right =
                        wetRight[tap1] + (wetRight[tap1 - 1] - wetRight[tap1]) * fraction1;
                    const double tap2Left = wetLeft[tap2] + (wetLeft[tap2 - 1] - wetLeft[tap2]) * fraction2;
                    const double tap2Right =
                        wetRight[tap2] + (wetRight[tap2 - 1] - wetRight[tap2]) * fraction2;
                    const double wetOutLeft = tap1Left * window1 + tap2Left * window2;
                    const double wetOutRight = tap1Right * window1 + tap2Right * window2;
                    const double inLeft = left[i + k];
                    const double inRight = right[i + k];
                    wetLeft[at] = feedback * wetOutLeft + inLeft;
                    wetRight[at] = feedback * wetOutRight + inRight;
                    dryLines[0][at - 1] = inLeft;
                    dryLines[1][at - 1] = inRight;
                    const double dryLeft = dryLines[0][at - 1 - halfGrain];
                    const double dryRight = dryLines[1][at - 1 - halfGrain];
                    left[i + k] = dryLeft + (wetOutLeft - dryLeft) * mix;
                    right[i + k] = dryRight + (wetOutRight - dryRight) * mix;
                    if (halfGrains) {
                        halfGrains[i + k] = halfGrain;
                    }
                }
                distance2 = d2;
                writeIndex += count;
                i += count - 1;
                continue;
            }
        }

        if (halfGrains) {
            halfGrains[i] = halfGrain;
        }
        const double grain = grainSamples;
        const double half = halfGrain;

        // 1. The two taps and their windows.
        const double d1 = distance1;
        const double d2 = d1 >= half ? d1 - half : d1 + half;
        distance2 = d2;
        // The windows follow from tap 1's distance and the grain alone: they are worked out again
        // only when one of them moved (at unity pitch the taps stand still).
        if (d1 != windowDistance || grainSamples != windowGrain) {
            squaredCosines((2.0 * d1 - grain) * grainReciprocal * kPi / 2.0,
                           (2.0 * d2 - grain) * grainReciprocal * kPi / 2.0, window1, window2);
            windowDistance = d1;
            windowGrain = grainSamples;
        }
        double tap1Left = 0.0;
        double tap1Right = 0.0;
        double tap2Left = 0.0;
        double tap2Right = 0.0;
        readTaps(d1, tap1Left, tap1Right);
        readTaps(d2, tap2Left, tap2Right);
        const double wetOutLeft = tap1Left * window1 + tap2Left * window2;
        const double wetOutRight = tap1Right * window1 + tap2Right * window2;

        // 2. Write the wet lines, through the anti-aliasing filters when they are on; for a moment
        // after the switch, a cross-fade between the filtered and the plain signal.
        const double inLeft = left[i];
        const double inRight = right[i];
        double writeLeft = feedback * wetOutLeft + inLeft;
        double writeRight = feedback * wetOutRight + inRight;
        if (antiAlias || fadeLeft > 0) {
            // Both filters always glide alike; either one designing anew is taken by both channels.
            // Once neither designs, nothing in this run can start them again.
            if (!filtersSettled) {
                const bool leftDesigned = mFilterLeft.glideOneStep();
                const bool rightDesigned = mFilterRight.glideOneStep();
                if (leftDesigned || rightDesigned) {
                    mAntiAliasCascade.copyCoefficients(mFilterLeft, mFilterRight);
                } else {
                    filtersSettled = true;
                }
            }
            constexpr double kGuard = EllipticSubBandFilter::kDenormalGuard;
            const SamplePair filtered =
                mAntiAliasCascade.process(SamplePair{writeLeft + kGuard, writeRight + kGuard});
            double filteredLeft = filtered[0];
            double filteredRight = filtered[1];
            if (fadeLeft > 0) {
                const double progress = static_cast<double>(fadeFrames - --fadeLeft) / fadeFrames;
                const double filteredShare = antiAlias ? progress : 1.0 - progress;
                filteredLeft = writeLeft + (filteredLeft - writeLeft) * filteredShare;
                filteredRight = writeRight + (filteredRight - writeRight) * filteredShare;
            }
            writeLeft = filteredLeft;
            writeRight = filteredRight;
        }
        wetLeft[writeIndex] = writeLeft;
        wetRight[writeIndex] = writeRight;

        // 3. Element 0 mirrors the last element, so interpolation across the wrap reads it.
        if (writeIndex == length - 1) {
            wetLeft[0] = wetLeft[length - 1];
            wetRight[0] = wetRight[length - 1];
        }

        // 4. Move tap 1. At unity pitch it settles at a whole grain (window 0) and tap 2 carries
        // the signal alone at half a grain.
        double distance = distance1 + increment;
        if (increment == 0.0 && distance != grain) {
            distance += distance > half ? 0.1 : -0.1;
        }
        if (distance <= 0.0) {
            distance = increment == 0.0 ? grain : distance + grain;
        } else if (distance > grain) {
            distance = increment == 0.0 ? grain : distance - grain;
        }
        distance1 = distance;

        // 5. Dry copy, delayed by half a grain. Writes cycle through 0 .. length - 2, so the read
        // wraps by the same length and the delay stays exact across the wrap.
        const int dryWrite = writeIndex - 1;
        dryLines[0][dryWrite] = inLeft;
        dryLines[1][dryWrite] = inRight;
        int dryRead = dryWrite - halfGrain;
        if (dryRead < 0) {
            dryRead += length - 1;
        }
        const double dryLeft = dryLines[0][dryRead];
        const double dryRight = dryLines[1][dryRead];

        // 6. Advance the write index through 1 .. length - 1.
        if (++writeIndex >= length) {
            writeIndex = 1;
        }

        // 7. The grain length in use glides towards the target and stops within 0.5 ms of it.
        if (std::fabs(targetGrainMs - grainInUseMs) > 0.5) {
            grainInUseMs += (targetGrainMs - grainInUseMs) * 0.0005 + 1e-19;
            mGrainLengthInUseMs = grainInUseMs;
            updateDistanceVariables();
            grainSamples = mGrainSamples;
            halfGrain = mHalfGrain;
            grainReciprocal = mGrainReciprocal;
        }

        // 8. Mix.
        left[i] = dryLeft + (wetOutLeft - dryLeft) * mix;
        right[i] = dryRight + (wetOutRight - dryRight) * mix;
    }

    mGrainLengthInUseMs = grainInUseMs;
    mGrainSamples = grainSamples;
    mHalfGrain = halfGrain;
    mGrainReciprocal = grainReciprocal;
    mWriteIndex = writeIndex;
    mDistance1 = distance1;
    mDistance2 = distance2;
    mAntiAliasFadeLeft = fadeLeft;
}

void Semivo::processStereo(float* left, float* right, int n)
{
    if (!left || !right) {
        return;
    }
    constexpr int kPiece = 64;
    double pieceLeft[kPiece];
    double pieceRight[kPiece];
    for (int start = 0; start < n; start += kPiece) {
        const int count = std::min(kPiece, n - start);
        for (int i = 0; i < count; ++i) {
            pieceLeft[i] = left[start + i];
            pieceRight[i] = right[start + i];
        }
        runFrames(pieceLeft, pieceRight, count, nullptr);
        for (int i = 0; i < count; ++i) {
            left[start + i] = static_cast<float>(pieceLeft[i]);
            right[start + i] = static_cast<float>(pieceRight[i]);
        }
    }
}

}   // namespace tavic
