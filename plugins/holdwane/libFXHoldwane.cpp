// libFXHoldwane: construction, parameters, the sub-block loop and the lifecycle.
#include "libFXHoldwane.h"

#include "AutoLock.h"
#include "CoreVectorHelpers.h"
#include "HoldwaneParameters.h"
#include "HoldwaneSyncTimes.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace libFX {

namespace {

// Step storage is made once per envelope in the constructor, so changing the step count while
// running need not replace the StepEnvelope object.
constexpr int kStepCapacity = 256;
constexpr int kPitchEnvelope = 1;
// The pitch path's delay beside the grain path: the pitch stage's half grain when the engine is
// made (441) plus this.
constexpr int kGrainDelayExtra = 3170;

}   // namespace

libFXHoldwane::libFXHoldwane(Core::Threads::CriticalSection& lock) : mLock(&lock), mFreezingBuffer(lock)
{
    // The sizes used below come from the in-class initialisers, so the members must keep those
    // defaults. Each spectral buffer gets two samples more than one frame, in two channels.
    mBlockSize = 1024;
    for (std::atomic<float>& value : mRawParameters) {
        value.store(0.0f, std::memory_order_relaxed);
    }
    mSpectralOutput.alloc(static_cast<unsigned long>(mFrameSize + 2), 2);
    mSpectralInput.alloc(static_cast<unsigned long>(mFrameSize + 2), 2);
    for (int k = 0; k < kEnvelopeCount; ++k) {
        mEnvelopes[k].steps = std::make_unique<StepEnvelope>(kStepCapacity);
    }
    // Envelope 1 alone holds steps in -1..1. __process_envelopes maps them back to 0..1 for this
    // same index, so the two places must change together.
    mEnvelopes[kPitchEnvelope].steps->setValueMode(StepEnvelope::kBipolar);

    mFilters.setHighPassOrder(2);
    mFilters.setLowPassOrder(2);
    mPitchStage.setGrainLength(25.0);
    mPitchStage.setDetuneCoarse(0.0);
    // Fixed here: the latency that hosts compensate counts on it, while the stage's grain glides on.
    mGrainDelayLength = mPitchStage.getHalfGrain() + kGrainDelayExtra;
    // With a half grain of 441 the delay length is 3611 and the buffer holds 7222 samples. The
    // read and write position wraps at mGrainDelayLength, so it stays well inside the allocation.
    mGrainDelay.alloc(static_cast<unsigned long>(2 * mPitchStage.getHalfGrain() + 2 * kGrainDelayExtra), 2);

    if (!mFreezingBuffer.setSize(44100)) {
        throw std::bad_alloc();
    }
    mFreezingBuffer.setTargetGrainLength(512.0f);
    mFreezingBuffer.setReplaySpeed(1.0);
    setBlockSize(1024);
    // setBlockSize swallows a failed allocation and keeps the vocoder in use. During construction
    // there is none to keep, so a null pointer here means failure, and __inner_process uses the
    // pointer without checking it.
    if (!mPhaseVocoder) {
        throw std::bad_alloc();
    }
    updateQuartersPerSample();
    // Comes last because it clears the buffers and resets the vocoder made above, then fills the
    // delay lines from the current settings.
    reset();
}

libFXHoldwane::~libFXHoldwane() = default;

// Parameters

