// CFastLFO: shape selection, start phases and the per-sample functions of the eight shapes.
#include "CFastLFO.h"

#include "GeneratorBase.h"

#include <algorithm>
#include <cmath>

namespace DSP {
namespace Generators {

namespace {

// Produces one LFO value per getSample call through a member function pointer that setShape
// selects. computeStep turns frequency and rate into rotation coefficients and phase increments
// without touching the running position. restart puts the position at the origin and
// applyStartPhase then moves it to the stored start phase; the other way round, restart would wipe
// that move. For the sine shapes and the saw the move is prepared in the pending fields, which
// getSample takes over before computing its next value, while triangle and square move at once.
constexpr double kTwoPi = 6.283185307179586;

enum Shape : int
{
    kSine = 0,
    kTriangle = 1,
    kSaw = 2,
    kDoubleSine = 3,
    kAbsDoubleSine = 4,
    kRandomSquare = 5,
    kRandomTriangle = 6,
    kSquare = 7,
};

// Turns the phasor (x, y) = (-cos a, sin a) on by angle radians, keeping it on the unit circle.
void rotate(double& x, double& y, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // With x = -cos a and y = sin a these two lines give -cos(a + angle) and sin(a + angle).
    // Dividing by the length removes rounding drift, and a zero length falls back to angle 0.
    const double rotatedX = x * c + y * s;
    const double rotatedY = y * c - x * s;
    const double length = std::hypot(rotatedX, rotatedY);
    x = length > 0.0 ? rotatedX / length : -1.0;
    y = length > 0.0 ? rotatedY / length : 0.0;
}

// Whole cycles off a phase above 1, leaving it in (0, 1]: 2.5 gives 0.5, 2 gives 1.
double reduceToOneCycle(double phase)
{
    // Phases of 1 or less, negative ones included, pass through unchanged, so the callers limit
    // the lower end themselves.
    return phase > 1.0 ? phase - std::ceil(phase) + 1.0 : phase;
}

// Phase back into [0, 1) once it has run past either end.
template <typename T> T wrapPhase(T phase)
{
    // A negative phase wraps from the top: -0.25 gives 0.75.
    return phase >= T(1) || phase < T(0) ? phase - std::floor(phase) : phase;
}

}   // namespace

double empty_lfo()
{
    return 0.0;
}

CFastLFO::CFastLFO()
{
    computeStep();
    restart();
}

void CFastLFO::setShape(int shape)
{
    if (shape == mShape) {
        return;
    }
    mShape = shape;
    switch (shape) {
    case kSine:
        mFunction = &CFastLFO::sine_lfo_function;
        break;
    case kTriangle:
        mFunction = &CFastLFO::tri_lfo_function;
        break;
    case kSaw:
        mFunction = &CFastLFO::saw_lfo_function;
        break;
    case kDoubleSine:
        mFunction = &CFastLFO::double_sine_lfo_function;
        break;
    case kAbsDoubleSine:
        mFunction = &CFastLFO::abs_double_sine_lfo_function;
        break;
    case kRandomSquare:
        mFunction = &CFastLFO::random_sqr_lfo_function;
        break;
    case kRandomTriangle:
        mFunction = &CFastLFO::random_tri_lfo_function;
        break;
    case kSquare:
        mFunction = &CFastLFO::square_lfo_function;
        break;
    default:
        mFunction = &CFastLFO::no_lfo_function;
        break;
    }
    // Has to follow the assignment of mShape, because the increment depends on the shape.
    computeStep();
    restart();
    applyStartPhase();
}

void CFastLFO::setFrequency(double hz)
{
    if (!std::isfinite(hz)) {
        return;
    }
    mFrequencyHz = hz;
    computeStep();
}

void CFastLFO::setSampleRate(double rate)
{
    // The negated comparison also rejects a NaN; the second test rejects infinity.
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    computeStep();
    restart();
    applyStartPhase();
}

void CFastLFO::reset()
{
    restart();
    applyStartPhase();
}

void CFastLFO::setStartPhase(double cycles)
{
    if (!std::isfinite(cycles)) {
        return;
    }
    mStartPhase = cycles;
    applyStartPhase();
}

double CFastLFO::getSample()
{
    if (mPending) {
        takePendingState();
    }
    return (this->*mFunction)();
}

double CFastLFO::convert_sync_to_frequency(int type, double bpm)
{
    static constexpr double kQuarterMultipliers[8] = {1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 4.0,
                                                      1.0 / 2.0,  1.0,        2.0,       4.0};
    // At 120 bpm this is 2, so type 4 gives 0.5 Hz, its dotted form 12 gives 0.75 Hz and its
    // triplet form 20 gives 0.333 Hz.
    const double quartersPerSecond = bpm / 60.0;
    if (type >= 1 && type <= 8) {
        return quartersPerSecond * kQuarterMultipliers[type - 1];
    }
    if (type >= 9 && type <= 16) {
        return quartersPerSecond * kQuarterMultipliers[type - 9] * 1.5;
    }
    if (type >= 17 && type <= 24) {
        return quartersPerSecond * kQuarterMultipliers[type - 17] * 2.0 / 3.0;
    }
    return 1.0;
}

void CFastLFO::computeStep()
{
    const double w = kTwoPi * mFrequencyHz / mSampleRate;
    mCos = std::cos(w);
    mSin = std::sin(w);
    mCos2 = std::cos(2.0 * w);
    mSin2 = std::sin(2.0 * w);
    // A triangle cycle travels 4 units (0 to 1, down to -1, back to 0), so its step is four times
    // the plain one. The same factor makes the random shapes wrap, and so draw a value, four times
    // per LFO cycle.
    const bool quarterSteps = mShape == kTriangle || mShape == kRandomSquare || mShape == kRandomTriangle;
    mIncrement = (quarterSteps ? 4.0 : 1.0) * mFrequencyHz / mSampleRate;
    mSquareIncrement = static_cast<float>(mFrequencyHz) / static_cast<float>(mSampleRate);
}

void CFastLFO::restart()
{
    // Drops a prepared move as well. The random state and the last random values are left alone,
    // so a restart does not replay the same sequence.
    mPending = false;
    mX = mX2 = -1.0;
    mY = mY2 = 0.0;
    mAppliedStartPhase = mAppliedStartPhase2 = 0.0;
    mTriangleValue = 0.0;
    mTriangleSlope = 1.0;
    mTriangleCycle = 0.0;
    mPhase = 0.0;
    mSquarePhase = 0.0f;
}

void CFastLFO::applyStartPhase()
{
    const double phase = mStartPhase;
    switch (mShape) {
    case kSine:
    case kDoubleSine:
    case kAbsDoubleSine: {
        // The pending phasors are the current ones turned on by the change of the start phase.
        if (!mPending) {
            // Copied only when nothing is waiting: a second change before the next sample must
            // turn the already pending phasor, because the applied phase counts the first change.
            mPendingX = mX;
            mPendingY = mY;
            mPendingX2 = mX2;
            mPendingY2 = mY2;
            mPendingPhase = mPhase;
        }
        // Only the difference is turned, so the running position is kept: going from 0.25 to 0.5
        // cycles advances the phasor by a quarter turn wherever it stands.
        const double delta = phase - mAppliedStartPhase;
        const double delta2 = 2.0 * phase - mAppliedStartPhase2;
        if (delta != 0.0) {
            rotate(mPendingX, mPendingY, kTwoPi * delta);
            mAppliedStartPhase = phase;
            mPending = true;
        }
        if (mShape == kDoubleSine && delta2 != 0.0) {
            rotate(mPendingX2, mPendingY2, kTwoPi * delta2);
            mAppliedStartPhase2 = 2.0 * phase;
            mPending = true;
        }
        break;
    }
    case kTriangle: {
        // Negative phases count as 0. The four quarters then give value and direction: 0.1 is 0.4
        // rising, 0.6 is -0.4 falling, 0.8 is -0.8 rising, and 1 is 0 rising, the same as phase 0.
        const double p = reduceToOneCycle(std::max(0.0, phase));
        if (p < 0.25) {
            mTriangleValue = 4.0 * p;
            mTriangleSlope = 1.0;
        } else if (p < 0.5) {
            mTriangleValue = 1.0 - 4.0 * (p - 0.25);
            mTriangleSlope = -1.0;
        } else if (p < 0.75) {
            mTriangleValue = -4.0 * (p - 0.5);
            mTriangleSlope = -1.0;
        } else {
            mTriangleValue = 4.0 * (p - 0.75) - 1.0;
            mTriangleSlope = 1.0;
        }
        mTriangleValue = std::clamp(mTriangleValue, -1.0, 1.0);
        mTriangleCycle = p;
        break;
    }
    case kSaw: {
        const double p = reduceToOneCycle(phase);
        // takePendingState copies every pending field, so the phasors are carried along unchanged;
        // otherwise an outdated pair would overwrite them.
        mPendingX = mX;
        mPendingY = mY;
        mPendingX2 = mX2;
        mPendingY2 = mY2;
        mPendingPhase = std::clamp(p, 0.0, 1.0);
        mPending = true;
        break;
    }
    case kSquare:
        mSquarePhase = wrapPhase(static_cast<float>(phase));
        break;
    default:
        break;   // the random shapes and no shape have no start phase
    }
}

void CFastLFO::takePendingState()
{
    mX = mPendingX;
    mY = mPendingY;
    mX2 = mPendingX2;
    mY2 = mPendingY2;
    mPhase = mPendingPhase;
    mPending = false;
}

float CFastLFO::drawRandom()
{
    return GeneratorBase::drawRandomValue(mRandomState, kRandomMultiplier);
}

double CFastLFO::sine_lfo_function()
{
    // Turns the phasor by one step. The new y waits in a local because the next line still needs
    // the old mY.
    const double y = mY * mCos - mX * mSin;
    mX = mX * mCos + mY * mSin;
    mY = y;
    return y;
}

double CFastLFO::tri_lfo_function()
{
    // A step past either peak is reflected and the direction flips: 1.2 becomes 0.8 and -1.2
    // becomes -0.8.
    const double v = mTriangleValue + mTriangleSlope * mIncrement;
    if (v > 1.0) {
        mTriangleValue = std::floor(v) + 1.0 - v;
        mTriangleSlope = -mTriangleSlope;
    } else if (v < -1.0) {
        mTriangleValue = -1.0 - v - std::floor(-v);
        mTriangleSlope = -mTriangleSlope;
    } else {
        mTriangleValue = v;
    }
    mTriangleCycle += mIncrement * 0.25;
    if (mTriangleCycle >= 1.0) {
        mTriangleCycle = 0.0;
    }
    return mTriangleValue;
}

double CFastLFO::saw_lfo_function()
{
    mPhase += mIncrement;
    // The lower test serves negative frequencies, whose phase runs backwards.
    if (mPhase > 1.0 || mPhase < 0.0) {
        mPhase -= std::floor(mPhase);
    }
    return 1.0 - 2.0 * mPhase;
}

double CFastLFO::double_sine_lfo_function()
{
    const double y1 = sine_lfo_function();
    const double y2 = mY2 * mCos2 - mX2 * mSin2;
    mX2 = mX2 * mCos2 + mY2 * mSin2;
    mY2 = y2;
    // Halving the sum keeps two full-scale sines within -1 to 1.
    return 0.5 * (y1 + y2);
}

double CFastLFO::abs_double_sine_lfo_function()
{
    const double y = sine_lfo_function();
    return y >= 0.0 ? y : -0.5 * y;
}

double CFastLFO::random_sqr_lfo_function()
{
    mPhase += mIncrement;
    // A new value is drawn only on a wrap and held until the next one.
    if (mPhase >= 1.0 || mPhase < 0.0) {
        mPhase -= std::floor(mPhase);
        mRandomValue = drawRandom();
    }
    return mRandomValue;
}

double CFastLFO::random_tri_lfo_function()
{
    mPhase += mIncrement;
    if (mPhase >= 1.0 || mPhase < 0.0) {
        mPhase -= std::floor(mPhase);
        const double next = drawRandom();
        mRandomDifference = next - mRandomValue;
        mRandomValue = next;
    }
    // Ramps from the previous value to the newest: after 0.2 a draw of 0.6 makes the difference
    // 0.4, so phase 0 gives 0.2, phase 0.5 gives 0.4 and phase near 1 approaches 0.6.
    return mRandomValue - mRandomDifference * (1.0 - mPhase);
}

double CFastLFO::square_lfo_function()
{
    mSquarePhase = wrapPhase(mSquarePhase + mSquareIncrement);
    return mSquarePhase >= 0.5f ? -1.0 : 1.0;
}

}   // namespace Generators
}   // namespace DSP
