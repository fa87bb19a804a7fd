// The spectrum renderer's audio side and analysis: frames gathered from blocks, a sine's level in
// its bin, silence on the floor, the fall of the display curve and the try-lock hand-over.
#include "CFFTRenderer.h"
#include "CDrawContext.h"
#include "CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace Meruv;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double hz, double rate, long length, float amplitude, long start = 0)
{
    std::vector<float> s(length);
    for (long i = 0; i < length; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * double(i + start) / rate));
    return s;
}

// Reaches the analysis buffer, whose lock the display side holds while it analyses.
class CTestRenderer : public CFFTRenderer
{
public:
    using CFFTRenderer::CFFTRenderer;
    Tarsis::CNChannelBuffer& analysis() { return mAnalysisBuffer; }
    float floorDb() const { return mFloor; }
};

// The renderer as the EQ display sets it up: 16 Hz .. 22050 Hz, frames of 4096.
struct Renderer4096 : public ::testing::Test
{
    Renderer4096() { renderer.setFFTSize(4096); }
    CTestRenderer renderer{16, 22050};
};

long peakBin(const float* levels, long from, long to)
{
    return long(std::max_element(levels + from, levels + to) - levels);
}

// Holds a buffer's lock on another thread (the lock is recursive, so the test's own thread
// would always get it) until released.
class CLockHolder
{
public:
    explicit CLockHolder(Tarsis::CNChannelBuffer& buffer)
        : mThread([this, &buffer] {
              buffer.lockBuffer();
              mHeld = true;
              while (!mRelease)
                  std::this_thread::yield();
              buffer.unlockBuffer();
          })
    {
        while (!mHeld)
            std::this_thread::yield();
    }
    ~CLockHolder()
    {
        mRelease = true;
        mThread.join();
    }

private:
    std::atomic<bool> mHeld{false};
    std::atomic<bool> mRelease{false};
    std::thread mThread;
};

}   // namespace

TEST(CFFTRendererTest, StartsWithTheDefaultsAndSetFFTSizeResetsTheCurves)
{
    CTestRenderer renderer(16, 22050);
    EXPECT_EQ(renderer.getFFTSize(), 2048);
    EXPECT_EQ(renderer.getHop(), 2048);
    EXPECT_EQ(renderer.mSampleRate, 44100.0f);
    EXPECT_EQ(renderer.floorDb(), 90.0f);
    EXPECT_FALSE(renderer.hasNewFrame());
    EXPECT_FALSE(renderer.updateFFT());

    renderer.setFFTSize(4096);
    EXPECT_EQ(renderer.getFFTSize(), 4096);
    EXPECT_EQ(renderer.getHop(), 2048);   // the hop is fixed by the constructor
    for (long i = 0; i < 4096; ++i) {
        ASSERT_EQ(renderer.getLevels()[i], -90.0f);
        ASSERT_EQ(renderer.getDisplayCurve()[i], -200.0f);
    }
    // Sizes that are no power of two (or out of range) leave the renderer as it was.
    for (int bad : {0, 2, 3000, -4096, 1 << 20}) {
        renderer.setFFTSize(bad);
        EXPECT_EQ(renderer.getFFTSize(), 4096) << bad;
    }
}

TEST(CFFTRendererTest, TheRaisedCosineTableRisesFromZeroToOne)
{
    const float* t = CFFTRenderer::raisedCosineTable();
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_NEAR(t[CFFTRenderer::kRaisedCosineSize / 2], 0.5f, 1e-4);
    EXPECT_NEAR(t[CFFTRenderer::kRaisedCosineSize - 1], 1.0f, 1e-6);
    EXPECT_EQ(t, CFFTRenderer::raisedCosineTable());   // one table for every renderer
}