void libFXHoldwane::setParameter(int index, float value)
{
    // Rejecting NaN and infinity here keeps them out of the smoothers and delay lines, where a bad
    // value would linger.
    if (index < 0 || index >= kNumParams || !std::isfinite(value)) {
        return;
    }
    // The plain value is kept for each row below kRawParams, whether or not a case handles it.
    // That is how the envelope amounts reach addEnvelopeValue, through raw().
    if (index < kRawParams) {
        mRawParameters[index].store(value, std::memory_order_relaxed);
    }
    switch (index) {
    case Holdwane::kFreeze:
        setFreeze(value > 0.5f);
        return;
    case Holdwane::kReset: {
        const bool isSet = value != 0.0f;
        // Only the change from zero to nonzero asks for a jump. Sending 1 twice jumps once, and a
        // 0 must come between two jumps.
        if (!mResetState.exchange(isSet) && isSet) {
            mFreezingBuffer.requestJump();
        }
        return;
    }
    case Holdwane::kSpeed:
        mSpeed.store(value <= 0.0f ? 0.0f : std::min(value, 2.0f), std::memory_order_relaxed);
        return;
    case Holdwane::kGrainSize:
        // The small offset makes truncation forgiving: 2047.99 becomes 2048.01 and is stored as
        // 2048, not 2047.
        mGrainSize.store(static_cast<int>(value + 0.02f), std::memory_order_relaxed);
        return;
    case Holdwane::kGrainOverlap:
        mOverlap.store(value, std::memory_order_relaxed);
        return;
    case Holdwane::kGrainSpeed:
        mGrainPitch.store(value, std::memory_order_relaxed);
        return;
    case Holdwane::kMixGrainSpectral:
        mMix.store(value, std::memory_order_relaxed);
        return;
    case Holdwane::kSpectralSmear:
        mSmear.store(value, std::memory_order_relaxed);
        return;
    case Holdwane::kVolume:
        mVolume.store(value, std::memory_order_relaxed);
        return;
    case Holdwane::kReducer:
        mReducer.store(value, std::memory_order_relaxed);
        return;
    default:
        break;
    }
    if (index >= kRawParams) {
        return;   // the sequencer rows belong to the effect
    }
    const int k = Holdwane::envelopeOfRow(index);
    envelope_info_t& envelope = mEnvelopes[k];
    // The six envelopes share one row layout, so the offset from an envelope's first row selects
    // the setting.
    switch (index - Holdwane::kEnvelopeFirstRow[k]) {
    case Holdwane::kEnvEnable:
        envelope.enabled.store(value > 0.5f, std::memory_order_relaxed);
        break;
    case Holdwane::kEnvMode:
        envelope.mode.store(static_cast<int>(value + 0.02f), std::memory_order_relaxed);
        break;
    case Holdwane::kEnvNumSteps:
        // At least one step is set, even for zero or negative values. The tick length depends on
        // the count, so it is worked out again right after.
        envelope.steps->setStepCount(static_cast<unsigned>(std::max(value + 0.02f, 1.0f)));
        updateStepEnvelope(k);
        break;
    case Holdwane::kEnvLength:
        // The value is multiplied into quarter notes: 0.25 gives 1 quarter, 2 gives 8. This serves
        // the N-point envelope only; the step envelope takes its length from the table index set
        // in setStepEnvelopeLen.
        envelope.envelope.setLengthQuarterMultiplier(value * 4.0f);
        break;
    case Holdwane::kEnvLoop:
        envelope.loop.store(value > 0.5f, std::memory_order_relaxed);
        updateStepEnvelope(k);
        break;
    case Holdwane::kEnvPingPong:
        envelope.pingPong.store(value > 0.5f, std::memory_order_relaxed);
        updateStepEnvelope(k);
        break;
    default:
        break;   // amounts: read by the envelopes' evaluation
    }
}

void libFXHoldwane::setFreeze(bool on)
{
    // The exchange makes only an off-to-on change restart the envelopes; repeating "on" leaves
    // them running. The restart is passed on as a flag because mSongPosition is a plain double
    // that belongs to the audio thread, and process picks the flag up at its next sub-block.
    const bool wasOn = mFreezeOn.exchange(on);
    if (on && !wasOn) {
        // The envelopes start from their beginning at the moment of freezing.
        mSongPositionRestart.store(true);
    }
}

