// The Grizzle engine as the effect sets it up, and block renders through it.
#pragma once

#include "GrizzleTestSignals.h"
#include "libFXGrizzle.h"

#include <memory>

namespace GrizzleTest {

using Engine = libFX::libFXGrizzle;

struct Settings
{
    float mix = 1.0f;
    float fuzz = 0.0f;
    float normalisedFuzz = 0.0f;
    float eq1Hz = 500.0f;
    float eq1Db = 0.0f;
    float eq2Hz = 5000.0f;
    float eq2Db = 0.0f;
};

inline void apply(Engine& engine, const Settings& s)
{
    engine.setParameter(Engine::kMix, s.mix);
    engine.setParameter(Engine::kFuzz, s.fuzz);
    engine.setNormalisedFuzz(s.normalisedFuzz);
    engine.setParameter(Engine::kEQ1Freq, s.eq1Hz);
    engine.setParameter(Engine::kEQ1Gain, s.eq1Db);
    engine.setParameter(Engine::kEQ2Freq, s.eq2Hz);
    engine.setParameter(Engine::kEQ2Gain, s.eq2Db);
}

// A fresh engine at rate with the given settings (the table's defaults unless said otherwise).
inline std::unique_ptr<Engine> makeEngine(float rate, const Settings& s = {})
{
    auto engine = std::make_unique<Engine>();
    engine->setSampleRate(rate);
    apply(*engine, s);
    return engine;
}

inline Stereo render(Engine& engine, const Stereo& in, int block)
{
    return TestTones::renderBlocks([&engine](float** input, float**, float** output, int frames,
                                             float*) { engine.process(input, output, frames, 0.0); },
                                   in, nullptr, block);
}

// frames of silence through the engine: the glides settle.
inline void settle(Engine& engine, size_t frames, int block = 512)
{
    render(engine, Stereo(frames), block);
}

}   // namespace GrizzleTest