TEST_F(Renderer4096, BlocksOfAnyLengthAreSplitAcrossOverlappingFrames)
{
    // A ramp fed in blocks: the newest frame handed over tells which frame was completed last.
    struct Case
    {
        std::vector<long> blocks;
        float lastFrameStart;   // -1: no frame completed
        int fillPosition;
    };
    const Case cases[] = {
        {{10000}, 4096.0f, 3856},              // one block longer than a frame: three frames
        {{4095}, -1.0f, 4095},                 // one short of the first frame
        {{4096}, 0.0f, 2048},                  // exactly one frame; its second half starts the next
        {{1000, 3096, 2048}, 2048.0f, 2048},   // frames completed in the middle of blocks
        {{1, 1, 1}, -1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fillPosition);
        CTestRenderer r(16, 22050);
        r.setFFTSize(4096);
        std::vector<float> ramp(20000);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = float(i);
        auto* view = new CView(CRect(0, 0, 10, 10));
        long position = 0;
        for (long length : c.blocks) {
            r.copyData(ramp.data() + position, nullptr, length, false, view);
            position += length;
        }
        EXPECT_EQ(r.getFillPosition(), c.fillPosition);
        EXPECT_EQ(r.hasNewFrame(), c.lastFrameStart >= 0.0f);
        // Each completed frame asks the view to redraw, through the post the idle tick takes.
        EXPECT_EQ(view->takePostedDirty(), c.lastFrameStart >= 0.0f);
        if (c.lastFrameStart >= 0.0f) {
            EXPECT_EQ(r.analysis().getChannel(0)[0], c.lastFrameStart);
            EXPECT_EQ(r.analysis().getChannel(0)[4095], c.lastFrameStart + 4095.0f);
        }
        view->forget();
    }
}

TEST_F(Renderer4096, TheSecondHalfOfAFrameStartsTheNext)
{
    // Two frames of a ramp: the second frame analysed must be samples 2048 .. 6143.
    std::vector<float> ramp(6144);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i);
    renderer.copyData(ramp.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.hasNewFrame());
    EXPECT_EQ(renderer.analysis().getChannel(0)[0], 0.0f);
    renderer.copyData(ramp.data() + 4096, nullptr, 2048, false, nullptr);
    EXPECT_EQ(renderer.analysis().getChannel(0)[0], 2048.0f);
    EXPECT_EQ(renderer.analysis().getChannel(0)[4095], 6143.0f);
}

