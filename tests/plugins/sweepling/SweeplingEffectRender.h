// Test helpers: signals through a whole Sweepling effect with the transport playing, and levels.
#pragma once

#include "CFXSweepling.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace SweeplingTest {

struct StereoBlock
{
    std::vector<float> left;
    std::vector<float> right;
};

// Uniform noise of amplitude 0.5 in both channels (independent), from a fixed seed.
inline StereoBlock noise(int frames, unsigned seed = 11)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    StereoBlock block{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    for (int i = 0; i < frames; ++i) {
        block.left[size_t(i)] = distribution(generator);
        block.right[size_t(i)] = distribution(generator);
    }
    return block;
}

// A sine of amplitude 0.5 in both channels.
inline StereoBlock sine(double hz, double rate, int frames)
{
    StereoBlock block{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    for (int i = 0; i < frames; ++i) {
        block.left[size_t(i)] = block.right[size_t(i)] = float(0.5 * std::sin(2.0 * M_PI * hz * i / rate));
    }
    return block;
}

// The input through the effect in blocks of 256 with the transport playing at 120 BPM from the
// song position startSample.
inline StereoBlock renderEffect(Sweepling::CFXSweepling& effect, StereoBlock in, double startSample = 0.0)
{
    const int frames = int(in.left.size());
    StereoBlock out{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    constexpr int kBlock = 256;
    for (int start = 0; start < frames; start += kBlock) {
        const int n = std::min(kBlock, frames - start);
        float* ins[2] = {in.left.data() + start, in.right.data() + start};
        float* outs[2] = {out.left.data() + start, out.right.data() + start};
        Tarsis::CHostTimeInfo time;
        time.playing = true;
        time.tempo = 120.0f;
        time.samplePosition = startSample + start;
        time.quarterNotePosition = time.samplePosition * 120.0 / (60.0 * effect.getSampleRate());
        effect.process(ins, outs, time, n);
    }
    return out;
}

// Root mean square of count samples from from (count 0: to the end).
inline double rms(const std::vector<float>& signal, size_t from = 0, size_t count = 0)
{
    const size_t end = count == 0 ? signal.size() : std::min(signal.size(), from + count);
    double sum = 0.0;
    for (size_t i = from; i < end; ++i) {
        sum += double(signal[i]) * signal[i];
    }
    return end > from ? std::sqrt(sum / double(end - from)) : 0.0;
}

inline double decibels(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

}   // namespace SweeplingTest
