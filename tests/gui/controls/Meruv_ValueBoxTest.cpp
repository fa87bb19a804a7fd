// The value box on a bound parameter: its text, drawing, typing in the text field, dragging, the
// default click and the construction record.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>

#include "CControlListener.h"
#include "CFontDesc.h"
#include "Meruv_TextEdit.h"
#include "ParameterValueText.h"
#include "ValueBoxTestSupport.h"

using namespace Meruv;
using namespace Meruv::ValueBoxTest;

namespace {

// Builds the expected text with the shared renderer from the parameter's value at the time of the
// call, so it must run after the change under test. The renderer's third argument leaves the name
// out, hence the negation of withName.
std::string renderedText(Tarsis::ParameterProperty& parameter, bool withName, bool withUnit, bool precise)
{
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    Tarsis::renderPropertyText(&parameter, text, !withName, withUnit, precise);
    return text;
}

class CCountingListener : public CControlListener
{
public:
    void valueChanged(CControl*) override { ++changes; }
    int changes = 0;
};

struct ValueBoxFixture : public ::testing::Test
{
    ValueBoxFixture()
    {
        // The four numbers are minimum, maximum, default and starting value: the tests rely on a
        // default of 0 for the middle click and a start of 3 for cancelled edits.
        setUpParameter(gain, "gain", Tarsis::kUnitDecibel, -24.0f, 24.0f, 0.0f, 3.0f);
        gain.setParamLongName("Output Gain");
    }
    // A box in the frame on the gain parameter.
    Meruv_TextEdit* addBox(bool draggable, Tarsis::ParameterProperty* parameter)
    {
        // Spans y 40 to 80, so its centre line is y = 60, and the clicks at (20, 50) in the tests
        // fall inside it.
        auto* box = new Meruv_TextEdit(CRect(10, 40, 110, 80), 7, "", nullptr, 0, parameter);
        box->setDraggable(draggable);
        box->setEditable(true);
        frame.frame->addView(box);
        return box;
    }

    // Parameters outlive the frame and so the boxes that listen to them.
    CHeadlessPlatform platform;
    Tarsis::ParameterProperty gain;
    Tarsis::ParameterProperty preset;
    Tarsis::ParameterProperty unitText;
    Tarsis::ParameterProperty mix;
    Tarsis::ParameterProperty mode;
    Tarsis::ParameterProperty other;
    Tarsis::ParameterProperty visible;
    // Strings handed to text parameters by address; as fixture members they last as long as the
    // boxes in the frame that show them.
    char presetName[64] = "Deep Space Echo";
    char unit[8] = "dB";
    BoxFrame frame{platform};
};

}   // namespace

TEST_F(ValueBoxFixture, ShowsTheParametersValueTextAsTheSettingsAsk)
{
    struct Case
    {
        const char* name;
        // These four are settings on the box, while withName and withUnit say what its text must
        // then contain. They differ for two lines, where the unit is switched on but is not part
        // of the text.
        bool showUnit, twoLines, showName, precise;
        bool withName, withUnit;
    };
    const Case cases[] = {
        {"defaults: unit, precise", true, false, false, true, false, true},
        {"no unit", false, false, false, true, false, false},
        {"two lines leave the unit to the lower line", true, true, false, true, false, false},
        {"with the name", true, false, true, true, true, true},
        {"coarse digits", true, false, false, false, false, true},
    };
    Meruv_TextEdit* box = addBox(false, &gain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setShowUnit(c.showUnit);
        box->setTwoLines(c.twoLines);
        box->setShowName(c.showName);
        box->setRenderDigits(c.precise);
        gain.setValue(-6.5f);
        EXPECT_EQ(std::string(box->getText()), renderedText(gain, c.withName, c.withUnit, c.precise));
        EXPECT_FLOAT_EQ(box->getValue(), gain.getCurrentValue_normalized());
    }
    box->setRenderDigits(true);
    // A literal check next to the comparisons with the renderer, which would not notice a mistake
    // shared by both sides.
    EXPECT_NE(std::string(box->getText()).find("-6.5"), std::string::npos) << box->getText();
}

TEST_F(ValueBoxFixture, ATextParameterShowsItsStringCutToTheMaximumLength)
{
    preset.setUnitType(Tarsis::kUnitText);
    preset.setDataArea(presetName, sizeof(presetName));
    Meruv_TextEdit* box = addBox(false, &preset);
    EXPECT_STREQ(box->getText(), "Deep Space Echo");
    box->setMaxTextLen(4);
    // The new limit is checked only after a notification, which makes the box take the string
    // again: 15 characters become the first 4.
    preset.notifyListeners();
    EXPECT_STREQ(box->getText(), "Deep");
}

