// The gate pattern engine: the clock and the per-sample gate.
#include "CChopline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace libFX {

namespace {

constexpr float kDenormalGuard = 1e-19f;

}   // namespace

CChopline::Snapshot CChopline::snapshot() const
{
    Snapshot s{};
    s.rows[0] = mRows[0];
    s.rows[1] = mRows[1];
    s.length = std::clamp(int(mPatternLength), 1, kMaxTicks);
    s.speedIndex = mSpeedIndex;
    s.stereo = mMode == kModeStereo;
    s.inverseGate = mInverseGate;
    s.fullGate = s.inverseGate == 1.0;
    s.tickLength = mTickLength;
    s.tickReciprocal = mTickReciprocal;
    const double glide = mFiveMsFraction;
    s.glideStart = 1.0 - glide;
    s.inverseGlide = glide > 0.0 ? 1.0 / glide : 0.0;
    const double decay = mDecay;
    s.decayStart = 1.0 - decay;
    s.inverseDecay = decay > 0.0 ? 1.0 / decay : 0.0;
    s.width = mWidth;
    s.mix = mMix;
    s.contourCoefficient = mContourCoefficient;
    s.edgeStep = mEdgeStep;
    s.shuffleDelay = mShuffleDelay;
    return s;
}

CChopline::TickShape CChopline::shapeOf(const Tick* row, int tick, double delay, const Snapshot& s)
{
    const Tick& current = row[tick];
    const Tick& next = row[(tick + 1) % s.length];
    const bool nextOn = next.on.load() != 0;
    const bool linked = current.link.load() != 0;
    TickShape shape{};
    shape.on = current.on.load() != 0;
    shape.held = linked && nextOn;
    shape.shaped = !linked || tick >= s.length - 1;
    // A tick tied to from the one before plays at the tie's level.
    const bool tiedInto = tick >= 1 && row[tick - 1].link.load() != 0;
    shape.level = shape.held || tiedInto ? current.chainLevel.load() : current.level.load();
    shape.glideTarget = s.fullGate && nextOn ? next.level.load() : 0.0f;
    shape.delay = delay;
    shape.scale = s.inverseGate / (1.0 - delay);
    return shape;
}

float CChopline::gateValue(const TickShape& shape, double phase, const Snapshot& s)
{
    if (!shape.on || phase < shape.delay) {
        return 0.0f;   // off, or a shuffled tick that has not begun
    }
    // Position within the open part of the tick: 0 where it opens, 1 where it closes.
    const double x = (phase - shape.delay) * shape.scale;
    if (!shape.held && x > 1.0) {
        return 0.0f;
    }
    float value = shape.level;
    if (shape.shaped) {
        if (s.inverseDecay > 0.0) {
            // The level falls quadratically to 0 over the last decay fraction of the open part.
            const double fall = std::clamp(1.0 - (x - s.decayStart) * s.inverseDecay, 0.0, 1.0);
            value *= float(fall * fall);
        } else if (x >= s.glideStart && s.inverseGlide > 0.0) {
            // A linear 5 ms glide to the next tick's level (gate open over the whole tick) or to
            // silence at the end of the open part.
            const double rest = std::clamp(1.0 - (x - s.glideStart) * s.inverseGlide, 0.0, 1.0);
            value -= (value - shape.glideTarget) * float(1.0 - rest);
        }
    }
    return value;
}

double CChopline::steadyUntil(const TickShape& shape, double phase, const Snapshot& s)
{
    if (!shape.on) {
        return 1.0;
    }
    if (phase < shape.delay) {
        return shape.delay;
    }
    // The open part changes where its decay or glide begins, and closes at 1 unless held.
    double change = shape.held ? std::numeric_limits<double>::infinity() : 1.0;
    if (shape.shaped && s.inverseDecay > 0.0) {
        change = std::min(change, s.decayStart);
    } else if (shape.shaped && s.inverseGlide > 0.0) {
        change = std::min(change, s.glideStart);
    }
    const double x = (phase - shape.delay) * shape.scale;
    if (x > 1.0 && !shape.held) {
        return 1.0;   // closed for the rest of the tick
    }
    if (x >= change) {
        return phase;
    }
    return std::min(1.0, shape.delay + change / shape.scale);
}

