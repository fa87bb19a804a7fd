// Knob tests: the value-to-angle map, circular, linear and fine drags, wheel, arrow keys and the
// default reset on a knob bound to a parameter, with the host's edit gestures in order.
#include <gtest/gtest.h>

#include <cmath>

#include "CBitmap.h"
#include "CKnob.h"
#include "ControlTestSupport.h"

namespace Meruv::ControlTest {
namespace {

constexpr double kPi = 3.14159265358979;

// A knob at (left, top) of 40 x 40 (radius 20, inset 3) over a 0..1 range.
CKnob* newKnob(CControlListener* listener, double left = 10.0, double top = 10.0)
{
    return new CKnob(CRect(left, top, left + 40.0, top + 40.0), listener, 7, nullptr);
}

// The frame point at the given angle and distance from the knob's centre.
CPoint pointAtAngle(const CKnob* knob, double angle, double distance = 15.0)
{
    const CRect& size = knob->getViewSize();
    return CPoint(size.left + 20.0 + distance * std::cos(angle),
                  size.top + 20.0 - distance * std::sin(angle));
}

// The angle the default arc gives a value of 0..1.
double angleOfValue(double value)
{
    return 1.25 * kPi - value * 1.5 * kPi;
}

class CKnobTest : public ::testing::Test
{
protected:
    CKnobTest() : frame(platform, &log, CRect(0, 0, 300, 200))
    {
        setUpParameter(parameter, "Cutoff", 0.0f, 1.0f, 0.25f, 0.2f);
    }

    // A knob bound to the parameter, its value taken from it, drawn once so that it is clean.
    CKnob* addBoundKnob(CControlListener* listener, double left = 10.0, double top = 10.0)
    {
        CKnob* knob = newKnob(listener, left, top);
        knob->setAttachedProperty(&parameter);
        knob->setValue(parameter.getCurrentValue_normalized());
        frame.frame->addView(knob);
        frame.tick();
        log.clear();
        return knob;
    }

