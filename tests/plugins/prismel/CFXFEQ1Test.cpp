// The Prismel effect on signals: defaults, latency at every FFT size and rate, bypass, bad input.
#include "PrismelTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace PrismelTest;
using SweeplingHostTest::impulse;
using SweeplingHostTest::peakIndex;

TEST(CFXFEQ1Test, DefaultsPassAToneAndDelayAnImpulseBy4096AtEveryFFTSize)
{
    for (int size : {1024, 2048, 4096}) {
        SCOPED_TRACE(size);
        auto effect = makeEffect();
        ASSERT_TRUE(effect->setFFTSize(size));
        EXPECT_EQ(effect->getFFTSize(), size);
        EXPECT_EQ(effect->getLatencySamples(), 4096);
        const Stereo out = render(*effect, impulse(12288));
        EXPECT_EQ(peakIndex(out.left), 4096u);
        EXPECT_EQ(peakIndex(out.right), 4096u);
        EXPECT_NEAR(out.left[4096], 1.0f, 0.02f);
        EXPECT_NEAR(gainAtDb(*effect, 1000.0), 0.0, 0.2);
    }
}

// Hosted, an effect hears of parameter-info changes only; nothing is needed here.
class CSilentHost : public IInsertFXHostCallback
{
public:
    void onParameterInfoChanged(const char*) override {}
};

TEST(CFXFEQ1Test, LatencyFollowsTheRateAndTheImpulseAndBypassLandOnIt)
{
    struct Case
    {
        float rate;
        int scaled;   // 4096 inner samples at the host rate
    };
    for (const Case c : {Case{48000.0f, 4458}, Case{96000.0f, 8916}}) {
        SCOPED_TRACE(c.rate);
        auto effect = makeEffect(c.rate);
        const int latency = effect->getLatencySamples();
        EXPECT_GE(latency, c.scaled);
        EXPECT_LE(latency, c.scaled + 24);   // the converter's round trip
        const Stereo wet = render(*effect, impulse(size_t(3 * c.scaled)));
        EXPECT_NEAR(double(peakIndex(wet.left)), double(latency), 1.0);

        effect->setBypass(true);
        const Stereo dry = render(*effect, impulse(size_t(3 * c.scaled)));
        EXPECT_EQ(peakIndex(dry.left), size_t(latency));
        EXPECT_EQ(dry.left[size_t(latency)], 1.0f);
    }
}

TEST(CFXFEQ1Test, HostedBypassLeavesTheRoutingToThePluginClass)
{
    // The plug-in class fades between its own dry route and this output: the effect keeps
    // filtering, so the fade never starts from a jump.
    CSilentHost host;
    auto filtered = makeEffect();
    auto hosted = makeEffect();
    hosted->initialize(&host);
    for (auto* effect : {filtered.get(), hosted.get()}) {
        set(*effect, {{Prismel::kFilterLowPass, 1000.0f}});
    }
    hosted->setBypass(true);
    const std::vector<float> noise = SweeplingHostTest::noise(16384);
    EXPECT_EQ(render(*hosted, noise).left, render(*filtered, noise).left);
}

TEST(CFXFEQ1Test, NonFiniteInputNeverReachesTheOutput)
{
    auto effect = makeEffect();
    std::vector<float> input = SweeplingHostTest::sine(32768, 1000.0, 44100.0, 0.25f);
    input[100] = std::nanf("");
    input[2000] = INFINITY;
    input[2001] = -INFINITY;
    const Stereo out = render(*effect, input);
    for (float v : out.left) {
        ASSERT_TRUE(std::isfinite(v));
    }
    // The tone is back at its level once the damaged frames have passed.
    EXPECT_NEAR(levelAtDb(out.left, 16384, 32768, 1000.0, 44100.0), 20.0 * std::log10(0.25), 0.2);
}

TEST(CFXFEQ1Test, BrickWallLowPassPassesTheBandAndStopsAbove)
{
    auto effect = makeEffect();
    soloFilter(*effect, 0);
    set(*effect, {{Prismel::kFilterLowPass, 1000.0f}, {Prismel::kFilterSlope, 0.0f}});
    EXPECT_NEAR(gainAtDb(*effect, 500.0), 0.0, 0.2);
    EXPECT_LT(gainAtDb(*effect, 4000.0), -60.0);
}

