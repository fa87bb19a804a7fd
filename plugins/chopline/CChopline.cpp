// The gate pattern engine: settings, timing, pattern and the per-sample gate.
#include "CChopline.h"

#include "CoreStringListHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace libFX {

namespace {

// Turns the gate's settings and pattern edits into the values that the clock and the per-sample
// gate read. Setters refuse or clamp unusable arguments, store the rest and at once derive what
// depends on them. The sample rate feeds both the tick timing and the contour coefficient, while
// tempo and speed feed the timing alone. Pattern edits go through setTick into one row, and
// notifyPatternChanged then brings the second row into line in mono mode.
constexpr double kReferenceRate = 44100.0;
constexpr int kShuffledAt32nd = 2;   // speed indexes whose ticks shuffle
constexpr int kShuffledAt16th = 3;

bool isUsable(float value)
{
    return std::isfinite(value);
}

// NaN and both infinities become 1, the cleared level; the finite test comes first because
// std::clamp would let NaN through. -0.2 becomes 0 and 1.7 becomes 1.
float clampLevel(float level)
{
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f;
}

// The clamp turns a negative lookup result into entry 0, so the result can index the table
// directly.
int indexIn(const char* text, const char* const* list, int count)
{
    const int index = Core::getIndexOfStringListItem(text, const_cast<const char**>(list), count);
    return std::clamp(index, 0, count - 1);
}

}   // namespace

CChopline::CChopline()
{
    clearPattern();
    precalculateProcessData();
    computeContourCoefficient();
    setSampleRate(44100.0f);
    // Comes last because it evaluates the gate at tick 0 from the pattern and the derived values
    // to set the smoothed gains.
    stop();
}

// Settings

void CChopline::setSampleRate(float rate)
{
    // The negated comparison also catches NaN, for which rate > 0 is false.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    mRateRatio = float(kReferenceRate / rate);
    // At 44100 Hz this is 1000 / 44100, about 0.0227 per sample, so a gain takes about 44 samples
    // from 0 to 1.
    mEdgeStep = float(1000.0 / (kEdgeRampMs * rate));
    precalculateProcessData();
    computeContourCoefficient();
}

void CChopline::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    mTempo = bpm;
    precalculateProcessData();
}

void CChopline::setSpeedIndex(int index)
{
    mSpeedIndex = std::clamp(index, 0, kQZSpeedCount - 1);
    precalculateProcessData();
}

void CChopline::setContour(float contour)
{
    if (!isUsable(contour)) {
        return;
    }
    mContour = contour;
    computeContourCoefficient();
}

void CChopline::setGateLenth(float gate)
{
    if (!isUsable(gate)) {
        return;
    }
    mGateLength = gate;
    // Gate 0 leaves 0.5 of the tick open (inverse 2), 0.5 leaves 0.75, and 1 leaves exactly 1,
    // which snapshot() compares with to detect a full gate.
    const float effective = 1.0f - 0.5f * (1.0f - std::clamp(gate, 0.0f, 1.0f));
    mGateEffective = effective;
    mInverseGate = 1.0f / effective;
}

void CChopline::setShuffle(float shuffle)
{
    if (!isUsable(shuffle)) {
        return;
    }
    mShuffle = shuffle;
    // At most 0.75, so 1 - delay stays at 0.25 or more where shapeOf divides by it.
    mShuffleDelay = 0.75f * std::clamp(shuffle, 0.0f, 1.0f);
}

void CChopline::setMix(float mix)
{
    if (isUsable(mix)) {
        mMix = mix;
    }
}

void CChopline::setWidth(float width)
{
    if (isUsable(width)) {
        mWidth = width;
    }
}

void CChopline::setDecay(float decay)
{
    if (isUsable(decay)) {
        mDecay = decay;
    }
}

void CChopline::setMode(int mode)
{
    mMode = mode == kModeStereo ? kModeStereo : kModeMono;
}

void CChopline::setPatternLength(int ticks)
{
    mPatternLength = std::clamp(ticks, 1, kMaxTicks);
}