TEST_F(ValueBoxFixture, AutomationFromAnotherThreadReachesTheTextOnTheNextIdleTick)
{
    Meruv_TextEdit* box = addBox(false, &gain);
    const std::string before = box->getText();
    std::thread automation([this] { gain.setValue(12.0f); });
    // Joining first keeps the comparison below free of a race: the change is complete, and the
    // text is still the old one because no idle tick has run.
    automation.join();
    EXPECT_EQ(std::string(box->getText()), before);   // not written from the other thread
    platform.advance(100);
    frame.frame->idle();
    EXPECT_EQ(std::string(box->getText()), renderedText(gain, false, true, true));
}

TEST_F(ValueBoxFixture, DrawsItsTextWithoutABackground)
{
    Meruv_TextEdit* box = addBox(false, &gain);
    box->setFontColor(kWhiteCColor);
    frame.frame->idle();
    EXPECT_FALSE(frame.inkRows(CRect(10, 40, 110, 80)).empty());
    EXPECT_TRUE(frame.inkRows(CRect(120, 0, 300, 200)).empty());
    EXPECT_FALSE(box->isDirty());
}

TEST_F(ValueBoxFixture, TwoLinesPutTheValueHalfAFontAboveAndTheUnitHalfAFontBelow)
{
    // The two-line box against one-line references drawn 6 pixels up (the value) and 6 pixels
    // down (the unit name, from a text parameter) at the same place 150 pixels to the right.
    unitText.setUnitType(Tarsis::kUnitText);
    unitText.setDataArea(unit, sizeof(unit));

    Meruv_TextEdit* twoLines = addBox(false, &gain);
    twoLines->setFont(kNormalFont, 12);
    twoLines->setTwoLines(true);
    // Its centre line is (34 + 74) / 2 = 54, the two-line box's 60 less half of font size 12;
    // lower has (46 + 86) / 2 = 66 in the same way.
    auto* value = new Meruv_TextEdit(CRect(160, 34, 260, 74), 0, "", nullptr, 0, &gain);
    value->setFont(kNormalFont, 12);
    value->setShowUnit(false);
    auto* lower = new Meruv_TextEdit(CRect(160, 46, 260, 86), 0, "", nullptr, 0, &unitText);
    lower->setFont(kNormalFont, 12);
    frame.frame->addView(value);
    frame.frame->addView(lower);
    frame.frame->idle();

    const std::vector<int> rows = frame.inkRows(CRect(10, 30, 110, 90));
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.front(), 60);   // ink on both sides of the centre line
    EXPECT_GT(rows.back(), 60);
    // The compared area is 100 by 60 pixels, from y 30 to 90, and so holds both references, 34 to
    // 74 and 46 to 86. A single differing pixel fails the test.
    EXPECT_EQ(frame.differingPixels(CPoint(10, 30), CPoint(160, 30), 100, 60), 0);
}

