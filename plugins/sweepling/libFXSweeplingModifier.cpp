// Sweepling engine: the modulation step run once per sub-block, and the envelope edits.
#include "libFXSweepling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace libFX {

using namespace Sweepling;

namespace {
// The curve mapping of the framework's parameters, applied to a range-table row.
float normalizeWithRange(const ParameterRange& range, float plain)
{
    const float c = range.curve;
    const float p = (plain - range.min) / (range.max - range.min);
    if (c > 0.0f) {
        return (1.0f + c) * p / (1.0f + c * p);
    }
    return 1.0f - (1.0f - c) * (1.0f - p) / (1.0f - c * (1.0f - p));
}

float denormalizeWithRange(const ParameterRange& range, float x)
{
    const float c = range.curve;
    float g;
    if (c < 0.0f) {
        g = (1.0f - c) * x / (1.0f - c * x);
    } else {
        g = 1.0f - (1.0f + c) * (1.0f - x) / (1.0f + c * (1.0f - x));
    }
    return range.min + (range.max - range.min) * g;
}

float moveNormalized(float x, float amount)
{
    // Not clamped: sums beyond +-1 carry a value past its range end, and presets rely on that.
    return amount > 0.0f ? x + amount * (1.0f - x) : x + amount * x;
}
}   // namespace

float libFXSweepling::moveValue(int id, float plain, float amount) const
{
    // Without modulation the value stays exact: the curve's round trip is not exact in single
    // precision, and a synced rate a hair off would move the LFO's cycle starts.
    if (amount == 0.0f) {
        return plain;
    }
    if (mRangeTable == nullptr) {
        return moveNormalized(plain, amount);
    }
    const ParameterRange& range = mRangeTable[id];
    float moved = moveNormalized(normalizeWithRange(range, plain), amount);
    if (range.curve != 0.0f) {
        // The curve has a pole just past the top of the range and falls below the bottom: a sum
        // beyond either end would come back as a frequency far outside the range (a negative cut-off
        // shuts the filter). A curved row holds at its range end instead; linear rows (volume, pan,
        // resonance) keep the unclamped values presets rely on.
        moved = std::clamp(moved, 0.0f, 1.0f);
    }
    return denormalizeWithRange(range, moved);
}

void libFXSweepling::__process_modifier_and_set_parameter(int n, bool playing, Tarsis::CHostTimeInfo& time)
{
    double quarters = playing ? time.quarterNotePosition
                              : mQuarterPosition.load(std::memory_order_relaxed) + n * mQuartersPerSample;
    mQuarterPosition.store(quarters, std::memory_order_relaxed);

    const float tempo = mTempo;
    const float samplesPerQuarter = mSampleRate * 60.0f / tempo;
    const float quarterMs = 60000.0f / tempo;
    const double position =
        double(samplesPerQuarter) * quarters +
        double(quarterMs) * 0.00025 * mSampleRate * mTimeOffset.load(std::memory_order_relaxed);

    for (int k = 0; k < 2; ++k) {
        mEnvelopes[k].reset(position);
    }
    for (int k = 0; k < 2; ++k) {
        const float level =
            mEnvelopeStates[k].on.load(std::memory_order_relaxed) ? mEnvelopes[k].processBlock(n) : 0.0f;
        // An envelope whose segments add up to almost nothing (a damaged chunk can hold one) renders NaN;
        // it must not reach the filters, where it would silence the output for good.
        mEnvelopeStates[k].output = std::isfinite(level) ? level : 0.0f;
    }
    mAutomationSources[0] = value(kAutomation1);
    mAutomationSources[1] = value(kAutomation2);
    mMatrices[0].process(n);
    mMatrices[1].process(n);

    for (int k = 0; k < 2; ++k) {
        LFOState& lfo = mLFOStates[k];
        const int block = kLFO1State + kLFOBlockStride * k;
        const float speed = mModulationTargets[k][block + kLFOSpeedOffset];
        double hz = moveValue(block + kLFOSpeedOffset,
                              float(lfo.effectiveFrequency.load(std::memory_order_relaxed)), speed);
        if (lfo.sync.load(std::memory_order_relaxed)) {
            // A modulated synced LFO snaps to the nearest of the 33 divisions at this tempo.
            hz = snapToDivision(lfo, hz, tempo);
        }
        mLFOs[k].setFrequency(hz);

        const float offset = moveValue(block + kLFOOffsetOffset, lfo.offset.load(std::memory_order_relaxed),
                                       mModulationTargets[k][block + kLFOOffsetOffset]);
        lfo.offsetHalf = offset * 0.5f;
        lfo.offsetScale = 1.0f - std::fabs(offset * 0.5f);
        if (playing && speed >= 0.0f) {
            mLFOs[k].reset(position);
        }
        lfo.output = lfo.on.load(std::memory_order_relaxed)
                         ? lfo.offsetScale * mLFOs[k].process(n) + lfo.offsetHalf
                         : 0.0f;
    }

    const float e1 = mEnvelopeStates[0].output;
    const float e2 = mEnvelopeStates[1].output;
    const float l1 = mLFOStates[0].output;
    const float l2 = mLFOStates[1].output;

    for (int m = 0; m < kFilterTargetCount; ++m) {
        const int t = kLPCutoff + m;
        const float a1 =
            moveValue(kLFO1ToLPCut + m, value(kLFO1ToLPCut + m), mModulationTargets[0][kLFO1ToLPCut + m]);
        const float a2 =
            moveValue(kLFO2ToLPCut + m, value(kLFO2ToLPCut + m), mModulationTargets[1][kLFO2ToLPCut + m]);
        const float sum = value(kEnv1ToLPCut + m) * e1 + a1 * l1 + a2 * l2;
        mParameters[t].effective = moveValue(t, value(t), sum);
        mParameters[t].modulation = sum;
    }

    for (int h = 0; h < kEQTargetCount; ++h) {
        const int t = kEQ1Frequency + h;
        const float a1 = moveValue(kLFO1ToEQ1Freq + h, value(kLFO1ToEQ1Freq + h),
                                   mModulationTargets[0][kLFO1ToEQ1Freq + h]);
        const float a2 = moveValue(kLFO2ToEQ1Freq + h, value(kLFO2ToEQ1Freq + h),
                                   mModulationTargets[1][kLFO2ToEQ1Freq + h]);
        float sum = value(kEnv2ToEQ1Freq + h) * e2 + a1 * l1 + a2 * l2;
        if (h == 0 || h == 3) {
            sum = sum * std::fabs(sum);   // frequencies move on a square law
        }
        sum = std::clamp(sum, -1.0f, 1.0f);
        mParameters[t].effective = moveValue(t, value(t), sum);
        mParameters[t].modulation = sum;
    }

    mFilters.setLowPassFrequency(mParameters[kLPCutoff].effective);
    mFilters.setLowPassQ(mParameters[kLPResonance].effective);
    mFilters.setHighPassFrequency(mParameters[kHPCutoff].effective);
    mFilters.setHighPassQ(mParameters[kHPResonance].effective);
    for (int j = 0; j < 2; ++j) {
        const int first = kEQ1Frequency + 3 * j;
        // The bands work in bandwidth mode: 0.1 to 4.1 octaves.
        mEQBands[j].setFreqGainAndQ(mParameters[first].effective, mParameters[first + 1].effective,
                                    4.0f * mParameters[first + 2].effective + 0.1f);
    }
}

