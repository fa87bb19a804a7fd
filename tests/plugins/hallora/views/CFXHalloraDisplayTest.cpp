// The reverb graph: its handles dragged and reset with synthetic events, the impulse's taps, and
// the floor, tail height and tail shade on pixels.
#include "CFXHalloraDisplay.h"
#include "DisplayColors.h"
#include "HalloraSyncTimes.h"
#include "HalloraViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Hallora;
using namespace HalloraTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

class HalloraDisplayTest : public HalloraViewFixture
{
protected:
    HalloraDisplayTest() { display = open()->getDisplay(); }

    // The x of a time on the axis for a pointer.
    double xOf(double seconds) const { return display->timeToX(seconds); }
    CPoint handleCentre(int slot) const { return display->getHandleRect(slot).center(); }
    void dragHandle(int slot, std::initializer_list<CPoint> path, int64_t buttons = Meruv::kLButton)
    {
        drag(display, handleCentre(slot), path, buttons);
        redrawAll();
    }

    CFXHalloraDisplay* display = nullptr;
};

TEST_F(HalloraDisplayTest, PreDelayHandleSitsAtTheOriginAndDragsInMillisecondsOrSteps)
{
    set(*effect, {{kPreDelay, 0.0f}, {kPreDelaySync, 0.0f}});
    redrawAll();
    const CRect graph = display->getGraphRect();
    // The handle's tick hangs below the axis origin, in the handle colour.
    const Meruv::CColor tick = at(graph.left, graph.bottom + 6.0);
    EXPECT_GT(tick.red, 100);
    EXPECT_GT(tick.red, tick.blue + 50);
    EXPECT_LT(at(graph.left + 20.0, graph.bottom + 6.0).red, 60);

    // To the right end: 19000 ms, which the parameter holds at its 600 ms.
    dragHandle(CFXHalloraDisplay::kPreDelaySlot, {CPoint(graph.right + 40.0, graph.bottom)});
    EXPECT_FLOAT_EQ(valueOf(*effect, kPreDelay), 600.0f);
    dragHandle(CFXHalloraDisplay::kPreDelaySlot, {CPoint(xOf(0.1), graph.bottom)});
    EXPECT_NEAR(valueOf(*effect, kPreDelay), 100.0f, 0.5f);

    // With sync on, the nearest step at the tempo (120 bpm: 1/8 = 250 ms, 1/4T = 333 ms).
    effect->setTempo(120.0f);
    set(*effect, {{kPreDelaySync, 1.0f}, {kPreDelaySynced, 0.0f}});
    redrawAll();
    struct Case
    {
        double ms;
        float index;
    };
    for (const Case& c : {Case{250.0, 2.0f}, Case{340.0, 7.0f}, Case{500.0, 3.0f}, Case{5.0, 4.0f}}) {
        SCOPED_TRACE(c.ms);
        dragHandle(CFXHalloraDisplay::kPreDelaySlot, {CPoint(xOf(c.ms * 0.001), graph.bottom)});
        EXPECT_FLOAT_EQ(valueOf(*effect, kPreDelaySynced), c.index);
        EXPECT_NEAR(display->preDelaySeconds(), getBeatTime_ms(120.0f, int(c.index)) * 0.001, 1e-6);
    }
    EXPECT_NEAR(valueOf(*effect, kPreDelay), 100.0f, 0.5f);   // untouched in sync mode
}

