// The reverb engine's sample loop: stretches of up to kMaxBlock frames, stage by stage.
#include "Verb.h"

#include <algorithm>
#include <cmath>

namespace Hallora {

namespace {

// The third argument of every glide call below, so all seven values that updateShared smooths
// settle at the same rate.
constexpr float kLevelSmoothing = 0.001f;
// Half of kLevelSmoothing, for the short delay alone, which moves per channel instead of through
// updateShared.
constexpr float kShortDelaySmoothing = 0.0005f;
// A short delay below this reads exactly where a delay of 0 reads.
constexpr float kUnmovedDelay = 1e-6f;

}   // namespace

// Per-sample values that both channels read. The smoothed members step once per frame, so they are
// worked out once in updateShared and handed to each channel; stepping them inside processChannel
// would move them twice per frame and give left and right different levels. Entries from n upwards
// are leftovers from an earlier stretch or were not written at all.
struct Verb::SharedRun
{
    float early[kMaxBlock];
    float late[kMaxBlock];
    float wet[kMaxBlock];
    float dry[kMaxBlock];
    float lowcut[kMaxBlock];
    float highcut[kMaxBlock];
    // From 0 to kPreDelayLength inclusive, so adding the ring length once is enough to wrap a read
    // position.
    int preDelay[kMaxBlock];   // read distance in samples
    bool preDelayConstant;     // one distance for the whole stretch (the glide only grows or shrinks)
};

// Works in place. Each pass of the loop fills the shared values for one stretch, runs both
// channels over it and then moves the pre-delay position on. The channels keep their filter and
// delay state between stretches, so the seams do not show in the output.
void Verb::process(float* left, float* right, int frames)
{
    if (!left || !right || frames <= 0) {
        return;
    }
    // The modulators advance once per call by the whole frame count, so the short delay's target
    // is the same for every stretch of the call. The one-pole run in processChannel spreads the
    // jump between two targets over the samples.
    for (Channel& channel : mChannels) {
        channel.modulator.process(static_cast<float>(frames));
        channel.shortDelay.target = channel.modulator.read() + modulationHeight();
    }
    // The product glides as a single value, so a change of either factor is smoothed.
    const float wetTarget = mWetFactor * mWetGainFactor;

    SharedRun shared;
    for (int done = 0; done < frames;) {
        takeLayoutChanges();
        // mStretch is read after takeLayoutChanges, so whatever that call leaves there already
        // holds for this stretch. It has to stay between 1 and kMaxBlock: the stack arrays hold
        // kMaxBlock entries, and 0 would keep the loop from advancing.
        const int n = std::min(mStretch, frames - done);
        updateShared(shared, n, wetTarget);
        // Both channels start from the same mPreDelayWrite, passed by value; the member moves only
        // after the second one, which keeps their pre-delay rings in step.
        processChannel(mChannels[0], left + done, n, shared, mPreDelayWrite);
        processChannel(mChannels[1], right + done, n, shared, mPreDelayWrite);
        mPreDelayWrite = (mPreDelayWrite + n) % kPreDelayLength;
        mFadeRemaining = std::max(mFadeRemaining - n, 0);
        done += n;
    }
}

// Advances the smoothed members by n steps and records each step, so it has to run exactly once
// per stretch, before the first channel.
void Verb::updateShared(SharedRun& shared, int n, float wetTarget)
{
    // Settled values (one more step would not move them) hold for the whole stretch.
    const bool settled = glide(mLateSmoothed, mLateTarget, kLevelSmoothing) == mLateSmoothed &&
                         glide(mEarlySmoothed, mEarlyTarget, kLevelSmoothing) == mEarlySmoothed &&
                         glide(mWetSmoothed, wetTarget, kLevelSmoothing) == mWetSmoothed &&
                         glide(mDrySmoothed, mDryFactor, kLevelSmoothing) == mDrySmoothed &&
                         glide(mLowcutSmoothed, mLowcutTarget, kLevelSmoothing) == mLowcutSmoothed &&
                         glide(mHighcutSmoothed, mHighcutTarget, kLevelSmoothing) == mHighcutSmoothed &&
                         glide(mPredelaySmoothed, mPredelayTarget, kLevelSmoothing) == mPredelaySmoothed;
    // One value still moving is enough to send all seven through the loop; the settled ones just
    // repeat themselves there.
    if (settled) {
        std::fill(shared.late, shared.late + n, mLateSmoothed);
        std::fill(shared.early, shared.early + n, mEarlySmoothed);
        std::fill(shared.wet, shared.wet + n, mWetSmoothed);
        std::fill(shared.dry, shared.dry + n, mDrySmoothed);
        std::fill(shared.lowcut, shared.lowcut + n, mLowcutSmoothed);
        std::fill(shared.highcut, shared.highcut + n, mHighcutSmoothed);
        std::fill(shared.preDelay, shared.preDelay + n,
                  std::clamp(static_cast<int>(mPredelaySmoothed), 0, kPreDelayLength));
        shared.preDelayConstant = true;
        return;
    }
    // Each value is stored after its step, so entry 0 is already one step past where the previous
    // stretch ended.
    for (int i = 0; i < n; ++i) {
        mLateSmoothed = glide(mLateSmoothed, mLateTarget, kLevelSmoothing);
        mEarlySmoothed = glide(mEarlySmoothed, mEarlyTarget, kLevelSmoothing);
        mWetSmoothed = glide(mWetSmoothed, wetTarget, kLevelSmoothing);
        mDrySmoothed = glide(mDrySmoothed, mDryFactor, kLevelSmoothing);
        mLowcutSmoothed = glide(mLowcutSmoothed, mLowcutTarget, kLevelSmoothing);
        mHighcutSmoothed = glide(mHighcutSmoothed, mHighcutTarget, kLevelSmoothing);
        mPredelaySmoothed = glide(mPredelaySmoothed, mPredelayTarget, kLevelSmoothing);
        shared.late[i] = mLateSmoothed;
        shared.early[i] = mEarlySmoothed;
        shared.wet[i] = mWetSmoothed;
        shared.dry[i] = mDrySmoothed;
        shared.lowcut[i] = mLowcutSmoothed;
        shared.highcut[i] = mHighcutSmoothed;
        // The cast drops the fraction: a smoothed 479.9 reads 479 samples back. The distance
        // therefore changes in whole samples while it glides.
        shared.preDelay[i] = std::clamp(static_cast<int>(mPredelaySmoothed), 0, kPreDelayLength);
    }
    shared.preDelayConstant = shared.preDelay[0] == shared.preDelay[n - 1];
}

// samples keeps the untouched input until the last loop, which needs it for the dry part; the
// stages in between work on copies.
void Verb::processChannel(Channel& channel, float* samples, int frames, const SharedRun& shared,
                          int preDelayWrite)
{
    // Pre-delay (each sample read, then the input recorded) and the input low-pass.
    float filtered[kMaxBlock];
    // Stands for the whole stretch if preDelayConstant is set; the other branch looks up each
    // entry itself.
    const int distance = shared.preDelay[0];
    // With distance 100 and 64 frames the last read is still 37 slots behind the first write, so
    // block copies give the same result as single steps. With distance 10, sample 10 needs what
    // sample 0 has just recorded, and only the interleaved loop can supply that.
    if (shared.preDelayConstant && (distance >= frames || distance == 0)) {
        // Every read lies before this stretch's first write: read all, then record all.
        int start = preDelayWrite - distance;
        start += start < 0 ? kPreDelayLength : 0;
        copyFromRing(channel.preDelay, kPreDelayLength, start, filtered, frames);
        float scratch[kMaxBlock];
        float* target = ringWriteTarget(channel.preDelay, kPreDelayLength, preDelayWrite, frames, scratch);
        std::copy(samples, samples + frames, target);
        // The returned position is dropped because the write position belongs to both channels and
        // process advances it.
        finishRingWrite(channel.preDelay, kPreDelayLength, preDelayWrite, target, frames, false);
    } else {
        for (int i = 0; i < frames; ++i) {
            int read = preDelayWrite - shared.preDelay[i];
            read += read < 0 ? kPreDelayLength : 0;
            // Read before the write below: at a distance of kPreDelayLength both use the same
            // slot, which still holds the oldest sample at this point.
            filtered[i] = channel.preDelay[read];
            channel.preDelay[preDelayWrite] = samples[i];
            preDelayWrite = preDelayWrite + 1 == kPreDelayLength ? 0 : preDelayWrite + 1;
        }
    }
    onePoleRun(channel.inputLowPass.mState, filtered, filtered, frames, channel.inputLowPass.mComplement);

    // Early path: taps, then the early all-pass.
    float early[kMaxBlock];
    std::copy(filtered, filtered + frames, early);
    channel.taps.processBlock(early, frames);
    channel.early.processBlock(early, frames);

    // Late path: two nested all-passes, the short modulated delay, the network.
    float late[kMaxBlock];
    std::copy(filtered, filtered + frames, late);
    channel.late[0].processBlock(late, frames);
    channel.late[1].processBlock(late, frames);

    // The short delay glides toward this block's target; then each sample is written and read.
    ShortDelay& shortDelay = channel.shortDelay;
    // ring[-1] is a spare slot that repeats the last one, so the interpolation can read ring[j -
    // 1] at j = 0 without a wrap test.
    float* ring = shortDelay.storage + 1;
    float smoothed[kMaxBlock];
    // Decided before onePoleRun changes shortDelay.smoothed; both the start and the goal of the
    // glide have to be negligible.
    const bool unmoved = shortDelay.smoothed < kUnmovedDelay && shortDelay.target < kUnmovedDelay;
    // The constant target is the filter's input, and the run turns it in place into one delay per
    // sample.
    std::fill(smoothed, smoothed + frames, shortDelay.target);
    onePoleRun(shortDelay.smoothed, smoothed, smoothed, frames, kShortDelaySmoothing);
    if (unmoved) {
        // Without modulation the delay glides below anything that moves a read position (they
        // lie below 400): every read is the sample just written.
        float scratch[kMaxBlock];
        float* target = ringWriteTarget(ring, kShortDelayLength, shortDelay.write, frames, scratch);
        std::copy(late, late + frames, target);
        shortDelay.write = finishRingWrite(ring, kShortDelayLength, shortDelay.write, target, frames, true);
    } else {
        int write = shortDelay.write;
        for (int i = 0; i < frames; ++i) {
            ring[write] = late[i];
            if (write == kShortDelayLength - 1) {
                ring[-1] = late[i];
                write = 0;
            } else {
                ++write;
            }
            // write has already moved past the new sample. With write at 10 and a delay of 2.25
            // the position is 7.75, so the result lies three quarters of the way from ring[6] to
            // ring[7], which is 2.25 behind the newest sample in ring[9].
            float position = static_cast<float>(write) - smoothed[i];
            while (position < 0.0f) {
                position += static_cast<float>(kShortDelayLength);
            }
            // A tiny negative position plus the ring length can round up to the length itself,
            // which would be one slot too far.
            if (position >= static_cast<float>(kShortDelayLength)) {
                position -= static_cast<float>(kShortDelayLength);
            }
            const int j = std::min(static_cast<int>(position), kShortDelayLength - 1);
            const float before = ring[j - 1];
            late[i] = before + (position - static_cast<float>(j)) * (ring[j] - before);
        }
        shortDelay.write = write;
    }

    channel.network.processBlock(late, frames);

    // Output: weighted parts through the one-pole high-cut and low-cut, then the mix.
    float keep[kMaxBlock];
    float drive[kMaxBlock];
    for (int i = 0; i < frames; ++i) {
        const float x = early[i] * shared.early[i] + late[i] * shared.late[i];
        // The two terms of a one-pole step: a highcut of 0.25 keeps 0.75 of the old output and
        // adds 0.25 of the new input. In silence the added 1e-19 keeps the recursion from decaying
        // into denormal floats, which many processors handle slowly.
        keep[i] = 1.0f - shared.highcut[i];
        drive[i] = x * shared.highcut[i] + 1e-19f;
    }
    float lowPass[kMaxBlock];
    linearRun(channel.lowPass, keep, drive, lowPass, frames);
    // The difference needs the last low-passed sample of the previous stretch; starting from 0
    // would put a click at every seam.
    float previous = channel.previousLowPass;
    for (int i = 0; i < frames; ++i) {
        drive[i] = (lowPass[i] - previous) * shared.lowcut[i] + 1e-19f;
        previous = lowPass[i];
    }
    channel.previousLowPass = previous;
    float highPass[kMaxBlock];
    linearRun(channel.highPass, shared.lowcut, drive, highPass, frames);
    for (int i = 0; i < frames; ++i) {
        // The one place where samples is overwritten, and its old content is the dry signal.
        samples[i] = highPass[i] * shared.wet[i] + samples[i] * shared.dry[i] + 1e-19f;
    }
}

}   // namespace Hallora