TEST(CFXFEQ1Test, EQLikeCurveGivesItsPeakGain)
{
    auto effect = makeEffect();
    soloFilter(*effect, 1);
    effect->getEditState()->editStyle[1] = Prismel::CFXFEQ1::kEditStyleEQ;
    CSpectralConverter& converter = effect->getConverter(1);
    while (converter.getPointCount() > 0) {
        converter.remove(0);
    }
    converter.add(CSpectralConverter::kPeak, 1000.0f, 12.0f, 0.225f);
    effect->updateSpectrumMultiplierFromEQ(1);
    EXPECT_NEAR(gainAtDb(*effect, 1000.0), 12.0, 0.5);
    EXPECT_NEAR(gainAtDb(*effect, 8000.0), 0.0, 0.5);
}

TEST(CFXFEQ1Test, SweepDownMovesANotchElevenTimesLower)
{
    auto effect = makeEffect();
    soloFilter(*effect, 0);
    set(*effect, {{Prismel::kFilterSweep, -1.0f}});
    ASSERT_TRUE(effect->setFFTSize(4096));   // the sweep is at its target after a size change
    EXPECT_FLOAT_EQ(effect->getModulatedSweepCoeff(0), 11.0f);
    const float binHz = effect->getFreqPerBin();
    drawFreeCurve(*effect, 0, [binHz](int j) {
        return std::fabs(float(j) * binHz - 11000.0f) < 1650.0f ? 0.001f : 1.0f;
    });
    EXPECT_LT(gainAtDb(*effect, 1000.0, 44100.0, 32768), -40.0);
    EXPECT_NEAR(gainAtDb(*effect, 400.0, 44100.0, 32768), 0.0, 0.5);
    EXPECT_NEAR(gainAtDb(*effect, 11000.0, 44100.0, 32768), 0.0, 0.5);
}

TEST(CFXFEQ1Test, SizeChangeKeepsTheCurvesShapes)
{
    auto effect = makeEffect();
    soloFilter(*effect, 0);
    const auto shape = [](float hz) { return 0.55f + 0.45f * std::sin(hz / 2500.0f); };
    const float binHz = effect->getFreqPerBin();
    drawFreeCurve(*effect, 0, [&](int j) { return shape(float(j) * binHz); });
    const double before = gainAtDb(*effect, 3000.0);
    ASSERT_TRUE(effect->setFFTSize(4096));
    ASSERT_EQ(effect->getSpectralFilter()->binCount, 2048);
    const Ipp32fc* curve = effect->getSpectralFilter()->curves[Prismel::CFXFEQ1::kFreeCurves];
    for (int j = 0; j < 2048; j += 97) {
        SCOPED_TRACE(j);
        const float hz = float(j) * effect->getFreqPerBin();
        EXPECT_NEAR(curve[j].re, shape(hz), 0.01f);   // stretched by interpolation, not cleared
    }
    EXPECT_NEAR(gainAtDb(*effect, 3000.0, 44100.0, 32768), before, 0.2);
}

TEST(CFXFEQ1Test, SizesIndexesAndBins)
{
    auto effect = makeEffect();
    EXPECT_TRUE(effect->setFFTSize(3000));   // not a size of the list: 1024
    EXPECT_EQ(effect->getFFTSize(), 1024);
    EXPECT_FLOAT_EQ(effect->getFreqPerBin(), 44100.0f / 1024.0f);
    EXPECT_EQ(effect->getBinIndex(-5.0f), 0);
    EXPECT_EQ(effect->getBinIndex(1000.0f), 23);
    EXPECT_EQ(effect->getBinIndex(30000.0f), 512);
    EXPECT_EQ(effect->getBinIndex(std::nanf("")), 0);
    struct Case
    {
        int size;
        int index;
        const char* text;
    };
    for (const Case c : {Case{1024, 0, "1024"}, Case{2048, 1, "2048"}, Case{4096, 2, "4096"}}) {
        EXPECT_EQ(Prismel::CFXFEQ1::getFFTSizeIndex(c.size), c.index);
        EXPECT_EQ(Prismel::CFXFEQ1::getFFTSizeFromIndex(c.index), c.size);
        EXPECT_STREQ(Prismel::CFXFEQ1::getFFTSizeString(c.index), c.text);
    }
    EXPECT_EQ(Prismel::CFXFEQ1::getFFTSizeIndex(512), 0);
    EXPECT_EQ(Prismel::CFXFEQ1::getFFTSizeFromIndex(7), 1024);
    EXPECT_STREQ(Prismel::CFXFEQ1::getFFTSizeString(3), "err(192):idx");
    EXPECT_EQ(effect->getDesiredBlockSize(), 44);
    EXPECT_STREQ(effect->getEffectName(), "Prismel");
    EXPECT_EQ(effect->getParameterCount(), 88);
}

