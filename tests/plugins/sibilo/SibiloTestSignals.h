// Signals and measurements shared by the Sibilo tests: tones, bursts, a tone's level, block renders.
#pragma once

#include "libFXSibilo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace SibiloTest {

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
    size_t size() const { return left.size(); }
};

// A sine of amplitude on both channels, from frame `from` for `count` frames (the rest silent).
inline void addTone(Stereo& s, double hz, double amplitude, double rate, size_t from = 0,
                    size_t count = size_t(-1))
{
    const size_t end = std::min(s.size(), count == size_t(-1) ? s.size() : from + count);
    for (size_t i = from; i < end; ++i) {
        const auto x = float(amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate));
        s.left[i] += x;
        s.right[i] += x;
    }
}

// The amplitude of the hz component of samples[from, from + count) (count spanning whole cycles).
inline double toneAmplitude(const std::vector<float>& samples, double hz, double rate, size_t from,
                            size_t count)
{
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        const double phase = 2.0 * M_PI * hz * double(i) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / double(count);
}

inline double toDb(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// One block call: in, side chain (may be empty), out, frames, gain trace.
using BlockCall = std::function<void(float** in, float** side, float** out, int frames, float* trace)>;

// Runs the signal through call in blocks of block frames; answers the output and fills trace with
// one reduction state per frame.
inline Stereo renderBlocks(const BlockCall& call, const Stereo& in, const Stereo* side, int block,
                           std::vector<float>* trace = nullptr)
{
    Stereo out(in.size());
    Stereo input = in;
    Stereo key = side != nullptr ? *side : Stereo();
    if (trace != nullptr) {
        trace->assign(in.size(), 0.0f);
    }
    for (size_t at = 0; at < in.size(); at += size_t(block)) {
        const int n = int(std::min<size_t>(size_t(block), in.size() - at));
        float* ins[2] = {input.left.data() + at, input.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        float* sides[2] = {nullptr, nullptr};
        if (side != nullptr) {
            sides[0] = key.left.data() + at;
            sides[1] = key.right.data() + at;
        }
        call(ins, side != nullptr ? sides : nullptr, outs, n,
             trace != nullptr ? trace->data() + at : nullptr);
    }
    return out;
}

inline Stereo renderEngine(libFX::libFXSibilo& engine, const Stereo& in, const Stereo* side = nullptr,
                           int block = 512, std::vector<float>* trace = nullptr)
{
    return renderBlocks(
        [&engine](float** ins, float** sides, float** outs, int n, float* traceAt) {
            engine.process(ins, sides, outs, n, 0.0, traceAt, nullptr);
        },
        in, side, block, trace);
}

}   // namespace SibiloTest
