// The mini knob on a headless frame: drag ranges (plain and fine), a fine switch mid-drag, the snap
// zone, steps, reset clicks, the on/off box, the pointer's direction, host gestures in order, and
// notifications from another thread.
#include "Meruv_MiniDial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "DisplayColors.h"
#include "IOSBitmap.h"
#include "KnobTestSupport.h"
#include "ParameterProperty.h"
#include "ParameterPropertySetup.h"

using namespace Meruv;

namespace {

using KnobTest::CLoggingFrame;
using KnobTest::entry;
using KnobTest::Log;

// The control at (20, 20, 120, 60), its 20-pixel knob offset by (10, 10): centre of the pointer's
// circle (40.5, 40.5), radius 10.
const CRect kControl(20, 20, 120, 60);
// The knob spans 30 to 50 on both axes (control origin 20, offset 10, size 20), so this is its
// middle. With y at 40, a drag up by more than 40 pixels ends at a negative y.
const CPoint kKnobCentre(40, 40);

// Shared setup for the dial tests. The member order matters: the frame's constructor takes the
// addresses of platform and log, and window is fetched from the platform only after the frame
// exists.
class Meruv_MiniDialTest : public ::testing::Test
{
protected:
    Meruv_MiniDialTest()
        : frame(new CLoggingFrame(CRect(0, 0, 300, 200), &platform, &log)), window(platform.getLastFrame())
    {
        // Black puts the background's red at 0, so what red() returns comes from the drawing
        // alone.
        frame->setBackgroundColor(kBlackCColor);
        // The 0.75 is the value the reset clicks must return to; the long name and the percent
        // unit show up in the expected readout text.
        const Tarsis::ParameterPropertySetup row{
            "Zoom", "Scope Zoom", "Zoom", 0.0f, 1.0f, 0.0f, 0.75f, true, 0.0f, Tarsis::kUnitPercent, 7};
        parameter.setup(&row);
        parameter.setValue(0.0f);
    }
    ~Meruv_MiniDialTest() override
    {
        // The views go while the parameter they are attached to still exists; members are
        // destroyed only after this body has run.
        frame->removeAll(true);
        frame->forget();
    }

    // Returned by value, so a test can change single fields before passing it to add(). The knob
    // rectangle is relative to the control, not to the window.
    Meruv_MiniDial::CInfo record()
    {
        Meruv_MiniDial::CInfo info;
        info.setRect(kControl);
        info.mAttachedProperty = &parameter;
        info.mKnobRect = CRect(0, 0, 20, 20);
        info.mKnobOffsetX = 10.0;
        info.mKnobOffsetY = 10.0;
        return info;
    }
    // Creates the dial from the record and hands it to the frame, which removes it at teardown;
    // callers must not release the returned pointer.
    Meruv_MiniDial* add(Meruv_MiniDial::CInfo info)
    {
        auto* dial = static_cast<Meruv_MiniDial*>(info.createObject());
        frame->addView(dial);
        // Draws the dial once so that pixels can be read straight away. The log is emptied last,
        // leaving only what the test itself causes.
        frame->idle();
        log.clear();
        return dial;
    }
    // Red of a window pixel (the display colours are grey-blue; red tells their strength).
    int red(int x, int y) const { return window->windowPixel(x, y).red; }
    // Press at the knob, move up by each distance in turn with the buttons, release.
    void drag(std::initializer_list<int> upwards, int64_t buttons = kLButton)
    {
        // The distances count from this press point, not from the previous move: {100, 200} ends
        // 200 pixels up, not 300. Negative values go down.
        window->mouseDown(kKnobCentre, buttons);
        for (int pixels : upwards)
            window->mouseMove(CPoint(kKnobCentre.x, kKnobCentre.y - pixels), buttons);
        // Releases at the last distance, so the list must hold at least one entry.
        window->mouseUp(CPoint(kKnobCentre.x, kKnobCentre.y - *(upwards.end() - 1)), buttons);
    }

