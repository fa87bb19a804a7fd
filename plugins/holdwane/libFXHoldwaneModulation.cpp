// libFXHoldwane: the six envelopes, the modulated settings and their delay lines.
#include "libFXHoldwane.h"

#include "HoldwaneParameters.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

// The curve warp of a normalised position: a >= 0 bends one way, a < 0 the other; the warps with
// a and -a undo each other, and 0 is linear.
float warp(float t, float a)
{
    // Both branches keep 0 at 0 and 1 at 1. With a = 1, 0.5 becomes 1 - 2 * 0.5 / 1.5 = 1/3, and
    // with a = -1, 1/3 becomes (2/3) / (4/3) = 0.5 again.
    if (a >= 0.0f) {
        return 1.0f - (1.0f + a) * (1.0f - t) / (1.0f + a * (1.0f - t));
    }
    return (1.0f - a) * t / (1.0f - a * t);
}

}   // namespace

// Shortens h so that a sub-block does not run past the next boundary of an enabled envelope, since
// envelopes are evaluated once per sub-block. It may return 0, which process raises to 1.
int libFXHoldwane::limitToEnvelopeBoundaries(int h, double samplePosition)
{
    for (envelope_info_t& envelope : mEnvelopes) {
        if (h <= 1) {
            break;
        }
        if (!envelope.enabled.load(std::memory_order_relaxed)) {
            continue;
        }
        if (envelope.mode.load(std::memory_order_relaxed) == 0) {
            h = std::min(h, envelope.envelope.getCurrentSyncDelta(samplePosition));
        } else {
            const double tick = envelope.steps->getTickSampleLength();
            if (tick > 0.0) {
                const double steps = samplePosition / tick;
                // The part of the current tick still to come: at position 1180 with a tick of 300,
                // 3.933 ticks have passed and 20 samples are left.
                const double left = tick - (steps - std::trunc(steps)) * tick;
                // The limit is applied as a double first, so a very long tick cannot overflow the
                // conversion to int.
                h = std::min(h, static_cast<int>(std::min(left, static_cast<double>(h))));
            }
        }
    }
    return h;
}

// Adds one envelope's value e, scaled by its amount rows, to the sums. Several envelopes may feed
// the same sum, which can leave -1..1 here because modulate and the filter formulas clamp it
// later.
void libFXHoldwane::addEnvelopeValue(int k, float e, ModulationSums& sums) const
{
    switch (k) {
    case 0:
        // This envelope only slows down: e = 1 changes nothing, e = 0 takes off the full amount,
        // and e = 0.25 with an amount of 0.5 adds -0.375.
        sums.speed += -(1.0f - e) * raw(Holdwane::kTimeEnvSpeed);
        break;
    case 1:
        // Centred, so e = 0.5 leaves the pitch alone and the two ends move it by the full amount
        // in opposite directions.
        sums.pitch += (2.0f * e - 1.0f) * raw(Holdwane::kPitchEnvGrainPitch);
        break;
    case 2:
    case 3: {
        const int row = Holdwane::kEnvelopeFirstRow[k] + Holdwane::kEnvFirstAmount;
        sums.grainSize += e * raw(row);
        sums.overlap += e * raw(row + 1);
        sums.volume += e * raw(row + 2);
        sums.mix += e * raw(row + 3);
        sums.hold += e * raw(row + 4);
        break;
    }
    // The remaining envelopes share this layout; the order of the five amounts must match the
    // parameter rows.
    default: {
        const int row = Holdwane::kEnvelopeFirstRow[k] + Holdwane::kEnvFirstAmount;
        sums.mix += e * raw(row);
        sums.highPass += e * raw(row + 1);
        sums.lowPass += e * raw(row + 2);
        sums.volume += e * raw(row + 3);
        sums.reducer += e * raw(row + 4);
        break;
    }
    }
}

float libFXHoldwane::modulate(int index, float value, float sum) const
{
    const float m = std::clamp(sum, -1.0f, 1.0f);
    // Returns the value bit for bit, without the rounding of a trip through the curve. The exact
    // test for volume 1 in __inner_process relies on this.
    if (m == 0.0f) {
        return value;
    }
    // Moves by a share of the room left towards the end the sign points to, so the result stays in
    // 0..1. From 0.4, a sum of 0.5 gives 0.7 and -0.5 gives 0.2.
    auto move = [m](float t) { return m > 0.0f ? t + m * (1.0f - t) : t + m * t; };
    if (!mRangeTable) {
        return move(value);
    }
    const ParameterRange& range = mRangeTable[index];
    const float span = range.max - range.min;
    if (span == 0.0f) {
        return value;
    }
    // The negated curve undoes the parameter's warp, the move happens on the linear scale, and the
    // curve is then applied again. With range 0..2, curve 0, value 1 and sum 0.5, t goes from 0.5
    // to 0.75 and the result is 1.5.
    const float t = warp((value - range.min) / span, -range.curve);
    return range.min + warp(move(t), range.curve) * span;
}

