// Sweepling engine: construction, parameter intake, rate/tempo/block changes and the block loop.
// The per-sub-block modulation and the envelope edits are in libFXSweeplingModifier.cpp.
#include "libFXSweepling.h"

#include "CookbookBiquadDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace libFX {

using namespace Sweepling;

namespace {
// Extra frames per channel beyond the announced block size, so 512 frames allocate 520.
constexpr int kBufferMargin = 8;
// Tiny offsets that keep decaying filter and volume states out of the slow denormal range.
constexpr float kEQDenormalGuard = 1e-24f;
constexpr float kVolumeDenormalGuard = 1e-19f;
constexpr int kDefaultLengthId = 5;   // "1 Bar"

// The engine guards only its own lock; this keeps every exit path balanced.
class LockHold
{
public:
    explicit LockHold(Core::Threads::CriticalSection& lock) : mLock(lock) { mLock.enter(); }
    ~LockHold() { mLock.leave(); }
    // A copy would leave the critical section a second time, so copying is ruled out.
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    Core::Threads::CriticalSection& mLock;
};
}   // namespace

// Brings all parts to a usable state before the first setter call: sources and targets are
// registered with each matrix before loadDefaultSettings assigns slots, and the envelopes get
// rate, tempo and length from the member defaults.
libFXSweepling::libFXSweepling() : mMatrices{{1, nullptr, false}, {1, nullptr, false}}
{
    mDryBuffer.alloc(mBlockSize + kBufferMargin, 2);
    mWetBuffer.alloc(mBlockSize + kBufferMargin, 2);

    mFilters.setSampleRate(mSampleRate);
    mFilters.setLowPassFrequency(22050.0f);
    mFilters.setLowPassQ(0.0f);
    mFilters.setLowPassQWidth(0.9f);
    mFilters.setLowPassOrder(1);
    mFilters.setHighPassFrequency(0.0f);
    mFilters.setHighPassQ(0.0f);
    mFilters.setHighPassQWidth(0.9f);
    mFilters.setHighPassOrder(1);

    const float bandHz[2] = {1000.0f, 2000.0f};
    for (int j = 0; j < 2; ++j) {
        DSP::Filter::CEQFilter& band = mEQBands[j];
        band.setFilterType(DSP::Filter::kPeaking);
        band.setGain(0.0f);
        // Q is read as a bandwidth, which is why the modulation step later passes 0.1 plus four
        // times the Q parameter.
        band.setQIsBandWidth(true);
        band.SetQ(2.1f);
        band.setFreq(bandHz[j]);
        band.setSampleRate(long(mSampleRate));
    }

    for (int k = 0; k < 2; ++k) {
        // Both matrices share the engine's lock, so a swap of their process lists cannot fall into
        // a running block.
        mMatrices[k].setProcessCritical(&mLock);
        mMatrices[k].setNumMinSlots(5);
        registerModulation(k);

        mEnvelopes[k].init(0.0f, 1.0f, 0.0f, 50000.0f, -20.0f, 20.0f, 0);
        mEnvelopes[k].setSampleRate(mSampleRate);
        mEnvelopes[k].setLoopMode(true);
        mEnvelopes[k].setTempo(mTempo);
        mEnvelopes[k].setLengthQuarterMultiplier(getQuarterMultiplierFromSyncTime(kDefaultLengthId));

        mLFOs[k].setSampleRate(mSampleRate);
        mLFOs[k].setStartPhase(0.0f);
        mLFOs[k].setFrequency(1.0);
    }
    updateDivisionFrequencies();
    mQuartersPerSample = 1.0 / (60.0 / mTempo * mSampleRate);
    loadDefaultSettings();
    mIndependentPlay.store(true);
}

// The matrices hold raw pointers into this object's states and targets, so they are shut down
// while those members still exist.
libFXSweepling::~libFXSweepling()
{
    mMatrices[0].shutDown();
    mMatrices[1].shutDown();
}

