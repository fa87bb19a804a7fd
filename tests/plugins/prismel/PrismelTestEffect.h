// Test helpers for the Prismel: an effect at a rate and block size, parameters by row, renders
// with a running transport, levels.
#pragma once

#include "../../support/EffectRender.h"
#include "CFXFEQ1.h"
#include "SignalHelpers.h"
#include "SweeplingHostSignals.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace PrismelTest {

using Stereo = EffectRender::Stereo;

inline std::unique_ptr<Prismel::CFXFEQ1> makeEffect(float rate = 44100.0f, int block = 512)
{
    auto effect = std::make_unique<Prismel::CFXFEQ1>();
    effect->setSampleRate(rate);
    effect->setBlockSize(block);
    effect->setTempo(120.0f);
    return effect;
}

// Sets rows by plain value.
inline void set(Prismel::CFXFEQ1& effect, std::initializer_list<std::pair<int, float>> rows)
{
    for (const auto& [row, value] : rows) {
        effect.getParameterProperty(row)->setValue(value);
    }
}

// The signals through the effect in blocks, the song position running from start at the effect's tempo.
inline Stereo render(Prismel::CFXFEQ1& effect, const std::vector<float>& left,
                     const std::vector<float>& right, int block = 512, double start = 0.0,
                     bool playing = true)
{
    return EffectRender::render(effect, left, right, block, [&effect, start, playing](size_t at) {
        Tarsis::CHostTimeInfo time;
        time.samplePosition = start + static_cast<double>(at);
        time.tempo = effect.getTempo();
        time.playing = playing;
        return time;
    });
}

inline Stereo render(Prismel::CFXFEQ1& effect, const std::vector<float>& signal, int block = 512)
{
    return render(effect, signal, signal, block);
}

// Level in dB of the component at hz over [begin, end).
inline double levelAtDb(const std::vector<float>& samples, size_t begin, size_t end, double hz, double rate)
{
    const double amplitude = 2.0 * std::abs(HoldwaneTest::correlateAt(samples, begin, end, hz, rate)) /
                             static_cast<double>(end - begin);
    return 20.0 * std::log10(amplitude + 1e-12);
}

// The gain in dB a sine at hz gets through the effect, measured after the latency has passed.
inline double gainAtDb(Prismel::CFXFEQ1& effect, double hz, double rate = 44100.0, size_t frames = 24576)
{
    const std::vector<float> input = SweeplingHostTest::sine(frames, hz, rate, 0.25f);
    const Stereo out = render(effect, input);
    const size_t begin = static_cast<size_t>(effect.getLatencySamples()) + 4096;
    return levelAtDb(out.left, begin, frames, hz, rate) - 20.0 * std::log10(0.25);
}

// A Free curve of gains for every bin 0 .. n of the current block, from a function of the bin.
template <typename Gain> void drawFreeCurve(Prismel::CFXFEQ1& effect, int filter, Gain gain)
{
    const int n = effect.getSpectralFilter()->binCount;
    std::vector<float> values(static_cast<size_t>(n) + 1);
    for (int j = 0; j <= n; ++j) {
        values[static_cast<size_t>(j)] = gain(j);
    }
    effect.setFilterData(filter, values.data(), n);
}

// Only filter `filter` sounds: morph mix off with that filter selected.
inline void soloFilter(Prismel::CFXFEQ1& effect, int filter)
{
    effect.getEditState()->morphMixActive = 0;
    effect.getEditState()->selectedFilter = filter;
}

}   // namespace PrismelTest
