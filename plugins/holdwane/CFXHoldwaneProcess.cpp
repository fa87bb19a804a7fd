// Holdwane effect: one host block through the converter, the transport and the freeze and reset
// sequencer, which cuts the inner-rate frames at its step boundaries.
#include "CFXHoldwane.h"

#include "AutoLock.h"
#include "CFXHoldwaneEditor.h"

#include <algorithm>
#include <cmath>

namespace Holdwane {

// Takes the host block through the converter to the inner rate, settles tempo, jumps and
// transport, runs the sequencer and engine on the inner frames, then converts back. The lock is
// held throughout, so neither a buffer swap nor the closing of the editor can fall inside a block.
void CFXHoldwane::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0) {
        return;
    }
    Core::Threads::AutoLock hold(&mLock);
    // Done before the sequencer runs, so this block's step boundaries already use the new tempo.
    if (time.tempo != getTempo()) {
        setTempo(time.tempo);
    }
    const int inner = mConverter.processForward(in, static_cast<int>(frames));
    // Host positions become inner samples: at 88200 Hz the ratio is 0.5 and host sample 88200
    // becomes 44100.
    const double ratio = libFX::libFXToolSampleRateConverter::kInnerSampleRate / getSampleRate();
    const double position = time.samplePosition * ratio;

    // A position that moved by more than a block (in inner samples) is a locator jump.
    const double jump = std::trunc(position - mLastBlockStart);
    // Normal playback moves by block size x ratio, which is not above the limit: 512 frames at
    // ratio 2 move 1024 and the limit is 1024. The absolute value catches jumps backwards too.
    if (std::fabs(jump) > static_cast<double>(getBlockSize()) * std::max(ratio, 1.0)) {
        mEngine->onLocatorPositionJump(time.quarterNotePosition);
    }

    const bool playing = time.playing;
    if (playing == mLastPlaying) {
        mLastBlockStart = position;
    } else if (!playing) {
        mLastBlockStart = position;
        // A stop releases a Freeze that the sequencer set, never one the user holds.
        if (mSequencer.enabled.load() && mSequencer.lastSequencerFreeze.load() != 0 &&
            !mFreezeHeldByUser.load()) {
            mSequencer.lastSequencerFreeze = 0;
            mFreezeParameter->setValue(0.0f);
        }
        mEngine->onPlayStateChanged(false);
    } else {
        // The converters keep this block's input, already taken in above.
        resetEngine();
        mEngine->onPlayStateChanged(true);
    }
    mLastPlaying = playing;

    processSequencedBlock(mConverter.getInputChannels(), mConverter.getOutputChannels(), inner, position,
                          playing);
    mConverter.processBackward(out);
    if (CFXHoldwaneEditor* editor = openEditor()) {
        editor->notifyProcessedSamples(inner);
    }
}

// Each pass handles one piece that ends at a step boundary or at the end of the block. A step's
// marks are applied before the engine processes its piece.
void CFXHoldwane::processSequencedBlock(float** in, float** out, int frames, double position, bool playing)
{
    double q = position;
    int offset = 0;
    while (frames > 0) {
        int length = frames;
        if (!playing || !mSequencer.enabled.load()) {
            // With no current step, the first step after a restart counts as new even if it has
            // the same index as the last one played.
            mSequencer.currentStep = -1;
        } else {
            const double stepLength = mSequencer.stepLength.load();
            const int steps = std::max(1, mSequencer.stepCount.load());
            // With a step length of 5512.5 and q = 5000, 512 samples remain to the boundary. The
            // piece at 5512 has 0.5 left and becomes one sample of step 0, and the one at 5513 is
            // again one sample, already in step 1.
            const double f = std::fmod(std::fabs(q), stepLength);
            const double whole = std::trunc(stepLength);
            double toBoundary = 0.0;
            // Before position 0 the distance is the remainder itself: q = -6000 gives 487. No step
            // is applied there, so the pattern starts at 0.
            if (q < 0.0) {
                toBoundary = std::trunc(f);
            } else if (whole >= 1.0) {
                toBoundary = std::fmod(std::trunc(stepLength - f), whole);
            }
            // At least one sample is taken, otherwise a distance of 0 would keep the loop from
            // advancing.
            length = std::max(1, static_cast<int>(std::min(toBoundary, static_cast<double>(frames))));
            if (q >= 0.0) {
                const long long sequence = static_cast<long long>(std::trunc(q / stepLength)) % steps;
                const long long shift = static_cast<long long>(steps * mSequencer.offset.load() + 0.02f);
                long long step = sequence + shift;
                // The C++ remainder keeps the sign, so negative steps are wrapped by hand: -3 of
                // 16 becomes 13, and -16 becomes 0.
                if (step < 0) {
                    const long long remainder = (-step) % steps;
                    step = remainder == 0 ? 0 : steps - remainder;
                } else {
                    step %= steps;
                }
                applySequencerStep(static_cast<int>(step));
            }
        }
        float* pieceIn[2] = {in[0] + offset, in[1] + offset};
        float* pieceOut[2] = {out[0] + offset, out[1] + offset};
        mEngine->process(pieceIn, pieceOut, length, q);
        q += length;
        offset += length;
        frames -= length;
    }
}

// Runs for each piece, so often several times within one step. The remembered values keep it from
// repeating a write or a jump.
void CFXHoldwane::applySequencerStep(int step)
{
    const int previous = mSequencer.currentStep.exchange(step);
    const bool freeze = mSequencer.freezeSteps[step].load(std::memory_order_relaxed) != 0;
    const bool jump = mSequencer.resetSteps[step].load(std::memory_order_relaxed) != 0;
    const bool userHolds = mFreezeHeldByUser.load();
    if ((freeze ? 1 : 0) != mSequencer.lastSequencerFreeze.load() && !userHolds) {
        // The flag must enclose setValue, because parameterChanged reads it there and would
        // otherwise take the change for a Freeze held by the user.
        mSequencerWriting = true;
        mFreezeParameter->setValue(freeze ? 1.0f : 0.0f);
        mSequencer.lastSequencerFreeze = freeze ? 1 : 0;
        mSequencerWriting = false;
    }
    // A new step or a changed mark passes. Neighbouring reset steps therefore jump once each,
    // later pieces of the same step do not, and a mark set while its step plays jumps at the next
    // piece.
    if (((jump ? 1 : 0) != mSequencer.lastSequencerReset.load() || step != previous) && !userHolds) {
        mSequencer.lastSequencerReset = jump ? 1 : 0;
        if (jump) {
            if (CFXHoldwaneEditor* editor = openEditor()) {
                editor->onSequencerResetsPlaybackPosition();
            }
            mEngine->triggerDelayedEvent(libFX::libFXHoldwane::kJump, false);
        }
    }
}

}   // namespace Holdwane
