// Test helpers for the Velumbra: an effect at a rate and block size, parameters by row, renders.
#pragma once

#include "../../support/EffectRender.h"
#include "CFXTessivar.h"
#include "SignalHelpers.h"
#include "SweeplingHostSignals.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace VelumbraTest {

using Stereo = EffectRender::Stereo;

inline std::unique_ptr<Velumbra::CFXTessivar> makeEffect(float rate, int block = 512)
{
    auto effect = std::make_unique<Velumbra::CFXTessivar>();
    effect->setSampleRate(rate);
    effect->setBlockSize(block);
    return effect;
}

// Sets rows by plain value, waits until the engine runs the FFT they ask for and starts the next
// render from silence with every glide at its end.
inline void set(Velumbra::CFXTessivar& effect, std::initializer_list<std::pair<int, float>> rows)
{
    for (const auto& [row, value] : rows) {
        effect.getParameterProperty(row)->setValue(value);
    }
    effect.getEngine()->waitForRebuild();
    effect.reset();
}

// The same signal on both channels (or two signals) through the effect in blocks, the song position
// running from 0.
inline Stereo render(Velumbra::CFXTessivar& effect, const std::vector<float>& left,
                     const std::vector<float>& right, int block = 512)
{
    return EffectRender::render(effect, left, right, block, EffectRender::songPositionAt);
}

inline Stereo render(Velumbra::CFXTessivar& effect, const std::vector<float>& signal, int block = 512)
{
    return render(effect, signal, signal, block);
}

inline std::vector<float> sum(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> s(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        s[i] = a[i] + b[i];
    }
    return s;
}

// Level in dB of the component at hz over [begin, end).
inline double levelAtDb(const std::vector<float>& samples, size_t begin, size_t end, double hz, double rate)
{
    const double amplitude = 2.0 * std::abs(HoldwaneTest::correlateAt(samples, begin, end, hz, rate)) /
                             static_cast<double>(end - begin);
    return 20.0 * std::log10(amplitude + 1e-12);
}

// Centroid of the signal around its peak, for the delay of a smeared impulse.
inline double impulseCentroid(const std::vector<float>& signal)
{
    const size_t peak = SweeplingHostTest::peakIndex(signal);
    double moment = 0.0;
    double area = 0.0;
    const size_t begin = peak > 64 ? peak - 64 : 0;
    for (size_t i = begin; i < std::min(signal.size(), peak + 64); ++i) {
        moment += static_cast<double>(i) * signal[i];
        area += signal[i];
    }
    return moment / area;
}

}   // namespace VelumbraTest
