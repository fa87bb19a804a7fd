// Text edit tests: the click that starts editing, commit and cancel through the platform text
// field of the headless backend, stored and shown texts with converters, limits and copies.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "CFontDesc.h"
#include "CTextEdit.h"
#include "CTextLabel.h"
#include "ControlTestSupport.h"
#include "IOSTextEdit.h"
#include "ITextEditCallback.h"

namespace Meruv::ControlTest {
namespace {

// A text edit that edits in the platform text field, as the editors' value boxes do: the field
// opens when the edit takes the focus; Return stores the typed text (and hands it to the attached
// parameter), Escape or the loss of focus drops it; either way the gesture ends.
class CFieldTextEdit : public CTextEdit, public ITextEditCallback
{
public:
    using CTextEdit::CTextEdit;
    // Covers an edit that is destroyed while its field is still open; after a finished edit the
    // pointer is null and the delete does nothing.
    ~CFieldTextEdit() override { delete mField; }

    // Opens a field only when the edit is in a frame and none is open yet, so a repeated call
    // can't replace and leak the first one. The edit is passed twice, as the view and as the
    // callback.
    void takeFocus() override
    {
        if (mFrame != nullptr && mField == nullptr)
            mField = mFrame->createOSTextEdit(this, this);
    }
    // Losing the focus is a cancel. The check for an open field also makes this harmless when it
    // is reached through textEditLooseFocus(), which clears mField first.
    void looseFocus() override
    {
        if (mField != nullptr)
            textEditLooseFocus(false);
    }

    CColor textEditGetBackColor() const override { return mBackColor; }
    CColor textEditGetFontColor() const override { return mFontColor; }
    float textEditGetEditFontSize() const override { return float(mFontSize); }
    CHoriTxtAlign textEditGetHoriTxtAlign() const override { return mHoriTxtAlign; }
    const char* textEditGetText() const override { return mText; }
    CRect textEditGetSize() const override { return mSize; }
    CRect textEditGetVisibleSize() const override { return getVisibleSize(); }
    CPoint textEditGetTextInset() const override { return CPoint(); }
    bool textEditOnKeyDown(const MeruvKeyCode&) override { return false; }
    void convertPluginToWorld(CRect&) override {}

    // Ends the edit for both outcomes. The field moves to a local variable and mField is cleared
    // before anything else, because giving up the focus at the end can lead back here through
    // looseFocus(); that second call finds null and returns, so the field is deleted once and the
    // gesture ends once.
    void textEditLooseFocus(bool commit) override
    {
        IOSTextEdit* field = mField;
        mField = nullptr;
        if (field == nullptr)
            return;
        if (commit) {
            // Has to come before the parameter is set, which takes the text back from getText()
            // and so sees it as stored, converter included. It also has to come before the field
            // is deleted, as the text is read from it.
            setText(field->getText());
            if (mAttachedProperty != nullptr) {
                mAttachedProperty->setValue(getText());
                performEdit();
            }
            if (mListener != nullptr)
                mListener->valueChanged(this);
        }
        delete field;
        // Closes the gesture that the mouse click opened, on cancel as well; without it the host
        // would see a begin with no end.
        endEdit();
        // The focus is cleared only if this edit still has it. When a click elsewhere has already
        // moved the focus, clearing it would take it from the other view.
        if (mFrame != nullptr && mFrame->getFocusView() == this)
            mFrame->setFocusView(nullptr);
    }

    bool isEditing() const { return mField != nullptr; }

private:
    IOSTextEdit* mField = nullptr;
};

// Stops at 255 characters, which leaves room for the end mark in a buffer of 256. The cast is
// needed because toupper() is undefined for negative char values.
void upperCase(char* text, char* shown)
{
    size_t i = 0;
    for (; text[i] != 0 && i < 255; ++i)
        shown[i] = char(std::toupper(static_cast<unsigned char>(text[i])));
    shown[i] = 0;
}

void bracketed(char* text, char* shown, void*)
{
    std::snprintf(shown, 256, "[%s]", text);
}

void valueInPercent(float value, char* text)
{
    // Adding 0.5 before the cut to int rounds to the nearest percent: 0.25 gives 25.5 and so 25.
    std::snprintf(text, 256, "%d %%", int(value * 100.0f + 0.5f));
}

class CTextEditTest : public ::testing::Test
{
protected:
    CTextEditTest() : frame(platform, &log)
    {
        setUpParameter(parameter, "Level", 0.0f, 10.0f, 1.0f, 2.0f);
        parameter.setUnitType(Tarsis::kUnitNumber);
    }

