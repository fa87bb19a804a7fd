// The morph LFO: its path reader, its phase and that no shape replaces it.
#include "CMorphLFO.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Prismel::CMorphLFO;

TEST(CMorphLFOTest, ReadsThePathAtItsPhase)
{
    auto path = std::make_unique<CMorphLFO::morph_point_t[]>(CMorphLFO::kPathLength);
    for (int i = 0; i < CMorphLFO::kPathLength; ++i) {
        path[i] = {float(i) / CMorphLFO::kPathLength, 1.0f - float(i) / CMorphLFO::kPathLength};
    }
    CMorphLFO::morph_state_t state{};
    CMorphLFO lfo(&state, path.get());
    EXPECT_DOUBLE_EQ(lfo.getFrequency(), 0.1);
    EXPECT_FLOAT_EQ(state.lfo.increment, 1.0f / 441000.0f);

    struct Case
    {
        float phase;
        float x, y;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},
        {0.25f, 0.25f, 0.75f},
        {1.25f, 0.25f, 0.75f},                                                  // whole cycles drop away
        {4095.5f / 4096.0f, 0.5f * 4095.0f / 4096.0f, 0.5f + 0.5f / 4096.0f},   // the last point leads back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        state.lfo.phase = c.phase;
        EXPECT_EQ(lfo.process(0), 0.0f);
        EXPECT_NEAR(state.x, c.x, 1e-5f);
        EXPECT_NEAR(state.y, c.y, 1e-5f);
        EXPECT_LT(lfo.getPhase(), 1.0f);
    }
    lfo.setShape(15);   // a square: ignored, the path reader stays
    state.lfo.phase = 0.5f;
    lfo.process(1);
    EXPECT_NEAR(state.x, 0.5f, 1e-5f);
    lfo.setFrequency(441.0);
    lfo.process(20);
    EXPECT_NEAR(lfo.getPhase(), 0.5f + 20.0f * 441.0f / 44100.0f, 1e-5f);
}

}   // namespace
