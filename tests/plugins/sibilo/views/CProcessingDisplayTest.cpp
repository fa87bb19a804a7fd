// The processing display: the reduction tint, the meter and scale for cuts and boosts, the level
// grid at zoom 1, and the threshold, Range and width edited with synthetic mouse and wheel events.
#include "CProcessingDisplay.h"

#include "CBitmap.h"
#include "IOSBitmap.h"
#include "SibiloViewsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Meruv;
using Sibilo::CProcessingDisplay;

namespace {

// The display of the Sibilo editor, at the editor's place, with the meter at 105.
const CRect kProcessingRect(139, 178, 559, 317);

float fromDb(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

class CProcessingDisplayTest : public SibiloViewsTest::CFrameFixture
{
protected:
    CProcessingDisplayTest()
    {
        display = new CProcessingDisplay(kProcessingRect, &effect);
        display->setGainReductionPosition(105);
        frame->addView(display);
        frame->idle();
        threshold = effect.getParameterProperty(Sibilo::kThreshold);
        range = effect.getParameterProperty(Sibilo::kRange);
        width = effect.getParameterProperty(Sibilo::kProcessWidth);
    }

    void redraw()
    {
        display->setDirty(true);
        frame->idle();
    }
    void drag(const CPoint& from, const CPoint& to)
    {
        window->mouseMove(from);
        window->mouseDown(from);
        window->mouseMove(to);
        window->mouseUp(to);
    }
    double scopeCentre() const
    {
        return (display->getScopeRect().top + display->getScopeRect().bottom) / 2.0;
    }

    CProcessingDisplay* display;
    Tarsis::ParameterProperty* threshold;
    Tarsis::ParameterProperty* range;
    Tarsis::ParameterProperty* width;
};

TEST_F(CProcessingDisplayTest, ReductionTintsTheWaveformColumnByColumn)
{
    // A full swing in every column, reduction state 0 in the first half and g in the second.
    CAllInOneRenderer& renderer = display->getRenderer();
    renderer.setVisibleTime(1.0f);
    const int columns = int(display->getScopeRect().width());
    for (float g : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(g);
        std::vector<float> swing(size_t(columns) * 2), trace(swing.size(), g);
        for (size_t i = 0; i < swing.size(); ++i)
            swing[i] = i % 2 == 0 ? 0.9f : -0.9f;
        float* audio[2] = {swing.data(), swing.data()};
        display->copyBuffer(audio, trace.data(), long(swing.size()));
        redraw();
        // A pixel of the waveform near the top: colour times (1 - g) in red and blue, (1 + g) in
        // green (premultiplied, so green stays at most the alpha).
        IOSBitmap* pixels = renderer.getBitmap()->getPixelBuffer();
        const unsigned char* p = pixels->getPixelPtr() + 20 * pixels->getBytesPerRow() + 100 * 4;
        const int alpha = p[3];
        ASSERT_GT(alpha, 20);
        // The plain waveform is the display colour (161, 163, 193) at the fill's alpha.
        const double unit = alpha / 255.0;
        EXPECT_NEAR(p[2], std::trunc(std::trunc(161 * unit) * (1.0 - g)), 2.0);
        EXPECT_NEAR(p[0], std::trunc(std::trunc(193 * unit) * (1.0 - g)), 2.0);
        EXPECT_NEAR(p[1], std::min(double(alpha), std::trunc(std::trunc(163 * unit) * (1.0 + g))), 2.0);
    }
}

TEST_F(CProcessingDisplayTest, PositiveRangeTurnsMeterAndScaleUpsideDown)
{
    // A loud 7 kHz tone well above the threshold drives the equaliser to Range; the meter's bar
    // (x 249 to 256) grows from the top for a cut and from the bottom for a boost.
    auto lit = [this](int y) { return window->windowPixel(252, y).red > 40; };
    struct Case
    {
        float rangeDb;
        int barRow;     // a row the bar covers
        int emptyRow;   // a row it leaves dark
    };
    const Case cases[] = {
        {-12.0f, 178 + 40, 317 - 30},   // a cut: 12 / 24 of the height from the top
        {18.0f, 317 - 40, 178 + 25},    // a boost: 18 / 24 from the bottom (a larger gain: the
                                        // meter jumps to it at once)
    };
    effect.setSampleRate(44100.0f);
    effect.setBlockSize(512);
    threshold->setValue(fromDb(-40.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rangeDb);
        range->setValue(fromDb(c.rangeDb));
        effect.reset();
        std::vector<float> tone(512), out(512), outRight(512);
        Tarsis::CHostTimeInfo time;
        for (int block = 0; block < 40; ++block) {
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] =
                    0.5f * float(std::sin(2.0 * M_PI * 7000.0 * double(block * 512 + int(i)) / 44100.0));
            std::vector<float> right = tone;
            float* in[2] = {tone.data(), right.data()};
            float* outs[2] = {out.data(), outRight.data()};
            effect.process(in, in, outs, time, 512);
        }
        display->onTimer(25);
        EXPECT_NEAR(display->getMeterDb(), c.rangeDb, 1.0f);
        redraw();
        EXPECT_TRUE(lit(c.barRow) || lit(c.barRow + 1));
        EXPECT_FALSE(lit(c.emptyRow) || lit(c.emptyRow + 1));
    }
}

TEST_F(CProcessingDisplayTest, LevelGridLeavesOutLinesTooCloseToTheCentre)
{
    // At zoom 1 the -3 dB lines lie 0.708 of the half height from the centre; the -72 dB lines
    // would fall within a pixel of it and are not drawn.
    redraw();
    const double half = display->getScopeRect().height() / 2.0;
    auto gridAt = [this](double y) { return window->windowPixel(400, int(y)).red > 20; };
    EXPECT_TRUE(gridAt(std::floor(scopeCentre() - half * std::pow(10.0, -3.0 / 20.0)) + 0.5));
    int rowsNearCentre = 0;
    for (int y = int(scopeCentre()) - 3; y <= int(scopeCentre()) + 3; ++y)
        rowsNearCentre += gridAt(y) ? 1 : 0;
    EXPECT_LE(rowsNearCentre, 2);   // only the waveform's centre line
}

TEST_F(CProcessingDisplayTest, ThresholdDragsFromCentreToEdge)
{
    struct Case
    {
        float zoom;
        double toY;   // relative to the scope's centre, upwards negative
        float expected;
    };
    const double half = display->getScopeRect().height() / 2.0;
    const Case cases[] = {
        {1.0f, 0.0, fromDb(-96.0f)},   // to the centre: 0, held at the parameter's minimum
        {1.0f, -half - 30.0, 1.0f},    // past the edge: 1 / zoom
        {4.0f, -half - 30.0, 0.25f},
        {1.0f, -half / 2.0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.toY);
        display->setYZoom(c.zoom);
        threshold->setValue(0.5f / c.zoom);   // the upper line half-way up
        redraw();
        const double upper = std::floor(scopeCentre() - half * 0.5) + 0.5;
        drag(CPoint(400, upper), CPoint(400, scopeCentre() + c.toY));
        EXPECT_NEAR(threshold->getCurrentValue(), c.expected, 0.01f);
        EXPECT_EQ(threshold->getCurve(), 0.0f);   // the zoom leaves the parameter's curve alone
    }
    display->setYZoom(1.0f);
    // Hovering a line shows its value text.
    threshold->setValue(0.5f);
    redraw();
    window->mouseMove(CPoint(400, std::floor(scopeCentre() - half * 0.5) + 0.5));
    EXPECT_NE(frame->readout.find("Threshold"), std::string::npos);
    EXPECT_NE(frame->readout.find("dB"), std::string::npos);
}

TEST_F(CProcessingDisplayTest, RangeCurveDragsTwoPixelsPerDecibel)
{
    const CRect plot = display->getPlotRect();
    struct Case
    {
        float fromDb;
        double upPixels;
        float expectedDb;
    };
    const Case cases[] = {{-24.0f, 48.0, 0.0f}, {0.0f, 100.0, 24.0f}, {0.0f, -20.0, -10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromDb << " up " << c.upPixels);
        range->setValue(fromDb(c.fromDb));
        redraw();
        // The curve's row at the band's column, from the plot the display drew.
        const int column = int(plot.width() * 0.6);
        const double curveY = display->getRangePlot().getPoints()[size_t(column)].y;
        drag(CPoint(plot.left + column, curveY), CPoint(plot.left + column, curveY - c.upPixels));
        EXPECT_NEAR(20.0f * std::log10(range->getCurrentValue()), c.expectedDb, 0.05f);
    }
}

TEST_F(CProcessingDisplayTest, WheelOverTheCurvesStepsTheWidth)
{
    const CRect plot = display->getPlotRect();
    width->setValue(0.5f);
    const CPoint over(plot.left + 20, plot.top + 20);
    EXPECT_TRUE(display->onWheel(over, 1.0f, 0));
    EXPECT_NEAR(width->getCurrentValue(), 0.55f, 1e-5f);
    EXPECT_TRUE(display->onWheel(over, -1.0f, 0));
    EXPECT_TRUE(display->onWheel(over, -1.0f, 0));
    EXPECT_NEAR(width->getCurrentValue(), 0.45f, 1e-5f);
    width->setValue(0.98f);
    display->onWheel(over, 1.0f, 0);
    EXPECT_EQ(width->getCurrentValue(), 1.0f);
    EXPECT_FALSE(display->onWheel(CPoint(400, 250), 1.0f, 0));   // over the scope: not taken
}

}   // namespace
