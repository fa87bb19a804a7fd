// The Chopline's DSP wrapper.
#include "libFXChopline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

using namespace Chopline;

namespace {

// List values arrive as floats: 0.02 keeps 2.9999 from becoming 2.
int listValue(float value)
{
    // The int cast cuts towards zero, so the small push goes away from zero on both sides: -2.9999
    // becomes -3.0199 and then -3, just as 2.9999 ends as 3.
    return int(value >= 0.0f ? value + 0.02f : value - 0.02f);
}

}   // namespace

libFXChopline::libFXChopline()
{
    mChopline.setSampleRate(44100.0f);
    mChopline.setEnabled(true);
}

libFXChopline::~libFXChopline() = default;

void libFXChopline::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN fails here too; isfinite then catches infinity.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    mChopline.setSampleRate(rate);
}

void libFXChopline::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    CFXBase::setTempo(bpm);
    mChopline.setTempo(bpm);
}

void libFXChopline::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kMix:
        mChopline.setMix(value);
        break;
    case kSpeed: {
        const int speed = std::clamp(listValue(value), 0, kQZSpeedCount - 1);
        mSpeedIndex = speed;
        mChopline.setSpeedIndex(speed);
        break;
    }
    case kLength: {
        const int length = std::clamp(listValue(value), 1, CChopline::kMaxTicks);
        mPatternLength = length;
        mChopline.setPatternLength(length);
        break;
    }
    case kOffset:
        // The engine is not told the offset; positionInSamples works it into the clock position
        // instead.
        mOffset = std::clamp(listValue(value), -CChopline::kMaxTicks, CChopline::kMaxTicks);
        break;
    case kShuffle:
        mChopline.setShuffle(value);
        break;
    case kMode:
        mChopline.setMode(int(value));
        break;
    case kWidth:
        mChopline.setWidth(value);
        break;
    case kGate:
        mChopline.setGateLenth(value);
        break;
    case kDecay:
        mChopline.setDecay(value);
        break;
    case kContour:
        mChopline.setContour(value);
        break;
    case kFreeRun:
        mFreeRun = value > 0.5f;
        break;
    default:
        break;
    }
}

void libFXChopline::reset()
{
    CFXBase::reset();
    mChopline.resyncClock(0.0, true);
}

double libFXChopline::positionInSamples(double quarterNotes) const
{
    // Ticks times the speed multiplier times 4 gives quarter notes. With offset -4, length 16 and
    // a multiplier of 0.0625, 12 ticks add 3 quarters; at 120 bpm and 44100 Hz, song position 0
    // then gives 3 * 60 / 120 * 44100 = 66150 samples.
    const double whole = double(mOffset) + double(mPatternLength);
    const double speed = gQZSpeedMultiplier[std::clamp(int(mSpeedIndex), 0, kQZSpeedCount - 1)];
    return (quarterNotes + whole * speed * 4.0) * 60.0 / double(mTempo) * double(mSampleRate);
}

void libFXChopline::process(float** in, float** out, int frames, Tarsis::CHostTimeInfo& time)
{
    if (!in || !out || frames <= 0) {
        return;
    }
    for (int c = 0; c < 2; ++c) {
        // Everything after this copy works in place on out, so bypass can simply return. Equal
        // pointers need no copy, and memmove allows buffers that overlap.
        if (in[c] != out[c]) {
            std::memmove(out[c], in[c], sizeof(float) * size_t(frames));
        }
    }
    if (mBypass) {
        return;
    }
    const bool playing = time.playing;
    const bool justStarted = playing && !mWasPlaying;
    const bool freeRun = mFreeRun;
    // Not finite (a host without a position): the clock keeps its place.
    const double position = positionInSamples(time.quarterNotePosition);

    if (!playing && !freeRun) {
        mChopline.resyncClock(position, false);
        mChopline.stop();
        mChopline.release(out, frames);
        mWasPlaying = playing;
        return;
    }
    bool active = false;
    int tick = 0;
    float phase = 0.0f;
    mChopline.getCurrentPostion(active, tick, phase);
    // A transport start cancels busy, so a free-running clock is placed once at the host's
    // position even if the engine was already active. On later calls busy holds and free run
    // leaves the clock alone; without free run it is placed on each call.
    const bool busy = (active || mChopline.isStartPending()) && !justStarted;
    if (!(freeRun && busy)) {
        mChopline.resyncClock(position, !busy);
    }
    mChopline.process(out, frames);
    mWasPlaying = playing;
}

}   // namespace libFX