TEST_F(Renderer4096, ASineLandsInItsBinAtTheExpectedLevel)
{
    // Bin 93 of 4096 at 44100 Hz (about 1001 Hz), amplitude 1: the Blackman window's coherent gain
    // (0.42) halves into each of the two mirror bins, and the level is 20 x log10 of the power + 40:
    // 40 x log10(0.21) + 40 = 12.89.
    const double hz = 93.0 * 44100.0 / 4096.0;
    std::vector<float> s = sine(hz, 44100.0, 4096, 1.0f);
    renderer.copyData(s.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_FALSE(renderer.hasNewFrame());
    EXPECT_FALSE(renderer.updateFFT());   // nothing new waits

    const float* levels = renderer.getLevels();
    EXPECT_EQ(peakBin(levels, 0, 2048), 93);
    EXPECT_EQ(peakBin(levels, 2048, 4096), 4096 - 93);
    const double expected = 40.0 * std::log10(0.42 * (4095.0 / 4096.0) / 2.0) + 40.0;
    EXPECT_NEAR(levels[93], expected, 0.05);
    // Half the amplitude is 6 dB less signal, 12 steps less on this scale.
    CFFTRenderer half(16, 22050);
    half.setFFTSize(4096);
    std::vector<float> quiet = sine(hz, 44100.0, 4096, 0.5f);
    half.copyData(quiet.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(half.updateFFT());
    EXPECT_NEAR(levels[93] - half.getLevels()[93], 40.0 * std::log10(2.0), 0.01);
    // Far from the sine the window's side lobes leave the floor.
    EXPECT_EQ(levels[1500], -90.0f);
}

TEST_F(Renderer4096, SilenceLiesOnTheFloorAndLoudSignalsAreCappedAt100)
{
    std::vector<float> silence(4096, 0.0f);
    renderer.copyData(silence.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    for (long i = 0; i < 4096; ++i)
        ASSERT_EQ(renderer.getLevels()[i], -90.0f) << i;

    std::vector<float> dc(4096, 1e6f);
    renderer.copyData(dc.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_EQ(renderer.getLevels()[0], 100.0f);

    std::vector<float> broken(4096, std::nanf(""));
    renderer.copyData(broken.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_EQ(renderer.getLevels()[10], -90.0f);
}

TEST_F(Renderer4096, StereoIsAnalysedAsTheMeanAndMonoUnscaled)
{
    const double hz = 200.0 * 44100.0 / 4096.0;
    std::vector<float> left = sine(hz, 44100.0, 4096, 1.0f);
    std::vector<float> silent(4096, 0.0f);
    std::vector<float> inverted = sine(hz, 44100.0, 4096, -1.0f);

    renderer.copyData(left.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    const float mono = renderer.getLevels()[200];

    renderer.copyData(left.data(), silent.data(), 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_NEAR(mono - renderer.getLevels()[200], 40.0 * std::log10(2.0), 0.01);   // (l + 0) / 2

    renderer.copyData(left.data(), left.data(), 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_NEAR(renderer.getLevels()[200], mono, 0.01);

    renderer.copyData(left.data(), inverted.data(), 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_EQ(renderer.getLevels()[200], -90.0f);   // cancels
}

TEST_F(Renderer4096, TheDisplayCurveRisesAtOnceAndFallsATenthPerRedraw)
{
    const double hz = 93.0 * 44100.0 / 4096.0;
    std::vector<float> s = sine(hz, 44100.0, 4096, 1.0f);
    std::vector<float> silence(4096, 0.0f);
    auto redraw = [this] {
        auto* context = new CDrawContext(nullptr, nullptr, nullptr);
        CRect rect(0, 0, 100, 50);
        renderer.draw(context, &rect);
        context->forget();
    };
    renderer.copyData(s.data(), nullptr, 4096, false, nullptr);
    redraw();
    const float peak = renderer.getLevels()[93];
    EXPECT_EQ(renderer.getDisplayCurve()[93], peak);   // from -200 straight up
    EXPECT_EQ(renderer.getDisplayCurve()[1500], -90.0f);

    // Two frames of silence (the second frame still holds the sine's tail... so feed three).
    renderer.copyData(silence.data(), nullptr, 4096, false, nullptr);
    while (renderer.updateFFT()) {
    }
    renderer.copyData(silence.data(), nullptr, 4096, false, nullptr);
    double expected = peak;
    for (int i = 0; i < 5; ++i) {
        redraw();
        expected += (-90.0 - expected) * 0.1;
        EXPECT_NEAR(renderer.getDisplayCurve()[93], expected, 1e-3) << i;
    }
    for (int i = 0; i < 300; ++i)
        redraw();
    EXPECT_NEAR(renderer.getDisplayCurve()[93], -90.0f, 1e-3);
    EXPECT_GE(renderer.getDisplayCurve()[93], -90.0f);
}

TEST_F(Renderer4096, AFrameCompletedWhileTheDisplayHoldsTheLockIsDropped)
{
    std::vector<float> first(4096, 0.0f);
    const double hz = 93.0 * 44100.0 / 4096.0;
    std::vector<float> s = sine(hz, 44100.0, 4096, 1.0f);
    {
        CLockHolder display(renderer.analysis());
        // The audio side never waits: the frame is skipped, the gathering goes on.
        renderer.copyData(s.data(), nullptr, 4096, false, nullptr);
        EXPECT_FALSE(renderer.hasNewFrame());
        EXPECT_EQ(renderer.getFillPosition(), 2048);
        EXPECT_EQ(renderer.analysis().getChannel(0)[100], 0.0f);
    }
    // The next complete frame is handed over.
    renderer.copyData(s.data(), nullptr, 2048, false, nullptr);
    EXPECT_TRUE(renderer.hasNewFrame());

    // The display side skips its analysis while the audio side holds the buffer, and keeps the
    // frame waiting for the next redraw.
    {
        CLockHolder audio(renderer.analysis());
        EXPECT_FALSE(renderer.updateFFT());
        EXPECT_TRUE(renderer.hasNewFrame());
        EXPECT_EQ(renderer.getLevels()[93], -90.0f);
    }
    EXPECT_TRUE(renderer.updateFFT());
    EXPECT_GT(renderer.getLevels()[93], 0.0f);
}

TEST(CFFTRendererTest, NullOrEmptyBlocksAreIgnored)
{
    CFFTRenderer renderer(16, 22050);
    float sample = 1.0f;
    renderer.copyData(nullptr, &sample, 10, false, nullptr);
    renderer.copyData(&sample, nullptr, 0, false, nullptr);
    renderer.copyData(&sample, nullptr, -5, false, nullptr);
    EXPECT_EQ(renderer.getFillPosition(), 0);
    renderer.dataStreamThresholdReached(nullptr, &sample, 1);
    EXPECT_EQ(renderer.getFillPosition(), 1);
}

TEST(CFFTRendererTest, AFrameShorterThanTheHopSkipsTheSamplesBetweenFrames)
{
    // The hop (2048) is fixed before the size changes; frames of 1024 then start every 2048
    // samples and the 1024 in between are not analysed (and never written out of the buffer).
    CTestRenderer renderer(16, 22050);
    renderer.setFFTSize(1024);
    std::vector<float> ramp(5000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i);
    renderer.copyData(ramp.data(), nullptr, 1024, false, nullptr);
    EXPECT_EQ(renderer.analysis().getChannel(0)[0], 0.0f);
    EXPECT_EQ(renderer.getFillPosition(), -1024);
    renderer.copyData(ramp.data() + 1024, nullptr, 2048, false, nullptr);
    EXPECT_EQ(renderer.analysis().getChannel(0)[0], 2048.0f);
    EXPECT_EQ(renderer.analysis().getChannel(0)[1023], 3071.0f);
    EXPECT_EQ(renderer.getFillPosition(), -1024);
}

TEST(CFFTRendererTest, ShrinkingTheFrameKeepsTheFillPositionInsideIt)
{
    CTestRenderer renderer(16, 22050);
    renderer.setFFTSize(8192);
    std::vector<float> block(6000, 1.0f);
    renderer.copyData(block.data(), nullptr, 5000, false, nullptr);
    renderer.setFFTSize(4096);   // 5000 gathered samples would lie past a frame of 4096
    EXPECT_EQ(renderer.getFillPosition(), 0);
    renderer.copyData(block.data(), nullptr, 6000, false, nullptr);
    EXPECT_EQ(renderer.getFillPosition(), 3952);
    EXPECT_TRUE(renderer.hasNewFrame());
    renderer.setFFTSize(4096);   // a position inside the frame stays
    EXPECT_EQ(renderer.getFillPosition(), 3952);
}

TEST(CFFTRendererAxis, LevelAndFrequencyMappings)
{
    CTestRenderer renderer(16, 22050);
    EXPECT_EQ(renderer.getAxisSteps(), 388);
    EXPECT_EQ(renderer.floorDb(), 90.0f);
    struct Level
    {
        float db, y;
    };
    for (const Level& c : {Level{-90.0f, 0.0f}, Level{0.0f, 166.0f}, Level{-45.0f, 83.0f},
                           Level{6.0f, 177.0667f}, Level{-120.0f, -55.3333f}})
        EXPECT_NEAR(renderer.getYFromDB(c.db, 166.0f), c.y, 1e-3f) << c.db;
    // The second floor, while selected: 48 dB from the bottom to 0 dB.
    renderer.setSecondFloorSelected(true);
    EXPECT_FLOAT_EQ(renderer.getYFromDB(-48.0f, 166.0f), 0.0f);
    EXPECT_FLOAT_EQ(renderer.getYFromDB(-24.0f, 166.0f), 83.0f);
    renderer.setSecondFloorSelected(false);

    struct Point
    {
        float hz, x;
    };
    for (const Point& c : {Point{16.0f, 0.0f}, Point{22050.0f, 418.0f}, Point{30000.0f, 418.0f},
                           Point{1000.0f, 239.14f}, Point{160.0f, 133.15f}})
        EXPECT_NEAR(renderer.getPointFromFreq(c.hz, 418.0f), c.x, 0.05f) << c.hz;
    EXPECT_LT(renderer.getPointFromFreq(10.0f, 418.0f), 0.0f);
}

TEST_F(Renderer4096, UpdateFlagRisesWhenAFrameCompletes)
{
    EXPECT_FALSE(renderer.needsUpdate());
    std::vector<float> half(2048, 0.25f);
    renderer.copyData(half.data(), nullptr, long(half.size()), false, nullptr);
    EXPECT_FALSE(renderer.needsUpdate());   // half a frame
    renderer.copyData(half.data(), nullptr, long(half.size()), false, nullptr);
    EXPECT_TRUE(renderer.needsUpdate());
}