// Takes an index into the length table, not a length. The value is truncated to an integer, and a
// value that is not finite leaves the old index in place.
void libFXHoldwane::setStepEnvelopeLen(int index, double value)
{
    for (int k = 0; k < kEnvelopeCount; ++k) {
        if (index == Holdwane::kEnvelopeFirstRow[k] + Holdwane::kEnvLength) {
            if (std::isfinite(value)) {
                mEnvelopes[k].lengthIndex.store(static_cast<int>(value), std::memory_order_relaxed);
                updateStepEnvelope(k);
            }
            return;
        }
    }
}

// Brings both envelope kinds of slot k in line with the stored settings. It has to run after any
// change to loop, ping-pong, step count, length index, tempo or sample rate, since the tick length
// is held in samples.
void libFXHoldwane::updateStepEnvelope(int k)
{
    envelope_info_t& envelope = mEnvelopes[k];
    const bool loop = envelope.loop.load(std::memory_order_relaxed);
    const bool pingPong = envelope.pingPong.load(std::memory_order_relaxed);
    envelope.steps->setLoop(loop);
    envelope.steps->setPingPong(pingPong);
    envelope.envelope.setLoopMode(loop);
    envelope.envelope.setPingPongMode(pingPong);
    const double length = Holdwane::gSyncTimes.getBeatTime_samples(
        envelope.lengthIndex.load(std::memory_order_relaxed), mTempo, mSampleRate);
    // The whole length is split evenly over the steps: 88200 samples over 16 steps give ticks of
    // 5512.5. The floor of 1 keeps a count of zero from dividing.
    envelope.steps->setTickSampleLength(length / std::max(1u, envelope.steps->getStepCount()));
}

void libFXHoldwane::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN fails it too.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    for (int k = 0; k < kEnvelopeCount; ++k) {
        mEnvelopes[k].envelope.setSampleRate(rate);
        updateStepEnvelope(k);
    }
    mFilters.setSampleRate(rate);
    updateQuartersPerSample();
    mReducerStage.setSampleRate(rate);
    mPitchStage.setSampleRate(rate);
}

void libFXHoldwane::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    // The base class goes first because the step lengths and mQuartersPerSample are worked out
    // from mTempo.
    CFXBase::setTempo(bpm);
    for (int k = 0; k < kEnvelopeCount; ++k) {
        mEnvelopes[k].envelope.setTempo(bpm);
        updateStepEnvelope(k);
    }
    updateQuartersPerSample();
}

void libFXHoldwane::updateQuartersPerSample()
{
    // At 120 bpm and 44100 Hz a quarter lasts 22050 samples, so each sample advances the song
    // position by 1/22050.
    mQuartersPerSample = 1.0 / (60.0 / mTempo * mSampleRate);
}

// Buffers

void libFXHoldwane::setBlockSize(int frames)
{
    CFXBase::setBlockSize(frames);
    std::unique_ptr<libFXHoldwanePhaseVocoder> vocoder;
    try {
        // The vocoder is sized by mFrameSize and mSpectralOverlap; the frames argument goes to the
        // base class only.
        vocoder = std::make_unique<libFXHoldwanePhaseVocoder>(mFrameSize, mSpectralOverlap);
    } catch (const std::bad_alloc&) {
        return;   // the spectral freeze in use stays
    }
    // The coefficient comes to (1 - smear) squared, the same formula as in __process_envelopes: a
    // smear of 0.5 gives 0.25.
    vocoder->setHoldCoefficient(1.0f - (1.0f - (1.0f - mModulatedSmear) * (1.0f - mModulatedSmear)));
    {
        Core::Threads::AutoLock hold(mLock);
        // A swap rather than an assignment, since assigning would free the old vocoder while the
        // audio thread may be waiting for the lock.
        mPhaseVocoder.swap(vocoder);
    }
    // The old one is freed here, outside the lock.
}

bool libFXHoldwane::setRecordBufferSize(unsigned n)
{
    return mFreezingBuffer.setSize(n);
}