double libFXSweepling::snapToDivision(LFOState& lfo, double hz, float tempo) const
{
    const int table = mDivisionTable.load(std::memory_order_relaxed);
    if (hz == lfo.snappedFrom && tempo == lfo.snappedTempo && table == lfo.snappedTable) {
        return lfo.snappedHz;
    }
    const double at128 = hz / (tempo / 128.0);
    int nearest = 0;
    double nearestDistance = std::fabs(mDivisionFrequencies[0] - at128);
    for (int d = 1; d < kSyncTimeCount; ++d) {
        const double distance = std::fabs(mDivisionFrequencies[d] - at128);
        if (distance < nearestDistance) {
            nearest = d;
            nearestDistance = distance;
        }
    }
    lfo.snappedFrom = hz;
    lfo.snappedTempo = tempo;
    lfo.snappedTable = table;
    lfo.snappedHz = mDivisionFrequencies[nearest] * tempo / 128.0;
    return lfo.snappedHz;
}

void libFXSweepling::invertEnvelope(int i)
{
    if (i != 0 && i != 1) {
        return;
    }
    libFXPingPongEnvelope& envelope = mEnvelopes[i];
    // Under the envelope's lock: the audio thread never reads a half-inverted point list.
    DSP::CNPointEnvelope::CLockedPoints locked(envelope);
    envelope.setStartLevel(1.0f - envelope.getStartLevel(), true);
    for (int p = 0; p < envelope.getNumPoints(); ++p) {
        DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(p);
        if (point != nullptr) {
            point->level = 1.0f - point->level;
        }
    }
    envelope.updatePoints();
}

void libFXSweepling::reverseEnvelope(int i)
{
    if (i != 0 && i != 1) {
        return;
    }
    libFXPingPongEnvelope& envelope = mEnvelopes[i];
    std::vector<DSP::CNPointEnvelope::ENV_POINT> points;
    for (int p = 0; p < envelope.getNumPoints(); ++p) {
        if (const DSP::CNPointEnvelope::ENV_POINT* point = envelope.getPoint(p)) {
            points.push_back(*point);
        }
    }
    const int n = int(points.size());
    if (n == 0) {
        return;
    }
    const float startLevel = envelope.getStartLevel();
    envelope.setUpdateState(false);
    envelope.clearPoints();
    envelope.setStartLevel(points[n - 1].level, true);
    for (int k = 1; k <= n; ++k) {
        DSP::CNPointEnvelope::ENV_POINT point{};
        // The point made from the old start level has no flags of its own: it gets the default points' 1.
        point.level = k < n ? points[n - 1 - k].level : startLevel;
        point.flags = k < n ? points[n - 1 - k].flags : DSP::CNPointEnvelope::kPointTimeFixed;
        point.timeMs = points[n - k].timeMs;
        point.curve = -points[n - k].curve;
        envelope.addPoint(-1, point);
    }
    envelope.setUpdateState(true);
    envelope.updatePoints();
}

void libFXSweepling::__load_envelope_defaults(int i)
{
    if (i == 0 || i == 1) {
        mEnvelopes[i].loadDefaultSettings();
    }
}

}   // namespace libFX