TEST_F(HalloraDisplayTest, DecaySizeAndGainFollowTheirDragsAndResetToDefaults)
{
    const CRect graph = display->getGraphRect();
    // The decay handle stands at pre-delay plus decay: a click keeps the decay, a drag sets the
    // time after the pre-delay.
    set(*effect, {{kPreDelay, 600.0f}, {kDecay, 1.0f}});
    redrawAll();
    drag(display, handleCentre(CFXHalloraDisplay::kDecaySlot), {});
    EXPECT_NEAR(valueOf(*effect, kDecay), 1.0f, 0.01f);
    dragHandle(CFXHalloraDisplay::kDecaySlot, {CPoint(xOf(10.6), graph.bottom)});
    EXPECT_NEAR(valueOf(*effect, kDecay), 10.0f, 0.05f);

    // Size: 16.5 pixels above the axis line is 0, the axis line (the floor's front edge) is 1.
    dragHandle(CFXHalloraDisplay::kSizeSlot, {CPoint(500.0, graph.bottom - 16.5)});
    EXPECT_FLOAT_EQ(valueOf(*effect, kSize), 0.0f);
    dragHandle(CFXHalloraDisplay::kSizeSlot, {CPoint(500.0, graph.bottom - 8.25)});
    EXPECT_NEAR(valueOf(*effect, kSize), 0.5f, 1e-5);
    dragHandle(CFXHalloraDisplay::kSizeSlot, {CPoint(500.0, graph.bottom + 30.0)});
    EXPECT_FLOAT_EQ(valueOf(*effect, kSize), 1.0f);

    // A middle click on a handle sets its default.
    const CPoint decay = handleCentre(CFXHalloraDisplay::kDecaySlot);
    display->onMouseMoved(decay, 0);
    display->onMouseDown(decay, Meruv::kMButton);
    display->onMouseUp(decay, 0);
    EXPECT_FLOAT_EQ(valueOf(*effect, kDecay), 3.5f);

    // The gain dial: 200 pixels of upward drag sweep the whole range; the middle button resets.
    const CPoint gain = display->gainDialRect().center();
    EXPECT_EQ(display->getHandleRect(CFXHalloraDisplay::kWetGainSlot).center().x, gain.x);
    set(*effect, {{kWetGain, -6.0f}});
    drag(display, gain, {CPoint(gain.x, gain.y - 100.0)});
    EXPECT_NEAR(valueOf(*effect, kWetGain), 0.0f, 1e-4);
    drag(display, gain, {CPoint(gain.x, gain.y - 100.0), CPoint(gain.x, gain.y - 400.0)});
    EXPECT_FLOAT_EQ(valueOf(*effect, kWetGain), 6.0f);
    display->onMouseMoved(gain, 0);
    display->onMouseDown(gain, Meruv::kLButton);
    display->onMouseMoved(CPoint(gain.x, gain.y + 150.0), Meruv::kLButton);
    EXPECT_FLOAT_EQ(valueOf(*effect, kWetGain), -3.0f);
    display->onMouseMoved(CPoint(gain.x, gain.y + 160.0), Meruv::kLButton | Meruv::kMButton);
    EXPECT_FLOAT_EQ(valueOf(*effect, kWetGain), 0.0f);
    display->onMouseMoved(CPoint(gain.x, gain.y + 190.0), Meruv::kLButton);   // the drag has ended
    EXPECT_FLOAT_EQ(valueOf(*effect, kWetGain), 0.0f);
    display->onMouseUp(gain, 0);

    // The readout names the hovered handle's parameter; leaving clears it.
    display->onMouseMoved(handleCentre(CFXHalloraDisplay::kDecaySlot), 0);
    EXPECT_NE(frame->readout.find("Decay"), std::string::npos) << frame->readout;
    display->onMouseMoved(gain, 0);
    EXPECT_NE(frame->readout.find("dB"), std::string::npos) << frame->readout;
    display->onMouseExited(gain, 0);
    EXPECT_EQ(display->getHoveredSlot(), -1);
    EXPECT_EQ(frame->readout, "");
}

