// Stereo test signals built from tones and levels, a tone's amplitude in a signal, and block-wise
// renders through a processing call with an optional side chain and a per-frame trace.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace TestTones {

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo(size_t frames = 0, float value = 0.0f) : left(frames, value), right(frames, value) {}
    size_t size() const { return left.size(); }
};

// Adds a sine of amplitude to both channels over frames [from, from + count) (to the end by
// default).
inline void addTone(Stereo& s, double hz, double amplitude, double rate, size_t from = 0,
                    size_t count = size_t(-1))
{
    const size_t end = count >= s.size() - std::min(from, s.size()) ? s.size() : from + count;
    for (size_t i = from; i < end; ++i) {
        const auto x = float(amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate));
        s.left[i] += x;
        s.right[i] += x;
    }
}

// A sine of amplitude at hz, frames long.
inline std::vector<float> tone(double hz, double amplitude, double rate, size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = float(amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate));
    }
    return samples;
}

// The amplitude of the hz component of samples[from, from + count); count should span whole cycles.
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

// The gain factor of db decibels.
inline float fromDb(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

// One block: input, side chain (null when none), output, frames, trace (null when none).
using BlockCall = std::function<void(float** in, float** side, float** out, int frames, float* trace)>;

// Runs in (and side, when given) through call in blocks of block frames on copies; answers the
// output and, when trace is given, fills it with one value per frame.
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

}   // namespace TestTones