// Gives matrix k its sources and targets as addresses of engine members, which must therefore not
// move. Each matrix is offered the other LFO, never its own: matrix 0 gets LFO 2. Since the
// matrices run before the LFOs within a sub-block, that source carries the LFO's value from the
// sub-block before, while the envelope values are current.
void libFXSweepling::registerModulation(int k)
{
    CModHandler& matrix = mMatrices[k];
    const int other = 1 - k;
    const char* otherLFO = k == 0 ? "LFO 2" : "LFO 1";
    matrix.registerModSource(
        createModSourceInfo(otherLFO, otherLFO, &mLFOStates[other].output, this, -1, nullptr), nullptr);
    matrix.registerModSource(
        createModSourceInfo("Envelope 1", "Envelope 1", &mEnvelopeStates[0].output, this, -1, nullptr),
        nullptr);
    matrix.registerModSource(
        createModSourceInfo("Envelope 2", "Envelope 2", &mEnvelopeStates[1].output, this, -1, nullptr),
        nullptr);
    matrix.registerModSource(createModSourceInfo("Aut 1", "Aut 1", &mAutomationSources[0], this, -1, nullptr),
                             nullptr);
    matrix.registerModSource(createModSourceInfo("Aut 2", "Aut 2", &mAutomationSources[1], this, -1, nullptr),
                             nullptr);

    // Targets are indexed by parameter id, and the modulation step reads them back at the same
    // index; matrix 1 finds its LFO block one stride further on.
    const int block = kLFO1State + kLFOBlockStride * k;
    float* targets = mModulationTargets[k];
    matrix.registerModTarget(
        createModTarget("LFO Speed", "LFO Speed", &targets[block + kLFOSpeedOffset], this, -1, nullptr),
        nullptr);
    matrix.registerModTarget(
        createModTarget("LFO Offset", "LFO Offset", &targets[block + kLFOOffsetOffset], this, -1, nullptr),
        nullptr);
    // The order must match the ids that follow kLFO1ToLPCut, because entry j is tied to
    // firstAmount + j; a swapped name would label the wrong target.
    static const char* const kTargetNames[kFilterTargetCount + kEQTargetCount] = {
        "LPF Cut",  "LPF Res",  "HPF Cut", "HPF Res",  "Pan",      "Vol",
        "EQ1 Freq", "EQ1 Gain", "EQ1 Q",   "EQ2 Freq", "EQ2 Gain", "EQ2 Q"};
    const int firstAmount = kLFO1ToLPCut + kLFOBlockStride * k;
    for (int j = 0; j < kFilterTargetCount + kEQTargetCount; ++j) {
        char text[kModTextSize];
        std::snprintf(text, sizeof(text), "LFO To %s", kTargetNames[j]);
        matrix.registerModTarget(createModTarget(text, text, &targets[firstAmount + j], this, -1, nullptr),
                                 nullptr);
    }
}

void libFXSweepling::emptyMatrix(CModHandler& matrix)
{
    matrix.clearMatrix();
    // The count is taken before the loop, since removing rows may shrink it while the loop runs.
    const int rows = matrix.getNumSlots();
    for (int i = 0; i < rows; ++i) {
        matrix.removeLastRowIfEmpty();
    }
    for (int slot = 0; slot <= 5; ++slot) {
        matrix.assignSourceToSlot(slot, 0);
        matrix.assignTargetToSlot(slot, 0);
    }
}

void libFXSweepling::loadDefaultSettings()
{
    for (int k = 0; k < 2; ++k) {
        mEnvelopes[k].loadDefaultSettings();
        emptyMatrix(mMatrices[k]);
    }
}

void libFXSweepling::updateDivisionFrequencies()
{
    // snapToDivision compares this count with the one it remembered, so a changed count makes it
    // search again instead of returning its stored frequency.
    mDivisionTable.fetch_add(1, std::memory_order_relaxed);
    for (int d = 0; d < kSyncTimeCount; ++d) {
        // One quarter lasts 0.46875 s at 128 bpm: the table holds each division's rate at 128 bpm.
        mDivisionFrequencies[d] =
            mSampleRate > 0.0f ? 1.0 / (0.46875 * getQuarterMultiplierFromSyncTime(d)) : 0.0;
    }
}

