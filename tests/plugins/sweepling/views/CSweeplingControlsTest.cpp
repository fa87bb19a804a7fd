// The Sweepling's drawn controls on their own: buttons, the tab row, dials, the depth slider and the
// LFO shape view, with synthetic mouse events and parameter changes.
#include "CSweeplingButton.h"
#include "CSweeplingDial.h"
#include "CSweeplingDisplaySwitch.h"
#include "CSweeplingLFOShapeView.h"
#include "CSweeplingPPChangingDial.h"
#include "CSweeplingSlider.h"
#include "CViewContainer.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "SweeplingParameters.h"
#include "SweeplingViewTestSupport.h"

using namespace Sweepling;
using namespace SweeplingViewTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

// Each test puts one control into a 420 x 220 headless frame, feeds it input and reads back the
// outcome. Input comes by calling the control's own mouse handlers, by events sent through the
// window, or by changing a parameter with set(), which the attached control must follow without
// being told. Results are read from the parameter value, the frame's edit log, its readout text,
// the control's getters or pixels. Pixels are read after redrawAll() or tick(), and cases in a
// table may build on the state that the case before left.
class ControlFixture : public ViewFixture
{
protected:
    ControlFixture() : ViewFixture(CRect(0, 0, 420, 220)) {}
};

// Counts the presses a listener hears.
struct CountingListener : Meruv::CControlListener
{
    void valueChanged(Meruv::CControl*) override { ++presses; }
    int presses = 0;
};

}   // namespace

