// The Curvex editor's views in a headless frame: the scope grid and band, the drawn controls on
// pixels and synthetic events, the panel's link layout and actions, the curve editor's point rules
// and readout, and the oversampling row.
#include "CFXCurvex.h"
#include "CFXCurvexDisplay.h"
#include "CFXCurvexEditor.h"
#include "CFXCurvexEnvelopeDisplay.h"
#include "CFXCurvexScopeDisplay.h"
#include "CurvexControls.h"

#include "../../../gui/controls/KnobTestSupport.h"
#include "../../../support/LabelledBackground.h"
#include "CDrawContext.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Meruv;
using namespace Curvex;

namespace {

// Packs four characters into one number with the first in the highest byte, so "LINK" gives
// 0x4C494E4B. The array type accepts exactly four characters plus the terminator, and a literal of
// another length does not compile. The casts through uint8_t keep a negative char from spreading
// its sign into the higher bytes.
constexpr long tag(const char (&c)[5])
{
    return long(uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
                uint32_t(uint8_t(c[3])));
}

TEST(CurvexScopeGrid, StepAndFadeFollowTheVisibleTime)
{
    struct Case
    {
        float visibleMs;
        float step;
        float fade;
    };
    // The expected fades fit the whole pixels between two lines, divided by 25, less 1, held to 0
    // to 1. For 50 ms, 384 x 6 / 50 gives 46 pixels and 46 / 25 - 1 = 0.84; for 2657.5 ms it is 36
    // pixels and 0.44. At 7500 ms the lines are 25 pixels apart and the fade is 0.
    for (const Case& c : {Case{2657.5f, 250.0f, 0.44f}, Case{50.0f, 6.0f, 0.84f}, Case{7500.0f, 500.0f, 0.0f},
                          Case{2.0f, 1.0f, 1.0f}, Case{60000.0f, 4000.0f, 0.0f}}) {
        SCOPED_TRACE(c.visibleMs);
        const CFXCurvexScopeDisplay::GridStep grid = CFXCurvexScopeDisplay::gridStep(384.0, c.visibleMs);
        EXPECT_EQ(grid.step, c.step);
        EXPECT_NEAR(grid.fade, c.fade, 1e-5f);
    }
    // A window of no length keeps the 1 ms step rather than searching for ever.
    EXPECT_EQ(CFXCurvexScopeDisplay::gridStep(384.0, 0.0f).step, 1.0f);
    // Each ordered comparison with NaN is false, so a check for zero or negative lengths alone
    // would not catch this case.
    EXPECT_EQ(CFXCurvexScopeDisplay::gridStep(384.0, NAN).step, 1.0f);
}

// Gives each test an effect and a frame whose drawing can be read back pixel by pixel. A test
// creates views with new and adds them to the frame, input goes in through the headless window,
// and frame->idle() brings the pixels up to date before they are read.
class CurvexFrameTest : public ::testing::Test
{
protected:
    CurvexFrameTest()
        : frame(new KnobTest::CLoggingFrame(CRect(0, 0, 700, 440), &platform, &log)),
          window(platform.getLastFrame())
    {
        // The lit and brightness helpers rely on black: whatever rises above zero was drawn by a
        // view.
        frame->setBackgroundColor(kBlackCColor);
    }
    ~CurvexFrameTest() override
    {
        // Runs before the members are destroyed, so the views go while the effect, whose
        // parameters and envelopes they point to, still exists. A view that must outlive the frame
        // has to be taken out beforehand.
        frame->removeAll(true);
        frame->forget();
    }

    // The sum of the three channels must pass 30, so very faint traces on the black background
    // count as unlit.
    bool lit(int x, int y) const
    {
        const CColor p = window->windowPixel(x, y);
        return p.red + p.green + p.blue > 30;
    }
    int brightness(int x, int y) const
    {
        const CColor p = window->windowPixel(x, y);
        return p.red + p.green + p.blue;
    }

    Tarsis::ParameterProperty* parameter(int row) { return effect.getParameterProperty(row); }