// Sets the LFO's frequency before modulation; the modulation step adds the speed amount and passes
// the result to the oscillator. With sync on, a division of one quarter at 120 bpm gives 2 Hz, and
// with sync off the free rate is used as it stands.
void libFXSweepling::updateLFOFrequency(int k)
{
    LFOState& lfo = mLFOStates[k];
    const double hz =
        lfo.sync.load() ? getHzFromSyncTime(lfo.syncedId.load(), mTempo, mSampleRate) : lfo.rate.load();
    lfo.effectiveFrequency.store(hz);
}

void libFXSweepling::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // rates.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    LockHold hold(mLock);
    // Stored first, because the division table and the LFO frequencies computed below read the
    // member.
    mSampleRate = rate;
    updateDivisionFrequencies();
    mQuartersPerSample = 1.0 / (60.0 / mTempo * rate);
    for (int k = 0; k < 2; ++k) {
        mEnvelopes[k].setSampleRate(rate);
        mLFOs[k].setSampleRate(rate);
        updateLFOFrequency(k);
        mEQBands[k].setSampleRate(long(rate));
    }
    mFilters.setSampleRate(rate);
    // The share of the remaining distance the volume covers per sample: 0.05 at 44100 Hz and about
    // 0.046 at 48000 Hz, so the ramp takes about the same time at either rate.
    mVolumeRampCoefficient = 2205.0f / rate;
}

void libFXSweepling::setTempo(float bpm)
{
    // A host that reports no tempo (0) or garbage must not reach a division: keep the last one.
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    // Must be stored before updateLFOFrequency, which reads the member to work out synced rates.
    mTempo = bpm;
    updateDivisionFrequencies();
    // At 120 bpm and 48000 Hz a quarter lasts 24000 samples, so each sample advances the position
    // by 1/24000.
    mQuartersPerSample = 1.0 / (60.0 / bpm * mSampleRate);
    for (int k = 0; k < 2; ++k) {
        mEnvelopes[k].setTempo(bpm);
        updateLFOFrequency(k);
    }
}

void libFXSweepling::setBlockSize(int frames)
{
    mBlockSize = frames;
    // A negative frame count is treated as zero, which still leaves the margin allocated.
    const auto length = static_cast<unsigned long>(std::max(frames, 0) + kBufferMargin);
    if (length != mDryBuffer.getChannelLength() || length != mWetBuffer.getChannelLength()) {
        // process() works through pointers into these buffers, so they may be replaced only
        // between blocks. A call with an unchanged length never waits for the lock.
        LockHold hold(mLock);
        mDryBuffer.alloc(length, 2);
        mWetBuffer.alloc(length, 2);
    }
}

// Stores the plain value for the modulation step and then passes on what needs translating. Ids
// without a case, such as the cut-offs, take effect when the next modulation step reads the
// record.
void libFXSweepling::setParameter(int id, float v)
{
    // A value that is not finite never reaches the modulation or the filters: the last valid one stays.
    if (id < 0 || id >= kNumParams || !std::isfinite(v)) {
        return;
    }
    mParameters[id].value.store(v, std::memory_order_relaxed);
    switch (id) {
    case kMix:
        mMix.store(v, std::memory_order_relaxed);
        break;
    case kTimeOffset:
        // The cast cuts towards zero, so the nudge goes away from zero: 2.99 becomes 3 and -2.99
        // becomes -3. The unit is a sixteenth note.
        mTimeOffset.store(int(v > 0.0f ? v + 0.02f : v - 0.02f));
        break;
    case kLPSlope:
        // Recorded only: the filter pair redesigns at its next chunk on the audio thread.
        mFilters.setLowPassOrder(v > 0.5f ? 2 : 1);
        break;
    case kHPSlope:
        mFilters.setHighPassOrder(v > 0.5f ? 2 : 1);
        break;
    case kEQState:
        mEQOn.store(v > 0.5f);
        break;
    case kEnv1State:
    case kEnv2State:
        mEnvelopeStates[id == kEnv1State ? 0 : 1].on.store(v > 0.5f);
        break;
    case kEnv1Length:
    case kEnv2Length: {
        const int k = id == kEnv1Length ? 0 : 1;
        const int division = std::clamp(int(v), 0, kSyncTimeCount - 1);
        mEnvelopes[k].setLengthQuarterMultiplier(getQuarterMultiplierFromSyncTime(division));
        mEnvelopeStates[k].lengthId.store(std::clamp(int(v + 0.02f), 0, kSyncTimeCount - 1));
        // Restarts the free-running position; while the transport plays, the next sub-block
        // overwrites it with the host's.
        mQuarterPosition.store(0.0);
        break;
    }
    case kEnv1PingPong:
    case kEnv2PingPong:
        mEnvelopes[id == kEnv1PingPong ? 0 : 1].setPingPongMode(v > 0.5f);
        break;
    default:
        break;
    }
    const int k = getLFOIndexFromParameter(id);
    if (k < 0) {
        return;
    }
    LFOState& lfo = mLFOStates[k];
    // Taking off the stride maps the second LFO's ids onto the first one's labels, so both blocks
    // must keep the same internal order.
    switch (id - kLFOBlockStride * k) {
    case kLFO1State:
        lfo.on.store(v > 0.5f);
        break;
    case kLFO1Shape:
        mLFOs[k].setShape(int(v + 0.02f));
        break;
    case kLFO1Sync:
        lfo.sync.store(v > 0.5f);
        updateLFOFrequency(k);
        break;
    case kLFO1Rate:
        lfo.rate.store(v);
        updateLFOFrequency(k);
        break;
    case kLFO1RateSynced:
        // Not clamped here: getHzFromSyncTime answers 0 for an id outside the table.
        lfo.syncedId.store(int(v + 0.02f));
        updateLFOFrequency(k);
        break;
    case kLFO1Phase:
        mLFOs[k].setStartPhase(v);
        break;
    case kLFO1Offset:
        lfo.offset.store(v);
        break;
    default:
        break;
    }
}