    // Builds an edit whose text matches the parameter's starting value of 2. The log is cleared
    // last, so that the tests compare only what their own clicks cause.
    CFieldTextEdit* addEdit(CControlListener* listener, long style = 0)
    {
        CFieldTextEdit* edit = new CFieldTextEdit(CRect(10, 10, 110, 30), listener, 4, nullptr, style);
        edit->setAttachedProperty(&parameter);
        edit->setText("2");
        frame.frame->addView(edit);
        frame.tick();
        log.clear();
        return edit;
    }

    Tarsis::ParameterProperty parameter;
    CHeadlessPlatform platform;
    GestureLog log;
    ControlFrame frame;
};

TEST_F(CTextEditTest, ReturnCommitsTheTypedText)
{
    CRecordingListener listener(&log);
    CParameterRecorder recorder(&parameter, &log);
    CFieldTextEdit* edit = addEdit(&listener);
    // The press opens the field through the focus, and the edit asks for no capture: the platform
    // field handles the input from here on.
    EXPECT_EQ(frame.window->mouseDown(CPoint(50, 20), kLButton), kMouseDownTakenNoCapture);
    CHeadlessPlatform::CTextField* field = platform.getTextField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getView(), edit);
    EXPECT_EQ(frame.frame->getFocusView(), edit);
    EXPECT_EQ(static_cast<ITextEditCallback*>(edit)->textEditGetText(), std::string("2"));

    field->typeText("7.5");
    // Typing alone changes only the field. The text reaches the edit and the parameter through
    // this call.
    field->getCallback()->textEditLooseFocus(true);   // Return
    EXPECT_EQ(platform.getTextField(), nullptr);
    EXPECT_STREQ(edit->getText(), "7.5");
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 7.5f);
    // The order is part of the check: the change lies between begin and end, with the parameter
    // set before the frame and the listener hear of it. The listener sees 0.0 because a commit
    // stores the text and leaves the control's own float value alone.
    const GestureLog expected = {
        "listener.begin",      "frame.begin Level",          entry("parameter", 7.5),
        "frame.perform Level", entry("listener.value", 0.0), "frame.end Level",
        "listener.end",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(frame.frame->getFocusView(), nullptr);
}

TEST_F(CTextEditTest, EscapeAndLossOfFocusCancel)
{
    CRecordingListener listener(&log);
    CFieldTextEdit* edit = addEdit(&listener);
    frame.window->mouseDown(CPoint(50, 20), kLButton);
    platform.getTextField()->typeText("9");
    platform.getTextField()->getCallback()->textEditLooseFocus(false);   // Escape
    EXPECT_STREQ(edit->getText(), "2");
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 2.0f);
    // Begin and end are still paired, but there is no parameter, perform or value entry, as the
    // typed text is dropped.
    const GestureLog cancelled = {"listener.begin", "frame.begin Level", "frame.end Level", "listener.end"};
    EXPECT_EQ(log, cancelled);

    // A click elsewhere takes the focus away, which cancels too.
    log.clear();
    frame.window->mouseDown(CPoint(50, 20), kLButton);
    ASSERT_TRUE(edit->isEditing());
    platform.getTextField()->typeText("3");
    // The point lies outside the edit, which ends at (110, 30), so the frame takes the focus away
    // and the edit cancels through looseFocus().
    frame.window->mouseDown(CPoint(150, 100), kLButton);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_STREQ(edit->getText(), "2");
    EXPECT_EQ(log, cancelled);
}

TEST_F(CTextEditTest, ClicksThatDoNotStartAnEdit)
{
    CRecordingListener listener(&log);
    CFieldTextEdit* edit = addEdit(&listener, kDoubleClickStyle);
    struct Case
    {
        int64_t buttons;
        int64_t answer;
    };
    // All rows act on the same edit, so their order matters: the fourth starts editing, and the
    // fifth is refused only because of that.
    const Case cases[] = {
        {kRButton, kMouseDownNoTarget},
        {kMButton, kMouseDownNoTarget},
        {kLButton, kMouseDownNoTarget},   // double-click style: a single click is not enough
        {kLButton | kDoubleClick, kMouseDownTakenNoCapture},
        {kLButton | kDoubleClick, kMouseDownNoTarget},   // already the focus view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(edit->onMouseDown(CPoint(50, 20), c.buttons), c.answer);
    }
    EXPECT_TRUE(edit->isEditing());
    int begins = 0;
    for (const std::string& line : log)
        begins += line == "listener.begin" ? 1 : 0;
    // Five clicks, one accepted: a refused click must not open a gesture, since nothing would
    // close it.
    EXPECT_EQ(begins, 1);
}