    Tarsis::ParameterProperty parameter;   // outlives the knobs
    CHeadlessPlatform platform;
    GestureLog log;
    ControlFrame frame;
};

TEST_F(CKnobTest, HandlePointFollowsTheArc)
{
    struct Case
    {
        float value;
        double angle;
    };
    const Case cases[] = {
        {0.0f, 1.25 * kPi},     // lower left
        {0.5f, 0.5 * kPi},      // straight up
        {1.0f, -0.25 * kPi},    // lower right
        {0.25f, 0.875 * kPi},   // upper left
    };
    CKnob* knob = newKnob(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        knob->setValue(c.value);
        CPoint point;
        knob->valueToPoint(point);
        EXPECT_NEAR(point.x, 20.5 + 17.0 * std::cos(c.angle), 1e-4);
        EXPECT_NEAR(point.y, 20.5 - 17.0 * std::sin(c.angle), 1e-4);
        // And back: a point on the arc reads the value again.
        CPoint onArc(20.0 + 10.0 * std::cos(c.angle), 20.0 - 10.0 * std::sin(c.angle));
        EXPECT_NEAR(knob->valueFromPoint(onArc), c.value, 1e-5);
    }
    knob->forget();
}

TEST_F(CKnobTest, DeadZoneMapsToTheNearerEnd)
{
    CKnob* knob = newKnob(nullptr);
    struct Case
    {
        double angle;
        float expected;
    };
    const Case cases[] = {
        {1.5 * kPi - 0.2, 0.0f},     // straight down, a little towards the start
        {1.5 * kPi + 0.2, 1.0f},     // straight down, a little towards the end
        {1.25 * kPi + 0.1, 0.0f},    // just past the start
        {-0.25 * kPi - 0.1, 1.0f},   // just past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CPoint point(20.0 + 10.0 * std::cos(c.angle), 20.0 - 10.0 * std::sin(c.angle));
        EXPECT_FLOAT_EQ(knob->valueFromPoint(point), c.expected);
    }
    knob->forget();
}

TEST_F(CKnobTest, RangeChangesTakeEffectOnlyWithTheNextAngle)
{
    CKnob* knob = newKnob(nullptr);
    knob->setMax(2.0f);
    knob->setValue(1.0f);
    CPoint point;
    knob->valueToPoint(point);
    EXPECT_NEAR(point.x, 20.5 + 17.0 * std::cos(-0.25 * kPi), 1e-4);   // still the old end
    knob->setStartAngle(knob->getStartAngle());
    knob->valueToPoint(point);
    EXPECT_NEAR(point.x, 20.5, 1e-4);   // now the middle
    EXPECT_LT(point.y, 10.0);
    knob->forget();
}

TEST_F(CKnobTest, EmptyRangeGivesFinitePointsAndValues)
{
    CRecordingListener listener(&log);
    CKnob* knob = newKnob(&listener);
    knob->setMin(0.5f);
    knob->setMax(0.5f);
    knob->setStartAngle(knob->getStartAngle());
    knob->setValue(0.5f);
    frame.frame->addView(knob);
    frame.tick();

    CPoint point;
    knob->valueToPoint(point);
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    for (double angle = 0.0; angle < 2.0 * kPi; angle += 0.3) {
        CPoint probe(20.0 + 10.0 * std::cos(angle), 20.0 - 10.0 * std::sin(angle));
        EXPECT_TRUE(std::isfinite(knob->valueFromPoint(probe)));
    }
    // Dragging in both modes and the wheel keep the value at the one possible value.
    frame.window->mouseDown(CPoint(30, 30), kLButton | kAlt);
    frame.window->mouseMove(CPoint(90, 10), kLButton | kAlt);
    frame.window->mouseUp(CPoint(90, 10), kLButton | kAlt);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    frame.window->mouseDown(pointAtAngle(knob, 0.3), kLButton);
    frame.window->mouseMove(pointAtAngle(knob, 2.0), kLButton);
    frame.window->mouseUp(pointAtAngle(knob, 2.0), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    frame.window->wheel(CPoint(30, 30), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    frame.tick();
    // The handle is drawn in the knob (white pixels somewhere inside it).
    int handlePixels = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            handlePixels += frame.pixel(x, y).red > 200 ? 1 : 0;
    EXPECT_GT(handlePixels, 0);
}

TEST_F(CKnobTest, CircularDragPinsAtTheEndItCameFrom)
{
    CRecordingListener listener(&log, true);
    parameter.setValue(0.9f);
    CKnob* knob = addBoundKnob(&listener);

    frame.window->mouseDown(pointAtAngle(knob, angleOfValue(0.9)), kLButton);
    EXPECT_NEAR(knob->getValue(), 0.9f, 1e-4);
    // Across the bottom gap to where the knob reads 0.05: pinned at the maximum.
    frame.window->mouseMove(pointAtAngle(knob, angleOfValue(0.05)), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 1.0f);
    // Still pinned at 0.3, which lies more than half the range from where the drag was.
    frame.window->mouseMove(pointAtAngle(knob, angleOfValue(0.3)), kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    // Back within half the range of 0.9: the knob follows again.
    frame.window->mouseMove(pointAtAngle(knob, angleOfValue(0.6)), kLButton);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-4);
    frame.window->mouseUp(pointAtAngle(knob, angleOfValue(0.6)), kLButton);
    EXPECT_NEAR(parameter.getCurrentValue(), 0.6f, 1e-4);

    // One gesture around the whole drag.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "listener.begin");
    EXPECT_EQ(log[1], "frame.begin Cutoff");
    EXPECT_EQ(log[log.size() - 2], "frame.end Cutoff");
    EXPECT_EQ(log.back(), "listener.end");
}

TEST_F(CKnobTest, LinearAndFineDragMoveTheParameterInsideOneGesture)
{
    CRecordingListener listener(&log, true);
    CParameterRecorder recorder(&parameter, &log);
    CKnob* knob = addBoundKnob(&listener);

    frame.window->mouseDown(CPoint(30, 30), kLButton | kAlt);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.2f);   // option-click does not jump
    frame.window->mouseMove(CPoint(130, 30), kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5);   // 100 pixels: half the range
    // Shift pressed: the value goes on from where it is, at one tenth of the rate.
    frame.window->mouseMove(CPoint(140, 30), kLButton | kAlt | kShift);
    const float atShift = knob->getValue();
    EXPECT_NEAR(atShift, 0.75f, 1e-5);
    frame.window->mouseMove(CPoint(240, 30), kLButton | kAlt | kShift);
    EXPECT_NEAR(knob->getValue(), atShift + 0.05f, 1e-5);
    // Shift released on a move of 10 pixels up, which still counts at the fine rate; then the
    // coarse rate again, without a jump.
    frame.window->mouseMove(CPoint(240, 20), kLButton | kAlt);
    const float atRelease = knob->getValue();
    EXPECT_NEAR(atRelease, atShift + 0.055f, 1e-5);
    frame.window->mouseMove(CPoint(240, 0), kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), atRelease + 0.1f, 1e-5);
    frame.window->mouseUp(CPoint(240, 0), kLButton | kAlt);
    EXPECT_NEAR(parameter.getCurrentValue(), knob->getValue(), 1e-6);

    const GestureLog expectedStart = {
        "listener.begin",        "frame.begin Cutoff",   entry("listener.value", 0.7),
        entry("parameter", 0.7), "frame.perform Cutoff",
    };
    ASSERT_GE(log.size(), expectedStart.size() + 2);
    EXPECT_EQ(GestureLog(log.begin(), log.begin() + long(expectedStart.size())), expectedStart);
    EXPECT_EQ(log[log.size() - 2], "frame.end Cutoff");
    EXPECT_EQ(log.back(), "listener.end");
    int begins = 0;
    for (const std::string& line : log)
        begins += line.rfind("frame.begin", 0) == 0 ? 1 : 0;
    EXPECT_EQ(begins, 1);
}

TEST_F(CKnobTest, LinearDragUpAndLeftCancelsOut)
{
    CRecordingListener listener(&log, true);
    CKnob* knob = addBoundKnob(&listener, 150.0, 120.0);
    frame.window->mouseDown(CPoint(180, 150), kLButton | kAlt);
    frame.window->mouseMove(CPoint(80, 50), kLButton | kAlt);
    frame.window->mouseUp(CPoint(80, 50), kLButton | kAlt);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.2f);
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 0.2f);
}