TEST_F(ControlFixture, ButtonTakesPressesOnlyInsideItsInnerRectangle)
{
    CSweeplingButton::BUTTON_INFO info;
    info.rect = CRect(10, 10, 60, 26);   // inner rectangle (11.5, 11.5, 58.5, 24.5)
    info.label = "On";
    info.property = param(kEQState);
    auto* button = add(new CSweeplingButton(info, nullptr));
    EXPECT_TRUE(button->getState());
    struct Case
    {
        CPoint at;
        int64_t answer;
        float value;
    };
    // The rows run in order on one button, and each press toggles: the first is refused and leaves
    // 1, the second turns it to 0, the third back to 1. Reordering them changes the expected
    // values.
    const Case cases[] = {
        {CPoint(11, 18), Meruv::kMouseDownNoTarget, 1.0f},     // 1 px inside the view: outside
        {CPoint(11.5, 18), Meruv::kMouseDownCaptured, 0.0f},   // on the inner border: inside
        {CPoint(30, 18), Meruv::kMouseDownCaptured, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        EXPECT_EQ(button->onMouseDown(c.at, Meruv::kLButton), c.answer);
        button->onMouseUp(c.at, Meruv::kLButton);
        EXPECT_EQ(value(kEQState), c.value);
    }
    // A toggle is logged as a single perform with no begin before it, unlike the sliders, whose
    // drags are bracketed by begin and end.
    EXPECT_TRUE(hasEdit(edit("perform", kEQState)));
    EXPECT_FALSE(hasEdit(edit("begin", kEQState)));
    // A parameter of 0.5 reads on; setValue(0.5) draws off.
    set(kEQState, 0.5f);
    EXPECT_TRUE(button->getState());
    button->setValue(0.5f);
    EXPECT_FALSE(button->getState());
}

TEST_F(ControlFixture, MomentaryButtonLightsWhilePressedAndTellsItsListenerOnce)
{
    CountingListener listener;
    // No property is given, so the state belongs to the button itself and the press reaches the
    // outside through the listener.
    CSweeplingButton::BUTTON_INFO info;
    info.rect = CRect(20, 20, 70, 36);
    info.label = "Reset";
    info.readoutText = "Reset EQ";
    info.momentary = true;
    info.listener = &listener;
    auto* button = add(new CSweeplingButton(info, nullptr));
    redrawAll();
    // The unlit colour has to be sampled before the mouse arrives, since the later sample at the
    // same pixel is compared with it.
    const Meruv::CColor idle = at(45, 24);
    window->mouseMove(CPoint(45, 28));
    EXPECT_EQ(frame->readout, "Reset EQ");
    window->mouseDown(CPoint(45, 28));
    tick();
    EXPECT_TRUE(button->getState());
    // The listener hears the press, not the release: the count is already 1 here and must still be
    // 1 after mouseUp.
    EXPECT_EQ(listener.presses, 1);
    const Meruv::CColor lit = at(45, 24);
    EXPECT_GT(lit.red + lit.green + lit.blue, idle.red + idle.green + idle.blue + 60);
    window->mouseUp(CPoint(45, 28));
    tick();
    EXPECT_FALSE(button->getState());
    EXPECT_EQ(listener.presses, 1);
    // This point lies outside the button's rectangle, so the move makes the button give up its
    // hover and clear the readout.
    window->mouseMove(CPoint(200, 200));
    EXPECT_EQ(frame->readout, "");
}

TEST_F(ControlFixture, EnteringWithAButtonHeldShowsNoHover)
{
    CSweeplingButton::BUTTON_INFO info;
    info.rect = CRect(20, 20, 70, 36);
    info.readoutText = "Play";
    auto* button = add(new CSweeplingButton(info, nullptr));
    // Entering with a button down blocks the hover for the whole stay. The move that follows has
    // no button held and still does not start it; it takes an exit and a fresh entry.
    button->onMouseEntered(CPoint(40, 28), Meruv::kLButton);
    button->onMouseMoved(CPoint(41, 28), 0);
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(frame->readout, "");
    button->onMouseExited(CPoint(80, 28), 0);
    button->onMouseEntered(CPoint(40, 28), 0);
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(frame->readout, "Play");
}

TEST_F(ControlFixture, TabRowHasFiftyFourPixelTabsAndIgnoresTheirBorder)
{
    const char* names[] = {"Env. 1", "Env. 2", "EQ", "LFO 1", "LFO 2"};
    // 270 px shared by 5 tabs gives 54 px each, so tab 1 spans x from 54 to 108.
    auto* row = add(new CSweeplingDisplaySwitch(CRect(0, 0, 270, 18), nullptr, nullptr, 5, names));
    EXPECT_EQ(row->getTab(1)->getViewSize(), CRect(54, 0, 108, 18));
    // x = 54 is the left edge of tab 1, on its border: the press is answered as captured but the
    // active tab stays 0. Six pixels further in, at x = 60, the tab switches and the mouse is not
    // captured.
    EXPECT_EQ(row->onMouseDown(CPoint(54, 9), Meruv::kLButton), Meruv::kMouseDownCaptured);
    EXPECT_EQ(row->getActiveIndex(), 0);
    EXPECT_EQ(row->onMouseDown(CPoint(60, 9), Meruv::kLButton), Meruv::kMouseDownTakenNoCapture);
    EXPECT_EQ(row->getActiveIndex(), 1);
    EXPECT_FALSE(row->getTab(0)->getState());
    EXPECT_TRUE(row->getTab(1)->getState());
    row->setActiveDisplay(9);   // out of range: nothing changes
    EXPECT_EQ(row->getActiveIndex(), 1);
}

TEST_F(ControlFixture, DialArcFollowsTheWholeValueInSteppedDisplay)
{
    auto* dial = add(
        new CSweeplingDial(CRect(10, 10, 88, 30), "Time Offset", nullptr, 0, param(kTimeOffset), true, true));
    dial->setSteppedDisplay(true);
    struct Case
    {
        float plain;
        float whole;
    };
    // 1.7 draws at 1, -2.5 at -2 (the integer part).
    const float min = param(kTimeOffset)->getMin();
    const float max = param(kTimeOffset)->getMax();
    for (const Case c : {Case{1.7f, 1.0f}, Case{-2.5f, -2.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.plain);
        set(kTimeOffset, c.plain);
        // The expected position is the whole value scaled into the parameter's range. Cutting goes
        // toward zero, so -2.5 must land at -2 and not at -3 as rounding down would give.
        EXPECT_NEAR(dial->getDrawnPosition(), (c.whole - min) / (max - min), 1e-5f);
    }
    EXPECT_STREQ(dial->getName(), "Time Offset");
    // Only the knob's circle takes the mouse, not the texts beside it.
    EXPECT_TRUE(dial->hitTest(CPoint(20, 20)));
    // This point is still inside the view's rectangle (10 to 88 across), so the refusal comes from
    // the dial's own hit test and not from the bounds.
    EXPECT_FALSE(dial->hitTest(CPoint(60, 20)));
}

TEST_F(ControlFixture, ShapeDialOffersEveryShapeOnARightClick)
{
    auto* dial =
        add(new CSweeplingDial(CRect(10, 10, 94, 32), "Shape", nullptr, 0, param(kLFO1Shape), false, true));
    dial->setSteppedDisplay(true);
    dial->setValueMenu(true);
    // The choice has to be arranged before the press, because the menu opens and is answered
    // inside onMouseDown.
    chooseNotingChecks("Square");
    EXPECT_EQ(dial->onMouseDown(CPoint(21, 21), Meruv::kRButton), Meruv::kMouseDownTakenNoCapture);
    ASSERT_EQ(menuTitles.size(), 17u);
    EXPECT_EQ(menuTitles[0], "Sine");
    EXPECT_EQ(menuTitles[4], "Square");
    // The entry's index is the parameter value: "Square" is entry 4, so choosing it stores 4.0.
    EXPECT_EQ(value(kLFO1Shape), 4.0f);
    EXPECT_STREQ(dial->getValueText(), "Square");
}

TEST_F(ControlFixture, SpeedDialFollowsTheSyncSwitch)
{
    CSweeplingPPChangingDial::PARAM_INFO free{param(kLFO1Rate), false, false, false};
    CSweeplingPPChangingDial::PARAM_INFO synced{param(kLFO1RateSynced), false, true, true};
    CSweeplingPPChangingDial::PARAM_INFO sync{param(kLFO1Sync), false, false, false};
    set(kLFO1Sync, 0.0f);
    // Sync is off when the dial is built, so it must start on the free rate. Later the change of
    // the sync parameter alone makes it swap both the attached property and the stepped display.
    auto* dial =
        add(new CSweeplingPPChangingDial(CRect(10, 10, 74, 32), "Speed", nullptr, 0, free, synced, sync));
    EXPECT_EQ(dial->getAttachedProperty(), param(kLFO1Rate));
    EXPECT_FALSE(dial->hasSteppedDisplay());
    set(kLFO1Sync, 1.0f);
    EXPECT_EQ(dial->getAttachedProperty(), param(kLFO1RateSynced));
    EXPECT_TRUE(dial->hasSteppedDisplay());
    char text[256] = {};
    // The expected text comes from the parameter itself, with its unit, so the test holds whatever
    // wording the synced rate uses.
    param(kLFO1RateSynced)
        ->getStringFromValue(value(kLFO1RateSynced), text, Tarsis::ParameterProperty::kRenderWithUnit);
    EXPECT_STREQ(dial->getValueText(), text);
    // Dragging now edits the synced rate.
    const float before = value(kLFO1RateSynced);
    // The drag ends at y = -60, above the frame, so the dial has to keep receiving moves after the
    // pointer has left it.
    window->drag(CPoint(21, 21), CPoint(21, -60), 6);
    EXPECT_NE(value(kLFO1RateSynced), before);
}

TEST_F(ControlFixture, DepthSliderDragsWithACentreDetent)
{
    CSweeplingSlider::SLIDER_INFO info;
    info.property = param(kLFO1ToLPCut);
    info.rect = CRect(5, 5, 129.92, 22.11);
    info.name = "LPF Cut";
    info.bipolar = true;
    info.detent = true;
    auto* slider = add(new CSweeplingSlider(info));
    const CRect bar = slider->getBarRect();
    EXPECT_EQ(bar, CRect(53.5, 6.5, 127.5, 20.5));
    double left = 0.0, right = 0.0;
    slider->getFillSpan(left, right);   // at 0: two pixels around the centre
    EXPECT_NEAR(right - left, 2.0, 1e-9);

    // Pressed at 0.3 (plain -0.4) the raw start is 0.2; the dead zone holds 0.5 for 0.2 / 0.75 of the
    // bar width.
    set(kLFO1ToLPCut, -0.4f);
    const double width = bar.width();
    const double y = 13.0;
    struct Step
    {
        double dx;
        float normalised;
    };
    // The raw value moves by 0.75 * dx / width from its start at 0.2. Raw 0.4 to 0.6 is the dead
    // zone and reads 0.5; below it the value is raw + 0.1, above it raw - 0.1. So the steps give
    // raw 0.2, 0.4, 0.59 and 0.7, which read 0.3, 0.5, 0.5 and 0.6.
    const Step steps[] = {
        {0.0, 0.3f}, {width * 0.2 / 0.75, 0.5f}, {width * 0.39 / 0.75, 0.5f}, {width * 0.5 / 0.75, 0.6f}};
    // The press lands near the bar's left end, yet the first step expects 0.3 unchanged: a press
    // does not make the value jump to the pointer.
    slider->onMouseDown(CPoint(60, y), Meruv::kLButton);
    EXPECT_NEAR(slider->getDragStartValue(), 0.2f, 1e-6f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dx);
        // Each dx counts from the press at x = 60, not from the previous move.
        slider->onMouseMoved(CPoint(60 + s.dx, y), Meruv::kLButton);
        EXPECT_NEAR(param(kLFO1ToLPCut)->getCurrentValue_normalized(), s.normalised, 1e-4f);
    }
    slider->onMouseUp(CPoint(60, y), Meruv::kLButton);
    EXPECT_TRUE(hasEdit(edit("begin", kLFO1ToLPCut)));
    EXPECT_TRUE(hasEdit(edit("perform", kLFO1ToLPCut)));
    EXPECT_TRUE(hasEdit(edit("end", kLFO1ToLPCut)));
    // A middle click puts the default back.
    slider->onMouseDown(CPoint(60, y), Meruv::kMButton);
    slider->onMouseUp(CPoint(60, y), Meruv::kMButton);
    EXPECT_EQ(value(kLFO1ToLPCut), 0.0f);
}

TEST_F(ControlFixture, ShapeViewFollowsOffsetAndDragsThePhase)
{
    const int rows[3] = {kLFO1Shape, kLFO1Phase, kLFO1Offset};
    auto* view = add(new CSweeplingLFOShapeView(CRect(10, 10, 130, 93), effect.get(), rows));
    EXPECT_EQ(view->getShapeId(), 3);
    set(kLFO1Shape, 7.0f);
    // The view's shape id is numbered differently from the parameter: parameter value 7 is shape
    // 23.
    EXPECT_EQ(view->getShapeId(), 23);
    redrawAll();
    EXPECT_TRUE(view->drewWithRandomGenerator());
    set(kLFO1Shape, 0.0f);

    // Offset +1: the curve lies between the centre line and 92.5 % of the half-height above it.
    set(kLFO1Offset, 1.0f);
    // The random generator flag describes the latest drawing, so the view must be redrawn after
    // the shape change before it is read again.
    redrawAll();
    EXPECT_FALSE(view->drewWithRandomGenerator());
    // The view's top edge at 10 plus half of its 83 px height.
    const double centre = 10 + 41.5;
    int lowestLit = 0;
    for (int y = 11; y < 92; ++y) {
        // The scan goes down one column in the middle of the view. As y grows downwards, the last
        // bright pixel found is the lowest point of the curve.
        const Meruv::CColor c = at(70, y);
        if (c.red + c.green + c.blue > 200) {
            lowestLit = y;
        }
    }
    // Two pixels of slack below the centre leave room for the thickness of a drawn line.
    EXPECT_LT(lowestLit, centre + 2);

    struct Case
    {
        int64_t buttons;
        float raise;
    };
    // Both cases drag 100 px to the left, which raises the phase from 0. The right button moves it
    // at 0.15 of the left button's speed: 0.675 * 0.15 = 0.10125.
    for (const Case c : {Case{Meruv::kLButton, 0.675f}, Case{Meruv::kRButton, 0.10125f}}) {
        set(kLFO1Phase, 0.0f);
        // Emptied so that the first and last entries checked below belong to this gesture and not
        // to the one before.
        frame->edits.clear();
        view->onMouseDown(CPoint(120, 50), c.buttons);
        view->onMouseMoved(CPoint(20, 50), c.buttons);
        view->onMouseUp(CPoint(20, 50), c.buttons);
        EXPECT_NEAR(value(kLFO1Phase), c.raise, 1e-5f);
        EXPECT_EQ(frame->edits.front(), edit("begin", kLFO1Phase));
        EXPECT_EQ(frame->edits.back(), edit("end", kLFO1Phase));
    }
}
