// The Velumbra's EQ display and its split spectrum in a headless frame: colours on each side of
// "SplitFreq" (not of twice it, where the engine splits), the soft level mapping, copies with their
// own renderer, the record's band count, and the drag gestures on the effect's EQ parameters.
#include "VelumbraEQDisplay.h"

#include "CFXTessivarFFTRenderer.h"
#include "VelumbraViewsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Meruv;
using namespace Velumbra;
using VelumbraDisplay = Velumbra::CEQDisplay;

namespace {

const CRect kDisplayRect(135, 160, 564, 326);   // as the editor places it

class VelumbraEQDisplayTest : public VelumbraViewsTest::CFrameFixture
{
protected:
    VelumbraDisplay* addDisplay(int bands = 2)
    {
        Meruv::CEQDisplay::CInfo record;
        record.setRect(kDisplayRect);
        record.mBandCount = bands;
        for (int band = 0; band < 2; ++band) {
            const int row = kEQ1Frequency + 3 * band;
            record.mBands[band].frequency = effect.getParameterProperty(row);
            record.mBands[band].gain = effect.getParameterProperty(row + 1);
            record.mBands[band].q = effect.getParameterProperty(row + 2);
            record.mBands[band].frequencyModulation = effect.getModValuePRT(row);
        }
        auto* display = new VelumbraDisplay(&record, split());
        frame->addView(display);
        frame->idle();
        log.clear();
        return display;
    }
    Tarsis::ParameterProperty* split() { return effect.getParameterProperty(kSplitFreq); }

