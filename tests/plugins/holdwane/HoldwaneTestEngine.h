// Test helpers of the Holdwane engine: an engine set up as the effect sets it, and block runs.
#pragma once

#include "HoldwaneParameters.h"
#include "HoldwaneSyncTimes.h"
#include "libFXHoldwane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace HoldwaneTest {

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
    static Stereo of(const std::vector<float>& both)
    {
        Stereo s;
        s.left = both;
        s.right = both;
        return s;
    }
    size_t frames() const { return left.size(); }
};

inline size_t peakIndex(const std::vector<float>& samples)
{
    size_t peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > std::fabs(samples[peak])) {
            peak = i;
        }
    }
    return peak;
}

inline float absMax(const std::vector<float>& samples, size_t begin = 0, size_t end = SIZE_MAX)
{
    float largest = 0.0f;
    for (size_t i = begin; i < end && i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(samples[i]));
    }
    return largest;
}

// An engine at 44100 Hz and 120 BPM with the effect's range table and every parameter at its
// default, as the effect hands them over.
class CEngine
{
public:
    CEngine() : engine(std::make_unique<libFX::libFXHoldwane>(lock))
    {
        for (int row = 0; row < Holdwane::kNumParams; ++row) {
            const Tarsis::ParameterPropertySetup& setup = Holdwane::gHoldwaneParams[row];
            ranges[row] = {setup.minimum, setup.maximum, setup.curve};
        }
        engine->setRangeTable(ranges);
        engine->setSampleRate(44100.0f);
        engine->setTempo(120.0f);
        for (int row = 0; row < Holdwane::kNumParams; ++row) {
            set(row, Holdwane::gHoldwaneParams[row].defaultValue);
        }
        engine->reset();
    }

    // As the effect maps a value: a Length row takes an index into the envelope lengths.
    void set(int row, float value)
    {
        const int k = Holdwane::envelopeOfRow(row);
        if (k >= 0 && row == Holdwane::kEnvelopeFirstRow[k] + Holdwane::kEnvLength) {
            const int index = static_cast<int>(value + 0.02f);
            const libFX::SyncTimeHelper::beat_info_t* entry = Holdwane::gSyncTimes.getEntry(index);
            engine->setStepEnvelopeLen(row, value);
            engine->setParameter(row, entry ? static_cast<float>(entry->bars) : 1.0f);
            return;
        }
        engine->setParameter(row, value);
    }
    void setEnvelope(int k, int offset, float value) { set(Holdwane::kEnvelopeFirstRow[k] + offset, value); }

    // Runs input through process in blocks of blockSize (the last one shorter).
    Stereo run(const Stereo& input, int blockSize = 44)
    {
        Stereo in = input;
        Stereo out(input.frames());
        for (size_t at = 0; at < input.frames(); at += static_cast<size_t>(blockSize)) {
            const int n =
                static_cast<int>(std::min<size_t>(static_cast<size_t>(blockSize), input.frames() - at));
            float* inputs[2] = {in.left.data() + at, in.right.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            engine->process(inputs, outputs, n, 0.0);
        }
        return out;
    }
    Stereo runSilence(size_t frames, int blockSize = 44) { return run(Stereo(frames), blockSize); }

    Core::Threads::CriticalSection lock;
    libFX::ParameterRange ranges[Holdwane::kNumParams];
    std::unique_ptr<libFX::libFXHoldwane> engine;
};

}   // namespace HoldwaneTest