TEST(CFXFEQ1Test, ASizeChangeWhilePlayingNeverClicks)
{
    auto effect = makeEffect();
    const std::vector<float> tone = SweeplingHostTest::sine(24576, 220.0, 44100.0, 0.5f);
    const std::vector<float> first(tone.begin(), tone.begin() + 8192);
    const std::vector<float> rest(tone.begin() + 8192, tone.end());
    render(*effect, first, first);
    ASSERT_TRUE(effect->setFFTSize(4096));
    const Stereo out = render(*effect, rest, rest, 64, 8192.0);
    // The old engine's last output fades away and the new one fades in: no sample-to-sample step
    // larger than the tone's own.
    float largestStep = 0.0f;
    for (size_t i = 1; i < out.left.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(out.left[i] - out.left[i - 1]));
    }
    EXPECT_LT(largestStep, 0.5f * 2.0f * float(M_PI) * 220.0f / 44100.0f * 1.1f);
}

TEST(CFXFEQ1Test, NoDryPathLongBlocksInPiecesAndResetFromSilence)
{
    const std::vector<float> noise = SweeplingHostTest::noise(16384);
    // Every filter at its floor: nothing of a tone comes through, there is no dry mix. (Only the
    // Nyquist bin is left as it is.)
    auto closed = makeEffect();
    for (int f = 0; f < 4; ++f) {
        drawFreeCurve(*closed, f, [](int) { return 0.0f; });
    }
    const std::vector<float> tone = SweeplingHostTest::sine(16384, 1000.0, 44100.0, 0.5f);
    EXPECT_LT(SweeplingHostTest::absMaxFrom(render(*closed, tone).left, 0), 1e-4f);   // -74 dB

    // Blocks longer than the block size announced run in pieces of it, with the same result.
    auto pieces = makeEffect(48000.0f, 64);
    auto small = makeEffect(48000.0f, 64);
    for (auto* effect : {pieces.get(), small.get()}) {
        set(*effect, {{Prismel::kFirstLFORow + Prismel::kSourceEnable, 1.0f},
                      {Prismel::kFirstLFORow + Prismel::kTargetSweep, 0.6f},
                      {Prismel::kFilterSlope, 0.3f},
                      {Prismel::kFilterLowPass, 5000.0f}});
    }
    EXPECT_EQ(render(*pieces, noise, 1024).left, render(*small, noise, 64).left);

    // A reset clears the engine, the pre-delay and the converter: silence in, silence out.
    pieces->reset();
    EXPECT_EQ(SweeplingHostTest::absMaxFrom(render(*pieces, std::vector<float>(16384, 0.0f)).left, 0), 0.0f);
}

TEST(CFXFEQ1Test, RandomCurvesDrawFromTheCLibraryGenerator)
{
    // Saved random curves were made with rand() / 2^31: the first EQ point from a known seed.
    auto effect = makeEffect();
    effect->getEditState()->editStyle[0] = Prismel::CFXFEQ1::kEditStyleEQ;
    std::srand(11);
    const double r1 = std::rand() / 2147483648.0, r2 = std::rand() / 2147483648.0;
    const double r3 = std::rand() / 2147483648.0, r4 = std::rand() / 2147483648.0;
    std::srand(11);
    effect->onRandomEQ(0);
    const CSpectralConverter::eq_point_t* point = effect->getConverter(0).getPoint(0);
    EXPECT_FLOAT_EQ(point->frequency, float(25.0 + 18000.0 * r1 * r2));
    EXPECT_FLOAT_EQ(point->gain, float(40.0 * r3 - 20.0));
    EXPECT_FLOAT_EQ(point->q, float(r4));
}

}   // namespace