void libFXSweepling::reset()
{
    LockHold hold(mLock);
    resetLocked();
}

// The caller must hold mLock, since this clears buffers and filter states that process() uses.
void libFXSweepling::resetLocked()
{
    mSilentRun = 0;
    mDryBuffer.clear();
    mWetBuffer.clear();
    for (int k = 0; k < 2; ++k) {
        mEnvelopes[k].reset(0.0);
        mLFOs[k].reset(0.0);
        mEQBands[k].Clear();
    }
    mFilters.reset();
    for (ParameterRecord& record : mParameters) {
        // Drops the modulation from the values in force, so pan and volume start from the plain
        // parameters until the next modulation step.
        record.effective = record.value.load(std::memory_order_relaxed);
    }
}

void libFXSweepling::setIndependentPlayState(bool on)
{
    // Cleared before the reset, which waits for a running block, so the following block already
    // sees the new state.
    mIndependentPlay.store(on);
    if (!on) {
        reset();
    }
}

const float* libFXSweepling::getModValPtr(int id) const
{
    // Points into the engine and is never null; it stays valid only as long as the engine lives.
    return &mParameters[std::clamp(id, 0, kNumParams - 1)].modulation;
}

float libFXSweepling::getEffectiveValue(int id) const
{
    return mParameters[std::clamp(id, 0, kNumParams - 1)].effective;
}

DSP::CNPointEnvelope* libFXSweepling::getEnvelope(int i)
{
    // Other indices give null, unlike getModHandler, which clamps; callers have to check.
    return i == 0 || i == 1 ? &mEnvelopes[i] : nullptr;
}

int libFXSweepling::getEnvelopeLength(int i) const
{
    return i == 0 || i == 1 ? mEnvelopeStates[i].lengthId.load() : kDefaultLengthId;
}

CModHandler* libFXSweepling::getModHandler(int i)
{
    return &mMatrices[std::clamp(i, 0, 1)];
}