void libFXHoldwane::reset()
{
    CFXBase::reset();
    mFreezingBuffer.reset();
    mSpectralInput.clear();
    mSpectralOutput.clear();
    if (mPhaseVocoder) {
        mPhaseVocoder->reset();
    }
    // A counter of zero makes __inner_process gather and transform a fresh frame before it reads
    // any spectral output.
    mHopCounter = 0;
    mSpectralReadOffset = 0;
    mFilters.reset();
    mGrainDelayPosition = 0;
    mGrainDelay.clear();
    // The smoothers jump to their targets, and do so before fillDelayLines, which fills three
    // lines from them. Pending events and the song position are left as they are.
    mSmoothedGrainPitch = mGrainPitch.load(std::memory_order_relaxed);
    mSmoothedReducer = mReducer.load(std::memory_order_relaxed);
    mIsFirstSubBlock = true;
    fillDelayLines();
}

void libFXHoldwane::fillDelayLines()
{
    // The volume line starts silent: the output stays silent until the delayed paths carry signal
    // (presets and hosts count on those first kLatencySamples samples). The speed line starts at 1.
    // The others start at the settings in force, so no filter shuts and no setting jumps when the
    // lines have run through.
    mVolumeLine.fill(0.0f);
    mSpeedLine.fill(1.0f);
    // Zero stands for "no size yet": __process_envelopes skips zero, so the freezing buffer keeps
    // its current target until a real size comes out of the line.
    mGrainSizeLine.fill(0.0f);
    mGrainPitchLine.fill(mSmoothedGrainPitch);
    mPitchStageLine.fill(mSmoothedGrainPitch);
    mOverlapLine.fill(mOverlap.load(std::memory_order_relaxed));
    mMixLine.fill(mMix.load(std::memory_order_relaxed));
    mSmearLine.fill(mSmear.load(std::memory_order_relaxed));
    // 0 and 22050 Hz are the values __process_envelopes works out when no envelope moves the
    // filters.
    mHighPassLine.fill(0.0f);
    mLowPassLine.fill(22050.0f);
    mReducerLine.fill(mSmoothedReducer);
}

// Events and transport

void libFXHoldwane::triggerDelayedEvent(DelayAbleEvents type, bool retrigger)
{
    // The delay starts counting when process takes the event from the mailbox, not at the moment
    // of posting.
    mMailbox.post(sq_event_t{type, kEventDelay, retrigger});
}

int libFXHoldwane::getDroppedEventCount() const
{
    return mMailbox.getDroppedCount() + mDroppedPending;
}

void libFXHoldwane::onPlayStateChanged(bool playing)
{
    if (playing) {
        // Starting asks for a delayed jump, which lands 4096 samples later, while stopping jumps
        // at once. A frozen engine does not jump on stop, so the held sound goes on.
        triggerDelayedEvent(kJump, false);
        mSongPosition = 0.0;
    } else if (!mFreezeOn.load()) {
        mFreezingBuffer.requestJump();
    }
    mPlaying = playing;
}

void libFXHoldwane::onLocatorPositionJump(double quarterNotes)
{
    if (std::isfinite(quarterNotes)) {
        mSongPosition = quarterNotes;
    }
}

void libFXHoldwane::takePostedEvents()
{
    sq_event_t event;
    while (mMailbox.take(event)) {
        // The mailbox is emptied even when the list is full, and each event that finds no room is
        // counted.
        if (mPendingCount < kMaximumPendingEvents) {
            mPendingEvents[mPendingCount++] = event;
        } else {
            ++mDroppedPending;
        }
    }
}