float CChopline::shuffleDelayAt(const Tick* row, int tick, const Snapshot& s)
{
    if (tick <= 0 || !doCheckShuffle(tick, s.speedIndex)) {
        return 0.0f;
    }
    // A tie into this tick is never broken by shuffle.
    const Tick& before = row[tick - 1];
    if (before.on.load() != 0 && before.link.load() != 0) {
        return 0.0f;
    }
    // At 1/16 half the delay: the shift is the same time at both speeds.
    return s.speedIndex == 3 ? 0.5f * s.shuffleDelay : s.shuffleDelay;
}

// Clock

void CChopline::setEnabled(bool enabled)
{
    mEnabled = enabled;
    mRunning = false;
    mStartCountdown = enabled ? 1 : -1;
}

void CChopline::restart(int samples)
{
    mStartCountdown = mEnabled ? std::max(samples, 0) : -1;
}

void CChopline::stop()
{
    const Snapshot s = snapshot();
    const int tick = std::clamp(int(mTick), 0, s.length - 1);
    const double phase = mPhase;
    mRunning = false;
    const float left = gateValue(s.rows[0], tick, phase, mRowDelay[0], s);
    mSmoothed[0] = left;
    mSmoothed[1] = s.stereo ? gateValue(s.rows[1], tick, phase, mRowDelay[1], s) : left;
    mTick = 0;
    mPhase = 0.0;
    mStartCountdown = -1;
}

void CChopline::resyncClock(double position, bool resetLevels)
{
    const Snapshot s = snapshot();
    const double tickLength = mTickLength;
    if (!std::isfinite(position) || !(tickLength > 0.0)) {
        return;
    }
    double u = std::fmod(position / tickLength, double(s.length));
    if (u < 0.0) {
        u += double(s.length);
    }
    if (!(u >= 0.0 && u < double(s.length))) {
        u = 0.0;   // a tiny negative position rounded up to the length
    }
    const int tick = std::min(int(u), s.length - 1);
    const double phase = u - double(tick);
    mTick = tick;
    mPhase = phase;
    if (resetLevels) {
        mRowDelay[0] = 0.0f;
        mRowDelay[1] = 0.0f;
        const float left = gateValue(s.rows[0], tick, phase, 0.0, s);
        mSmoothed[0] = left;
        mSmoothed[1] = s.stereo ? gateValue(s.rows[1], tick, phase, 0.0, s) : left;
    }
    mRunning = true;
    mStartCountdown = -1;
    mRowDelay[0] = shuffleDelayAt(s.rows[0], tick, s);
    mRowDelay[1] = shuffleDelayAt(s.rows[1], tick, s);
}

void CChopline::getCurrentPostion(bool& active, int& tick, float& phase) const
{
    active = mRunning;
    tick = mTick;
    phase = float(mPhase.load());
}