    CFXCurvex effect;
    CHeadlessPlatform platform;
    KnobTest::Log log;
    KnobTest::CLoggingFrame* frame;
    // Must stay below frame: members are initialised in the order of declaration, and the platform
    // has a last frame to return only once the frame has been built.
    CHeadlessFrame* window;
};

TEST_F(CurvexFrameTest, ScopeDrawsGridLinesAndALiveTonesBand)
{
    auto* scope = new CFXCurvexScopeDisplay(CRect(18, 182, 402, 267), effect.getScopeDataProvider());
    frame->addView(scope);
    // 12 of the view's 85 pixels of height are not part of the scope's drawing area.
    EXPECT_EQ(scope->getScopeRect().getHeight(), 85.0 - 12.0);
    scope->setVisibleTime(50.0f);   // 6 ms lines, every 46 pixels
    frame->idle();
    // The second line (k = 2, not faded) at 12 ms: x = 18 + (int)(384 x 12 / 50) = 110.
    bool line = false;
    for (int y = 190; y < 250; ++y)
        line = line || lit(110, y);
    EXPECT_TRUE(line);
    // x = 100 lies between the first line at 64 and the second at 110, so a grid that filled the
    // whole area would fail here.
    EXPECT_FALSE(lit(100, 220));

    // A 0.5 sine through the effect with the editor open fills the band to its level.
    Meruv::CFXGenericEditor* editor = effect.getEditor();
    editor->notifyOpen();
    effect.setSampleRate(44100.0f);
    effect.setBlockSize(512);
    std::vector<float> left(512), right(512), outL(512), outR(512);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outL.data(), outR.data()};
    Tarsis::CHostTimeInfo time{};
    parameter(kMix)->setValue(0.0f);   // dry: the band shows the tone as it is
    // 40 blocks of 512 samples are about 464 ms, well beyond the 50 ms that the scope shows, so
    // the whole visible window holds the tone.
    for (int block = 0; block < 40; ++block) {
        // The phase counts on across blocks, which avoids a jump at each block edge. At 441 Hz a
        // cycle is exactly 100 samples, so a sample falls on each crest and the peak is truly 0.5.
        for (int i = 0; i < 512; ++i)
            left[size_t(i)] = right[size_t(i)] =
                0.5f * std::sin(2.0f * 3.14159265f * 441.0f * float(block * 512 + i) / 44100.0f);
        effect.process(in, out, time, 512);
    }
    // Marks the scope for redrawing, so that the idle call renders the new audio before the points
    // are read.
    scope->setDirty(true);
    frame->idle();
    const IScopeDataProvider::scope_data_point_t* points = scope->getRenderer().getLayerPoints(0);
    ASSERT_NE(points, nullptr);
    float peak = 0.0f;
    for (int i = 0; i < scope->getRenderer().getNumPoints(); ++i)
        peak = std::max(peak, points[i].max);
    EXPECT_NEAR(peak, 0.5f, 0.02f);
}

TEST_F(CurvexFrameTest, ButtonsHandleTheBorderActionsTogglesAndHovering)
{
    struct Pressed : CControlListener
    {
        void valueChanged(CControl*) override { ++count; }
        int count = 0;
    } listener;
    CFXCurvexButton::BUTTON_INFO info;
    info.rect = CRect(10, 10, 60, 25);
    info.label = "Reset";
    info.tag = tag("RESP");
    info.listener = &listener;
    info.readout = "Reset Positive Shape";
    auto* action = new CFXCurvexButton(info, nullptr);
    // The same structure is changed and used again, so the toggle shares the first button's tag,
    // label, listener and readout. Its clicks may reach the same counter, which is not checked
    // after them.
    info.rect = CRect(10, 40, 60, 55);
    info.action = false;
    info.parameter = parameter(kLinkCurves);
    auto* toggle = new CFXCurvexButton(info, nullptr);
    frame->addView(action);
    frame->addView(toggle);
    // The inner rectangle begins 1.5 pixels inside the view's left edge at 10. A press at 10.2 is
    // therefore inside the view but outside the part that acts.
    EXPECT_EQ(action->getInner().left, 11.5);

    // The 1-pixel border outside the inner rectangle takes the press and does nothing.
    EXPECT_NE(window->mouseDown(CPoint(10.2, 17)), int64_t(kMouseDownNotHandled));
    window->mouseUp(CPoint(10.2, 17));
    EXPECT_EQ(listener.count, 0);

    window->mouseDown(CPoint(30, 17));
    EXPECT_TRUE(action->isLit());
    // The action fires on the press, not on the release.
    EXPECT_EQ(listener.count, 1);
    // Dragging out and releasing elsewhere must still unlight the button; otherwise it would stay
    // lit after a press that ends outside it.
    window->mouseMove(CPoint(200, 200), kLButton);   // leaves before the release
    window->mouseUp(CPoint(200, 200));
    EXPECT_FALSE(action->isLit());

    window->click(CPoint(30, 47));
    EXPECT_EQ(parameter(kLinkCurves)->getCurrentValue(), 1.0f);
    EXPECT_TRUE(toggle->isLit());
    window->click(CPoint(30, 47));
    EXPECT_EQ(parameter(kLinkCurves)->getCurrentValue(), 0.0f);

    // Entering with a button held shows no readout and no hover fill.
    frame->readout = "unset";
    window->mouseMove(CPoint(30, 17), kLButton);
    EXPECT_FALSE(action->isHovering());
    EXPECT_EQ(frame->readout, "unset");
    // Leaves the button first: hovering begins on entering, and the pointer is already inside from
    // the move with the button held.
    window->mouseMove(CPoint(200, 200));
    window->mouseMove(CPoint(30, 17));
    EXPECT_TRUE(action->isHovering());
    EXPECT_EQ(frame->readout, "Reset Positive Shape");

    // Disabled, a press is not handled.
    action->ani_setEnabled(false);
    // Calls the view directly, so the result is the button's own answer and not the frame's.
    EXPECT_EQ(action->onMouseDown(CPoint(30, 17), kLButton), int64_t(kMouseDownNotHandled));
}