    // A few frames of white noise into the spectrum, then a redraw.
    void feedNoise(VelumbraDisplay* display)
    {
        std::vector<float> left(4096), right(4096);
        uint32_t seed = 12345;
        for (int block = 0; block < 4; ++block) {
            for (size_t i = 0; i < left.size(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                left[i] = right[i] = float(int32_t(seed)) / 4294967296.0f;
            }
            float* channels[2] = {left.data(), right.data()};
            display->copyData(channels, long(left.size()));
            display->setDirty(true);
            frame->idle();
        }
    }
    // Red minus green over a column of the spectrum: well above 0 the lower band's colours (red),
    // below 0 the upper band's (green, whose two channels lie closer together).
    long redOverGreen(const VelumbraDisplay* display, int column) const
    {
        const CRect r = display->getSpectrumRect();
        long sum = 0;
        for (int y = int(r.top) + 1; y < int(r.bottom) - 12; ++y) {
            const CColor c = window->windowPixel(int(r.left) + column, y);
            sum += long(c.red) - long(c.green);
        }
        return sum;
    }
    // The spectrum column of a frequency (16 Hz at 0, 22050 Hz at the width).
    static int columnOf(const VelumbraDisplay* display, float hz)
    {
        return int(display->getSpectrum()->getPointFromFreq(hz, float(display->getSpectrumRect().width())));
    }
};

TEST_F(VelumbraEQDisplayTest, SpectrumTakesTheLowerColoursBelowTheSplitAndTheUpperAbove)
{
    VelumbraDisplay* display = addDisplay();
    struct Case
    {
        float split;
        float belowHz;   // a column that must show the lower colours (0: none)
        float aboveHz;   // one that must show the upper colours (0: none)
    };
    // 1000 Hz: 1500 Hz lies above the parameter's split though below twice it, where the engine
    // splits; the display keeps the parameter's value, which saved sounds rely on.
    const Case cases[] = {{1000.0f, 700.0f, 1500.0f},
                          {1000.0f, 100.0f, 8000.0f},
                          {16.0f, 0.0f, 30.0f},
                          {0.0f, 0.0f, 100.0f},
                          {22050.0f, 15000.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.split);
        split()->setValue(c.split);
        feedNoise(display);
        if (c.belowHz > 0.0f) {
            EXPECT_GT(redOverGreen(display, columnOf(display, c.belowHz)), 500);
        }
        if (c.aboveHz > 0.0f) {
            EXPECT_LT(redOverGreen(display, columnOf(display, c.aboveHz)), -150);
        }
    }
    // At 16 Hz or below the whole curve is the upper one.
    split()->setValue(0.0f);
    feedNoise(display);
    const int width = int(display->getSpectrumRect().width());
    for (int column = 2; column < width - 2; column += 16)
        EXPECT_LE(redOverGreen(display, column), 0) << column;
}

TEST_F(VelumbraEQDisplayTest, SplitFollowsTheParameterWithinTheAxis)
{
    VelumbraDisplay* display = addDisplay();
    CFXTessivarFFTRenderer* spectrum = display->getSplitSpectrum();
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(display->getSpectrum()->getFFTSize(), 4096);
    const float cases[][2] = {
        {0.0f, 16.0f}, {16.0f, 16.0f}, {17.0f, 17.0f}, {5000.0f, 5000.0f}, {22050.0f, 22050.0f}};
    for (const auto& c : cases) {
        display->setDirty(true);
        frame->idle();   // draw clears the update flag
        ASSERT_FALSE(spectrum->needsUpdate());
        split()->setValue(c[0]);
        EXPECT_FLOAT_EQ(spectrum->getSplitFrequency(), c[1]);
        EXPECT_TRUE(spectrum->needsUpdate());
    }
    EXPECT_EQ(spectrum->getFillColor(0), (CColor{237, 28, 36, 100}));
    EXPECT_EQ(spectrum->getFrameColor(1), (CColor{181, 230, 29, 100}));
}

TEST(CFXTessivarFFTRendererLevels, SoftMappingOfBinLevels)
{
    struct Case
    {
        double d;
        float level;
        float tolerance;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1.0, 1.0f, 1e-6f},    {-192.0, -129.5f, 0.05f}, {-1000.0, -129.5f, 0.05f}, {-inf, -129.5f, 0.05f},
        {nan, -129.5f, 0.05f}, {0.0, 0.0f, 1e-6f},       {21.0, 22.105f, 0.01f},    {79.0, 98.137f, 0.01f},
        {200.0, 100.0f, 0.0f}, {400.9, 100.0f, 0.0f},    {inf, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_NEAR(CFXTessivarFFTRenderer::softLevel(c.d), c.level, c.tolerance);
    }
}

TEST(CFXTessivarFFTRendererLevels, SilenceLiesOnTheFloorAndASineAboveIt)
{
    CFXTessivarFFTRenderer renderer(16, 22050, nullptr);
    renderer.setFFTSize(4096);
    std::vector<float> block(4096, 0.0f);
    renderer.copyData(block.data(), nullptr, long(block.size()), false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    for (int i = 0; i < 4096; i += 97)
        EXPECT_EQ(renderer.getLevels()[i], -90.0f) << i;

    // 1 kHz at full scale: bin 1000 / (44100 / 4096) = 92.9 stands far above bin 400.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = float(std::sin(2.0 * M_PI * 1000.0 * double(i) / 44100.0));
    renderer.copyData(block.data(), nullptr, long(block.size()), false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    EXPECT_GT(renderer.getLevels()[93], 0.0f);
    EXPECT_LT(renderer.getLevels()[400], renderer.getLevels()[93] - 60.0f);
    // NaN input stays on the floor instead of poisoning the curve.
    std::fill(block.begin(), block.end(), std::numeric_limits<float>::quiet_NaN());
    renderer.copyData(block.data(), nullptr, long(block.size()), false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());
    for (int i = 0; i < 4096; i += 97)
        EXPECT_TRUE(std::isfinite(renderer.getLevels()[i])) << i;
}

TEST_F(VelumbraEQDisplayTest, CopyHasItsOwnRendererAndTheSourceKeepsDrawing)
{
    VelumbraDisplay* display = addDisplay();
    CView* copy = display->newCopy();
    ASSERT_NE(copy, nullptr);
    auto* copied = static_cast<VelumbraDisplay*>(copy);
    EXPECT_NE(copied->getSpectrum(), display->getSpectrum());
    EXPECT_NE(copied->getSplitSpectrum(), nullptr);
    EXPECT_EQ(copied->getSplitProperty(), split());
    EXPECT_EQ(copied->getBandCount(), 2);
    copy->forget();
    // The source's renderer is untouched: it still gathers, analyses and follows the split.
    split()->setValue(1000.0f);
    EXPECT_FLOAT_EQ(display->getSplitSpectrum()->getSplitFrequency(), 1000.0f);
    feedNoise(display);
    EXPECT_GT(redOverGreen(display, columnOf(display, 300.0f)), 500);
}

TEST_F(VelumbraEQDisplayTest, RecordBandCountIsHeldToTheBandsAvailable)
{
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {-3, 1}, {9, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        VelumbraDisplay* display = addDisplay(c[0]);
        EXPECT_EQ(display->getBandCount(), c[1]);
        frame->removeView(display, true);
    }
}

TEST_F(VelumbraEQDisplayTest, DragsEditTheEffectsBandsInOneGestureWithinTheirRanges)
{
    VelumbraDisplay* display = addDisplay();
    Tarsis::ParameterProperty* frequency = effect.getParameterProperty(kEQ1Frequency);
    Tarsis::ParameterProperty* gain = effect.getParameterProperty(kEQ1Gain);
    Tarsis::ParameterProperty* q = effect.getParameterProperty(kEQ1Q);
    const CRect plot = display->getPlotRect();

    // A body drag far beyond the plot's top right: the values stop at the parameters' limits.
    CPoint start = display->getHandleRect(0).center();
    EXPECT_EQ(display->onMouseDown(start, kLButton), kMouseDownCaptured);
    display->onMouseMoved(CPoint(plot.right + 200, plot.top - 200), kLButton);
    display->onMouseUp(CPoint(plot.right + 200, plot.top - 200), kLButton);
    EXPECT_FLOAT_EQ(frequency->getCurrentValue(), 18000.0f);
    EXPECT_FLOAT_EQ(gain->getCurrentValue(), 15.0f);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "frame.begin");
    EXPECT_EQ(log[1], "frame.begin");
    EXPECT_EQ(log[log.size() - 2], "frame.end");
    EXPECT_EQ(log.back(), "frame.end");
    for (size_t i = 2; i + 2 < log.size(); ++i)
        EXPECT_EQ(log[i].rfind("frame.perform", 0), 0u) << log[i];

    // A command-click on the body resets the gain alone.
    frame->idle();
    const float frequencyBefore = frequency->getCurrentValue();
    const float qBefore = q->getCurrentValue();
    start = display->getHandleRect(0).center();
    display->onMouseDown(start, kLButton | kCommand);
    display->onMouseUp(start, kLButton | kCommand);
    EXPECT_FLOAT_EQ(gain->getCurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ(frequency->getCurrentValue(), frequencyBefore);
    EXPECT_FLOAT_EQ(q->getCurrentValue(), qBefore);

    // A 200-pixel upward ring drag sweeps the Q from 0 to 1, and further keeps it at 1.
    q->setValue(0.0f);
    frame->idle();
    const CPoint ring = display->getHandleRect(0).center() + CPoint(10, 0);
    display->onMouseDown(ring, kLButton);
    display->onMouseMoved(ring - CPoint(0, 200), kLButton);
    EXPECT_NEAR(q->getCurrentValue(), 1.0f, 1e-5f);
    display->onMouseMoved(ring - CPoint(0, 260), kLButton);
    EXPECT_FLOAT_EQ(q->getCurrentValue(), 1.0f);
    display->onMouseUp(ring - CPoint(0, 260), kLButton);
}

}   // namespace
