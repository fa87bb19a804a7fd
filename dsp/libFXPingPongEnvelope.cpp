// Tempo-synchronised table envelope.
#include "libFXPingPongEnvelope.h"

#include "AutoLock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace libFX {

using Core::Threads::AutoLock;

namespace {

// A table position wrapped into 0 .. 2048 once; NaN reads the start.
float wrapTablePosition(float position)
{
    const float size = static_cast<float>(libFXPingPongEnvelope::kTableSize);
    // One wrap only: 2050 becomes 2, while 5000 becomes 2952, is still out of range and reads from
    // 0. Exactly 2048 is kept.
    if (position > size) {
        position -= size;
    } else if (position < 0.0f) {
        position += size;
    }
    // Written as a negated range test because every comparison with NaN is false.
    if (!(position >= 0.0f && position <= size)) {
        position = 0.0f;
    }
    return position;
}

// The neighbour toward which the reader interpolates lies one entry ahead or behind.
float readTable(const float* table, float position, int direction)
{
    const int last = libFXPingPongEnvelope::kTableSize - 1;
    const float wrapped = wrapTablePosition(position);
    const int whole = static_cast<int>(wrapped);
    const float fraction = wrapped - static_cast<float>(whole);
    const int index = std::min(whole, last);   // exactly 2048 reads the last entry
    // The neighbour is clamped, not wrapped, so the table's end never blends into its start.
    // Reading forward at 10.25 gives 0.75 of entry 10 plus 0.25 of entry 11.
    const int neighbour = std::clamp(index + direction, 0, last);
    return (1.0f - fraction) * table[index] + fraction * table[neighbour];
}

}   // namespace

libFXPingPongEnvelope::libFXPingPongEnvelope()
{
    // Has to precede the rendering: at 2048 samples per second, a point time of 1000 ms fills the
    // table exactly.
    CNPointEnvelope::setSampleRate(static_cast<float>(kTableSize));
    loadDefaultSettings();
    renderTable();
}

void libFXPingPongEnvelope::init(float levelMin, float levelMax, float timeMin, float timeMax, float curveMin,
                                 float curveMax, long unused)
{
    CNPointEnvelope::init(levelMin, levelMax, timeMin, timeMax, curveMin, curveMax, unused);
    flagForRendering();
}

void libFXPingPongEnvelope::setSampleRate(float rate)
{
    // The base gets the table rate again whatever the host passes; a rate of 0 or less keeps the
    // previous host rate.
    CNPointEnvelope::setSampleRate(static_cast<float>(kTableSize));
    if (rate > 0.0f) {
        mSampleRate = rate;
        // The positioning of the next block needs it before the table is rendered again.
        mSamplesPerEnvelopeSecond = rate;
    }
    flagForRendering();
}

void libFXPingPongEnvelope::setLoopMode(bool loop)
{
    storeLoopMode(loop);
}

float libFXPingPongEnvelope::processBlock(int /*n*/)
{
    // While rendering is switched off the flag stays set, so edits made meanwhile are picked up
    // once it is on again.
    if (mNeedsRendering.load() && mRenderingEnabled.load()) {
        renderTable();
    }
    if (isLoopMode() || mCompletedCycles < 1) {
        return mReadFunction(this);
    }
    // Past its only cycle, a one-shot envelope holds a value: a forward-backward pair finishes
    // where it began, a forward one at the end level.
    return mPingPongMode ? mTable[0] : mEndLevel;
}

DSP::CNPointEnvelope::ENV_POINT* libFXPingPongEnvelope::addPoint(int i, const ENV_POINT& point)
{
    ENV_POINT* first = CNPointEnvelope::addPoint(i, point);
    // The flag follows the edit, here and in the other editing methods. Set first, it could be
    // cleared by a render of the old points, and the change would not reach the table.
    flagForRendering();
    return first;
}

void libFXPingPongEnvelope::removePoint(int i)
{
    CNPointEnvelope::removePoint(i);
    flagForRendering();
}

void libFXPingPongEnvelope::updatePoint(int i)
{
    CNPointEnvelope::updatePoint(i);
    flagForRendering();
}

void libFXPingPongEnvelope::updatePoints()
{
    CNPointEnvelope::updatePoints();
    flagForRendering();
}

void libFXPingPongEnvelope::clearPoints()
{
    CNPointEnvelope::clearPoints();
    flagForRendering();
}