void libFXHoldwane::fireDueEvents()
{
    // Every event starts with the same delay and joins in order, so the due ones lead the list.
    int fired = 0;
    while (fired < mPendingCount && mPendingEvents[fired].delay <= 0) {
        const sq_event_t& event = mPendingEvents[fired++];
        switch (event.type) {
        case kFreezeOn:
            if (event.retrigger) {
                mFreezeOn.store(false);   // so the freeze counts as a change and restarts the envelopes
            }
            setParameter(Holdwane::kFreeze, 1.0f);
            break;
        case kFreezeOff:
            if (event.retrigger) {
                mFreezeOn.store(false);
            }
            setParameter(Holdwane::kFreeze, 0.0f);
            break;
        case kJump:
            mFreezingBuffer.requestJump();
            break;
        default:
            break;
        }
    }
    if (fired > 0) {
        // Moves the waiting events to the front, keeping their order. With three pending and two
        // fired, the third lands in slot 0. The copy runs forward onto an earlier position, which
        // std::copy allows for overlapping ranges.
        std::copy(mPendingEvents + fired, mPendingEvents + mPendingCount, mPendingEvents);
        mPendingCount -= fired;
    }
}

int libFXHoldwane::nearestEventDelay() const
{
    // The first entry is the nearest, as the list stays in order of delay. INT32_MAX leaves the
    // sub-block length untouched when nothing waits.
    return mPendingCount > 0 ? mPendingEvents[0].delay : INT32_MAX;
}

void libFXHoldwane::countDownEvents(int h)
{
    for (int i = 0; i < mPendingCount; ++i) {
        // process never makes h longer than the nearest delay, so the first event reaches exactly
        // 0 and fires at the start of the next sub-block.
        mPendingEvents[i].delay -= h;
    }
}

// Processing

void libFXHoldwane::process(float** in, float** out, int n, double)
{
    if (n > 0 && mBypass) {
        Core::BufferCopy_32f(in[0], out[0], n);
        Core::BufferCopy_32f(in[1], out[1], n);
    }
    float* inL = in[0];
    float* inR = in[1];
    float* outL = out[0];
    float* outR = out[1];
    const double samplesPerQuarter = 60.0 / mTempo * mSampleRate;
    // One millisecond at 44100 Hz truncates to 44 samples. The upper limit matches the size of
    // mMixRamp and mVolumeRamp, which are written once per sample of the sub-block.
    const int longest = std::clamp(static_cast<int>(mSampleRate * 0.001f), 1, kLongestSubBlock);
    // In bypass the loop does not run, so events, envelopes and the song position stand still.
    int remaining = mBypass ? 0 : n;
    while (remaining > 0) {
        // Events fall due at the first sample of a sub-block: sub-blocks end where one is due.
        takePostedEvents();
        fireDueEvents();
        // Checked after the events have fired, so that a freeze falling due here restarts the
        // envelopes in this same sub-block.
        if (mSongPositionRestart.exchange(false)) {
            mSongPosition = 0.0;
        }
        mFreezingBuffer.setReplayActive(mPlaying || mFreezeOn.load(std::memory_order_relaxed));
        const double samplePosition = mSongPosition * samplesPerQuarter;
        int h = limitToEnvelopeBoundaries(longest, samplePosition);
        h = std::min(h, nearestEventDelay());
        // The envelope limit can come out as 0 when less than one sample is left in a step; the
        // floor of 1 guarantees progress. The cap by remaining comes last so the block is never
        // overrun.
        h = std::min(std::max(h, 1), remaining);

        // Must run first: it fills the mix and volume ramps and sets the replay, filter and
        // reducer values that __inner_process uses.
        __process_envelopes(h, samplePosition);
        __inner_process(inL, inR, outL, outR, h, samplePosition);

        mSongPosition += h * mQuartersPerSample;
        countDownEvents(h);
        inL += h;
        inR += h;
        outL += h;
        outR += h;
        remaining -= h;
    }

    const int size = mFreezingBuffer.getSize();
    const int read = static_cast<int>(mFreezingBuffer.getReadPosition());
    const int write = mFreezingBuffer.getWritePosition();
    // The write head is unwrapped ahead of the read head before subtracting. With a size of 44100,
    // read 40000 and write 100, the result is 40000 - 44200 = -4200.
    mReadWriteDelta.store(read - (write >= read ? write : write + size), std::memory_order_relaxed);
}