TEST_F(CurvexFrameTest, OpacityAndDialArcsOnPixels)
{
    CFXCurvexButton::BUTTON_INFO info;
    info.rect = CRect(10, 10, 60, 25);
    info.label = "Invert";
    auto* button = new CFXCurvexButton(info, nullptr);
    auto* dial = new CFXCurvexDial(CRect(100, 10, 140, 50), parameter(kPostGain));
    auto* label = new CFXCurvexLabel(CRect(200, 10, 260, 25), "Post Gain");
    frame->addView(button);
    frame->addView(dial);
    frame->addView(label);

    struct Case
    {
        float opacity;
        bool shows;
    };
    int full = 0;
    // The values 2 and -1 test the limits. The case of 1 must come first, because it sets the sum
    // that the case of 2 is compared with.
    for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}, Case{2.0f, true}, Case{-1.0f, false}}) {
        SCOPED_TRACE(c.opacity);
        button->ani_setOpacity(c.opacity);
        label->ani_setOpacity(c.opacity);
        // Makes the whole frame redraw, so pixels from the previous opacity cannot remain in the
        // sum.
        frame->setDirty(true);
        frame->idle();
        int sum = 0;
        for (int x = 10; x < 60; ++x)
            sum += brightness(x, 11);   // the button's top edge
        EXPECT_EQ(sum > 0, c.shows);
        if (c.opacity == 1.0f)
            full = sum;
        if (c.opacity == 2.0f)
            EXPECT_EQ(sum, full);   // draws as 1
        EXPECT_LE(button->getOpacity(), 1.0f);
    }

    // The value arc: at 0 only the dim track; at 1 bright over the whole 290 degrees (the lower
    // right end, near 55 degrees below the horizontal on the right, is bright too).
    auto arcBrightness = [&](float normalised) {
        parameter(kPostGain)->setValue_Normalized(normalised);
        frame->setDirty(true);
        frame->idle();
        // Arc radius (40 - 8) / 2 = 16 around (120, 30); the point at 415 degrees (55 below right).
        const int x = int(120 + 15.5 * std::cos(55.0 * 3.14159265 / 180.0));
        const int y = int(30 + 15.5 * std::sin(55.0 * 3.14159265 / 180.0));
        // Takes the brightest of the 3 x 3 pixels around the point, so rounding or smoothing of
        // the thin line does not decide the result.
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                best = std::max(best, brightness(x + dx, y + dy));
        return best;
    };
    const int atZero = arcBrightness(0.0f);
    const int atOne = arcBrightness(1.0f);
    EXPECT_GT(atZero, 0);   // the track
    // The margin of 40 separates the bright value arc from the dim track, which is visible at both
    // settings.
    EXPECT_GT(atOne, atZero + 40);
}

