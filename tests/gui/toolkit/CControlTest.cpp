// Control base tests: the reset gesture and its order of calls, dirty tracking, visibility and
// enable bindings (also changed from another thread), readout texts, copies and records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "CControl.h"
#include "CDrawContext.h"
#include "CMultiBMPControlInfo.h"
#include "ControlTestSupport.h"
#include "ParameterValueText.h"

namespace Meruv::ControlTest {
namespace {

// The smallest concrete control: paints its rectangle in one colour.
class CPlainControl : public CControl
{
public:
    using CControl::CControl;
    // Clearing the dirty state at the end matters: otherwise the control would still count as
    // changed after it was painted.
    void draw(CDrawContext* context) override
    {
        context->setFillColor(kBlueCColor);
        context->drawRect(mSize, kDrawFilled);
        setDirty(false);
    }
    // Relies on the base copy constructor to decide what a copy keeps. The caller owns the result
    // and releases it with forget.
    CView* newCopy() const override { return new CPlainControl(*this); }
};

class CControlTest : public ::testing::Test
{
protected:
    CControlTest() : frame(platform, &log)
    {
        // The numbers are minimum, maximum, default and current value. Depth starts at 8 with
        // default 2.5, which is 0.25 of its range; Show starts at 0, so binding it as visibility
        // hides a control, while Show2 starts at 1.
        setUpParameter(parameter, "Depth", 0.0f, 10.0f, 2.5f, 8.0f);
        setUpParameter(visible, "Show", 0.0f, 1.0f, 1.0f, 0.0f);
        setUpParameter(second, "Show2", 0.0f, 1.0f, 1.0f, 1.0f);
    }

    // The frame takes over the control, so callers do not forget it. The tick paints it once, so
    // that later checks see only changes made by the test. Its rectangle contains the point (30,
    // 30) that the tests probe and click.
    CPlainControl* addControl(CControlListener* listener)
    {
        CPlainControl* control = new CPlainControl(CRect(20, 20, 60, 40), listener, 3);
        frame.frame->addView(control);
        frame.tick();
        return control;
    }