    Tarsis::ParameterProperty parameter;
    CHeadlessPlatform platform;
    Log log;
    CLoggingFrame* frame;
    CHeadlessFrame* window;
};

TEST_F(Meruv_MiniDialTest, DragRangeIs200PixelsOr2000WithShiftOrTheRightButton)
{
    struct Case
    {
        int64_t buttons;
        int pixels;
        float expected;
    };
    // Expected is pixels / 200, or pixels / 2000 in the fine mode, limited to 1: 100 / 200 = 0.5,
    // 200 / 2000 = 0.1, and 300 plain pixels stay at 1.
    const Case cases[] = {
        {kLButton, 200, 1.0f},          {kLButton, 100, 0.5f},           {kLButton, 300, 1.0f},
        {kLButton | kShift, 200, 0.1f}, {kLButton | kShift, 2000, 1.0f}, {kRButton, 1000, 0.5f},
        {kRButton, 2000, 1.0f},
    };
    add(record());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", " << c.pixels << " px");
        parameter.setValue(0.0f);
        // Two moves per case, so a result that counted only the last move would come out at half
        // the distance.
        drag({c.pixels / 2, c.pixels}, c.buttons);
        EXPECT_NEAR(parameter.getCurrentValue_normalized(), c.expected, 1e-4f);
    }
    // Downwards from 1 back to 0.
    drag({-200});
    // The start value of 1 is left over from the last table row. If the table ended on a smaller
    // value, this would no longer need the full 200 pixels.
    EXPECT_NEAR(parameter.getCurrentValue_normalized(), 0.0f, 1e-4f);
}

TEST_F(Meruv_MiniDialTest, ShiftInTheMiddleOfADragChangesTheSpeedWithoutAJump)
{
    add(record());
    window->mouseDown(kKnobCentre, kLButton);
    window->mouseMove(CPoint(40, 0), kLButton);   // 40 px: 0.2
    EXPECT_NEAR(parameter.getCurrentValue_normalized(), 0.2f, 1e-4f);
    // The move on which shift goes down still counts at the old speed; from there on a tenth.
    window->mouseMove(CPoint(40, -1), kLButton | kShift);
    EXPECT_NEAR(parameter.getCurrentValue_normalized(), 0.205f, 1e-4f);
    // 100 pixels at the fine speed: 100 / 2000 = 0.05 on top of 0.205.
    window->mouseMove(CPoint(40, -101), kLButton | kShift);
    EXPECT_NEAR(parameter.getCurrentValue_normalized(), 0.255f, 1e-4f);
    window->mouseMove(CPoint(40, -102), kLButton);   // shift released: plain speed again
    // The move that releases shift is itself still counted at the fine speed: 1 / 2000 = 0.0005.
    // At plain speed it would give 0.26.
    EXPECT_NEAR(parameter.getCurrentValue_normalized(), 0.2555f, 1e-4f);
    window->mouseUp(CPoint(40, -102), kLButton);
}

TEST_F(Meruv_MiniDialTest, SnapZoneHoldsTheSnapPointFor40Pixels)
{
    Meruv_MiniDial::CInfo info = record();
    info.mSnapOn = true;
    info.mSnapPoint = 0.5f;
    info.mSnapHalfWidth = 0.1f;
    add(info);
    // The zone takes 0.2 * 200 = 40 extra pixels. 40 pixels up reach 0.5, the value holds until
    // 80, and then the rest counts: 100 pixels give 0.3 + 0.5 - 0.2 = 0.6.
    parameter.setValue(0.3f);
    struct Case
    {
        int pixels;
        float expected;
    };
    // From 0.3 the drag runs on a scale with the 0.2-wide zone in it: no jump at the start.
    const Case cases[] = {{1, 0.305f}, {20, 0.4f},   {39, 0.495f}, {40, 0.5f}, {60, 0.5f},
                          {80, 0.5f},  {81, 0.505f}, {100, 0.6f},  {-40, 0.1f}};
    window->mouseDown(kKnobCentre, kLButton);
    // All cases share one press, and each distance is measured from it, so the last case gives 0.3
    // - 40 / 200 = 0.1 although the pointer was far above before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        window->mouseMove(CPoint(kKnobCentre.x, kKnobCentre.y - c.pixels), kLButton);
        EXPECT_NEAR(parameter.getCurrentValue_normalized(), c.expected, 1e-4f);
    }
    window->mouseUp(kKnobCentre, kLButton);
}