void libFXHoldwane::__process_envelopes(int h, double samplePosition)
{
    ModulationSums sums;
    // Without Freeze the sums stay zero, so the settings pass through unmodulated but still run
    // through their lines.
    if (mFreezeOn.load(std::memory_order_relaxed)) {
        // The song position can be negative after a locator jump; the envelopes then hold at their
        // start.
        const double s = std::max(0.0, samplePosition);
        for (int k = 0; k < kEnvelopeCount; ++k) {
            envelope_info_t& envelope = mEnvelopes[k];
            if (!envelope.enabled.load(std::memory_order_relaxed)) {
                continue;
            }
            float e = 0.0f;
            if (envelope.mode.load(std::memory_order_relaxed) == 0) {
                // Positioned anew for each sub-block from the song position, so the envelope
                // follows jumps and restarts.
                envelope.envelope.reset(s);
                e = envelope.envelope.processBlock(h);
            } else {
                e = envelope.steps->readAt(s);
                if (k == 1) {
                    e = (e + 1.0f) * 0.5f;   // the pitch steps are bipolar
                }
            }
            addEnvelopeValue(k, e, sums);
        }
    }

    const float grainPitch = mGrainPitch.load(std::memory_order_relaxed);
    const float reducer = mReducer.load(std::memory_order_relaxed);
    // Each sub-block closes 2.8 percent of the gap: from 0 towards 1 the values run 0.028, 0.0552
    // and so on. The tiny constant keeps the decay out of denormal numbers, which are slow to
    // compute.
    mSmoothedGrainPitch += 1e-19f + (grainPitch - mSmoothedGrainPitch) * 0.028f;
    mSmoothedReducer += 1e-19f + (reducer - mSmoothedReducer) * 0.028f;

    const float speed = modulate(Holdwane::kSpeed, mSpeed.load(std::memory_order_relaxed), sums.speed);
    const int grainSize = static_cast<int>(
        modulate(Holdwane::kGrainSize, static_cast<float>(mGrainSize.load(std::memory_order_relaxed)),
                 sums.grainSize));
    const float overlap =
        modulate(Holdwane::kGrainOverlap, mOverlap.load(std::memory_order_relaxed), sums.overlap);
    const float pitch = modulate(Holdwane::kGrainSpeed, mSmoothedGrainPitch, sums.pitch);
    const float mix = modulate(Holdwane::kMixGrainSpectral, mMix.load(std::memory_order_relaxed), sums.mix);
    const float smear = modulate(Holdwane::kSpectralSmear, mSmear.load(std::memory_order_relaxed), sums.hold);
    const float volume = modulate(Holdwane::kVolume, mVolume.load(std::memory_order_relaxed), sums.volume);
    const float reduced = modulate(Holdwane::kReducer, mSmoothedReducer, sums.reducer);
    // The high-pass can only be raised from 0 Hz and the low-pass only lowered from 22050 Hz: sums
    // of 0.1 and -0.5 give 2205 and 11025 Hz, while sums of the opposite sign do nothing.
    const float highPass = 22050.0f * std::clamp(sums.highPass, 0.0f, 1.0f);
    const float lowPass = 22050.0f * std::clamp(1.0f + std::clamp(sums.lowPass, -1.0f, 1.0f), 0.0f, 1.0f);

    // Every setting takes effect its line's length later.
    mModulatedSpeed = mSpeedLine.write(speed, h);
    const float delayedGrainSize = mGrainSizeLine.write(static_cast<float>(grainSize), h);
    mModulatedOverlap = mOverlapLine.write(overlap, h);
    mModulatedGrainPitch = mGrainPitchLine.write(pitch, h);
    // The same pitch enters two lines because the grain taps and the later pitch stage need it at
    // different times.
    mDelayedGrainPitch = mPitchStageLine.write(pitch, h);
    // Mix and volume ramp over the sub-block from their previous values, so a step never clicks,
    // and come back from their lines sample for sample.
    if (mIsFirstSubBlock) {
        mLastMix = mix;
        mLastVolume = volume;
        mIsFirstSubBlock = false;
    }
    mMixLine.writeRamp(mLastMix, mix, h, mMixRamp);
    mLastMix = mix;
    // The sub-block's last sample stands for the whole; h must be at least 1 here, which process
    // ensures.
    mModulatedMix = mMixRamp[h - 1];
    mModulatedSmear = mSmearLine.write(smear, h);
    mHighPassHz = mHighPassLine.write(highPass, h);
    mLowPassHz = mLowPassLine.write(lowPass, h);
    mVolumeLine.writeRamp(mLastVolume, volume, h, mVolumeRamp);
    mLastVolume = volume;
    mModulatedVolume = mVolumeRamp[h - 1];
    mModulatedReducer = mReducerLine.write(reduced, h);

    mFreezingBuffer.setReplaySpeed(mModulatedSpeed <= 0.0f ? 0.0 : std::min(mModulatedSpeed, 2.0f));
    if (delayedGrainSize > 0.0f) {
        mFreezingBuffer.setTargetGrainLength(delayedGrainSize);
    }
    mFreezingBuffer.setOverlap(mModulatedOverlap);
    // The setting spans 36 semitones per 100: 100 gives 2 to the power 3, a factor of 8. The pitch
    // stage below gets the same interval as 36, so both paths stay in tune.
    mFreezingBuffer.setPitchFactor(std::exp2(mModulatedGrainPitch / 100.0f * 36.0f / 12.0f));
    const float keep = (1.0f - mModulatedSmear) * (1.0f - mModulatedSmear);
    mPhaseVocoder->setHoldCoefficient(1.0f - (1.0f - keep));
    mPitchStage.setDetuneCoarse(mDelayedGrainPitch * 0.01 * 36.0);
    mFilters.setHighPassFrequency(mHighPassHz);
    mFilters.setLowPassFrequency(mLowPassHz);
    // A setting of 1 gives resolution 1 and rate 44100; 0 gives 0.5 and 5000.
    mReducerStage.setParameter(libFXBitcrusher::kResolution, 0.5f + 0.5f * mModulatedReducer);
    mReducerStage.setParameter(libFXBitcrusher::kRate, 5000.0f + 39100.0f * mModulatedReducer);
}

}   // namespace libFX