// Adds the whole panel at the frame's origin, so panel and frame coordinates are the same and
// clicks can use the panel's layout numbers directly.
class CurvexPanelTest : public CurvexFrameTest
{
protected:
    CurvexPanelTest() : panel(new CFXCurvexDisplay(CRect(0, 0, 420, 268), &effect, frame))
    {
        frame->addView(panel);
    }

    // Only for tags that the panel holds, because the found view is used without a check. The
    // rectangle is read afresh on each call, as the animation moves the views.
    CRect rectOf(long wanted) const { return panel->findTagged(wanted)->getViewSize(); }

    CFXCurvexDisplay* panel;
};

TEST_F(CurvexPanelTest, LinkMovesTheLayoutAndASecondPressReverses)
{
    auto* link = static_cast<CFXCurvexButton*>(panel->findTagged(tag("LINK")));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(panel->getAnimator().getCount(), 21);
    // Hits the link button in its unlinked place. Once linked it spans 353 to 412, so the later
    // click has to aim at 380.
    window->click(CPoint(200, 53));
    EXPECT_EQ(parameter(kLinkCurves)->getCurrentValue(), 1.0f);
    EXPECT_TRUE(panel->getAnimator().isRunning());
    // One tick of the full 250 ms takes the layout to its end, and the values below are exact. The
    // animator still counts as running until the further tick of 2 ms.
    panel->getAnimator().onTimer(250);
    CFXCurvexEnvelopeDisplay* negative = panel->getCurveView(1);
    EXPECT_EQ(negative->getViewSize().left, 435.0);
    EXPECT_EQ(negative->getViewSize().top, 18.0);
    EXPECT_EQ(panel->getCurveView(0)->getViewSize().getWidth(), 350.0);
    EXPECT_EQ(rectOf(tag("LINK")).left, 353.0);
    EXPECT_EQ(rectOf(tag("LINK")).getWidth(), 59.0);
    EXPECT_STREQ(link->getLabel(), "Pos + Neg");
    auto* copyNegative = static_cast<CFXCurvexButton*>(panel->findTagged(tag("CPYN")));
    // The negative copy button fades out completely, as both curves are linked and the layout has
    // no place for it.
    EXPECT_EQ(copyNegative->getOpacity(), 0.0f);
    EXPECT_EQ(rectOf(tag("ZOOM")).left, 365.0);
    panel->getAnimator().onTimer(2);
    EXPECT_FALSE(panel->getAnimator().isRunning());

    // Unlink, and press again within 250 ms: the layout runs back to linked.
    window->click(CPoint(380, 53));
    EXPECT_EQ(parameter(kLinkCurves)->getCurrentValue(), 0.0f);
    panel->getAnimator().onTimer(100);
    // Confirms that the unlink run is really under way, so that the next press falls inside it and
    // reverses it.
    EXPECT_LT(rectOf(tag("LINK")).left, 353.0);
    // Aims 20 pixels inside the button's present left edge, because it is part of the way between
    // its two places, and gives the press straight to the panel.
    panel->onMouseDown(CPoint(rectOf(tag("LINK")).left + 20, 53), kLButton);
    panel->getAnimator().onTimer(250);
    EXPECT_EQ(rectOf(tag("LINK")).left, 353.0);
    EXPECT_EQ(negative->getViewSize().left, 435.0);
}