TEST_F(Meruv_MiniDialTest, FiveStepsGiveSixValues)
{
    Meruv_MiniDial::CInfo info = record();
    info.mStepped = true;
    info.mSteps = 5;
    add(info);
    std::set<int> seen;
    window->mouseDown(kKnobCentre, kLButton);
    // One pixel at a time, so no step can be jumped over, and a little past 200 so that the top
    // value is surely reached.
    for (int pixels = 1; pixels <= 210; ++pixels) {
        window->mouseMove(CPoint(kKnobCentre.x, kKnobCentre.y - pixels), kLButton);
        // Rounded to thousandths, because raw floats such as 0.2f would not compare reliably as
        // set elements.
        seen.insert(int(std::lround(parameter.getCurrentValue_normalized() * 1000.0f)));
    }
    window->mouseUp(kKnobCentre, kLButton);
    EXPECT_EQ(seen, (std::set<int>{0, 200, 400, 600, 800, 1000}));
}

TEST_F(Meruv_MiniDialTest, MiddleClickOrCommandClickResetsInOneGesture)
{
    add(record());
    for (int64_t buttons : {int64_t(kMButton), int64_t(kCommand | kLButton)}) {
        SCOPED_TRACE(buttons);
        parameter.setValue(0.1f);
        // Without this the second pass would still hold the three entries of the first.
        log.clear();
        window->mouseDown(kKnobCentre, buttons);
        window->mouseUp(kKnobCentre, buttons);
        EXPECT_FLOAT_EQ(parameter.getCurrentValue_normalized(), 0.75f);
        EXPECT_EQ(log, (Log{"frame.begin", entry("frame.perform", 0.75), "frame.end"}));
    }
}

TEST_F(Meruv_MiniDialTest, DragGesturesInOrder)
{
    add(record());
    // 10 / 200 = 0.05 and 20 / 200 = 0.1; the repeated 10 must leave no entry of its own.
    drag({10, 10, 20});
    // The press's own move changes nothing; a move to the same point is not handled again.
    EXPECT_EQ(log,
              (Log{"frame.begin", entry("frame.perform", 0.05), entry("frame.perform", 0.1), "frame.end"}));
    EXPECT_EQ(frame->readout, "Scope Zoom: 10.00%");
}

TEST_F(Meruv_MiniDialTest, OnOffParameterTogglesOnALeftClickAndShowsAFilledBox)
{
    const Tarsis::ParameterPropertySetup row{"On", "Scope On",         "On", 0.0f, 1.0f, 0.0f, 0.0f, true,
                                             0.0f, Tarsis::kUnitOnOff, 8};
    // Replaces the fixture's percent setup before the dial is created, so the dial meets an on/off
    // parameter from the start.
    parameter.setup(&row);
    parameter.setValue(0.0f);
    add(record());
    // At value 0 only the outline is drawn: the middle is dark, while x 30 is the knob's left
    // edge.
    const int boxInside = red(40, 40);
    const int boxEdge = red(30, 40);
    EXPECT_LT(boxInside, 5);
    EXPECT_GT(boxEdge, 60);

    EXPECT_EQ(window->mouseDown(kKnobCentre, kLButton), kMouseDownTakenNoCapture);
    EXPECT_EQ(parameter.getCurrentValue(), 1.0f);
    // Checked before any release: the press alone completes the gesture, which fits the result
    // that asks for no capture.
    EXPECT_EQ(log, (Log{"frame.begin", entry("frame.perform", 1.0), "frame.end"}));
    frame->idle();
    // The box colour is blended over black, so its red is scaled by alpha / 255; the 3 allows for
    // rounding.
    EXPECT_NEAR(red(40, 40), kDisplayColor5.red * kDisplayColor5.alpha / 255, 3);
    window->mouseDown(kKnobCentre, kLButton | kShift);   // other keys allowed
    EXPECT_EQ(parameter.getCurrentValue(), 0.0f);
}

