// The detection display: the analysis of blocks of the detection signal, the spectrum's opacity on
// pixels, and the band's handles dragged with synthetic mouse events in a headless frame.
#include "CDetectionDisplay.h"

#include "CFXSibilo.h"
#include "SibiloViewsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Meruv;
using Sibilo::CDetectionDisplay;

namespace {

// The display of the Sibilo editor, at the editor's place.
const CRect kDetectionRect(139, 125, 559, 164);

// Each test starts with one display already added to the frame and drawn once by idle(). Tests
// feed it audio, let it redraw, then read levels and pixels or send mouse events through the
// window.
class CDetectionDisplayTest : public SibiloViewsTest::CFrameFixture
{
protected:
    CDetectionDisplayTest()
    {
        display = new CDetectionDisplay(kDetectionRect, &effect);
        frame->addView(display);
        frame->idle();
    }

    // frames of a sine on both detection channels.
    void feed(double hz, float amplitude, long frames)
    {
        // Both channel pointers share one buffer, so left and right are identical.
        std::vector<float> tone(static_cast<size_t>(frames));
        for (long i = 0; i < frames; ++i)
            tone[size_t(i)] = amplitude * float(std::sin(2.0 * M_PI * hz * double(mPhase++) / 44100.0));
        float* channels[2] = {tone.data(), tone.data()};
        display->copyBuffer(channels, frames);
    }