TEST_F(HalloraDisplayTest, TapsComeFromTheImpulseAboveTheThresholdAndAtMost128)
{
    for (float erMix : {-1.0f, 0.0f}) {
        SCOPED_TRACE(erMix);
        set(*effect, {{kERMix, erMix}, {kSize, 0.3f}});
        EXPECT_TRUE(display->isImpulseStale());
        redrawAll();
        EXPECT_FALSE(display->isImpulseStale());
        for (int list = 0; list < 2; ++list) {
            ASSERT_GT(display->getTapCount(list), 3);
            ASSERT_LE(display->getTapCount(list), CFXHalloraDisplay::kMaxTaps);
            float last = -1.0f;
            for (int t = 0; t < display->getTapCount(list); ++t) {
                const CFXHalloraDisplay::Tap& tap = display->getTap(list, t);
                EXPECT_GT(tap.level, 2.5f * CFXHalloraDisplay::kTapThreshold);
                EXPECT_GT(tap.time, last);
                EXPECT_LT(tap.time, 8000.0f / 44100.0f);
                last = tap.time;
            }
        }
    }
    // Tail only: the early part is silent, no taps.
    set(*effect, {{kERMix, 1.0f}});
    redrawAll();
    EXPECT_EQ(display->getTapCount(0), 0);
    EXPECT_EQ(display->getTapCount(1), 0);

    // A copy has its own engine and taps: deleting it leaves the display working.
    Meruv::CView* copy = display->newCopy();
    set(*effect, {{kERMix, -1.0f}});
    copy->forget();
    redrawAll();
    EXPECT_GT(display->getTapCount(0), 0);
}

TEST_F(HalloraDisplayTest, FloorTailHeightAndShadeOnPixels)
{
    // Tail only (no taps in the way), 2 s decay.
    set(*effect, {{kERMix, 1.0f}, {kPreDelay, 0.0f}, {kDecay, 2.0f}, {kSize, 1.0f}, {kModulation, 0.0f}});
    const CRect graph = display->getGraphRect();
    const double x0 = graph.left;
    const double y0 = graph.bottom;
    const double xb = xOf(2.0);
    const auto red = [this](double x, double y) { return int(at(x, y).red); };

    // The floor, right of the tail: its faint tint over black.
    redrawAll();
    const Meruv::CColor floor = at(450.0, y0 - 13.0);
    EXPECT_TRUE(EditorViewTest::near(floor, EditorViewTest::overBlack(kDisplayColor1), 2))
        << int(floor.red) << " " << int(floor.green) << " " << int(floor.blue);
    EXPECT_LT(red(x0 - 3.0, y0 - 10.0), 3);   // outside the outline

    // Inside the front face's triangle: lighter with less damping.
    const double cx = (2.0 * x0 + xb) / 3.0 + 4.0;
    struct Case
    {
        float damping;
        int alpha;
    };
    int previous = 0;
    for (const Case& c : {Case{1.0f, 29}, Case{0.5f, 57}, Case{0.0f, 85}}) {
        SCOPED_TRACE(c.damping);
        set(*effect, {{kDamping, c.damping}});
        EXPECT_EQ(display->getTailAlpha(), c.alpha);
        redrawAll();
        const double expected = 161.0 * c.alpha / 255.0 + (161.0 * 20.0 / 255.0) * (1.0 - c.alpha / 255.0);
        EXPECT_NEAR(red(cx, y0 - 8.0), expected, 4.0);
        EXPECT_GT(red(cx, y0 - 8.0), previous);
        previous = red(cx, y0 - 8.0);
    }

    // Height: the wet level, or full height in send mode whatever the mix.
    const auto tailTop = [&]() {
        int top = int(y0);
        for (int y = int(y0) - 2; y > int(graph.top); --y)
            if (red(x0 + 1.0, y) > 40)
                top = y;
        return top;
    };
    set(*effect, {{kMixMode, 0.0f}, {kMix, 0.1f}});
    redrawAll();
    const double low = 67.0 * (9.5 * 0.1 / (1.0 + 8.5 * 0.1));
    EXPECT_NEAR(y0 - tailTop(), low, 2.5);
    effect->getSendModeProperty()->setValue(1.0f);
    set(*effect, {{kMix, 0.1f}});
    redrawAll();
    EXPECT_NEAR(y0 - tailTop(), 67.0, 2.5);
    saveShot("display-send-mode");
}

}   // namespace
