// Test helpers for the Hallora effect: an effect at a rate and block size, rows by value, renders.
#pragma once

#include "../../support/EffectRender.h"
#include "CFXHallora.h"
#include "HalloraTestSignals.h"

#include <algorithm>
#include <complex>
#include <initializer_list>
#include <memory>
#include <vector>

namespace HalloraTest {

using Stereo = EffectRender::Stereo;

inline std::unique_ptr<Hallora::CFXHallora> makeEffect(float rate = 44100.0f, int block = 512)
{
    auto effect = std::make_unique<Hallora::CFXHallora>();
    effect->setSampleRate(rate);
    effect->setBlockSize(block);
    return effect;
}

inline void set(Hallora::CFXHallora& effect, std::initializer_list<std::pair<int, float>> rows)
{
    for (const auto& [row, value] : rows) {
        effect.getParameterProperty(row)->setValue(value);
    }
}

inline float valueOf(Hallora::CFXHallora& effect, int row)
{
    return effect.getParameterProperty(row)->getCurrentValue();
}

// Two signals through the effect in blocks.
using EffectRender::render;

inline Stereo render(Hallora::CFXHallora& effect, const std::vector<float>& signal, int block = 512)
{
    return render(effect, signal, signal, block);
}

// Two seconds of silence: the settings reach the engine and every glide reaches its end.
inline void settle(Hallora::CFXHallora& effect, float rate, int block = 512)
{
    const std::vector<float> quiet(static_cast<size_t>(2.0f * rate), 0.0f);
    render(effect, quiet, block);
}

// Amplitude of the component at hz over [begin, end).
inline double amplitudeAt(const std::vector<float>& samples, size_t begin, size_t end, double hz, double rate)
{
    std::complex<double> sum(0.0, 0.0);
    for (size_t i = begin; i < end; ++i) {
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
        sum += static_cast<double>(samples[i]) * std::complex<double>(std::cos(phase), -std::sin(phase));
    }
    return 2.0 * std::abs(sum) / static_cast<double>(end - begin);
}

// Centroid of the signal around its largest sample, for the delay of a smeared impulse.
inline double impulseCentroid(const std::vector<float>& signal)
{
    size_t peak = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        if (std::fabs(signal[i]) > std::fabs(signal[peak])) {
            peak = i;
        }
    }
    double moment = 0.0;
    double area = 0.0;
    for (size_t i = peak > 64 ? peak - 64 : 0; i < std::min(signal.size(), peak + 64); ++i) {
        moment += static_cast<double>(i) * signal[i];
        area += signal[i];
    }
    return moment / area;
}

}   // namespace HalloraTest