TEST_F(Meruv_MiniDialTest, PointerDirectionFollowsTheValue)
{
    auto* dial = add(record());
    struct Case
    {
        float value;
        double degrees;   // screen angle of the pointer, counter-clockwise from the right
    };
    // The angle is 225 - 270 * value: 0.25 gives 225 - 67.5 = 157.5 degrees.
    const Case cases[] = {{0.5f, 90.0}, {0.0f, 225.0}, {1.0f, -45.0}, {0.25f, 157.5}, {0.75f, 22.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        parameter.setValue(c.value);
        frame->idle();
        EXPECT_FALSE(dial->isDirty());
        // Window y grows downwards, hence the minus before the sine. At 90 degrees the lit pixel
        // is (40, 34) and the dark one (40, 47).
        const double a = c.degrees * M_PI / 180.0;
        // Along the pointer, two thirds out: lit; the opposite side: dark.
        EXPECT_GT(red(int(std::floor(40.5 + 6.5 * std::cos(a))), int(std::floor(40.5 - 6.5 * std::sin(a)))),
                  90);
        EXPECT_LT(red(int(std::floor(40.5 - 6.5 * std::cos(a))), int(std::floor(40.5 + 6.5 * std::sin(a)))),
                  10);
    }
    // At 0.5 straight up: the columns either side of the pointer get the same ink.
    parameter.setValue(0.5f);
    frame->idle();
    // These rows lie above the centre and inside the circle; columns 39 and 41 are equally far
    // from the axis at 40.5.
    for (int y = 32; y < 38; ++y)
        EXPECT_NEAR(red(39, y), red(41, y), 1) << y;
}

TEST_F(Meruv_MiniDialTest, NotificationsFromAnotherThreadOnlyAskForARedraw)
{
    auto* dial = add(record());
    std::thread automation([&] { parameter.setValue(1.0f); });
    // Joining first makes the checks repeatable: the change has been notified, but the frame has
    // not yet had its idle call.
    automation.join();
    EXPECT_FALSE(dial->isDirty());
    const int before = red(47, 47);
    frame->idle();   // the posted redraw: the pointer now points lower right
    EXPECT_GT(red(47, 47), before + 50);
}

TEST_F(Meruv_MiniDialTest, DisabledKnobTakesNoInputAndDrawsFaint)
{
    auto* dial = add(record());
    parameter.setValue(0.5f);
    frame->idle();
    // With the pointer straight up, this pixel lies on it, 6.5 pixels above the centre.
    const int enabledPointer = red(40, 34);
    dial->setEnabled(false);
    frame->idle();
    EXPECT_LT(red(40, 34), enabledPointer / 2);
    EXPECT_EQ(dial->onMouseDown(kKnobCentre, kLButton), kMouseDownCaptured);   // taken, nothing done
    window->mouseDown(kKnobCentre, kLButton);
    window->mouseMove(CPoint(40, 0), kLButton);
    window->mouseUp(CPoint(40, 0), kLButton);
    EXPECT_FLOAT_EQ(parameter.getCurrentValue_normalized(), 0.5f);
    // Empty since add(), so neither the refused drag nor the direct setValue above counts as a
    // host gesture.
    EXPECT_TRUE(log.empty());
}

TEST_F(Meruv_MiniDialTest, RecordCopyResizeAndTypes)
{
    Meruv_MiniDial::CInfo info = record();
    info.mFlags = Meruv_MiniDial::kDrawName | Meruv_MiniDial::kDrawValue;
    auto* dial = static_cast<Meruv_MiniDial*>(info.createObject());
    EXPECT_EQ(info.mCreatedObject, dial);
    frame->addView(dial);
    EXPECT_EQ(dial->getKnobRect(), CRect(30, 30, 50, 50));
    dial->setViewSize(CRect(100, 100, 200, 140));
    // The control moved by 80 in both directions, and the knob follows with its offset and size
    // kept.
    EXPECT_EQ(dial->getKnobRect(), CRect(110, 110, 130, 130));
    auto* copy = static_cast<Meruv_MiniDial*>(dial->newCopy());
    EXPECT_EQ(copy->getKnobRect(), CRect(110, 110, 130, 130));
    EXPECT_EQ(copy->getAttachedProperty(), &parameter);
    EXPECT_EQ(copy->getFlags(), info.mFlags);
    // The copy was not added to the frame, so the test has to release it.
    copy->forget();
    for (const char* name : {"Meruv_MiniDial", "CControl", "CView"})
        EXPECT_TRUE(dial->isTypeOf(name)) << name;
    EXPECT_FALSE(dial->isTypeOf("CKnob"));
    EXPECT_STREQ(dial->getClassName(), "Meruv_MiniDial");

    // Without a parameter it draws nothing and takes no press.
    Meruv_MiniDial::CInfo bare = record();
    bare.mAttachedProperty = nullptr;
    // Placed clear of the first dial, so any ink found here would come from this one.
    bare.setRect(CRect(200, 150, 260, 190));
    Meruv_MiniDial* empty = add(bare);
    EXPECT_EQ(empty->onMouseDown(CPoint(215, 165), kLButton), kMouseDownNoTarget);
    for (int y = 150; y < 190; ++y)
        for (int x = 200; x < 260; ++x)
            ASSERT_EQ(red(x, y), 0) << x << "," << y;
}

TEST(DrawKnobTest, TextGoesBesideTheKnobAndTheContextComesBack)
{
    Tarsis::ParameterProperty parameter;
    CDrawContext* context = new CDrawContext(nullptr, nullptr, nullptr);
    context->clear(kBlackCColor);
    // Width, font size and style are set to telling values, so a drawKnob that left its own
    // settings behind would be noticed.
    context->setLineWidth(3.0);
    context->setFont(kNormalFont, 14.0, 1);
    drawKnob(CRect(10, 10, 30, 30), context, &parameter, "On", true);
    EXPECT_EQ(context->getLineWidth(), 3.0);
    EXPECT_EQ(context->getFont(), kNormalFont);
    EXPECT_EQ(context->getFontSize(), 14.0);
    EXPECT_EQ(kNormalFont->getStyle(), 1);
    // The context's style was applied to the shared font object itself, so it is put back for
    // whatever uses the font next.
    kNormalFont->setStyle(0);
    kNormalFont->setSize(12.0);
    // Ink right of the knob, between x 25 and 49 (15 + 12 per character from the left).
    IOSBitmap* buffer = context->getPixelBuffer();
    int ink = 0;
    // Starts at 31 to leave out the knob, which ends at 30. For the two letters the text area ends
    // at 10 + 15 + 24 = 49.
    for (int y = 10; y < 30; ++y)
        for (int x = 31; x < 49; ++x)
            ink += buffer->getPixelPtr()[size_t(y) * buffer->getBytesPerRow() + size_t(x) * 4 + 2] > 40;
    EXPECT_GT(ink, 10);
    // With no context the call just has to return; there is nothing to compare.
    drawKnob(CRect(10, 10, 30, 30), nullptr, &parameter, "", true);
    context->forget();
}

}   // namespace
