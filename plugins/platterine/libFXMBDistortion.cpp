// Parameters, band rules, glides and the per-frame work of the three-band saturator.
#include "libFXMBDistortion.h"

#include "BufferMath.h"

#include <cmath>

namespace libFX {

namespace {

constexpr float kGlide = 0.007f;
constexpr float kAntiDenormal = 1e-19f;
constexpr int kMiddleStage = 0;
constexpr int kLowerStage = 1;
constexpr int kLowerIndex = 0;
constexpr int kUpperIndex = 1;

inline void glide(float& value, float target)
{
    value += kGlide * (target - value) + kAntiDenormal;
}

}   // namespace

libFXMBDistortion::libFXMBDistortion()
{
    mCrossover.setSampleRate(mSampleRate);
    mCrossover.setSlope(12, kMiddleStage, 0);
    mCrossover.setSlope(12, kLowerStage, kLowerIndex);
    mCrossover.setSlope(12, kLowerStage, kUpperIndex);
    mCrossover.resetBuffers();
    mCrossover.setBandActive(false, kLowerStage, kUpperIndex);
}

void libFXMBDistortion::setSampleRate(float rate)
{
    CFXBase::setSampleRate(rate);
    mCrossover.setSampleRate(rate);
}

void libFXMBDistortion::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    if (index == kMix) {
        mMixTarget.store(value);
    } else if (index == kLowerSplitHz) {
        mLowerTargetHz.store(value);
    } else if (index == kMiddleSplitHz) {
        mMiddleTargetHz.store(value);
    } else if (index >= kSoloBand1 && index < kSoloBand1 + kBands) {
        applySolo(index - kSoloBand1, value > 0.5f);
    } else if (index >= kMuteBand1 && index < kMuteBand1 + kBands) {
        applyMute(index - kMuteBand1, value > 0.5f);
    } else if (index >= kDriveBand1 && index < kDriveBand1 + kBands) {
        mDrive[index - kDriveBand1].store(value);
        mShaperStale[index - kDriveBand1].store(true);
    } else if (index >= kGainBand1 && index < kGainBand1 + kBands) {
        mGainTarget[index - kGainBand1].store(std::pow(10.0f, 0.05f * value));
    }
}

void libFXMBDistortion::applySolo(int band, bool isOn)
{
    int soloed = 0;
    bool isAnotherSoloed = false;
    for (int b = 0; b < kBands; ++b) {
        soloed += mSolo[b] ? 1 : 0;
        isAnotherSoloed = isAnotherSoloed || (b != band && mSolo[b]);
    }
    if (isOn && soloed == 0) {
        for (int b = 0; b < kBands; ++b) {
            mSolo[b] = b == band;
            mMute[b] = b != band;
        }
    } else if (isOn) {
        mSolo[band] = true;
        mMute[band] = false;
    } else if (isAnotherSoloed) {
        mMute[band] = true;
        mSolo[band] = false;
    } else {
        for (int b = 0; b < kBands; ++b) {
            mSolo[b] = false;
            mMute[b] = false;
        }
    }
    publishGates();
}

void libFXMBDistortion::applyMute(int band, bool isOn)
{
    if (isOn) {
        mMute[band] = true;
        mSolo[band] = false;
    } else {
        mMute[band] = false;
        mSolo[band] = mSolo[0] || mSolo[1] || mSolo[2];
    }
    publishGates();
}

void libFXMBDistortion::publishGates()
{
    // Three soloed bands are the same as none.
    if (mSolo[0] && mSolo[1] && mSolo[2]) {
        for (bool& solo : mSolo) {
            solo = false;
        }
    }
    for (int b = 0; b < kBands; ++b) {
        mGate[b].store(mMute[b] ? 0.0f : 1.0f);
    }
}