// Splits the host block into short chunks and runs each through modulation, filters, EQ and the
// mix, so parameters move at chunk rate. At 48000 Hz a chunk is at most 48 frames: 100 frames with
// no cycle start in between run as 48, 48 and 4.
void libFXSweepling::process(float** in, float** out, int frames, double samplePosition,
                             Tarsis::CHostTimeInfo& time)
{
    LockHold hold(mLock);
    // A private copy, since the quarter position is advanced per chunk and the caller's transport
    // must stay as it was.
    Tarsis::CHostTimeInfo local = time;
    float* input[2] = {in[0], in[1]};
    float* output[2] = {out[0], out[1]};
    // Fetched under the lock, because setBlockSize may replace the buffers between blocks.
    float** dry = mDryBuffer.getChannels();
    float** wet = mWetBuffer.getChannels();
    const int capacity = mDryBuffer.getChannelCount() == 2 && mWetBuffer.getChannelCount() == 2
                             ? int(std::min(mDryBuffer.getChannelLength(), mWetBuffer.getChannelLength()))
                             : 0;
    if (capacity <= 0) {
        // No buffers (memory ran out): pass the input on rather than write garbage.
        for (int c = 0; c < 2; ++c) {
            std::copy(input[c], input[c] + std::max(frames, 0), output[c]);
        }
        return;
    }

    double position = samplePosition;
    int done = 0;
    while (done < frames) {
        int chunk = int(mSampleRate * 0.001f);
        if (chunk > 1) {
            for (int k = 0; k < 2 && chunk > 1; ++k) {
                if (mLFOStates[k].on.load(std::memory_order_relaxed)) {
                    // Ending the chunk at the next cycle start lets the new cycle begin on its own
                    // sample instead of up to a millisecond late.
                    chunk = std::min(chunk, mLFOs[k].getCurrentSyncDelta(position));
                }
            }
            for (int k = 0; k < 2 && chunk > 1; ++k) {
                if (mEnvelopeStates[k].on.load(std::memory_order_relaxed)) {
                    chunk = std::min(chunk, mEnvelopes[k].getCurrentSyncDelta(position));
                }
            }
        }
        // At least one frame, so the loop always advances even when a sync delta is 0, and never
        // more than the buffers hold, so a host block larger than announced is simply split
        // further.
        const int n = std::min({std::max(chunk, 1), frames - done, capacity});

        for (int c = 0; c < 2; ++c) {
            std::copy(input[c], input[c] + n, dry[c]);
        }

        if (local.playing) {
            __process_modifier_and_set_parameter(n, true, local);
        } else if (mIndependentPlay.load(std::memory_order_relaxed)) {
            __process_modifier_and_set_parameter(n, false, local);
        } else {
            // With the transport stopped and independent play off, the modulation step is skipped
            // and the position waits at the start.
            mQuarterPosition.store(0.0, std::memory_order_relaxed);
        }

        // The filters read the input and write the wet buffer: the same as filtering a copy in place.
        mFilters.processBigBlock(input, wet, dry, n);
        if (mEQOn.load(std::memory_order_relaxed)) {
            DSP::Filter::CEQFilter::filterStereoInSeries(mEQBands[0], mEQBands[1], wet, n, kEQDenormalGuard);
        }

        const float mix = mMix.load(std::memory_order_relaxed);
        const float pan = mParameters[kPan].effective;
        const float targetVolume = mParameters[kVolume].effective;
        // Pan only lowers the opposite side: 0 leaves both at 1, 0.5 gives left 0.5 and right 1.
        // The clamps matter because a modulated pan may go beyond its range.
        const float leftPan = 1.0f - std::clamp(pan, 0.0f, 1.0f);
        const float rightPan = std::clamp(pan + 1.0f, 0.0f, 1.0f);
        // The ramp in a local: stored through the member it would wait on the output stores.
        float volume = mVolume;
        const float rampCoefficient = mVolumeRampCoefficient;
        for (int i = 0; i < n; ++i) {
            // Moves a fixed share of the way to the target per sample, which avoids clicks when
            // modulation steps the volume from chunk to chunk.
            volume += (targetVolume - volume) * rampCoefficient + kVolumeDenormalGuard;
            output[0][i] = dry[0][i] * (1.0f - mix) + wet[0][i] * leftPan * volume * mix;
            output[1][i] = dry[1][i] * (1.0f - mix) + wet[1][i] * rightPan * volume * mix;
        }
        // Written back so the next chunk continues the ramp where this one ended.
        mVolume = volume;

        for (int c = 0; c < 2; ++c) {
            input[c] += n;
            output[c] += n;
        }
        done += n;
        position += n;
        // Keeps the song position in step with the frames done; 48 frames at 120 bpm and 48000 Hz
        // add 0.002 quarters.
        local.quarterNotePosition += n * mQuartersPerSample;
    }
}

}   // namespace libFX