void CChopline::precalculateProcessData()
{
    const double rate = mSampleRate;
    // At 120 BPM and 44100 Hz a whole note is 88200 samples. A multiplier of 0.0625 would make a
    // tick 5512.5 samples, and 5 ms, 220.5 samples, would be 0.04 of it.
    const double wholeNote = 4.0 * 60.0 / double(mTempo) * rate;
    // A tick shorter than one sample would skip ticks; the clock steps one tick per sample at most.
    const double tick =
        std::max(gQZSpeedMultiplier[std::clamp(int(mSpeedIndex), 0, kQZSpeedCount - 1)] * wholeNote, 1.0);
    mTickLength = tick;
    mTickReciprocal = 1.0 / tick;
    mFiveMsFraction = rate * 0.001 * 5.0 / tick;
}

void CChopline::computeContourCoefficient()
{
    // At 44100 Hz contour 1 gives c = 1 and coefficient 1, no smoothing beyond the edge limit;
    // contour 0 gives c = 0 and 0.0005. The fourth power keeps the middle slow: 0.5 gives c =
    // 0.083 and about 0.00055. The rate ratio halves the result at 88200 Hz, and the cap at 1
    // matters below 44100 Hz, where the ratio exceeds 1.
    const double u = 1.0 - double(mContour);
    const double c = 1.0 - 11.0 * u / (10.0 * u + 1.0);
    mContourCoefficient = float(std::min(1.0, (0.9995 * c * c * c * c + 0.0005) * double(mRateRatio)));
}

// Pattern

void CChopline::clearPattern()
{
    for (auto& row : mRows) {
        for (Tick& tick : row) {
            tick.on = 1;
            tick.level = 1.0f;
            tick.secondLevel = 1.0f;
            tick.link = 0;
            tick.chainLevel = 1.0f;
        }
    }
}

void CChopline::notifyPatternChanged()
{
    if (mMode != kModeMono) {
        return;
    }
    // Copies all kMaxTicks, not just the pattern length, so the rows still agree when the pattern
    // is lengthened later.
    for (int i = 0; i < kMaxTicks; ++i) {
        mRows[1][i] = mRows[0][i];
    }
}

CChopline::TickValues CChopline::getTick(int row, int index) const
{
    if (row < 0 || row >= kRowCount || index < 0 || index >= kMaxTicks) {
        return {};
    }
    const Tick& tick = mRows[row][index];
    return {tick.on != 0, tick.level, tick.secondLevel, tick.link, tick.chainLevel};
}

void CChopline::setTick(int row, int index, const TickValues& values)
{
    if (row < 0 || row >= kRowCount || index < 0 || index >= kMaxTicks) {
        return;
    }
    Tick& tick = mRows[row][index];
    tick.on = values.on ? 1 : 0;
    tick.level = clampLevel(values.level);
    tick.secondLevel = clampLevel(values.secondLevel);
    tick.link = values.link != 0 ? 1 : 0;
    tick.chainLevel = clampLevel(values.chainLevel);
}

// Labels and texts

int CChopline::getSpeedIndexFromString(const char* text)
{
    return indexIn(text, gQZSpeedLabels, kQZSpeedCount);
}

int CChopline::getDelayIndexFromString(const char* text)
{
    return indexIn(text, gQZDelayLables, kQZDelayCount);
}

int CChopline::getFadeIndexFromString(const char* text)
{
    return indexIn(text, gQZFadeInOutLables, kQZFadeCount);
}

void CChopline::renderQZSpeed(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    // The 0.01 absorbs float error just below a whole index: 2.995 gives 3, 2.98 gives 2. The
    // range is tested on the float, so NaN or a huge value is never converted to int and the text
    // stays empty.
    const float index = std::trunc(value + 0.01f);
    text[0] = '\0';
    if (index >= 0.0f && index < float(kQZSpeedCount)) {
        std::snprintf(text, 16, "%s", gQZSpeedLabels[int(index)]);
    }
}

void CChopline::renderQZMode(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, 8, "%s", value < 0.5f ? "Mono" : "Stereo");
    }
}

void CChopline::renderTickLevel(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, 16, "%.2f%%", double(value) * 100.0);
    }
}

bool CChopline::doCheckShuffle(int tick, int speedIndex)
{
    // Ticks 2, 6, 10 at 1/32 and 1, 3, 5 at 1/16: both pick the off-beat sixteenths.
    return (speedIndex == kShuffledAt32nd && tick % 4 == 2) ||
           (speedIndex == kShuffledAt16th && tick % 2 == 1);
}

}   // namespace libFX