TEST_F(ValueBoxFixture, ASingleClickIsNotHandledADoubleClickOpensTheField)
{
    Meruv_TextEdit* box = addBox(false, &gain);
    EXPECT_EQ(box->onMouseDown(CPoint(20, 50), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(platform.getTextField(), nullptr);
    EXPECT_EQ(frame.frame->onMouseDown(CPoint(20, 50), kLButton | kDoubleClick), kMouseDownTakenNoCapture);
    ASSERT_NE(platform.getTextField(), nullptr);
    // The cast picks the callback base of the box, whose address may differ from that of the box
    // itself.
    EXPECT_EQ(platform.getTextField()->getCallback(), static_cast<ITextEditCallback*>(box));
    EXPECT_EQ(frame.frame->getFocusView(), box);
    EXPECT_TRUE(box->hasOpenTextField());
    // A second double click opens no second field.
    CHeadlessPlatform::CTextField* field = platform.getTextField();
    box->onMouseDown(CPoint(20, 50), kLButton | kDoubleClick);
    EXPECT_EQ(platform.getTextField(), field);
    EXPECT_TRUE(frame.log.empty());   // opening is no edit
}

TEST_F(ValueBoxFixture, CommittingTypedTextSetsTheParameterInsideOneGestureCancellingNever)
{
    struct Case
    {
        const char* name;
        const char* typed;
        bool commit;
        Log expected;
        float value;
    };
    // The "value" entries come from the recorder and show that the parameter changes before
    // "perform" is reported. A cancelled edit still has a begin and an end, but nothing between
    // them. 40 lies above the maximum of 24 and is stored as 24.
    const Case cases[] = {
        {"commit", "-6", true, {"begin gain", "value -6.000", "perform gain", "end gain"}, -6.0f},
        {"cancel", "-6", false, {"begin gain", "end gain"}, 3.0f},
        {"commit above the range",
         "40",
         true,
         {"begin gain", "value 24.000", "perform gain", "end gain"},
         24.0f},
    };
    Meruv_TextEdit* box = addBox(false, &gain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gain.setValue(3.0f);
        // Created after the reset to 3 so that this change is not logged, and gone at the end of
        // each round, so that only one recorder writes to the log.
        CValueRecorder recorder(&gain, &frame.log);
        frame.log.clear();
        box->onMouseDown(CPoint(20, 50), kLButton | kDoubleClick);
        ASSERT_NE(platform.getTextField(), nullptr);
        platform.getTextField()->typeText(c.typed);
        box->textEditLooseFocus(c.commit);
        EXPECT_EQ(frame.log, c.expected);
        EXPECT_FLOAT_EQ(gain.getCurrentValue(), c.value);
        EXPECT_EQ(platform.getTextField(), nullptr);
        EXPECT_FALSE(box->hasOpenTextField());
        // After a cancel this also shows that the typed "-6" does not stay in the box.
        EXPECT_EQ(std::string(box->getText()), renderedText(gain, false, true, true));
    }
}

TEST_F(ValueBoxFixture, AnUnchangedTextStartsNoGestureAndABoxWithoutParameterKeepsTheText)
{
    Meruv_TextEdit* box = addBox(false, &gain);
    box->onMouseDown(CPoint(20, 50), kLButton | kDoubleClick);
    platform.getTextField()->typeText(box->getText());
    box->textEditLooseFocus(true);
    EXPECT_TRUE(frame.log.empty());

    CCountingListener listener;
    auto* name = new Meruv_TextEdit(CRect(10, 100, 110, 120), 0, "Init", nullptr, 0, nullptr);
    name->setListener(&listener);
    frame.frame->addView(name);
    // Cancelling comes first, while the text is still "Init". The commit then replaces that text
    // for good, so the reverse order would break the expectations.
    for (bool commit : {false, true}) {
        name->onMouseDown(CPoint(20, 110), kLButton | kDoubleClick);
        platform.getTextField()->typeText("Warm Pad");
        name->textEditLooseFocus(commit);
        EXPECT_STREQ(name->getText(), commit ? "Warm Pad" : "Init");
        EXPECT_EQ(listener.changes, commit ? 1 : 0);
    }
}

TEST_F(ValueBoxFixture, ClickingElsewhereCancelsAndKeysGoToTheOpenField)
{
    Meruv_TextEdit* box = addBox(false, &gain);
    MeruvKeyCode key;
    key.character = '5';
    // No field is open at this point, so the box leaves both keys unused and answers -1.
    EXPECT_EQ(box->onKeyDown(key), -1);
    EXPECT_EQ(box->onKeyUp(key), -1);
    frame.frame->onMouseDown(CPoint(20, 50), kLButton | kDoubleClick);
    platform.getTextField()->typeText("12");
    // The point lies outside the box, which ends at (110, 80). Losing the focus this way counts as
    // a cancel, so the typed 12 does not reach the parameter.
    frame.frame->onMouseDown(CPoint(250, 150), kLButton);   // outside: the focus goes
    EXPECT_EQ(platform.getTextField(), nullptr);
    EXPECT_FLOAT_EQ(gain.getCurrentValue(), 3.0f);
}

TEST_F(ValueBoxFixture, ReleasingTheBoxWithAnOpenFieldClosesIt)
{
    auto* box = new Meruv_TextEdit(CRect(10, 40, 110, 80), 0, "", nullptr, 0, &gain);
    // The box gets its frame directly instead of through addView, so it is not among the frame's
    // views, and forget below releases it while its field is open.
    box->setFrame(frame.frame);
    box->takeFocus();
    ASSERT_NE(platform.getTextField(), nullptr);
    box->forget();
    EXPECT_EQ(platform.getTextField(), nullptr);
    gain.setValue(1.0f);   // the released box is no longer listening (sanitizers watch)
}

TEST_F(ValueBoxFixture, AMiddleClickRestoresTheDefaultOnlyOnADraggableBox)
{
    Meruv_TextEdit* still = addBox(false, &gain);
    EXPECT_EQ(still->onMouseDown(CPoint(20, 50), kMButton), kMouseDownNoTarget);
    EXPECT_FLOAT_EQ(gain.getCurrentValue(), 3.0f);
    EXPECT_TRUE(frame.log.empty());

    Meruv_TextEdit* box = addBox(true, &gain);
    // Both button sets stand for the same command. The casts give the list one element type, which
    // the range loop needs in order to deduce it.
    for (int64_t buttons : {int64_t(kMButton), int64_t(kLButton | kCommand)}) {
        gain.setValue(3.0f);
        frame.log.clear();
        EXPECT_EQ(box->onMouseDown(CPoint(20, 50), buttons), kMouseDownTakenNoCapture);
        EXPECT_FLOAT_EQ(gain.getCurrentValue(), 0.0f);
        EXPECT_EQ(frame.log, (Log{"begin gain", "perform gain", "end gain"}));
        EXPECT_FALSE(box->isPressed());
    }
}

TEST_F(ValueBoxFixture, AVerticalDragMovesTheParameterLikeAKnob)
{
    setUpParameter(mix, "mix", Tarsis::kUnitPercent, 0.0f, 1.0f, 0.5f, 0.0f);
    Meruv_TextEdit* box = addBox(true, &mix);
    CHeadlessFrame* window = frame.window;

    EXPECT_EQ(frame.frame->onMouseDown(CPoint(50, 60), kLButton), kMouseDownCaptured);
    EXPECT_TRUE(box->isPressed());
    // The 100 pixels give 0.5, that is 0.005 per pixel. The point is above the box and the frame,
    // and still arrives because the press captured the mouse.
    frame.frame->onMouseMoved(CPoint(50, -40), kLButton);   // 100 pixels up: half the range
    EXPECT_NEAR(mix.getCurrentValue_normalized(), 0.5f, 1e-5f);
    EXPECT_EQ(window->getCursor(), kCursorVSize);
    // Shift pressed during the drag: the step that brings it moves at the old rate (no jump),
    // the following ones ten times finer.
    frame.frame->onMouseMoved(CPoint(50, -41), kLButton | kShift);
    // One pixel at the full rate: 0.5 + 0.005.
    EXPECT_NEAR(mix.getCurrentValue_normalized(), 0.505f, 1e-4f);
    frame.frame->onMouseMoved(CPoint(50, -141), kLButton | kShift);
    // 100 pixels at a tenth of the rate, 0.0005 each, add 0.05 to 0.505.
    EXPECT_NEAR(mix.getCurrentValue_normalized(), 0.555f, 1e-4f);
    frame.frame->onMouseMoved(CPoint(50, -2000), kLButton);   // far past the top: clamped
    EXPECT_FLOAT_EQ(mix.getCurrentValue_normalized(), 1.0f);
    frame.frame->onMouseUp(CPoint(50, -2000), 0);
    EXPECT_FALSE(box->isPressed());
    EXPECT_EQ(window->getCursor(), kCursorDefault);
    EXPECT_EQ(std::string(box->getText()), renderedText(mix, false, true, true));

    // One gesture around every reported step.
    ASSERT_GE(frame.log.size(), 3u);
    // Checked before the right-button drag below, which adds a second gesture to the same log. The
    // size check above makes sure that something lies between the two ends.
    EXPECT_EQ(frame.log.front(), "begin mix");
    EXPECT_EQ(frame.log.back(), "end mix");
    for (size_t i = 1; i + 1 < frame.log.size(); ++i)
        EXPECT_EQ(frame.log[i], "perform mix");

    // The right button drags finely from the start.
    mix.setValue(0.0f);
    box->onMouseDown(CPoint(50, 60), kRButton);
    box->onMouseMoved(CPoint(50, -40), kRButton);
    box->onMouseUp(CPoint(50, -40), 0);
    EXPECT_NEAR(mix.getCurrentValue_normalized(), 0.05f, 1e-4f);
}

TEST_F(ValueBoxFixture, APressWithoutADragButtonLeavesNoGestureOpen)
{
    Meruv_TextEdit* box = addBox(true, &gain);
    EXPECT_EQ(box->onMouseDown(CPoint(50, 60), kButton4), kMouseDownNoTarget);
    EXPECT_FALSE(box->isPressed());
    // The press does open a gesture, so it has to be closed again at once when no drag follows; a
    // begin without its end would leave the parameter in an open edit.
    EXPECT_EQ(frame.log, (Log{"begin gain", "end gain"}));
}

TEST_F(ValueBoxFixture, DraggingAnIntegerIndexGivesOnlyWholePlainValues)
{
    setUpParameter(mode, "mode", Tarsis::kUnitInteger, 0.0f, 8.0f, 0.0f, 0.0f);
    Meruv_TextEdit* box = addBox(true, &mode);
    Log log;
    CValueRecorder recorder(&mode, &log);
    // Sent to the box directly, so it does not matter that the point is below the box's lower edge
    // at y = 80. Starting at 100 leaves up to 220 pixels of travel upward.
    box->onMouseDown(CPoint(50, 100), kLButton);
    std::set<float> seen;
    // At the rate of the mix test the full range takes 200 pixels and one index 25, so steps of 3
    // pixels skip no index, and the 219 pixels covered reach the top.
    for (int y = 100; y >= -120; y -= 3) {
        box->onMouseMoved(CPoint(50, y), kLButton);
        const float plain = mode.getCurrentValue();
        seen.insert(plain);
        // The box keeps the normalized value of the whole number, not the raw drag position: index
        // 3 is 0.375.
        EXPECT_FLOAT_EQ(box->getValue() * 8.0f, plain);
    }
    for (int y = -120; y <= 100; y += 7)
        box->onMouseMoved(CPoint(50, y), kLButton);
    box->onMouseUp(CPoint(50, 100), 0);
    for (float value : recorder.values)
        EXPECT_EQ(value, std::round(value)) << value;
    EXPECT_EQ(seen, (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(mode.getCurrentValue(), 0.0f);
}

TEST_F(ValueBoxFixture, TheConstructionRecordSetsUpTheBox)
{
    setUpParameter(visible, "visible", Tarsis::kUnitOnOff, 0.0f, 1.0f, 1.0f, 1.0f);
    // Both rounds share the fixture's frame and parameters, so each round must end with visible
    // back at 1 and the box taken out.
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse);
        Meruv_TextEdit::CInfo info;
        info.setRect(CRect(5, 6, 65, 20));
        info.mTag = 42;
        info.mAttachedProperty = &gain;
        info.mVisibleProperty = &visible;
        info.mMouseEnabled = mouse;
        info.mFontColor = kRedCColor;
        info.mBackColor = kGreyCColor;
        info.mAlignment = kRightText;
        info.mFontSize = 11;
        info.mShowUnit = false;
        info.mMaxTextLen = 500;
        info.mEditFontSize = 13;
        info.mDraggable = true;
        auto* box = static_cast<Meruv_TextEdit*>(info.createObject());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(info.mCreatedObject, box);
        EXPECT_EQ(box->getViewSize(), CRect(5, 6, 65, 20));
        EXPECT_EQ(box->getTag(), 42);
        EXPECT_EQ(box->getMouseEnabled(), mouse);
        // With the mouse disabled the area that reacts is empty, though the view size stays.
        EXPECT_EQ(box->getMouseableArea(), mouse ? CRect(5, 6, 65, 20) : CRect());
        EXPECT_EQ(box->getFontColor(), kRedCColor);
        EXPECT_EQ(box->textEditGetBackColor(), kGreyCColor);
        EXPECT_EQ(box->getHoriAlign(), kRightText);
        EXPECT_EQ(box->getFontSize(), 11);
        // The record's 500 is limited to 254, one less than the 255 a box has when built by the
        // constructor alone.
        EXPECT_EQ(box->getMaxTextLen(), 254);
        EXPECT_EQ(box->textEditGetEditFontSize(), 13.0f);
        EXPECT_TRUE(box->isDraggable());
        EXPECT_EQ(std::string(box->getText()), renderedText(gain, false, false, true));
        EXPECT_TRUE(box->isTypeOf("CView") && box->isTypeOf("CParamDisplay"));
        frame.frame->addView(box);
        visible.setValue(0.0f);
        EXPECT_FALSE(box->isVisible());
        visible.setValue(1.0f);
        EXPECT_TRUE(box->isVisible());

        auto* copy = static_cast<Meruv_TextEdit*>(box->newCopy());
        EXPECT_STREQ(copy->getText(), box->getText());
        EXPECT_TRUE(copy->isDraggable());
        EXPECT_FALSE(copy->hasOpenTextField());
        copy->forget();
        frame.frame->removeView(box, true);
    }
}

TEST_F(ValueBoxFixture, ReattachingFollowsOnlyTheNewParameter)
{
    setUpParameter(other, "other", Tarsis::kUnitHertz, 20.0f, 20000.0f, 1000.0f, 440.0f);
    Meruv_TextEdit* box = addBox(false, &gain);
    box->setAttachedProperty(&other);
    EXPECT_EQ(std::string(box->getText()), renderedText(other, false, true, true));
    // The box has left gain, so the text must still be that of other at its starting value of 440.
    gain.setValue(-20.0f);
    EXPECT_EQ(std::string(box->getText()), renderedText(other, false, true, true));
    other.setValue(880.0f);
    EXPECT_EQ(std::string(box->getText()), renderedText(other, false, true, true));
}
