// The gate pattern engine: the clock and the per-sample gate.
#include "CChopline.h"

#include <algorithm>
#include <cmath>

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
    s.tickReciprocal = mTickReciprocal;
    s.fiveMsFraction = mFiveMsFraction;
    s.decay = mDecay;
    s.width = mWidth;
    s.mix = mMix;
    s.contourCoefficient = mContourCoefficient;
    s.edgeStep = mEdgeStep;
    s.shuffleDelay = mShuffleDelay;
    return s;
}

float CChopline::gateValue(const Tick* row, int tick, double phase, double delay, const Snapshot& s)
{
    const Tick& current = row[tick];
    if (!current.on.load() || phase < delay) {
        return 0.0f;
    }
    // Position within the open part of the tick: 0 where it opens, 1 where it closes.
    const double x = std::max(0.0, phase - delay) * s.inverseGate / (1.0 - delay);
    const Tick& next = row[(tick + 1) % s.length];
    const bool nextOn = next.on.load() != 0;
    const bool linked = current.link.load() != 0;
    float value;
    if (linked && nextOn) {
        value = current.chainLevel;   // held open into the next tick
    } else {
        if (x > 1.0) {
            return 0.0f;
        }
        value =
            tick >= 1 && row[tick - 1].link.load() != 0 ? current.chainLevel.load() : current.level.load();
    }
    if (!linked || tick >= s.length - 1) {
        if (s.decay > 0.0f) {
            const double fall = std::clamp(1.0 - (x - (1.0 - s.decay)) / s.decay, 0.0, 1.0);
            value *= float(fall * fall);
        } else if (x >= 1.0 - s.fiveMsFraction && s.fiveMsFraction > 0.0) {
            // A linear 5 ms glide to the next tick's level (gate open over the whole tick) or to
            // silence at the end of the open part.
            const float target = s.fullGate && nextOn ? next.level.load() : 0.0f;
            const double rest = std::clamp(1.0 - (x - (1.0 - s.fiveMsFraction)) / s.fiveMsFraction, 0.0, 1.0);
            value -= (value - target) * float(1.0 - rest);
        }
    }
    return value;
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
    float* left = buffers[0];
    float* right = buffers[1];

    for (int i = 0; i < frames; ++i) {
        if (!running || countdown >= 0) {
            if (countdown == 0) {
                countdown = -1;
                tick = 0;
                phase = 0.0;
                delay[0] = delay[1] = 0.0f;
                running = true;
                smooth[0] = gateValue(s.rows[0], 0, 0.0, 0.0, s);
                smooth[1] = s.stereo ? gateValue(s.rows[1], 0, 0.0, 0.0, s) : smooth[0];
            } else if (countdown > 0) {
                --countdown;
            }
        }
        if (!running) {
            continue;
        }

        const float gateLeft = gateValue(s.rows[0], tick, phase, delay[0], s);
        const float gateRight = s.stereo ? gateValue(s.rows[1], tick, phase, delay[1], s) : gateLeft;
        // Width 1 keeps the rows apart; width 0 lets both channels follow the louder row.
        const float louder = std::max(gateLeft, gateRight);
        const float targets[kRowCount] = {gateLeft + (louder - gateLeft) * (1.0f - s.width),
                                          gateRight + (louder - gateRight) * (1.0f - s.width)};
        for (int c = 0; c < kRowCount; ++c) {
            const float step = kDenormalGuard + (targets[c] - smooth[c]) * s.contourCoefficient;
            smooth[c] += std::clamp(step, -s.edgeStep, s.edgeStep);
        }
        left[i] *= 1.0f + (smooth[0] - 1.0f) * s.mix;
        right[i] *= 1.0f + (smooth[1] - 1.0f) * s.mix;

        phase += s.tickReciprocal;
        if (phase >= 1.0) {
            tick = (tick + 1) % s.length;
            phase -= std::floor(phase);
            delay[0] = shuffleDelayAt(s.rows[0], tick, s);
            delay[1] = shuffleDelayAt(s.rows[1], tick, s);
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
}

}   // namespace libFX