    // The parameters outlive the controls, as an effect's parameters outlive its editor.
    Tarsis::ParameterProperty parameter;
    Tarsis::ParameterProperty visible;
    Tarsis::ParameterProperty second;
    CHeadlessPlatform platform;
    GestureLog log;
    // Declared last because it is built from the platform and the log; it is also destroyed first,
    // while both and the parameters still exist.
    ControlFrame frame;
};

TEST_F(CControlTest, ResetGestureSetsTheNormalisedDefaultInOrder)
{
    CRecordingListener listener(&log);
    CParameterRecorder recorder(&parameter, &log);
    CPlainControl* control = addControl(&listener);
    control->setAttachedProperty(&parameter);
    log.clear();

    struct Case
    {
        long buttons;
        bool isReset;
    };
    // Only the middle button alone, or command with the left button, resets. Adding shift to
    // either one turns the gesture off.
    const Case cases[] = {
        {kMButton, true},  {kCommand | kLButton, true}, {kCommand | kLButton | kShift, false},
        {kLButton, false}, {kMButton | kShift, false},  {kRButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        // Moves the parameter off its default so that a reset has something to change. The
        // recorder logs this too, hence the clear that follows.
        parameter.setValue(8.0f);
        log.clear();
        EXPECT_EQ(control->checkDefaultValue(c.buttons), c.isReset);
        if (!c.isReset) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        // The parameter gets the default in its own units, 2.5, while the listener gets it
        // normalised, (2.5 - 0) / (10 - 0) = 0.25. The begin and end calls nest: the listener's
        // enclose the frame's. In the second reset case the control already holds 0.25, yet the
        // whole sequence is still expected.
        const GestureLog expected = {
            "listener.begin",      "frame.begin Depth",           entry("parameter", 2.5),
            "frame.perform Depth", entry("listener.value", 0.25), "frame.end Depth",
            "listener.end",
        };
        EXPECT_EQ(log, expected);
        EXPECT_FLOAT_EQ(control->getValue(), 0.25f);
        EXPECT_EQ(frame.frame->getFocusView(), control);
    }
}

// With no parameter to ask, the control's own default is used as it stands, already normalised.
// The listener still gets its begin, value and end, and the frame and parameter entries drop out.
TEST_F(CControlTest, ResetWithoutParameterOrFrameUsesTheStoredDefault)
{
    CRecordingListener listener(&log);
    CPlainControl control(CRect(0, 0, 10, 10), &listener, 1);
    control.setDefaultValue(0.75f);
    EXPECT_TRUE(control.checkDefaultValue(kMButton));
    EXPECT_FLOAT_EQ(control.getValue(), 0.75f);
    const GestureLog expected = {"listener.begin", entry("listener.value", 0.75), "listener.end"};
    EXPECT_EQ(log, expected);
}

TEST_F(CControlTest, DirtyTrackingAndBounce)
{
    CPlainControl control(CRect(0, 0, 10, 10), nullptr, 1);
    EXPECT_TRUE(control.isDirty());   // new controls draw
    control.setDirty(false);
    EXPECT_FALSE(control.isDirty());
    // Clearing the dirty state makes the old value equal to the current one, here 0.
    EXPECT_FLOAT_EQ(control.getOldValue(), 0.0f);

    control.setValue(-1.0f);
    control.setDirty(false);
    // Marking dirty works by making the old value differ from the current one. The value -1 tests
    // that the chosen old value does not happen to match it.
    control.setDirty(true);
    EXPECT_FLOAT_EQ(control.getOldValue(), 0.0f);   // differs from the value -1
    EXPECT_TRUE(control.isDirty());

    control.setValue(5.0f);
    EXPECT_FLOAT_EQ(control.getValue(), 5.0f);   // stored unclamped
    // Setting a value does not limit it; bouncing does, to the range 0 to 1 here, so 5 becomes 1
    // and -3 becomes 0.
    control.bounceValue();
    EXPECT_FLOAT_EQ(control.getValue(), 1.0f);
    control.setValue(-3.0f);
    control.bounceValue();
    EXPECT_FLOAT_EQ(control.getValue(), 0.0f);
}

TEST_F(CControlTest, VisibilityAndEnableParametersApplyOnTheMainThreadAtOnce)
{
    CPlainControl* control = addControl(nullptr);
    control->setVisibleProperty(&visible);
    EXPECT_FALSE(control->getVisibleFlag());   // hidden immediately
    visible.setValue(1.0f);
    // The flag follows at once on the main thread, but the pixels change only with the next tick.
    EXPECT_TRUE(control->getVisibleFlag());
    frame.tick();
    EXPECT_EQ(frame.pixel(30, 30), kBlueCColor);
    visible.setValue(0.0f);
    frame.tick();
    EXPECT_NE(frame.pixel(30, 30), kBlueCColor);

    // Attaching a parameter applies nothing but visibility or enable.
    CPlainControl* other = addControl(nullptr);
    other->setAttachedProperty(&parameter);
    EXPECT_TRUE(other->getVisibleFlag());
    EXPECT_FLOAT_EQ(other->getValue(), 0.0f);
    // This parameter stands at 0, so treating it as the visibility parameter would have hidden the
    // control.
    other->setAttachedProperty(&visible);   // not its visibility parameter: ignored
    EXPECT_TRUE(other->getVisibleFlag());

    // Switching to another parameter stops listening to the first.
    control->setVisibleProperty(&second);
    EXPECT_TRUE(control->getVisibleFlag());
    visible.setValue(0.0f);
    EXPECT_TRUE(control->getVisibleFlag());
}

TEST_F(CControlTest, ParameterChangedOnAnotherThreadWaitsForTheIdleTick)
{
    visible.setValue(1.0f);
    CPlainControl* control = addControl(nullptr);
    control->setVisibleProperty(&visible);
    frame.tick();
    ASSERT_EQ(frame.pixel(30, 30), kBlueCColor);

    // As automation on the audio thread would: the control only records the change.
    std::thread audio([&] { visible.setValue(0.0f); });
    // Joining before the checks makes the outcome certain: the change has been made by now, so a
    // flag that still says visible means it is waiting, not that the thread is late.
    audio.join();
    EXPECT_TRUE(control->getVisibleFlag());
    // Not even a redraw may be requested from the other thread; the tick applies the change and
    // repaints in one go.
    EXPECT_EQ(frame.frame->getDirtyRectCount(), 0);
    frame.tick();
    EXPECT_FALSE(control->getVisibleFlag());
    EXPECT_NE(frame.pixel(30, 30), kBlueCColor);

    std::thread again([&] { visible.setValue(1.0f); });
    again.join();
    frame.tick();
    EXPECT_TRUE(control->getVisibleFlag());
    EXPECT_EQ(frame.pixel(30, 30), kBlueCColor);
}

TEST_F(CControlTest, ReadoutShowsTheAttachedParameterText)
{
    CPlainControl* control = addControl(nullptr);
    control->setAttachedProperty(&parameter);
    char expected[Tarsis::ParameterProperty::kTextBufferSize] = {};
    Tarsis::renderPropertyText(&parameter, expected, false, true, true);
    // An empty text would match a cleared readout and make the comparison below meaningless.
    ASSERT_NE(expected[0], 0);

    frame.window->mouseMove(CPoint(30, 30));
    EXPECT_EQ(frame.frame->lastReadout, expected);
    frame.window->mouseMove(CPoint(100, 100));   // leaves the control
    EXPECT_EQ(frame.frame->lastReadout, "");

    // A disabled control hands no readout; leaving it still clears it.
    control->setEnabled(false);
    frame.frame->lastReadout = "unchanged";
    // The handlers are called directly from here on, and the count catches a readout handed over
    // even if its text were the same.
    const int readouts = frame.frame->readoutCount;
    control->onMouseEntered(CPoint(30, 30), 0);
    control->onMouseMoved(CPoint(30, 30), 0);
    EXPECT_EQ(frame.frame->readoutCount, readouts);
    control->onMouseExited(CPoint(30, 30), 0);
    EXPECT_EQ(frame.frame->lastReadout, "");
    // With a button held, leaving keeps the readout.
    frame.frame->lastReadout = "held";
    // The left button stands for a drag in progress, which may run outside the control while its
    // readout is still wanted.
    control->onMouseExited(CPoint(30, 30), kLButton);
    EXPECT_EQ(frame.frame->lastReadout, "held");
}

TEST_F(CControlTest, TextParameterReadoutIsCutTo127Characters)
{
    Tarsis::ParameterProperty text;
    text.setID("Name");
    text.setUnitType(Tarsis::kUnitText);
    char data[300];
    // Leaves 299 characters and a terminator, well beyond the limit, so the cut is certain to
    // apply.
    std::memset(data, 'x', sizeof(data) - 1);
    data[sizeof(data) - 1] = 0;
    text.setDataArea(data, sizeof(data));
    CPlainControl* control = addControl(nullptr);
    control->setAttachedProperty(&text);
    // Builds the text and hands it to the frame without the mouse being involved.
    control->updateReadout();
    EXPECT_EQ(std::strlen(control->getReadoutText()), 127u);
    EXPECT_EQ(frame.frame->lastReadout, std::string(127, 'x'));
}

TEST_F(CControlTest, CopyHasNoBindingsAndTouchesNoParameterWhenItGoes)
{
    // Show must be 1 before it is bound, or binding would hide the control before it is copied.
    visible.setValue(1.0f);
    CRecordingListener listener(&log);
    CPlainControl* control = new CPlainControl(CRect(0, 0, 10, 10), &listener, 9);
    control->setMax(4.0f);
    control->setValue(3.0f);
    control->setWheelInc(0.5f);
    control->setAttachedProperty(&parameter);
    control->setVisibleProperty(&visible);
    CPoint offset(3, 4);
    control->setBackOffset(offset);
    // The copy keeps the listener, tag, value, range and wheel step. The background offset and the
    // parameter bindings start empty, so a copy that should follow a parameter must be bound
    // again.
    CControl* copy = static_cast<CControl*>(control->newCopy());
    EXPECT_EQ(copy->getListener(), &listener);
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_FLOAT_EQ(copy->getValue(), 3.0f);
    EXPECT_FLOAT_EQ(copy->getMax(), 4.0f);
    EXPECT_FLOAT_EQ(copy->getWheelInc(), 0.5f);
    EXPECT_EQ(copy->getBackOffset(), CPoint());
    EXPECT_EQ(copy->getAttachedProperty(), nullptr);
    EXPECT_EQ(copy->getVisibleProperty(), nullptr);
    // Releases the original while its visibility parameter lives on. It has to stop listening as
    // it goes, or the next change would call into a deleted object.
    control->forget();
    // The original stopped listening; the copy never listened.
    visible.setValue(0.0f);
    EXPECT_TRUE(copy->getVisibleFlag());
    copy->forget();
    // Changes the parameter once more after the copy has gone too, so that a listener left behind
    // by either would be reached here.
    visible.setValue(1.0f);
}

TEST_F(CControlTest, ConstructionRecordGivesRectangleTagAndBindings)
{
    CMultiBMPControlInfo record;
    record.setRect(CRect(5, 6, 45, 26));
    record.mTag = 42;
    record.mAttachedProperty = &parameter;
    record.mReadoutProperty = &parameter;
    record.mVisibleProperty = &visible;
    record.mEnableProperty = &visible;
    // This record only carries values and creates no control itself; the control is built from it
    // by hand below.
    EXPECT_EQ(record.createObject(), nullptr);

    CPlainControl control(&record);
    EXPECT_EQ(control.getViewSize(), CRect(5, 6, 45, 26));
    EXPECT_EQ(control.getTag(), 42);
    EXPECT_EQ(control.getListener(), nullptr);
    EXPECT_FLOAT_EQ(control.getValue(), 0.0f);
    // A value of 0 with an old value of 1 is what makes a newly built control dirty, so it gets
    // its first paint.
    EXPECT_FLOAT_EQ(control.getOldValue(), 1.0f);
    EXPECT_FLOAT_EQ(control.getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ(control.getWheelInc(), 0.1f);
    EXPECT_EQ(control.getBackground(), nullptr);
    EXPECT_EQ(control.getAttachedProperty(), nullptr);   // the derived control attaches it
    EXPECT_EQ(control.getReadoutProperty(), &parameter);
    // The constructor stores this binding without listening or applying it. Show is 0 here, and
    // setVisibleProperty would have hidden the control at once.
    EXPECT_EQ(control.getVisibleProperty(), &visible);
    EXPECT_EQ(control.getEnableProperty(), &visible);
    EXPECT_TRUE(control.isDirty());
    // Stored only: the hidden state of the parameter was not applied, nor is a later change.
    EXPECT_TRUE(control.getVisibleFlag());
    visible.setValue(1.0f);
    visible.setValue(0.0f);
    EXPECT_TRUE(control.getVisibleFlag());
}

TEST_F(CControlTest, ModifierClickTakenByTheListenerNeverReachesTheControl)
{
    CRecordingListener listener(&log);
    // A nonzero answer tells the control that the listener has dealt with the modifier click.
    listener.modifierAnswer = 1;
    CPlainControl* control = addControl(&listener);
    // The type check accepts the control's base classes as well and refuses an unrelated name.
    EXPECT_TRUE(control->isTypeOf("CControl") && control->isTypeOf("CView"));
    EXPECT_FALSE(control->isTypeOf("CKnob"));
    frame.window->mouseDown(CPoint(30, 30), kLButton | kShift);
    EXPECT_EQ(listener.modifierClicks, 1);
    // An empty log means that no edit was begun and no value was sent, although the click landed
    // inside the control.
    EXPECT_TRUE(log.empty());
}

}   // namespace
}   // namespace Meruv::ControlTest