TEST_F(CurvexPanelTest, SmoothLinkNoiseOverlaysCopyAndZoom)
{
    parameter(kSmoothLink)->setValue(1.0f);
    // Setting the parameter does not pass through the button, so the test sends the notification
    // that a click would have caused. It is this call that makes the panel act on the new link
    // state.
    panel->valueChanged(static_cast<CControl*>(panel->findTagged(tag("SMLK"))));
    EXPECT_EQ(panel->getNegativeSmoothDial()->getAttachedProperty(), parameter(kSmoothPositive));
    parameter(kSmoothPositive)->setValue(0.3f);
    // With the link on, the positive parameter alone feeds both curve views. After the unlinking
    // below, each side has its own value again.
    EXPECT_FLOAT_EQ(panel->getCurveView(0)->getSmooth(), 0.3f);
    EXPECT_FLOAT_EQ(panel->getCurveView(1)->getSmooth(), 0.3f);

    parameter(kSmoothLink)->setValue(0.0f);
    panel->valueChanged(static_cast<CControl*>(panel->findTagged(tag("SMLK"))));
    parameter(kSmoothNegative)->setValue(0.7f);
    // 20 x log10(0.001) = -60, and the curve view takes this as its noise floor.
    parameter(kNoiseNegative)->setValue(0.001f);   // -60 dB
    EXPECT_EQ(panel->getCurveView(1)->getNoiseFloor(), -60.0f);

    // 'CPYN' copies both parameters to the positive side, then the curve.
    DSP::CNPointEnvelope* negativeCurve = effect.getEnvelope(1);
    // Gives the negative curve a point that the positive one lacks, so the copy has a visible
    // effect. updatePoints follows the edit, as it does after the other point changes here.
    negativeCurve->addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 300.0, 0.8f, 0.0f, 0});
    negativeCurve->updatePoints();
    panel->valueChanged(static_cast<CControl*>(panel->findTagged(tag("CPYN"))));
    EXPECT_FLOAT_EQ(parameter(kSmoothPositive)->getCurrentValue(), 0.7f);
    EXPECT_FLOAT_EQ(parameter(kNoisePositive)->getCurrentValue(), 0.001f);
    EXPECT_EQ(effect.getEnvelope(0)->getNumPoints(), negativeCurve->getNumPoints());
    // The editor lists one point more than the envelope, because the start level takes the first
    // entry. The match also shows that the positive view has reloaded its points after the copy.
    EXPECT_EQ(panel->getCurveView(0)->getCurveEditor()->getPoints().size(),
              size_t(negativeCurve->getNumPoints() + 1));

    struct Case
    {
        float zoom;
        float visibleMs;
    };
    // The time falls linearly with the zoom from 7500 ms to 50 ms: at 0.65 it is 7500 - 0.65 x
    // 7450 = 2657.5.
    for (const Case& c : {Case{1.0f, 50.0f}, Case{0.0f, 7500.0f}, Case{0.65f, 2657.5f}}) {
        panel->getZoomProperty()->setValue(c.zoom);
        EXPECT_NEAR(panel->getScope()->getVisibleTime(), c.visibleMs, 0.01f);
    }
}

TEST_F(CurvexPanelTest, LinkChangesFromOutsideTheButtonApplyTheLayoutAtTheNextTick)
{
    parameter(kLinkCurves)->setValue(1.0f);   // automation or a host edit
    // A single idle call applies the complete linked layout. Unlike a click on the button, this
    // path jumps and leaves the animator stopped.
    frame->idle();
    EXPECT_EQ(panel->getCurveView(1)->getViewSize().left, 435.0);
    EXPECT_FALSE(panel->getAnimator().isRunning());
    parameter(kLinkCurves)->setValue(0.5f);   // counts as unlinked
    frame->idle();
    EXPECT_EQ(panel->getCurveView(1)->getViewSize().left, 250.0);
}

TEST_F(CurvexFrameTest, StateLoadWithTheLinkOnAppliesTheLayoutAtOnce)
{
    auto* editor = static_cast<CFXCurvexEditor*>(effect.getEditor());
    editor->notifyOpen();
    // A second effect supplies a state with the link on, while the effect under test still has it
    // off.
    CFXCurvex source;
    source.getParameterProperty(kLinkCurves)->setValue(1.0f);
    char* chunk = nullptr;
    long length = 0;
    source.getDataChunk(&chunk, length);
    // Copies the bytes into a buffer of the test's own, so loading does not read from memory
    // handed out by the source effect.
    std::vector<char> copy(chunk, chunk + length);
    effect.setDataChunk(copy.data(), length);
    CFXCurvexDisplay* panel = editor->getDisplay();
    // No idle call comes before this check: the layout has to be right as soon as the load
    // returns, not at the next tick.
    EXPECT_EQ(panel->getCurveView(1)->getViewSize().left, 435.0);
    EXPECT_FALSE(panel->getAnimator().isRunning());
}

