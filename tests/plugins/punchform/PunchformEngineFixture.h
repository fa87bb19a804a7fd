// The Punchform engine as the effect sets it up, and block renders through it.
#pragma once

#include "PunchformTestSignals.h"
#include "libFXPunchform.h"

#include <memory>

namespace PunchformTest {

using Engine = libFX::libFXPunchform;

// The engine with the table's defaults (one band, both bands enabled, sensitivity 0.75, no boosts),
// then the given split, reset so that everything starts where it is set.
inline std::unique_ptr<Engine> makeEngine(float rate, int block, float splitHz = 22050.0f)
{
    auto engine = std::make_unique<Engine>();
    engine->setSampleRate(rate);
    engine->setBlockSize(block);
    engine->setParameter(Engine::kB1Enabled, 1.0f);
    engine->setParameter(Engine::kB2Enabled, 1.0f);
    engine->setParameter(Engine::kB1Sense, 0.75f);
    engine->setParameter(Engine::kB2Sense, 0.75f);
    engine->setParameter(Engine::kSplitFreq, splitHz);
    engine->reset();
    return engine;
}

inline Stereo render(Engine& engine, const Stereo& in, int block)
{
    return TestTones::renderBlocks([&engine](float** input, float**, float** output, int frames,
                                             float*) { engine.process(input, output, frames, 0.0); },
                                   in, nullptr, block);
}

// Renders in blocks and keeps one display channel, frame by frame.
inline Stereo renderWithDisplay(Engine& engine, const Stereo& in, int block, int channel,
                                std::vector<float>& trace)
{
    return TestTones::renderBlocks(
        [&engine, channel](float** input, float**, float** output, int frames, float* traced) {
            engine.process(input, output, frames, 0.0);
            const float* display = engine.getDisplayBuffer().getChannel(static_cast<unsigned long>(channel));
            std::copy_n(display, frames, traced);
        },
        in, nullptr, block, &trace);
}

}   // namespace PunchformTest