void libFXMBDistortion::rebuildStaleShapers()
{
    for (int b = 0; b < kBands; ++b) {
        if (!mShaperStale[b].exchange(false)) {
            continue;
        }
        // D = 0 passes the band clean (d = 0); D = 1 gives d = 1, k = 160, sc = 0.28: the curve of
        // the distortion's shaping table.
        const float c = 1.0f - mDrive[b].load();
        Shaper shaper;
        shaper.d = 1.0f - 3.0f * c / (2.0f * c + 1.0f);
        shaper.k = 150.0f * shaper.d + 10.0f;
        shaper.oneMinusD = 1.0f - shaper.d;
        shaper.sc = 1.0f - (0.72f - 0.15f * c) * 6.5f * shaper.d / (1.0f + 5.5f * shaper.d);
        // A drive far outside 0 .. 1 can divide by zero: keep the last curve then.
        if (std::isfinite(shaper.d) && std::isfinite(shaper.k) && std::isfinite(shaper.sc)) {
            mShapers[b] = shaper;
        }
    }
}

void libFXMBDistortion::reset()
{
    CFXBase::reset();
    mCrossover.resetBuffers();
    mMix = mMixTarget.load();
    mLowerHz = mLowerTargetHz.load();
    mMiddleHz = mMiddleTargetHz.load();
    for (int b = 0; b < kBands; ++b) {
        mGain[b] = mGainTarget[b].load();
    }
    mCrossover.setCrossoverFrequency(mLowerHz, kLowerStage, kLowerIndex);
    mCrossover.setCrossoverFrequency(mMiddleHz, kMiddleStage, 0);
}

void libFXMBDistortion::process(float** in, float** out, int frames, double position)
{
    process(in, out, frames, position, nullptr);
}

void libFXMBDistortion::process(float** in, float** out, int frames, double, float** bandSum)
{
    if (frames <= 0) {
        return;
    }
    if (mBypass) {
        if (in != out) {
            DSP::BufferMath::copyStereoBuffer(out, in, frames);
        }
        return;
    }
    rebuildStaleShapers();
    mCrossover.resetNonFiniteState();
    const bool writesBandSum = bandSum != nullptr && bandSum[0] != nullptr && bandSum[1] != nullptr;
    const float mixTarget = mMixTarget.load();
    const float lowerTarget = mLowerTargetHz.load();
    const float middleTarget = mMiddleTargetHz.load();
    float gainTarget[kBands], gate[kBands];
    for (int b = 0; b < kBands; ++b) {
        gainTarget[b] = mGainTarget[b].load();
        gate[b] = mGate[b].load();
    }

    for (int i = 0; i < frames; ++i) {
        glide(mLowerHz, lowerTarget);
        if ((mLowerHz - lowerTarget) * (mLowerHz - lowerTarget) > 0.5f) {
            mCrossover.setCrossoverFrequency(mLowerHz, kLowerStage, kLowerIndex);
        }
        glide(mMiddleHz, middleTarget);
        if ((mMiddleHz - middleTarget) * (mMiddleHz - middleTarget) > 0.5f) {
            mCrossover.setCrossoverFrequency(mMiddleHz, kMiddleStage, 0);
        }
        glide(mMix, mixTarget);
        for (int b = 0; b < kBands; ++b) {
            glide(mGain[b], gainTarget[b]);
        }

        float left[kBands], right[kBands];
        mCrossover.splitThreeBands(in[0][i], in[1][i], left, right);
        const float sumL = left[0] + left[1] + left[2];
        const float sumR = right[0] + right[1] + right[2];
        if (writesBandSum) {
            bandSum[0][i] = sumL;
            bandSum[1][i] = sumR;
        }
        float wetL = 0.0f, wetR = 0.0f;
        for (int b = 0; b < kBands; ++b) {
            wetL += mGain[b] * shape(b, left[b] * gate[b]);
            wetR += mGain[b] * shape(b, right[b] * gate[b]);
        }
        out[0][i] = sumL + (wetL - sumL) * mMix;
        out[1][i] = sumR + (wetR - sumR) * mMix;
    }
}

}   // namespace libFX