void CChopline::process(float** buffers, int frames)
{
    if (!buffers || !buffers[0] || !buffers[1] || frames <= 0) {
        return;
    }
    const Snapshot s = snapshot();
    int countdown = mStartCountdown;
    bool running = mRunning;
    // A pattern that became shorter since the last block: the clock stays inside it.
    int tick = mTick;
    if (tick < 0 || tick >= s.length) {
        tick = ((tick % s.length) + s.length) % s.length;
    }
    double phase = mPhase;
    if (!(phase >= 0.0 && phase < 1.0)) {
        phase = 0.0;
    }
    float delay[kRowCount] = {mRowDelay[0], mRowDelay[1]};
    float smooth[kRowCount] = {mSmoothed[0], mSmoothed[1]};
    float wet = mWet;
    const float keep = 1.0f - s.contourCoefficient;
    // The rows' shapes of the current tick, taken again whenever the tick changes.
    TickShape shapes[kRowCount] = {shapeOf(s.rows[0], tick, delay[0], s),
                                   shapeOf(s.rows[1], tick, delay[1], s)};
    float* left = buffers[0];
    float* right = buffers[1];

    for (int i = 0; i < frames;) {
        if (!running || countdown >= 0) {
            if (countdown == 0) {
                countdown = -1;
                tick = 0;
                phase = 0.0;
                delay[0] = delay[1] = 0.0f;
                running = true;
                shapes[0] = shapeOf(s.rows[0], 0, 0.0, s);
                shapes[1] = shapeOf(s.rows[1], 0, 0.0, s);
                smooth[0] = gateValue(shapes[0], 0.0, s);
                smooth[1] = s.stereo ? gateValue(shapes[1], 0.0, s) : smooth[0];
            } else if (countdown > 0) {
                --countdown;
            }
        }
        if (!running) {
            ++i;
            continue;
        }

        const float gateLeft = gateValue(shapes[0], phase, s);
        const float gateRight = s.stereo ? gateValue(shapes[1], phase, s) : gateLeft;
        // Width 1 keeps the rows apart; width 0 lets both channels follow the louder row.
        const float louder = std::max(gateLeft, gateRight);
        const float targets[kRowCount] = {gateLeft + (louder - gateLeft) * (1.0f - s.width),
                                          gateRight + (louder - gateRight) * (1.0f - s.width)};
        // The mix in force follows the setting (and comes in after a stop) at the edge rate.
        const float wetBefore = wet;
        wet += std::clamp(s.mix - wet, -s.edgeStep, s.edgeStep);
        bool settled = countdown < 0 && wet == wetBefore;
        for (int c = 0; c < kRowCount; ++c) {
            // s + (t - s) k, written so that the step from one sample to the next is short.
            const float toward = smooth[c] * keep + (targets[c] * s.contourCoefficient + kDenormalGuard);
            const float next = std::clamp(toward, smooth[c] - s.edgeStep, smooth[c] + s.edgeStep);
            settled = settled && next == smooth[c];
            smooth[c] = next;
        }
        left[i] *= 1.0f + (smooth[0] - 1.0f) * wet;
        right[i] *= 1.0f + (smooth[1] - 1.0f) * wet;
        ++i;

        const double gatedAt = phase;
        phase += s.tickReciprocal;
        if (phase >= 1.0) {
            tick = (tick + 1) % s.length;
            phase -= std::floor(phase);
            for (int c = 0; c < kRowCount; ++c) {
                delay[c] = shuffleDelayAt(s.rows[c], tick, s);
                shapes[c] = shapeOf(s.rows[c], tick, delay[c], s);
            }
            settled = false;
        }
        if (settled) {
            // The smoothed gains no longer move and the gates hold the values just used: a stretch
            // of constant gain, ending a sample short of the next change.
            double until = steadyUntil(shapes[0], gatedAt, s);
            if (s.stereo) {
                until = std::min(until, steadyUntil(shapes[1], gatedAt, s));
            }
            const int run = std::min(int(std::max(0.0, (until - gatedAt) * s.tickLength - 2.0)), frames - i);
            if (run > 0) {
                const float gains[kRowCount] = {1.0f + (smooth[0] - 1.0f) * wet,
                                                1.0f + (smooth[1] - 1.0f) * wet};
                for (int k = 0; k < run; ++k) {
                    left[i + k] *= gains[0];
                    right[i + k] *= gains[1];
                }
                i += run;
                phase += double(run) * s.tickReciprocal;
            }
        }
    }

    mStartCountdown = countdown;
    mRunning = running;
    mTick = tick;
    mPhase = phase;
    mRowDelay[0] = delay[0];
    mRowDelay[1] = delay[1];
    mSmoothed[0] = smooth[0];
    mSmoothed[1] = smooth[1];
    mWet = wet;
}

void CChopline::release(float** buffers, int frames)
{
    float wet = mWet;
    if (wet == 0.0f || !buffers || !buffers[0] || !buffers[1] || frames <= 0) {
        return;
    }
    const float step = mEdgeStep;
    const float held[kRowCount] = {mSmoothed[0], mSmoothed[1]};
    for (int i = 0; i < frames && wet > 0.0f; ++i) {
        wet = std::max(0.0f, wet - step);
        buffers[0][i] *= 1.0f + (held[0] - 1.0f) * wet;
        buffers[1][i] *= 1.0f + (held[1] - 1.0f) * wet;
    }
    mWet = wet;
}

}   // namespace libFX