TEST_F(CKnobTest, WheelStepsAndBracketsOnlyRealChanges)
{
    CRecordingListener listener(&log, true);
    struct Case
    {
        float start;
        float distance;
        int64_t modifiers;
        float expected;
        bool reported;
    };
    const Case cases[] = {
        {0.2f, 1.0f, 0, 0.3f, true},       {0.2f, -1.0f, 0, 0.1f, true},
        {0.2f, 1.0f, kShift, 0.21f, true}, {0.95f, 1.0f, 0, 1.0f, true},   // clamped at the maximum
        {1.0f, 1.0f, 0, 1.0f, false},                                      // already there: no gesture
        {0.05f, -2.0f, 0, 0.0f, true},
    };
    CKnob* knob = addBoundKnob(&listener);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        parameter.setValue(c.start);
        knob->setValue(c.start);
        frame.tick();   // drawn: the old value is the value
        log.clear();
        listener.valueChanges = 0;
        EXPECT_TRUE(frame.window->wheel(CPoint(30, 30), 0.0f, c.distance, c.modifiers));
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-6);
        EXPECT_TRUE(knob->isDirty());
        if (c.reported) {
            const GestureLog expected = {
                "listener.begin",       "frame.begin Cutoff", entry("listener.value", c.expected),
                "frame.perform Cutoff", "frame.end Cutoff",   "listener.end",
            };
            EXPECT_EQ(log, expected);
            EXPECT_NEAR(parameter.getCurrentValue(), c.expected, 1e-6);
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
    knob->setMouseEnabled(false);
    EXPECT_FALSE(knob->onWheel(CPoint(30, 30), 1.0f, 0));
}

TEST_F(CKnobTest, ArrowKeysNeedTheFocusThatAClickGives)
{
    CRecordingListener listener(&log, true);
    CKnob* knob = addBoundKnob(&listener);
    EXPECT_EQ(frame.window->pressKey(0, kVirtualKeyUp), -1);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.2f);

    frame.window->mouseDown(CPoint(30, 30), kLButton | kAlt);
    frame.window->mouseUp(CPoint(30, 30), kLButton | kAlt);
    ASSERT_EQ(frame.frame->getFocusView(), knob);

    struct Case
    {
        uint8_t key;
        uint8_t modifiers;
        float change;
    };
    const Case cases[] = {
        {kVirtualKeyUp, 0, 0.1f},
        {kVirtualKeyRight, 0, 0.1f},
        {kVirtualKeyDown, 0, -0.1f},
        {kVirtualKeyLeft, 0, -0.1f},
        {kVirtualKeyUp, kKeyModifierShift, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        const float before = knob->getValue();
        frame.tick();
        log.clear();
        EXPECT_EQ(frame.window->pressKey(0, c.key, c.modifiers), 1);
        EXPECT_NEAR(knob->getValue(), before + c.change, 1e-6);
        EXPECT_NEAR(parameter.getCurrentValue(), knob->getValue(), 1e-6);
        ASSERT_EQ(log.size(), 6u);
        EXPECT_EQ(log.front(), "listener.begin");
        EXPECT_EQ(log.back(), "listener.end");
    }
    // Keys the knob does not use go on.
    MeruvKeyCode home{0, kVirtualKeyHome, 0};
    EXPECT_EQ(knob->onKeyDown(home), -1);
}