TEST_F(CTextEditTest, StoredTextConvertersAndLimits)
{
    CTextEdit edit(CRect(0, 0, 10, 10), nullptr, 1);
    edit.setTextEditConvert(upperCase);
    edit.setText("mix");
    EXPECT_STREQ(edit.getText(), "MIX");   // stored converted
    edit.setDirty(false);
    edit.setText("MIX");
    EXPECT_TRUE(edit.isDirty());   // unchanged, still marked
    const std::string tooLong(300, 'q');
    edit.setText(tooLong.c_str());
    // 300 characters are cut to 255, so that text and end mark fit a buffer of 256 such as the one
    // used for the copy below.
    EXPECT_EQ(std::strlen(edit.getText()), 255u);
    char copy[256];
    edit.getText(copy);
    EXPECT_STREQ(copy, edit.getText());
    // A null target must be tolerated; a null text in the next call counts as an empty one.
    edit.getText(nullptr);
    edit.setText(nullptr);
    EXPECT_STREQ(edit.getText(), "");

    struct Case
    {
        int requested;
        int stored;
    };
    // Limits above 254 are lowered to 254, smaller ones are kept as they are.
    for (const Case& c : {Case{1000, 254}, Case{20, 20}, Case{254, 254}, Case{255, 254}}) {
        edit.setMaxTextLen(c.requested);
        EXPECT_EQ(edit.getMaxTextLen(), c.stored);
    }
}

TEST_F(CTextEditTest, ShownTextComesFromTheConverters)
{
    struct Case
    {
        const char* name;
        const char* shown;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"plain", "Hello", "Hello"},
        {"show converter", "[Hello]", "Hello"},   // shows another form, keeps the text
        {"value converter", "25 %", "25 %"},      // the value's text, which becomes the text
    };
    // The shown text can't be read back, so the edit is compared pixel by pixel with a label that
    // draws the expected text in the same font and size, 40 pixels further down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextEdit* edit = new CTextEdit(CRect(10, 10, 110, 30), nullptr, 1);
        edit->setFont(kNormalFont, 12);
        edit->setText("Hello");
        edit->setValue(0.25f);
        // This converter, which takes user data, changes only what is drawn. The one without user
        // data, used in the test above, changes the stored text.
        if (std::strcmp(c.name, "show converter") == 0)
            edit->setTextEditConvert(bracketed, nullptr);
        if (std::strcmp(c.name, "value converter") == 0)
            edit->setStringConvert(valueInPercent);
        CTextLabel* label = new CTextLabel(CRect(10, 50, 110, 70), c.shown);
        label->setFont(kNormalFont, 12);
        frame.frame->addView(edit);
        frame.frame->addView(label);
        frame.tick();
        EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 50), 100, 20), 0);
        // Checked after the redraw, because with a value converter the text made from the value
        // 0.25 replaces the stored "Hello".
        EXPECT_STREQ(edit->getText(), c.storedAfter);
        frame.frame->removeView(edit, true);
        frame.frame->removeView(label, true);
    }
}

TEST_F(CTextEditTest, CopyTakesTheTextThroughItsConverter)
{
    CTextEdit* edit = new CTextEdit(CRect(0, 0, 10, 10), nullptr, 1, nullptr, kDoubleClickStyle);
    edit->setText("abc");
    edit->setTextEditConvert(upperCase);
    edit->setMaxTextLen(12);
    CTextEdit* copy = static_cast<CTextEdit*>(edit->newCopy());
    // The original goes before the checks, so the copy has to hold its own text and settings.
    edit->forget();
    EXPECT_STREQ(copy->getText(), "ABC");
    // The length limit is not copied: the copy has 255, not the 12 set above, while the style is
    // taken over.
    EXPECT_EQ(copy->getMaxTextLen(), 255);
    EXPECT_EQ(copy->getStyle(), kDoubleClickStyle);
    EXPECT_TRUE(copy->isDirty());
    EXPECT_TRUE(copy->isTypeOf("CTextEdit") && copy->isTypeOf("CParamDisplay"));
    EXPECT_STREQ(copy->getClassName(), "CTextEdit");
    copy->forget();
}

}   // namespace
}   // namespace Meruv::ControlTest