TEST_F(CurvexFrameTest, CurveEditorKeepsSegmentsAndReadsOutDecibels)
{
    CFixedTimeNPoint* envelope = effect.getEnvelope(0);
    {
        envelope->clearPoints();
        envelope->setStartLevel(0.0f, true);
        // timeMs is the length of the segment that leads to the point, not a position. Two
        // segments of 500 make up the full width of 1000, and the first point lies half-way.
        envelope->addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 500.0, 0.5f, 0.0f, 0});
        envelope->addPoint(1, DSP::CNPointEnvelope::ENV_POINT{1, 500.0, 1.0f, 0.0f, 0});
        envelope->updatePoints();
    }
    auto* view = new CFXCurvexEnvelopeDisplay(CRect(4, 18, 169, 179), &effect, envelope, 0);
    frame->addView(view);
    EXPECT_EQ(view->getBox().left, 17.5);
    EXPECT_EQ(view->getBox().bottom, 170.5);
    view->setNoiseFloor(-60.2f);
    CFXCurvexEnvelope* editor = view->getCurveEditor();
    ASSERT_EQ(editor->getPoints().size(), 3u);
    char text[64];
    // The floor of -60.2 counts as -60 in the readout: half the width and half the level both give
    // -30.00, where the unrounded floor would give -30.10.
    editor->formatPointReadout(editor->getPoints()[1], text, sizeof(text));
    EXPECT_STREQ(text, "-30.00dB -> -30.00dB");
    editor->formatPointReadout(editor->getPoints()[0], text, sizeof(text));
    EXPECT_STREQ(text, "-60.00dB -> -60.00dB");

    // Times: at least 15 ms, and the following segment never below 15 ms.
    struct Case
    {
        float requested;
        float time;
        double following;
    };
    // The two segments always add up to 1000. A request of 5 is raised to 15 and leaves 985; 995
    // would leave only 5, so it is cut to 985 and leaves 15.
    for (const Case& c :
         {Case{5.0f, 15.0f, 985.0}, Case{700.0f, 700.0f, 300.0}, Case{995.0f, 985.0f, 15.0}}) {
        SCOPED_TRACE(c.requested);
        // Restores both segments for each case, because the handler writes the new length of the
        // following one into the envelope.
        envelope->getPoint(0)->timeMs = 500.0;
        envelope->getPoint(1)->timeMs = 500.0;
        // Passed by reference: the handler corrects the requested time in place, and the caller
        // must go on with the corrected value.
        float time = c.requested;
        editor->handlePointTimeChange(
            const_cast<Meruv_NPointEnvelopeDisplay::CEnvelopePoint*>(&editor->getPoints()[1]), time);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(envelope->getPoint(1)->timeMs, c.following);
    }
    // Empties only the editor's list of drawn points; the envelope, which the effect uses, keeps
    // its two.
    editor->clearPoints();
    EXPECT_TRUE(editor->getPoints().empty());
    EXPECT_EQ(envelope->getNumPoints(), 2);
}

TEST_F(CurvexFrameTest, OversamplingRowShowsSetsAndExplains)
{
    auto* editor = static_cast<CFXCurvexEditor*>(effect.getEditor());
    EXPECT_EQ(editor->getNumSyspageViews(), 1);
    // An index past the last view gives null.
    EXPECT_EQ(editor->getSyspageView(1), nullptr);
    auto* row = static_cast<CAdditionalSystemPageView*>(editor->getSyspageView(0));
    frame->addView(row);
    frame->idle();
    // The parameter holds the position of the option, not the ratio: 1 selects the second option,
    // "2x".
    EXPECT_EQ(parameter(kOversampling)->getCurrentValue(), 1.0f);
    // "2x" (second option, 285..310) is filled; "1x" is only outlined.
    auto filled = [this](const CRect& r) { return brightness(int(r.left) + 3, int(r.top) + 3); };
    EXPECT_GT(filled(row->getOptionRect(1)), filled(row->getOptionRect(0)) + 20);

    window->click(CPoint(390, 158));
    EXPECT_EQ(parameter(kOversampling)->getCurrentValue(), 4.0f);
    // A click in a gap must leave the earlier choice of 4 as it is, not pick the nearest option.
    window->click(CPoint(281, 158));   // the gap between two options
    EXPECT_EQ(parameter(kOversampling)->getCurrentValue(), 4.0f);

    window->mouseMove(CPoint(320, 158));
    EXPECT_EQ(frame->readout, "Oversampling: 4x");
    window->mouseMove(CPoint(297, 158));
    EXPECT_EQ(frame->readout, "Oversampling: 2x");
    // Moving from an option into a gap clears the readout, so an explanation does not stay behind.
    window->mouseMove(CPoint(312, 158));
    EXPECT_EQ(frame->readout, "");
    frame->removeView(row, true);
}