TEST_F(CKnobTest, KeyStepIsDrawn)
{
    CRecordingListener listener(&log, true);
    CKnob* knob = addBoundKnob(&listener);
    frame.window->mouseDown(CPoint(30, 30), kLButton | kAlt);
    frame.window->mouseUp(CPoint(30, 30), kLButton | kAlt);
    frame.tick();
    ASSERT_FALSE(knob->isDirty());
    frame.window->pressKey(0, kVirtualKeyUp);
    frame.tick();
    EXPECT_FALSE(knob->isDirty());
    EXPECT_FLOAT_EQ(knob->getOldValue(), knob->getValue());
}

TEST_F(CKnobTest, MiddleClickResetsToTheDefaultInNestedGestures)
{
    CRecordingListener listener(&log);
    CParameterRecorder recorder(&parameter, &log);
    CKnob* knob = addBoundKnob(&listener);
    EXPECT_EQ(frame.window->mouseDown(CPoint(30, 30), kMButton), kMouseDownTakenNoCapture);
    const GestureLog expected = {
        "listener.begin",         "frame.begin Cutoff",   // the click
        "listener.begin",         "frame.begin Cutoff",   // the reset
        entry("parameter", 0.25), "frame.perform Cutoff", entry("listener.value", 0.25),
        "frame.end Cutoff",       "listener.end",   // the reset
        "frame.end Cutoff",       "listener.end",   // the click
    };
    EXPECT_EQ(log, expected);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
}

TEST_F(CKnobTest, HandleBitmapSetsTheInsetAndIsDrawnAtTheHandle)
{
    CKnob* knob = newKnob(nullptr);
    CBitmap* handle = new CBitmap();
    handle->setSize(10, 10);
    handle->getDrawContext()->setFillColor(kGreenCColor);
    handle->getDrawContext()->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    knob->setHandleBitmap(handle);
    EXPECT_EQ(knob->getInsetValue(), 7);
    EXPECT_EQ(handle->getNbReference(), 2);
    knob->setValue(0.5f);
    frame.frame->addView(knob);
    frame.tick();
    // Value 0.5: the handle point is straight up, 7 pixels below the top edge of the knob.
    EXPECT_EQ(frame.pixel(30, 18), kGreenCColor);
    EXPECT_NE(frame.pixel(30, 40), kGreenCColor);
    knob->setHandleBitmap(nullptr);
    EXPECT_EQ(handle->getNbReference(), 1);
    handle->forget();
}

TEST_F(CKnobTest, CopyKeepsTheSettingsAndItsOwnHandleReference)
{
    CKnob* knob = newKnob(nullptr);
    CBitmap* handle = new CBitmap();
    handle->setSize(4, 4);
    knob->setHandleBitmap(handle);
    knob->setZoomFactor(4.0f);
    knob->setRangeAngle(-kPi);
    CKnob* copy = static_cast<CKnob*>(knob->newCopy());
    knob->forget();
    EXPECT_EQ(copy->getHandleBitmap(), handle);
    EXPECT_EQ(handle->getNbReference(), 2);
    EXPECT_FLOAT_EQ(copy->getZoomFactor(), 4.0f);
    EXPECT_FLOAT_EQ(copy->getRangeAngle(), float(-kPi));
    EXPECT_TRUE(copy->isTypeOf("CKnob") && copy->isTypeOf("CControl") && copy->isTypeOf("CView"));
    EXPECT_STREQ(copy->getClassName(), "CKnob");
    copy->forget();
    EXPECT_EQ(handle->getNbReference(), 1);
    handle->forget();
}

}   // namespace
}   // namespace Meruv::ControlTest
