// CFXFEQ1: the envelopes, LFOs and morph LFO: their rows, rates, tempo and the per-block sums.
#include "CFXFEQ1.h"

#include "AutoLock.h"
#include "PrismelSyncTimes.h"
#include "PrismelValueTexts.h"

#include <algorithm>
#include <cmath>

namespace Prismel {

namespace {

// trunc(x) as an index, -1 for what no list holds (NaN included).
int truncatedIndex(double x)
{
    // A NaN fails both comparisons and so gives -1, and the upper limit keeps the cast within
    // int's range. A value such as -0.5 truncates to -0.0, which still passes and gives index 0.
    const double whole = std::trunc(x);
    return whole >= 0.0 && whole < 1.0e6 ? static_cast<int>(whole) : -1;
}

// Inner frames by which a source's value is delayed so it meets the frame it was computed for.
int modulationDelayFor(int fftSize)
{
    return fftSize == 4096 ? 2560 : fftSize == 2048 ? 3072 : 3456;
}

}   // namespace

// Takes one value for the whole block and returns what the ring yields at its last frame, that is,
// the value written delay frames before it. With a delay of 2 and 3 frames, the third read meets a
// slot filled by the first, so the new value itself comes out.
float CFXFEQ1::delay_ring_t::process(float value, int frames)
{
    if (delay <= 0 || frames <= 0) {
        return value;
    }
    float output = value;
    for (int i = 0; i < frames; ++i) {
        // Read before write: the slot still holds the value stored one full turn ago.
        output = slots[position];
        slots[position] = value;
        if (++position >= delay) {
            position = 0;
        }
    }
    return output;
}

void CFXFEQ1::delay_ring_t::setDelay(int frames)
{
    delay = std::clamp(frames, 0, kSlots);
    // Keeps position below the new delay. The slots are not cleared, so values already stored
    // still play out after a change.
    if (position >= delay) {
        position = 0;
    }
}

// The 0.02 lets a row value just under a whole number, such as 2.99, still pick entry 3. An entry
// of 0.25 bars gives 1 quarter note; with no entry the length is one bar, 4 quarter notes.
float CFXFEQ1::envelopeQuarterNotes(float speed)
{
    const libFX::SyncTimeHelper::beat_info_t* entry =
        gSyncTimes.getEntry(truncatedIndex(static_cast<double>(speed) + 0.02));
    return 4.0f * (entry ? static_cast<float>(entry->bars) : 1.0f);
}

// Expects an id from kFirstEnvelopeRow on. Depths and switches are stored directly, while calls
// into an envelope or LFO take mLock, because process runs them under it.
void CFXFEQ1::mapModulationRow(int id, float v)
{
    if (id < kFirstLFORow) {
        env_info_t& source = mEnvelopes[(id - kFirstEnvelopeRow) / kRowsPerEnvelope];
        const int j = (id - kFirstEnvelopeRow) % kRowsPerEnvelope;
        if (j < kNumTargets) {
            source.depth[j] = v;
        } else if (j == kSourceEnable) {
            source.active = v != 0.0f;
        } else if (j == kEnvelopeSpeed) {
            Core::Threads::AutoLock lock(&mLock);
            source.envelope.setLengthQuarterMultiplier(envelopeQuarterNotes(v));
        } else {
            source.envelope.setOffsetPercent(v);
        }
        return;
    }
    const int l = id < lfoFirstRow(1) ? 0 : 1;
    lfo_info_t& source = mLFOs[l];
    const int j = id - lfoFirstRow(l);
    if (j < kNumTargets) {
        source.depth[j] = v;
        return;
    }
    switch (j) {
    case kSourceEnable:
        source.active = v != 0.0f;
        break;
    case kLFOShape: {
        // The tolerance twice over, as saved sound was made with it.
        const int index = truncatedIndex(static_cast<double>(static_cast<float>(v + 0.02)) + 0.02);
        // An index outside the table, -1 included, keeps the shape in use.
        if (index >= 0 && index < gNumLFOShapes) {
            Core::Threads::AutoLock lock(&mLock);
            source.lfo.setShape(gShapeTable[index]);
        }
        break;
    }
    case kLFOSpeed: {
        // Stored first, because updateLFORate reads the speed back from the source.
        source.speed = v;
        Core::Threads::AutoLock lock(&mLock);
        updateLFORate(l);
        break;
    }
    case kLFOSync: {
        source.sync = v > 0.5f;
        Core::Threads::AutoLock lock(&mLock);
        updateLFORate(l);
        break;
    }
    case kLFOPhaseOffset: {
        Core::Threads::AutoLock lock(&mLock);
        // A row value of 0.25 gives phase 0.75 and -0.25 gives 1.25, while -1 and below give 1.
        source.lfo.setStartPhase(v <= -1.0f ? 1.0f : 1.0f - v);
        break;
    }
    default:
        // Scale and half offset work as a pair: for offsets within -1 .. 1, an LFO value in -1 ..
        // 1 stays there. Offset 1 gives scale 0.5 and shift 0.5, so the swing becomes 0 .. 1.
        source.offset = v;
        source.offsetHalf = 0.5f * v;
        source.scale = 1.0f - std::fabs(0.5f * v);
        break;
    }
}

void CFXFEQ1::onLFOSpeedChanged()
{
    Core::Threads::AutoLock lock(&mLock);
    updateLFORate(0);
    updateLFORate(1);
}

void CFXFEQ1::updateLFORate(int l)
{
    lfo_info_t& source = mLFOs[l];
    const float speed = source.speed.load();
    double rate;
    if (source.sync.load()) {
        // The table is used as three equal groups, and the modifier picks one. With 60 entries,
        // modifier 2 starts at entry 40 and the speed index counts from there.
        const int groupSize = gSyncTimes.getCount() / 3;
        const int modifier = std::clamp(mSyncModifier[l].load(), 0, 2);
        source.groupOffset = modifier * groupSize;
        rate = gSyncTimes.getBeatTime_Hz(source.groupOffset + __get_lfo_speed_index(speed), getTempo());
    } else {
        source.groupOffset = 0;
        rate = __get_lfo_hz_value(speed);
    }
    source.lfo.setFrequency(rate);
}

void CFXFEQ1::updateMorphLFORate()
{
    const int index = truncatedIndex(static_cast<double>(mMorphSpeed.load()) + 0.02);
    mMorphLFO.setFrequency(static_cast<float>(gSyncTimes.getBeatTime_Hz(index, getTempo())));
}

void CFXFEQ1::applyTempo(float bpm)
{
    // Envelope lengths are set in quarter notes, so their duration depends on the tempo passed
    // here.
    for (env_info_t& source : mEnvelopes) {
        source.envelope.setTempo(bpm);
    }
    updateLFORate(0);
    updateLFORate(1);
    // A synced morph LFO keeps its note length at the new tempo.
    updateMorphLFORate();
    mBPMChanged = true;
}

void CFXFEQ1::setModulationDelays(int fftSize)
{
    const int delay = modulationDelayFor(fftSize);
    for (env_info_t& source : mEnvelopes) {
        source.ring.setDelay(delay);
    }
    for (lfo_info_t& source : mLFOs) {
        source.ring.setDelay(delay);
    }
}

void CFXFEQ1::addToSums(const std::atomic<float>* depth, const std::atomic<bool>* links, float output)
{
    // Each depth is read once, so all linked filters get the same amount even if a row changes
    // meanwhile.
    float amounts[kNumTargets];
    for (int i = 0; i < kNumTargets; ++i) {
        amounts[i] = depth[i].load(std::memory_order_relaxed) * output;
    }
    for (int f = 0; f < kNumFilters; ++f) {
        if (links[f].load(std::memory_order_relaxed)) {
            for (int i = 0; i < kNumTargets; ++i) {
                mFilters[f].modulationSums[i] += amounts[i];
            }
        }
    }
    // The global sums ignore the filter links; the morph position and rotation are moved by them.
    for (int i = 0; i < kNumTargets; ++i) {
        mGlobalSums[i] += amounts[i];
    }
}

// Only adds to the sums, so processPiece zeroes them before this call and clips them after it.
void CFXFEQ1::runModulation(int frames, double position, bool playing)
{
    if (mMorphLFOEnabled.load()) {
        if (playing) {
            mMorphLFO.reset(position);   // the path follows the song position
        }
        mMorphLFO.process(frames);
        mMorphLFOX = mMorphState.x;
        mMorphLFOY = mMorphState.y;
    }
    for (env_info_t& source : mEnvelopes) {
        if (!source.active.load()) {
            continue;   // keeps its last value and adds nothing
        }
        // Envelopes are set to the song position on every block, even when stopped; the LFOs below
        // run on freely then.
        source.envelope.reset(position);
        float value = source.envelope.processBlock(frames);
        // A value that is not finite becomes 0 before it enters the ring, or it would come out
        // again a delay later and spoil the sums.
        value = source.ring.process(std::isfinite(value) ? value : 0.0f, frames);
        source.value = value;
        addToSums(source.depth, source.links, value);
    }
    for (lfo_info_t& source : mLFOs) {
        if (!source.active.load()) {
            continue;
        }
        if (playing) {
            source.lfo.reset(position);
        }
        float value = source.lfo.process(frames) * source.scale.load() + source.offsetHalf.load();
        value = source.ring.process(std::isfinite(value) ? value : 0.0f, frames);
        source.value = value;
        addToSums(source.depth, source.links, value);
    }
}

}   // namespace Prismel
