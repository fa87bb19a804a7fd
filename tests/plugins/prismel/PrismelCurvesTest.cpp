// Curve resampling: block stretching, the sweep's stretch and shrink, and the drawing resampler.
#include "PrismelCurves.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Prismel;

// A curve of count values with a raised bump around one bin.
std::vector<float> bumpAt(int bin, int count)
{
    std::vector<float> curve(size_t(count), 1.0f);
    for (int j = bin - 2; j <= bin + 2; ++j) {
        curve[size_t(j)] = j == bin ? 4.0f : 2.0f;
    }
    return curve;
}

int peakOf(const std::vector<float>& curve, int count)
{
    int best = 0;
    for (int j = 0; j < count; ++j) {
        best = curve[size_t(j)] > curve[size_t(best)] ? j : best;
    }
    return best;
}

TEST(PrismelCurvesTest, SweepMovesFeaturesUpOrDown)
{
    auto work = std::make_unique<CSweepAccumulators>();
    struct Case
    {
        float factor;
        int from, to;
    };
    const Case cases[] = {
        {1.0f, 40, 40}, {0.0f, 40, 40},     // copies
        {0.5f, 40, 80}, {0.25f, 10, 40},    // stretch: up by 1 / factor
        {2.0f, 80, 40}, {11.0f, 440, 40},   // shrink: down by the factor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        const std::vector<float> source = bumpAt(c.from, 512);
        std::vector<float> result(512, -1.0f);
        sweep_process(c.factor, source.data(), result.data(), 512, *work);
        EXPECT_EQ(peakOf(result, 512), c.to);
    }
    // Beyond the shrunk curve, the source's top value reaches to the last bin.
    std::vector<float> ramp(512);
    for (int j = 0; j < 512; ++j) {
        ramp[size_t(j)] = float(j);
    }
    std::vector<float> shrunk(512);
    sweep_process(4.0f, ramp.data(), shrunk.data(), 512, *work);
    EXPECT_NEAR(shrunk[50], 200.0f, 2.0f);
    EXPECT_EQ(shrunk[400], 511.0f);
}

TEST(PrismelCurvesTest, BlockStretchInterpolatesEveryEntry)
{
    std::vector<Ipp32fc> source(10);
    for (int i = 0; i < 10; ++i) {
        source[size_t(i)] = Ipp32fc{float(i), float(2 * i)};
    }
    std::vector<Ipp32fc> stretched(17, Ipp32fc{-1.0f, -1.0f});
    scaleBufferIpps32fc(source.data(), 4, stretched.data(), 8);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FLOAT_EQ(stretched[size_t(i)].re, 0.5f * float(i));
        EXPECT_FLOAT_EQ(stretched[size_t(i)].im, float(i));
    }
    EXPECT_EQ(stretched[9].re, -1.0f);   // dstCount + 1 values, no more
    std::vector<Ipp32fc> shrunk(5);
    scaleBufferIpps32fc(source.data(), 8, shrunk.data(), 4);
    EXPECT_FLOAT_EQ(shrunk[3].re, 6.0f);
}

TEST(PrismelCurvesTest, DrawingResamplerLinearAndCubic)
{
    std::vector<float> ramp(64);
    for (int j = 0; j < 64; ++j) {
        ramp[size_t(j)] = float(j);
    }
    std::vector<float> out(64);
    scale_buffer(ramp.data(), out.data(), 0.25f, 64);
    EXPECT_FLOAT_EQ(out[10], 2.5f);
    // The cubic passes through the value two source bins below the position.
    scale_buffer(ramp.data(), out.data(), 1.5f, 30);
    EXPECT_NEAR(out[10], 13.0f, 1e-4f);
    EXPECT_NEAR(out[11], 14.5f, 1e-4f);
    scale_buffer(ramp.data(), out.data(), 1.5f, 0);   // nothing to write
}

}   // namespace