void libFXHoldwane::__inner_process(float* inL, float* inR, float* outL, float* outR, int n, double)
{
    float* spectralLeft = mSpectralOutput.getChannel(0);
    float* spectralRight = mSpectralOutput.getChannel(1);
    float* grainDelayLeft = mGrainDelay.getChannel(0);
    float* grainDelayRight = mGrainDelay.getChannel(1);
    int done = 0;   // into the sub-block's per-sample mix and volume
    while (n > 0) {
        if (mHopCounter <= 0) {
            mFreezingBuffer.gatherSpectralFrame(mSpectralInput.getChannel(0), mSpectralInput.getChannel(1));
            const bool isReplayActive = mPlaying || mFreezeOn.load(std::memory_order_relaxed);
            mPhaseVocoder->process(mSpectralInput.getChannels(), mSpectralOutput.getChannels(), true,
                                   mModulatedSpeed < 0.5f, mModulatedSpeed == 1.0f || !isReplayActive);
            mSpectralReadOffset = 0;
            mHopCounter = mHop;
        }
        // Work is cut at the hop's end, so each new frame is gathered exactly mHop samples after
        // the last, whatever the sub-block lengths.
        const int w = std::min(mHopCounter, n);

        mFreezingBuffer.replay(inL, inR, outL, outR, w);
        for (int i = 0; i < w; ++i) {
            // One swap both reads and writes the ring: the sample stored mGrainDelayLength samples
            // ago goes out and the new one takes its slot. This lines the grain path up with the
            // delay of the pitch path.
            std::swap(outL[i], grainDelayLeft[mGrainDelayPosition]);
            std::swap(outR[i], grainDelayRight[mGrainDelayPosition]);
            if (++mGrainDelayPosition >= mGrainDelayLength) {
                mGrainDelayPosition = 0;
            }
        }

        // The ramps cover the whole sub-block, so they are read from done and carry on across a
        // hop boundary.
        const float* mix = mMixRamp + done;
        float* spectralL = spectralLeft + mSpectralReadOffset;
        float* spectralR = spectralRight + mSpectralReadOffset;
        // Shifts the slice in place, and each slice passes through once, in order, because the
        // read offset moves on by w.
        mPitchStage.processStereo(spectralL, spectralR, w);
        for (int i = 0; i < w; ++i) {
            // A linear crossfade: mix 0 gives only the grains, 1 only the spectral path, and 0.25
            // gives three quarters grains.
            outL[i] = outL[i] * (1.0f - mix[i]) + spectralL[i] * mix[i];
            outR[i] = outR[i] * (1.0f - mix[i]) + spectralR[i] * mix[i];
        }

        // Volume 1 leaves the signal as it is, 0 silences it.
        const float* volume = mVolumeRamp + done;
        bool isUnity = true;
        for (int i = 0; i < w; ++i) {
            // The multiplication is skipped only if each sample is exactly 1, so a ramp that
            // merely ends at 1 is still applied.
            isUnity = isUnity && volume[i] == 1.0f;
        }
        if (!isUnity) {
            Core::BufferMul_32f(outL, volume, outL, w);
            Core::BufferMul_32f(outR, volume, outR, w);
        }
        float* chain[2] = {outL, outR};
        mFilters.processBigBlock(chain, chain, nullptr, w);
        mReducerStage.process(chain, chain, w, 0.0);

        mHopCounter -= w;
        mSpectralReadOffset += w;
        done += w;
        n -= w;
        inL += w;
        inR += w;
        outL += w;
        outR += w;
    }
}

// Getters

libFXPingPongEnvelope* libFXHoldwane::getEnvelope(int i)
{
    // The engine keeps ownership of the envelope; callers must handle null for an index out of
    // range.
    return i >= 0 && i < kEnvelopeCount ? &mEnvelopes[i].envelope : nullptr;
}

StepEnvelope* libFXHoldwane::getStepEnvelope(int i)
{
    return i >= 0 && i < kEnvelopeCount ? mEnvelopes[i].steps.get() : nullptr;
}

}   // namespace libFX