    CDetectionDisplay* display;
    // Counts the frames fed so far and is never reset within a test, so consecutive feed() calls
    // continue one sine without a phase jump between blocks.
    long mPhase = 0;
};

TEST_F(CDetectionDisplayTest, AnalysesEveryTenTwentyFourFrames)
{
    feed(7000.0, 0.5f, 1500);   // one analysis, 476 frames kept for the next
    EXPECT_EQ(display->analysisCount(), 1);
    // 476 kept frames plus 547 make 1023, one short of a block. The single frame fed next
    // completes 1024 and triggers the second analysis.
    feed(7000.0, 0.5f, 547);
    EXPECT_EQ(display->analysisCount(), 1);
    feed(7000.0, 0.5f, 1);
    EXPECT_EQ(display->analysisCount(), 2);
    feed(7000.0, 0.5f, 0);   // nothing
    display->copyBuffer(nullptr, 512);
    EXPECT_EQ(display->analysisCount(), 2);
}

TEST_F(CDetectionDisplayTest, ToneLightsItsColumnsAndSilenceIsNearlyInvisible)
{
    // Exactly one block, so one analysis exists before the timer tick, and the levels are read
    // only after that tick.
    feed(7000.0, 0.5f, 1024);
    display->onTimer(25);
    // A bin is 44100 / 1024 = 43.07 Hz wide, so 7000 Hz falls at 162.5, truncated to bin 162. The
    // bin 40 higher lies about 1.7 kHz above the tone, well clear of its peak.
    const int toneBin = int(7000.0 / (44100.0 / 1024.0));
    EXPECT_GT(display->shownLevel(toneBin), -48.0f);   // drawn opaque
    EXPECT_LT(display->shownLevel(toneBin + 40), display->shownLevel(toneBin) - 40.0f);
    // Pixels are read from the window, so the display has to be marked dirty and drawn by idle()
    // first.
    display->setDirty(true);
    frame->idle();
    const int xTone = int(display->xOfFrequency(7000.0));
    const int xFar = int(display->xOfFrequency(11000.0));
    EXPECT_GT(window->windowPixel(xTone, 145).red, 120);
    EXPECT_LT(window->windowPixel(xFar, 145).red, 40);

    // Silence: every level at -192 dB, drawn with alpha 2 (the display colour's red 161 and blue 193
    // at 2 / 255 over the black frame: 1 and 2), between the 10 and 11 kHz grid lines, outside the
    // band.
    frame->removeView(display);
    // A new display that is never fed still has its initial levels. The first one has to leave the
    // frame because both use the same rectangle and its tone would show in the pixels.
    auto* quiet = new CDetectionDisplay(kDetectionRect, &effect);
    frame->addView(quiet);
    frame->idle();
    EXPECT_EQ(quiet->shownLevel(toneBin), -192.0f);
    const CColor silent = window->windowPixel(int(quiet->xOfFrequency(10500.0)), 145);
    EXPECT_EQ(silent.red, 1);
    EXPECT_EQ(silent.blue, 2);
}

// The limits traced here are 4 kHz at the bottom, 12 kHz at the top and a gap of 400 Hz between
// the edges: Low stops at 8000 - 400 = 7600, High at 6000 + 400 = 6400. The edge that is not
// dragged must keep its value.
TEST_F(CDetectionDisplayTest, HandlesKeepTheBandInsideItsLimits)
{
    Tarsis::ParameterProperty* low = effect.getParameterProperty(Sibilo::kLowFrequency);
    Tarsis::ParameterProperty* high = effect.getParameterProperty(Sibilo::kHighFrequency);
    const double centreY = (display->getDisplayRect().top + display->getDisplayRect().bottom) / 2.0;
    // Presses on a band edge 10 pixels above mid-height, while the centre handle in the next test
    // is pressed at mid-height. The moves go through the window, so hit testing and capture take
    // part.
    auto drag = [&](double fromHz, double toX) {
        window->mouseMove(CPoint(display->xOfFrequency(fromHz), centreY - 10));
        window->mouseDown(CPoint(display->xOfFrequency(fromHz), centreY - 10));
        window->mouseMove(CPoint(toX, centreY - 10));
        window->mouseUp(CPoint(toX, centreY - 10));
        frame->idle();
    };
    struct Case
    {
        const char* what;
        float low, high;   // before
        bool dragLow;
        double toHz;
        float lowAfter, highAfter;
    };
    const Case cases[] = {
        {"Low past High", 6000, 8000, true, 9500, 7600, 8000},
        {"Low below 4 kHz", 6000, 8000, true, 3800, 4000, 8000},
        {"High below Low", 6000, 8000, false, 5000, 6000, 6400},
        {"High past 12 kHz", 6000, 8000, false, 12200, 6000, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both edges are set again for each case, because the previous drag left one of them at a
        // limit.
        low->setValue(c.low);
        high->setValue(c.high);
        frame->idle();
        drag(c.dragLow ? c.low : c.high, display->xOfFrequency(c.toHz));
        EXPECT_NEAR(low->getCurrentValue(), c.lowAfter, 15.0f);
        EXPECT_NEAR(high->getCurrentValue(), c.highAfter, 15.0f);
    }
}

// Dragging the middle moves both edges together. When one edge meets its limit the other must stop
// as well, or the 2000 Hz width would shrink.
TEST_F(CDetectionDisplayTest, CentreHandleKeepsTheWidthBothWays)
{
    Tarsis::ParameterProperty* low = effect.getParameterProperty(Sibilo::kLowFrequency);
    Tarsis::ParameterProperty* high = effect.getParameterProperty(Sibilo::kHighFrequency);
    const double centreY = (display->getDisplayRect().top + display->getDisplayRect().bottom) / 2.0;
    struct Case
    {
        double toX;
        float lowAfter, highAfter;
    };
    // The display spans x 139 to 559, so 560 and 130 lie just outside its ends. The band then
    // rests against 12 kHz as 10000 to 12000, or against 4 kHz as 4000 to 6000.
    for (const Case& c : {Case{560.0, 10000.0f, 12000.0f}, Case{130.0, 4000.0f, 6000.0f}}) {
        SCOPED_TRACE(c.toX);
        low->setValue(6000.0f);
        high->setValue(8000.0f);
        frame->idle();
        // The handle sits at the arithmetic middle of the band, (6000 + 8000) / 2 = 7000 Hz.
        const CPoint handle(display->xOfFrequency(7000.0), centreY);
        window->mouseMove(handle);
        window->mouseDown(handle);
        // The readout is checked between press and move, so it must show the values before the
        // drag changes them.
        EXPECT_EQ(frame->readout, "Low: 6000.0Hz, High: 8000.0Hz");
        window->mouseMove(CPoint(c.toX, centreY));
        window->mouseUp(CPoint(c.toX, centreY));
        EXPECT_NEAR(low->getCurrentValue(), c.lowAfter, 1.0f);
        EXPECT_NEAR(high->getCurrentValue(), c.highAfter, 1.0f);
    }
    // A small move to the right keeps the width too.
    low->setValue(6000.0f);
    high->setValue(8000.0f);
    frame->idle();
    const CPoint handle(display->xOfFrequency(7000.0), centreY);
    window->mouseMove(handle);
    window->mouseDown(handle);
    window->mouseMove(CPoint(display->xOfFrequency(7500.0), centreY));
    window->mouseUp(CPoint(display->xOfFrequency(7500.0), centreY));
    // Moving from 7000 to 7500 Hz shifts Low to 6500. The width is held to 1 Hz, tighter than the
    // 15 Hz allowed for the position.
    EXPECT_NEAR(high->getCurrentValue() - low->getCurrentValue(), 2000.0f, 1.0f);
    EXPECT_NEAR(low->getCurrentValue(), 6500.0f, 15.0f);
}

}   // namespace
