// Parameters, band rules, glides and the per-frame work of the three-band saturator.
#include "libFXMBDistortion.h"

#include "BufferMath.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

// Splits stereo audio into three bands, saturates each and blends the result with the unshaped
// band sum. setParameter stores targets and flags in atomics, and process picks them up on the
// audio thread: drives once per block, the rest once per chunk. Solo and mute are resolved into
// plain 0 or 1 gates before the audio thread sees them. processChunk glides and splits first, then
// blends either frame by frame or, once mix and gains have stopped moving, through
// mixSettledChunk. Both routes must give the same samples, so a change to one blend belongs in the
// other too.
constexpr float kGlide = 0.007f;
constexpr float kAntiDenormal = 1e-19f;
constexpr int kMiddleStage = 0;
constexpr int kLowerStage = 1;
constexpr int kLowerIndex = 0;
constexpr int kUpperIndex = 1;

// Each step covers 0.7 % of the remaining distance, so the gap halves in about 99 samples. The
// added 1e-19 stops a glide towards 0 at about 1.4e-17 (1e-19 / 0.007) instead of letting it sink
// into denormals.
inline void glide(float& value, float target)
{
    value += kGlide * (target - value) + kAntiDenormal;
}

// True when a step leaves the value where it is; then every later step does too.
inline bool isStationary(float value, float target)
{
    float next = value;
    glide(next, target);
    // The test compares with the next step and not with the target, because a float glide can stop
    // short: near 1 the step rounds away once the gap is about 4e-6.
    return next == value;
}

}   // namespace

libFXMBDistortion::libFXMBDistortion()
{
    mCrossover.setSampleRate(mSampleRate);
    mCrossover.setSlope(12, kMiddleStage, 0);
    mCrossover.setSlope(12, kLowerStage, kLowerIndex);
    mCrossover.setSlope(12, kLowerStage, kUpperIndex);
    mCrossover.resetBuffers();
    // Three bands need the middle split and one lower split, so the second split of the lower
    // stage is switched off.
    mCrossover.setBandActive(false, kLowerStage, kUpperIndex);
}

void libFXMBDistortion::setSampleRate(float rate)
{
    CFXBase::setSampleRate(rate);
    mCrossover.setSampleRate(rate);
}

void libFXMBDistortion::setParameter(int index, float value)
{
    // A NaN target would make its glide NaN, and no later good target could bring it back; an
    // infinite one ends the same way, through infinity minus infinity.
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
        // The flag is raised after the drive is stored. In the other order the audio thread could
        // clear the flag, read the old drive and keep the old curve until the next change.
        mShaperStale[index - kDriveBand1].store(true);
    } else if (index >= kGainBand1 && index < kGainBand1 + kBands) {
        // Decibels become a factor here, outside the audio thread: 2.7 dB gives about 1.36 and
        // -15.8 dB about 0.16.
        mGainTarget[index - kGainBand1].store(std::pow(10.0f, 0.05f * value));
    }
}

// While a band is soloed, each band is either soloed or muted, not both. Solo 0 gives gates 1 0 0;
// solo 2 as well gives 1 0 1; solo 0 off gives 0 0 1; solo 2 off opens all three. That last step
// also lifts mutes that were set through applyMute.
void libFXMBDistortion::applySolo(int band, bool isOn)
{
    int soloed = 0;
    bool isAnotherSoloed = false;
    for (int b = 0; b < kBands; ++b) {
        soloed += mSolo[b] ? 1 : 0;
        isAnotherSoloed = isAnotherSoloed || (b != band && mSolo[b]);
    }
    // The count includes this band, so sending "on" again for the one soloed band takes the next
    // branch and leaves the others as they are.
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
        // During a solo an unmuted band has to join the soloed set, or it would be neither soloed
        // nor muted. With no solo running it simply opens.
        mSolo[band] = mSolo[0] || mSolo[1] || mSolo[2];
    }
    publishGates();
}