TEST_F(CurvexFrameTest, WholeEditorDrawsPanelKnobsAndSwitch)
{
    auto* editor = static_cast<CFXCurvexEditor*>(effect.getEditor());
    ASSERT_NE(Curvex::gOnOffButton, nullptr);
    EXPECT_TRUE(editor->isTypeOf("CFXCurvexEditor"));
    EXPECT_TRUE(editor->isTypeOf("CView"));
    // Gives the editor the size of the frame, so the positions below are both editor and frame
    // coordinates.
    editor->setViewSize(CRect(0, 0, 700, 440));
    frame->addView(editor);
    frame->idle();
    EXPECT_TRUE(lit(466 + 16, 372 + 14));   // the filter position switch
    EXPECT_TRUE(lit(212 + 10, 368 + 10));   // the Mix knob
    bool scopeFrame = false;
    // Searches the row of the scope's top edge: the panel begins at 92 and the scope 182 below
    // that. One lit pixel is enough.
    for (int x = 160; x < 540 && !scopeFrame; ++x)
        scopeFrame = lit(x, 92 + 182);
    EXPECT_TRUE(scopeFrame);
    // Taken out without being released: the effect supplied this editor, while the views left in
    // the frame are released when the fixture ends.
    frame->removeView(editor, false);
}

}   // namespace

namespace {

// Adds a curve with one point half-way and the effect that plays it, so a test can edit with the
// mouse and then measure the sound. The start level is 0, and the two segments rise to 0.5 and 1.
class CurvexCurveEditorTest : public CurvexFrameTest
{
protected:
    CurvexCurveEditorTest()
    {
        envelope = effect.getEnvelope(0);
        envelope->clearPoints();
        envelope->setStartLevel(0.0f, true);
        envelope->addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 500.0, 0.5f, 0.0f, 0});
        envelope->addPoint(1, DSP::CNPointEnvelope::ENV_POINT{1, 500.0, 1.0f, 0.0f, 0});
        envelope->updatePoints();
        effect.updateShapeData();
        // The tables are rendered elsewhere after the update call, so the fixture waits until the
        // effect works with this curve.
        effect.getEngine()->waitForShapeData();
        view = new CFXCurvexEnvelopeDisplay(CRect(4, 18, 169, 179), &effect, envelope, 0);
        frame->addView(view);
        view->setNoiseFloor(-96.0f);
        frame->idle();
    }

    // The effect's output for a 0.3 sine, its shape tables rendered first.
    std::vector<float> render()
    {
        effect.getEngine()->waitForShapeData();
        effect.setSampleRate(44100.0f);
        effect.setBlockSize(256);
        // Starts each rendering from the same state, so two results differ through the curve and
        // not through what the effect still held from before.
        effect.reset();
        std::vector<float> left(256), right(256), outL(256), outR(256), all;
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outL.data(), outR.data()};
        Tarsis::CHostTimeInfo time{};
        for (int block = 0; block < 8; ++block) {
            for (int i = 0; i < 256; ++i)
                left[size_t(i)] = right[size_t(i)] =
                    0.3f * std::sin(6.2831853f * 440.0f * float(block * 256 + i) / 44100.0f);
            effect.process(in, out, time, 256);
            all.insert(all.end(), outL.begin(), outL.end());
        }
        // Holds 8 x 256 = 2048 samples of the left output; the right one is not kept.
        return all;
    }

    // Skips the first 1024 samples, the first four of the eight blocks, so the start of the
    // rendering does not count. b must be at least as long as a, and an a of 1024 samples or fewer
    // gives 0.
    static float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
    {
        float most = 0.0f;
        for (size_t i = 1024; i < a.size(); ++i)
            most = std::max(most, std::fabs(a[i] - b[i]));
        return most;
    }

    CFixedTimeNPoint* envelope = nullptr;
    CFXCurvexEnvelopeDisplay* view = nullptr;
};