// Derives everything from the song position, so jumps in the song need no special handling. With a
// cycle of 88200 samples, position 110250 is a quarter into the second cycle, table position 512
// without an offset. In ping-pong mode that cycle runs backward, so the read position becomes 2048
// - 512 = 1536, and 1.25 / 2 elapsed pairs truncate to 0 completed.
void libFXPingPongEnvelope::reset(double songPositionSamples)
{
    CNPointEnvelope::reset(songPositionSamples);
    mReadFunction = read_forward;
    mReadingBackward = false;
    const double cycle = cycleSamples();
    if (cycle <= 0.0 || !std::isfinite(songPositionSamples)) {
        // Tempo 0 (or no length): the envelope stays at its start.
        mReadPosition = 0.0f;
        mCompletedCycles = 0;
        return;
    }
    const float position = static_cast<float>(offsetTablePosition(tablePosition(songPositionSamples, cycle)));
    double cyclesElapsed = songPositionSamples / cycle;
    mReadPosition = position;
    if (mPingPongMode) {
        double inPair = std::fmod(songPositionSamples, 2.0 * cycle);
        // std::fmod keeps the sign of the song position, so positions before the song start are
        // moved into the pair.
        if (inPair < 0.0) {
            inPair += 2.0 * cycle;
        }
        if (inPair >= cycle) {
            mReadingBackward = true;
            mReadFunction = read_backward;
            mReadPosition = static_cast<float>(kTableSize) - position;
        }
        cyclesElapsed /= 2.0;
    }
    // Clamped before the cast, because converting a double outside the int range is undefined.
    mCompletedCycles = static_cast<int>(std::clamp(cyclesElapsed, -1.0e9, 1.0e9));
}

void libFXPingPongEnvelope::setStartLevel(float level, bool update)
{
    CNPointEnvelope::setStartLevel(level, update);
    flagForRendering();
}

void libFXPingPongEnvelope::getCurrentPosition(int& index, float& fraction)
{
    if (!(isLoopMode() || mCompletedCycles < 1)) {
        return;
    }
    // Converts back to the points' time scale, where the table lasts 1000 ms: at a whole-numbered
    // sample rate, read position 512 gives 250 ms.
    const double positionMs = mReadPosition / static_cast<double>(kTableSize) * 1000.0 *
                              std::trunc(mSamplesPerEnvelopeSecond) / mSampleRate;
    double segmentStartMs = 0.0;
    for (int i = 0; i < getNumPoints(); ++i) {
        const ENV_POINT* point = getPoint(i);
        if (point == nullptr) {
            return;
        }
        // The end is exclusive, so a boundary belongs to the next point. A segment of zero length
        // never matches, which also keeps the division below from dividing by 0.
        if (positionMs >= segmentStartMs && positionMs < segmentStartMs + point->timeMs) {
            index = point->index;
            fraction = static_cast<float>((positionMs - segmentStartMs) / point->timeMs);
            return;
        }
        segmentStartMs += point->timeMs;
    }
}

void libFXPingPongEnvelope::getValueString_Level(float level, char* text)
{
    CNPointEnvelope::getValueString_Level(level, text);
}

void libFXPingPongEnvelope::getValueString_Time(ENV_POINT* point, float offsetMs, char* text)
{
    const double timeMs = point != nullptr ? point->timeMs : 0.0;
    // A null point counts as 0 ms, leaving just the offset. At 0.5 cycles per second a stored 500
    // ms is shown as 1000.00 ms.
    std::snprintf(text, kValueStringSize, "%.2f ms", (offsetMs + timeMs) / mCyclesPerSecond);
}

void libFXPingPongEnvelope::scaleTimesByTempo(float /*a*/, float /*b*/)
{
    flagForRendering();
}

double libFXPingPongEnvelope::getEnvSampleLen()
{
    return kTableSize;
}

void libFXPingPongEnvelope::setLengthQuarterMultiplier(float quarters)
{
    mLengthReciprocal = 1.0f / quarters;
    // Recomputed here and in setTempo, so the two can be called in either order. Four quarters at
    // 120 bpm give 0.25 x 2 = 0.5 cycles per second.
    mCyclesPerSecond = mLengthReciprocal * mBeatsPerSecond;
}

void libFXPingPongEnvelope::setTempo(float bpm)
{
    mBeatsPerSecond = bpm / 60.0f;
    mCyclesPerSecond = mLengthReciprocal * mBeatsPerSecond;
}

