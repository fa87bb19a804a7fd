// Test helpers for the Curvex: an engine or effect at a rate and block size, settings by row, renders.
#pragma once

#include "../../support/EffectRender.h"
#include "CFXCurvex.h"
#include "CurvexParameters.h"
#include "SignalHelpers.h"
#include "SweeplingHostSignals.h"
#include "libFXCurvex.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace CurvexTest {

using Stereo = EffectRender::Stereo;

using Rows = std::initializer_list<std::pair<int, float>>;

// Sets engine rows, renders the tables they ask for and starts the next render from silence with
// every glide and factor change done.
inline void set(Curvex::libFXCurvex& engine, Rows rows)
{
    for (const auto& [row, value] : rows) {
        engine.setParameter(row, value);
    }
    engine.updateShapeData();
    engine.waitForShapeData();
    engine.reset();
}

// An engine with the effect's start values: mix 1, factor 1 unless given, straight curves, the
// -60 dB noise floors, no filtering beyond the 20 Hz and 22 kHz ends, post gain 1.
inline std::unique_ptr<Curvex::libFXCurvex> makeEngine(float rate, int block = 512, Rows rows = {})
{
    auto engine = std::make_unique<Curvex::libFXCurvex>();
    engine->setSampleRate(rate);
    engine->setBlockSize(block);
    set(*engine, {{Curvex::kMix, 1.0f},
                  {Curvex::kOversampling, 0.0f},
                  {Curvex::kLinkCurves, 0.0f},
                  {Curvex::kPostGain, 1.0f},
                  {Curvex::kFilter, 0.0f},
                  {Curvex::kFilterPosition, 0.0f},
                  {Curvex::kNoisePositive, 0.001f},
                  {Curvex::kNoiseNegative, 0.001f}});
    set(*engine, rows);
    return engine;
}

inline Stereo render(Curvex::libFXCurvex& engine, const std::vector<float>& left,
                     const std::vector<float>& right, int block = 512)
{
    Stereo out{std::vector<float>(left.size()), std::vector<float>(left.size())};
    std::vector<float> inLeft = left;
    std::vector<float> inRight = right;
    for (size_t at = 0; at < left.size(); at += static_cast<size_t>(block)) {
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), left.size() - at));
        float* in[2] = {inLeft.data() + at, inRight.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        engine.process(in, outs, n, static_cast<double>(at));
    }
    return out;
}

inline Stereo render(Curvex::libFXCurvex& engine, const std::vector<float>& signal, int block = 512)
{
    return render(engine, signal, signal, block);
}

// The same through the whole effect, the song position running from 0.
inline Stereo render(Curvex::CFXCurvex& effect, const std::vector<float>& signal, int block = 512)
{
    return EffectRender::render(effect, signal, signal, block, EffectRender::songPositionAt);
}

// Level in dB of the component at hz over [begin, end).
inline double levelAtDb(const std::vector<float>& samples, size_t begin, size_t end, double hz, double rate)
{
    const double amplitude = 2.0 * std::abs(HoldwaneTest::correlateAt(samples, begin, end, hz, rate)) /
                             static_cast<double>(end - begin);
    return 20.0 * std::log10(amplitude + 1e-12);
}

inline double largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, std::fabs(static_cast<double>(a[i]) - b[i]));
    }
    return largest;
}

}   // namespace CurvexTest