void libFXMBDistortion::publishGates()
{
    // Three soloed bands are the same as none.
    if (mSolo[0] && mSolo[1] && mSolo[2]) {
        // The mutes need no clearing: by the solo rules a soloed band is never muted, so all three
        // gates open below.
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
        // The flag is cleared before the drive is read, so a drive stored during the rebuild
        // raises it again for the next block.
        if (!mShaperStale[b].exchange(false)) {
            continue;
        }
        // D = 0 passes the band clean (d = 0); D = 1 gives d = 1, k = 160, sc = 0.28: the curve of
        // the distortion's shaping table.
        const float c = 1.0f - mDrive[b].load();
        Shaper shaper;
        // The curve is not linear in the drive: 0.5 gives c = 0.5, d = 1 - 1.5 / 2 = 0.25, k =
        // 47.5 and sc of about 0.56. The divisor reaches zero at a drive of 1.5.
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
    // The splits must be designed here: after the snap both count as at rest, and processChunk
    // redesigns nothing in that state.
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
    // Bypass returns before anything moves, so glides, stale flags and filter state wait for the
    // next active block, and bandSum is not written.
    if (mBypass) {
        if (in != out) {
            DSP::BufferMath::copyStereoBuffer(out, in, frames);
        }
        return;
    }
    rebuildStaleShapers();
    mCrossover.resetNonFiniteState();
    float* sum[2] = {nullptr, nullptr};
    const bool writesBandSum = bandSum != nullptr && bandSum[0] != nullptr && bandSum[1] != nullptr;
    for (int done = 0; done < frames;) {
        // The chunk size bounds the stack arrays below; 150 frames run as 64, 64 and 22.
        const int count = std::min(frames - done, kChunkFrames);
        if (writesBandSum) {
            sum[0] = bandSum[0] + done;
            sum[1] = bandSum[1] + done;
        }
        processChunk(in[0] + done, in[1] + done, out[0] + done, out[1] + done, sum, count);
        done += count;
    }
}

// The whole chunk is split into local band arrays before any output is written, which lets input
// and output be the same buffers.
void libFXMBDistortion::processChunk(const float* inL, const float* inR, float* outL, float* outR,
                                     float** bandSum, int frames)
{
    // The three bands of each frame, per channel.
    float bandL[kBands][kChunkFrames], bandR[kBands][kChunkFrames];
    // One read per chunk keeps the rest test and the glides on the same target; a store in between
    // could start a move that the block route would not redesign for.
    const float lowerTarget = mLowerTargetHz.load();
    const float middleTarget = mMiddleTargetHz.load();
    auto isAtRest = [](float hz, float target) { return (hz - target) * (hz - target) <= 0.5f; };
    if (isAtRest(mLowerHz, lowerTarget) && isAtRest(mMiddleHz, middleTarget)) {
        // Within sqrt(0.5) Hz a glide only comes closer: no split is redesigned in this chunk, so
        // each split runs over the whole chunk at once, with the same result as frame by frame.
        if (!isStationary(mLowerHz, lowerTarget) || !isStationary(mMiddleHz, middleTarget)) {
            for (int i = 0; i < frames; ++i) {
                glide(mLowerHz, lowerTarget);
                glide(mMiddleHz, middleTarget);
            }
        }
        float lowL[kChunkFrames], lowR[kChunkFrames];
        // The middle split comes first because its low output feeds the lower split. Band 2 skips
        // the lower split and gets its compensation afterwards.
        mCrossover.middleSplit().processBlock(inL, inR, lowL, lowR, bandL[2], bandR[2], frames);
        mCrossover.lowerSplit().processBlock(lowL, lowR, bandL[0], bandR[0], bandL[1], bandR[1], frames);
        tavic2::CrossOver4Way::runCompensationBlock(mCrossover.compensationB(), bandL[2], bandR[2], frames);
    } else {
        for (int i = 0; i < frames; ++i) {
            glide(mLowerHz, lowerTarget);
            // This limit must match isAtRest. The last redesign happens while the gap is still
            // above it, so a glided split stays designed about 0.71 Hz short of its target.
            if ((mLowerHz - lowerTarget) * (mLowerHz - lowerTarget) > 0.5f) {
                mCrossover.setCrossoverFrequency(mLowerHz, kLowerStage, kLowerIndex);
            }
            glide(mMiddleHz, middleTarget);
            if ((mMiddleHz - middleTarget) * (mMiddleHz - middleTarget) > 0.5f) {
                mCrossover.setCrossoverFrequency(mMiddleHz, kMiddleStage, 0);
            }
            float left[kBands], right[kBands];
            mCrossover.splitThreeBands(inL[i], inR[i], left, right);
            for (int b = 0; b < kBands; ++b) {
                bandL[b][i] = left[b];
                bandR[b][i] = right[b];
            }
        }
    }

    const float mixTarget = mMixTarget.load();
    float gainTarget[kBands], gate[kBands];
    for (int b = 0; b < kBands; ++b) {
        gainTarget[b] = mGainTarget[b].load();
        gate[b] = mGate[b].load();
    }
    // The gates are left out because they do not glide: a new gate takes full effect at the start
    // of a chunk on either route.
    bool isSettled = isStationary(mMix, mixTarget);
    for (int b = 0; b < kBands; ++b) {
        isSettled = isSettled && isStationary(mGain[b], gainTarget[b]);
    }
    if (isSettled) {
        mixSettledChunk(bandL, bandR, gate, outL, outR, bandSum, frames);
        return;
    }
    for (int i = 0; i < frames; ++i) {
        glide(mMix, mixTarget);
        for (int b = 0; b < kBands; ++b) {
            glide(mGain[b], gainTarget[b]);
        }
        const float sumL = bandL[0][i] + bandL[1][i] + bandL[2][i];
        const float sumR = bandR[0][i] + bandR[1][i] + bandR[2][i];
        if (bandSum[0] != nullptr) {
            bandSum[0][i] = sumL;
            bandSum[1][i] = sumR;
        }
        float wetL = 0.0f, wetR = 0.0f;
        for (int b = 0; b < kBands; ++b) {
            // The gate sits ahead of the shaper, which returns 0 for 0, so a closed band adds
            // nothing. sumL is taken before the gates, so solo and mute act on the wet part alone.
            wetL += mGain[b] * shape(b, bandL[b][i] * gate[b]);
            wetR += mGain[b] * shape(b, bandR[b][i] * gate[b]);
        }
        outL[i] = sumL + (wetL - sumL) * mMix;
        outR[i] = sumR + (wetR - sumR) * mMix;
    }
}

void libFXMBDistortion::mixSettledChunk(const float (&bandL)[kBands][kChunkFrames],
                                        const float (&bandR)[kBands][kChunkFrames], const float* gate,
                                        float* outL, float* outR, float** bandSum, int frames)
{
    // The per-frame blend above with the mix and gains at rest, band after band over the chunk (the
    // same operations in the same order for each frame, so the vectoriser can take them).
    float sumL[kChunkFrames], sumR[kChunkFrames];
    for (int i = 0; i < frames; ++i) {
        sumL[i] = bandL[0][i] + bandL[1][i] + bandL[2][i];
        sumR[i] = bandR[0][i] + bandR[1][i] + bandR[2][i];
    }
    // This has to come before the early return below, so that the caller gets the band sum at mix
    // 0 too.
    if (bandSum[0] != nullptr) {
        std::copy_n(sumL, frames, bandSum[0]);
        std::copy_n(sumR, frames, bandSum[1]);
    }
    // A mix at rest this close to 0 (where a glide down to 0 comes to rest) takes at most 1e-12 of
    // the shaped bands' distance from the band sum: the band sum is the output, and the shapers are
    // not run.
    if (std::fabs(mMix) <= kNegligibleMix) {
        std::copy_n(sumL, frames, outL);
        std::copy_n(sumR, frames, outR);
        return;
    }
    float wetL[kChunkFrames], wetR[kChunkFrames];
    std::fill_n(wetL, frames, 0.0f);
    std::fill_n(wetR, frames, 0.0f);
    for (int b = 0; b < kBands; ++b) {
        const float gain = mGain[b];
        const float g = gate[b];
        for (int i = 0; i < frames; ++i) {
            wetL[i] += gain * shape(b, bandL[b][i] * g);
            wetR[i] += gain * shape(b, bandR[b][i] * g);
        }
    }
    // A local copy spares the loop a reload: writes through outL could, for all the compiler
    // knows, change the member.
    const float mix = mMix;
    for (int i = 0; i < frames; ++i) {
        outL[i] = sumL[i] + (wetL[i] - sumL[i]) * mix;
        outR[i] = sumR[i] + (wetR[i] - sumR[i]) * mix;
    }
}

}   // namespace libFX
