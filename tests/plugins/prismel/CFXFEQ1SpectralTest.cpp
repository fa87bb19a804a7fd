// The Prismel's frame pipeline: morph weights and mixing, cut-off curves, brick-wall band, sweep glide.
#include "PrismelTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PrismelTest;
using Prismel::CFXFEQ1;

const std::vector<float> kSilence(2048, 0.0f);

// Runs frames with silence, so every filter's curves are built again from the current settings.
void settle(CFXFEQ1& effect, int blocks = 4)
{
    for (int i = 0; i < blocks; ++i) {
        render(effect, kSilence, kSilence);
    }
}

TEST(CFXFEQ1SpectralTest, MorphWeightsFollowPadRotationAndMixSwitch)
{
    struct Case
    {
        bool mix;
        int selected;
        float x, y, rotation;
        float weights[4];
    };
    const Case cases[] = {
        {true, 0, 0.5f, 0.5f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},   // the pad's centre
        {true, 0, 0.0f, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},       // filter 1's corner
        {true, 0, 0.0f, 1.0f, 0.0f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {true, 0, 1.0f, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},   // rotation 1 is rotation 0
        {true, 0, 1.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
        {true, 0, 1.0f, 0.0f, 0.25f, {1.0f, 0.0f, 0.0f, 0.0f}},   // turned by 270 degrees
        {true, 0, 0.75f, 0.5f, 0.0f, {0.125f, 0.125f, 0.375f, 0.375f}},
        {false, 2, 0.5f, 0.5f, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {false, 3, 0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mix << " " << c.selected << " " << c.x << "," << c.y << " r" << c.rotation);
        auto effect = makeEffect();
        effect->getEditState()->morphMixActive = c.mix ? 1 : 0;
        effect->getEditState()->selectedFilter = c.selected;
        set(*effect,
            {{Prismel::kMorphPosX, c.x}, {Prismel::kMorphPosY, c.y}, {Prismel::kMorphRotate, c.rotation}});
        settle(*effect, 1);
        for (int f = 0; f < 4; ++f) {
            EXPECT_NEAR(effect->getMorphWeight(f), c.weights[f], 1e-5f) << f;
        }
    }
}

TEST(CFXFEQ1SpectralTest, TheMixIsTheWeightedSumOfTheFourCurves)
{
    const float gains[4] = {0.1f, 0.2f, 0.4f, 0.8f};
    auto effect = makeEffect();
    for (int f = 0; f < 4; ++f) {
        drawFreeCurve(*effect, f, [&](int) { return gains[f]; });
    }
    effect->getEditState()->morphMixActive = 1;
    set(*effect, {{Prismel::kMorphPosX, 0.5f}, {Prismel::kMorphPosY, 0.5f}});
    EXPECT_NEAR(gainAtDb(*effect, 1500.0), 20.0 * std::log10(0.25 * (0.1 + 0.2 + 0.4 + 0.8)), 0.1);

    // Mix off with filter 3 selected: the multiplier is exactly filter 3's final curve.
    soloFilter(*effect, 2);
    drawFreeCurve(*effect, 2, [](int j) { return 0.5f + 0.001f * float(j % 300); });
    settle(*effect);
    const CFXFEQ1::SPECTRAL_FILTER* block = effect->getSpectralFilter();
    const float* final = effect->getFilterSettings(2).finalCurve;
    for (int j = 0; j <= block->binCount; ++j) {
        ASSERT_EQ(block->curves[CFXFEQ1::kCombinedCurve][j].re, final[j]) << j;
        ASSERT_EQ(block->curves[CFXFEQ1::kCombinedCurve][j].im, final[j]) << j;
    }
    EXPECT_NEAR(gainAtDb(*effect, 440.0), 20.0 * std::log10(0.5 + 0.001 * 10), 0.3);
}

TEST(CFXFEQ1SpectralTest, CutoffCurvesAtTheirEndsAndUnderFullModulation)
{
    struct Case
    {
        float lowPassHz, highPassHz;
        float lowPassDepth, highPassDepth;   // of envelope 1, which holds 1
    };
    const Case cases[] = {
        {22050.0f, 0.0f, 0.0f, 0.0f},      // the defaults: nothing cut
        {3000.0f, 5000.0f, 1.0f, -1.0f},   // +1 takes the low-pass to 22050 Hz, -1 the high-pass to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowPassHz);
        auto effect = makeEffect();
        set(*effect, {{Prismel::kFilterLowPass, c.lowPassHz},
                      {Prismel::kFilterHighPass, c.highPassHz},
                      {Prismel::kFilterSlope, 0.5f},
                      {Prismel::kFirstEnvelopeRow + Prismel::kTargetLPF, c.lowPassDepth},
                      {Prismel::kFirstEnvelopeRow + Prismel::kTargetHPF, c.highPassDepth},
                      {Prismel::kFirstEnvelopeRow + Prismel::kSourceEnable, 1.0f}});
        libFX::libFXPingPongEnvelope& envelope = effect->getEnvelope(0).envelope;
        envelope.setStartLevel(1.0f, true);
        settle(*effect, 4);   // past the modulation delay
        const CFXFEQ1::eq_settings_t& filter = effect->getFilterSettings(0);
        EXPECT_EQ(filter.modulationSums[Prismel::kTargetLPF], c.lowPassDepth);
        for (int j = 0; j <= effect->getSpectralFilter()->binCount + 1; ++j) {
            ASSERT_EQ(filter.lowPassCurve[j], 1.0f) << j;
            ASSERT_EQ(filter.highPassCurve[j], 1.0f) << j;
        }
    }
}

TEST(CFXFEQ1SpectralTest, SmoothRampsAndTheBrickWallBand)
{
    auto effect = makeEffect();
    // A source gain of exactly 0 inside the band becomes a floor of 1e-10; outside it, 0.
    drawFreeCurve(*effect, 0, [](int j) { return j == 100 || j == 300 ? 0.0f : 1.0f; });
    set(*effect, {{Prismel::kFilterLowPass, 8000.0f}, {Prismel::kFilterHighPass, 2000.0f}});
    settle(*effect);
    const CFXFEQ1::eq_settings_t& filter = effect->getFilterSettings(0);
    EXPECT_EQ(filter.smoothMode, 0);
    EXPECT_EQ(filter.highPassBin, 46);   // 2000 / 43.07
    EXPECT_EQ(filter.lowPassBin, 185);
    EXPECT_EQ(filter.preSweepCurve[45], 0.0f);
    EXPECT_EQ(filter.preSweepCurve[46], 1.0f);
    EXPECT_EQ(filter.preSweepCurve[100], 1e-10f);
    EXPECT_EQ(filter.preSweepCurve[185], 1.0f);
    EXPECT_EQ(filter.preSweepCurve[186], 0.0f);
    EXPECT_EQ(filter.preSweepCurve[300], 0.0f);

    // Slope 1: the ramps span a frequency ratio of 7, from -48 dB up to 0 dB at the high-pass
    // cut-off and from 0 dB at the low-pass cut-off down, one bin up, then nothing.
    set(*effect, {{Prismel::kFilterSlope, 1.0f},
                  {Prismel::kFilterLowPass, 1000.0f},
                  {Prismel::kFilterHighPass, 7000.0f}});
    settle(*effect);
    EXPECT_EQ(filter.smoothMode, 1);
    const float binHz = effect->getFreqPerBin();
    const int lowPassBin = int(1000.0f / binHz);
    EXPECT_FLOAT_EQ(filter.lowPassCurve[lowPassBin + 1], 1.0f);   // the ramp's top, one bin up
    EXPECT_LT(filter.lowPassCurve[int(5000.0f / binHz)], 0.1f);
    // The ramp's last gain sits one bin above the last index it was computed for, then nothing.
    const int rampEnd = int(std::ceil(7000.0f / binHz));
    EXPECT_NEAR(filter.lowPassCurve[rampEnd], 0.004f, 0.002f);
    EXPECT_EQ(filter.lowPassCurve[rampEnd + 1], 0.0f);
    EXPECT_EQ(filter.highPassCurve[int(1000.0f / binHz) - 1], 0.0f);
    EXPECT_NEAR(filter.highPassCurve[int(1000.0f / binHz) + 1], 0.004f, 0.004f);   // about -48 dB
    EXPECT_NEAR(filter.highPassCurve[int(7000.0f / binHz)], 1.0f, 0.05f);
    for (int j = 0; j < 500; ++j) {
        ASSERT_TRUE(std::isfinite(filter.lowPassCurve[j]) && std::isfinite(filter.highPassCurve[j])) << j;
    }
}

TEST(CFXFEQ1SpectralTest, SweepGlidesOncePerFrameAndSnapsToItsTarget)
{
    auto effect = makeEffect();
    ASSERT_TRUE(effect->setFFTSize(4096));
    EXPECT_FLOAT_EQ(effect->getModulatedSweepCoeff(0), 1.0f);
    set(*effect, {{Prismel::kFilterSweep, 1.0f}});
    const std::vector<float> hop(1024, 0.0f);   // one frame per block at N = 4096
    render(*effect, hop, hop, 1024);            // the first frame falls due after one hop
    int frames = 1;
    while (effect->getFilterSettings(0).sweepMoving.load() && frames < 100) {
        render(*effect, hop, hop, 1024);
        ++frames;
    }
    // 0.2 of the distance per frame: within 1e-5 after 52 steps, snapped on the 53rd frame.
    EXPECT_EQ(frames, 53);
    EXPECT_EQ(effect->getFilterSettings(0).smoothedSweep, 1.0f);
    EXPECT_FLOAT_EQ(effect->getModulatedSweepCoeff(0), 1.0f / 11.0f);
}

TEST(CFXFEQ1SpectralTest, CurveEditsAndTheirGuards)
{
    auto effect = makeEffect();
    const CFXFEQ1::SPECTRAL_FILTER* block = effect->getSpectralFilter();
    std::vector<float> values(1025, 0.5f);
    effect->setFilterData(0, values.data(), 1024);   // not the bin count: ignored
    EXPECT_EQ(block->curves[0][10].re, 1.0f);
    values[7] = std::nanf("");
    effect->setFilterData(0, values.data(), 512);
    EXPECT_EQ(block->curves[0][10].re, 0.5f);
    EXPECT_EQ(block->curves[0][7].re, 1.0f);        // a value that is no number is not taken
    effect->setFilterData(9, values.data(), 512);   // no such filter

    // Reset of a Free filter also puts the multiplier back to unity until the next frame.
    soloFilter(*effect, 0);
    settle(*effect, 1);
    EXPECT_EQ(block->curves[CFXFEQ1::kCombinedCurve][10].re, 0.5f);
    effect->onResetEQ(0);
    EXPECT_EQ(block->curves[0][10].re, 1.0f);
    EXPECT_EQ(block->curves[CFXFEQ1::kCombinedCurve][10].re, 1.0f);

    // A random Free curve stays within -100 .. +20 dB.
    effect->getEditState()->randomAmount = 0.7f;
    std::srand(3);
    effect->onRandomEQ(0);
    int changed = 0;
    for (int j = 0; j < 512; ++j) {
        const float g = block->curves[0][j].re;
        ASSERT_GE(g, 1e-5f * 0.999f);
        ASSERT_LE(g, 10.0f * 1.001f);
        changed += g != 1.0f;
    }
    EXPECT_GT(changed, 100);

    // Random EQ points stay in their ranges, and the EQ-like curve follows them.
    effect->getEditState()->editStyle[1] = CFXFEQ1::kEditStyleEQ;
    effect->onRandomEQ(1);
    CSpectralConverter& converter = effect->getConverter(1);
    ASSERT_EQ(converter.getPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CSpectralConverter::eq_point_t* point = converter.getPoint(i);
        EXPECT_GE(point->frequency, 25.0f);
        EXPECT_LE(point->frequency, 18025.0f);
        EXPECT_GE(point->gain, -20.0f);
        EXPECT_LE(point->gain, 20.0f);
        EXPECT_GE(point->q, 0.0f);
        EXPECT_LT(point->q, 1.0f);
    }
    float lowest = 1.0f, highest = 1.0f;
    for (int j = 0; j < 512; ++j) {
        lowest = std::min(lowest, block->curves[CFXFEQ1::kEQCurves + 1][j].re);
        highest = std::max(highest, block->curves[CFXFEQ1::kEQCurves + 1][j].re);
    }
    EXPECT_GT(highest / lowest, 1.5f);
    effect->onResetEQ(1);   // the four default points at 0 dB
    for (int j = 0; j < 512; ++j) {
        ASSERT_EQ(block->curves[CFXFEQ1::kEQCurves + 1][j].re, 1.0f) << j;
    }
}

}   // namespace