TEST_F(CurvexCurveEditorTest, LabelsStepWithTheRangeAndWidth)
{
    // Inner width 146 in the panel: 146 / 25 = 5.84, at least 6 labels, 96 / 6 = 16 dB apart.
    EXPECT_EQ(view->getCurveEditor()->getInnerRect().getWidth(), 146.0);
    struct Case
    {
        double width;
        float range;
        int step;
    };
    // The expected steps fit a count of one label for each 25 pixels, held to 6 to 12, with the
    // step rounded up. A width of 350 allows 14, so 12 are used and 96 / 12 = 8; for 400 and 100
    // dB, 100 / 12 = 8.33 becomes 9.
    for (const Case& c :
         {Case{146.0, -96.0f, 16}, Case{350.0, -96.0f, 8}, Case{146.0, -60.0f, 10}, Case{400.0, -100.0f, 9}})
        EXPECT_EQ(CFXCurvexEnvelope::inputLabelStep(c.width, c.range), c.step) << c.width << " " << c.range;
    // Labels in the strip below the curve: "0" at the right edge is drawn.
    int text = 0;
    for (int x = 155; x < 169; ++x)
        for (int y = 171; y < 181; ++y)
            text += brightness(x + 0, y) > 30 ? 1 : 0;
    EXPECT_GT(text, 0);
}

TEST_F(CurvexCurveEditorTest, DoubleClicksAddOnTheLineOnlyAndSingleClicksBendNothing)
{
    CFXCurvexEnvelope* editor = view->getCurveEditor();
    // Frame coordinates: inner (17.5, 23.5) to (163.5, 170.5); the first segment runs from
    // (17.5, 170.5) to (90.5, 97).
    const std::vector<float> before = render();
    window->mouseDown(CPoint(54, 40), kLButton | kDoubleClick);   // far above the line
    window->mouseUp(CPoint(54, 40));
    EXPECT_EQ(envelope->getNumPoints(), 2);

    // At x = 54 the segment is at y = 170.5 - 36.5 x 73.5 / 73 = 133.75, so 134 is on the line
    // while the earlier 40 is far above it.
    window->mouseDown(CPoint(54, 134), kLButton);   // a single click on the curve
    window->mouseMove(CPoint(54, 100), kLButton);
    window->mouseUp(CPoint(54, 100));
    EXPECT_EQ(envelope->getNumPoints(), 2);
    // The drag upwards after the press must not turn into a bend: curve and length stay as the
    // fixture set them.
    EXPECT_EQ(envelope->getPoint(0)->curve, 0.0f);
    EXPECT_EQ(envelope->getPoint(0)->timeMs, 500.0);

    window->mouseDown(CPoint(54, 134), kLButton | kDoubleClick);
    window->mouseUp(CPoint(54, 134));
    ASSERT_EQ(envelope->getNumPoints(), 3);
    // 54 is 36.5 pixels into a width of 146, a quarter of 1000, so the new point splits the
    // segment of 500 into two of 250. The 5 allows for whole-pixel clicks.
    EXPECT_NEAR(envelope->getPoint(0)->timeMs, 250.0, 5.0);
    EXPECT_NEAR(envelope->getPoint(1)->timeMs, 250.0, 5.0);   // the next point keeps its place
    EXPECT_EQ(editor->getPoints().size(), 4u);

    // Dragging the new point up changes the transfer curve the running effect applies.
    const CRect handle = editor->getPoints()[1].handleRect;
    // The handle's rectangle is relative to the view, which sits at (4, 18) in the frame, so that
    // offset is added to get a position for the mouse.
    const CPoint grab((handle.left + handle.right) / 2 + 4, (handle.top + handle.bottom) / 2 + 18);
    window->mouseDown(grab, kLButton);
    window->mouseMove(CPoint(grab.x, grab.y - 40), kLButton);
    window->mouseUp(CPoint(grab.x, grab.y - 40));
    // The point starts near (170.5 - 134) / 147 = 0.25, and 40 pixels up add about 0.27. The
    // result of about 0.52 passes 0.4 with room to spare.
    EXPECT_GT(envelope->getPoint(0)->level, 0.4f);
    EXPECT_GT(largestDifference(before, render()), 0.01f);
}

}   // namespace

TEST_F(CurvexFrameTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // The editor is examined without being added to the frame, so it does not have to be removed
    // before the fixture ends.
    auto* editor = static_cast<CFXCurvexEditor*>(effect.getEditor());
    // One name where the layout puts it: Filter over its value.
    LabelledBackground::expectNamesClearOfViews(*editor, {360, 364, 396, 374});
}