void libFXPingPongEnvelope::setOffsetPercent(float percent)
{
    if (!std::isfinite(percent)) {
        return;
    }
    mOffsetPercent.store(percent);
    // A negative offset starts the cycle that far before the table's end.
    const int offset = static_cast<int>(std::trunc(static_cast<double>(percent) * 2047.0)) % kTableSize;
    // Stored as 0 .. 2047, so that offsetTablePosition needs at most one subtraction: 0.25 gives
    // 511 and -0.25 gives 2048 - 511 = 1537.
    mTableStartOffset.store(offset < 0 ? offset + kTableSize : offset);
}

void libFXPingPongEnvelope::setUpdateState(bool enabled)
{
    mRenderingEnabled.store(enabled);
    if (enabled) {
        flagForRendering();
    }
}

int libFXPingPongEnvelope::getCurrentSyncDelta(double songPositionSamples)
{
    const double cycle = cycleSamples();
    // Guards the integer remainder: no cycle, or one shorter than a sample, has no distance.
    if (!(cycle >= 1.0 && cycle < 2147483647.0) || !std::isfinite(songPositionSamples)) {
        return 0;
    }
    const double position = tablePosition(songPositionSamples, cycle);
    const int whole = static_cast<int>(cycle);
    // With a cycle of 88200 samples, song position 22050 leaves 66150. The remainder turns the
    // full cycle found at a cycle start into 0.
    return static_cast<int>(cycle - position / static_cast<double>(kTableSize) * cycle) % whole;
}

void libFXPingPongEnvelope::loadDefaultSettings()
{
    // One hold, so the audio thread never renders the envelope half replaced.
    AutoLock lock(&getLock());
    // The base versions are called by name, so the table is flagged once, after the last change.
    CNPointEnvelope::clearPoints();
    CNPointEnvelope::addPoint(-1, kDefaultPoint);
    CNPointEnvelope::setStartLevel(0.0f, true);
    flagForRendering();
}

float libFXPingPongEnvelope::read_forward(libFXPingPongEnvelope* envelope)
{
    return envelope != nullptr ? readTable(envelope->mTable, envelope->mReadPosition, 1) : 0.0f;
}

float libFXPingPongEnvelope::read_backward(libFXPingPongEnvelope* envelope)
{
    return envelope != nullptr ? readTable(envelope->mTable, envelope->mReadPosition, -1) : 0.0f;
}

void libFXPingPongEnvelope::renderTable()
{
    // The whole table under one hold of the lock, so an edit never lands half way through.
    AutoLock lock(&getLock());
    // Cleared before the points are read: an edit that sets the flag later causes another render,
    // whereas clearing it at the end could lose that request.
    mNeedsRendering.store(false);
    CNPointEnvelope::reset(0.0);
    for (float& entry : mTable) {
        // Must name the base: the override would read this table instead of running the points.
        // Each call advances one sample, filling one entry.
        entry = CNPointEnvelope::processBlock(1);
    }
    mEndLevel = getNumPoints() > 0 ? getEndLevel() : 0.0f;
    mSamplesPerEnvelopeSecond = static_cast<float>(getEnvSampleLen() * mSampleRate / kTableSize);
}

double libFXPingPongEnvelope::cycleSamples() const
{
    // The negated test also catches NaN. An infinite rate, from a length of 0, yields a cycle of 0
    // and is turned away by the check below.
    if (!(mCyclesPerSecond > 0.0f)) {
        return 0.0;
    }
    const double cycle = static_cast<double>(mSamplesPerEnvelopeSecond) / mCyclesPerSecond;
    return std::isfinite(cycle) && cycle > 0.0 ? cycle : 0.0;
}

double libFXPingPongEnvelope::offsetTablePosition(double position) const
{
    const int offset = mTableStartOffset.load();
    if (offset == 0) {
        return position;
    }
    position += offset;
    return position >= kTableSize ? position - kTableSize : position;
}

double libFXPingPongEnvelope::tablePosition(double songPositionSamples, double cycle) const
{
    double position = std::fmod(songPositionSamples, cycle) / cycle * kTableSize;
    if (position < 0.0) {
        // A quarter cycle before the song start gives -512, which becomes 1536, so the cycles line
        // up across position 0.
        position = kTableSize - std::fmod(-position, static_cast<double>(kTableSize));
    }
    return position;
}

}   // namespace libFX
