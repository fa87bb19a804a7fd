// The value box as a platform text field and the data browser see it: construction, a text
// parameter's string, the field's answers in frame coordinates, keys and the end of editing.
#include "Meruv_TextEdit.h"
#include "CFrame.h"
#include "CHeadlessPlatform.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Meruv;

namespace {

// Counts the parameter's notifications that reach the box.
class CCountingTextEdit : public Meruv_TextEdit
{
public:
    using Meruv_TextEdit::Meruv_TextEdit;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override
    {
        ++notifications;
        // Forwarding keeps the box's own update running; counting alone would change the behaviour
        // under test.
        Meruv_TextEdit::parameterChanged(parameter);
    }
    // Is 0 when construction is done, because a virtual call made by the base constructor does not
    // reach this override. The first parameter change therefore brings it to exactly 1.
    int notifications = 0;
};

// A view that takes every key, to see what the frame does with the keys the field passes on.
class CKeyTaker : public CView
{
public:
    explicit CKeyTaker(int64_t answer) : CView(CRect(0, 0, 10, 10)), mAnswer(answer) {}
    int64_t onKeyDown(MeruvKeyCode&) override { return mAnswer; }

private:
    int64_t mAnswer;
};

// A headless frame whose views are released with it.
struct FrameFixture : public ::testing::Test
{
    // The frame receives the platform's address, so platform must be declared above frame: members
    // are built in declaration order. The destructor body then releases the frame while the
    // platform still exists.
    FrameFixture() : frame(new CFrame(CRect(0, 0, 300, 200), &platform, nullptr)) {}
    ~FrameFixture() override
    {
        frame->removeAll(true);
        frame->forget();
    }
    CHeadlessPlatform platform;
    CFrame* frame;
};

}   // namespace

TEST(Meruv_TextEditTest, ConstructionCopiesTheTextAndSetsTheDefaults)
{
    struct Case
    {
        const char* text;
        std::string expected;
    };
    const std::string longText(300, 'x');
    // The 300 characters are cut to 255, the same figure as getMaxTextLen below, and a null text
    // counts as empty.
    const Case cases[] = {{"Warm Pad", "Warm Pad"}, {nullptr, ""}, {longText.c_str(), std::string(255, 'x')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.size());
        auto* box = new Meruv_TextEdit(CRect(1, 2, 61, 16), 0x54455854, c.text, nullptr, 0, nullptr);
        EXPECT_EQ(box->getText(), c.expected);
        EXPECT_EQ(box->getTag(), 0x54455854);
        EXPECT_EQ(box->getListener(), nullptr);
        EXPECT_TRUE(box->wantsFocus());
        EXPECT_EQ(box->getMaxTextLen(), 255);
        EXPECT_EQ(box->textEditGetEditFontSize(), 9.0f);
        EXPECT_EQ(box->textEditGetTextInset(), CPoint(0, 0));
        EXPECT_TRUE(box->isTypeOf("Meruv_TextEdit") && box->isTypeOf("CTextEdit") &&
                    box->isTypeOf("CControl"));
        box->forget();
    }
}

TEST(Meruv_TextEditTest, ListensToItsParameterForItsWholeLife)
{
    Tarsis::ParameterProperty parameter;
    auto* box = new CCountingTextEdit(CRect(0, 0, 60, 14), 0, "", nullptr, 0, &parameter);
    EXPECT_EQ(box->getAttachedProperty(), &parameter);
    parameter.setValue_Normalized(0.25f);
    EXPECT_EQ(box->notifications, 1);
    // The copy is bound to the same parameter, unlike the copy of a Meruv_ParamDisplay. From here
    // two boxes listen, and releasing the first must not disturb the registration of the second.
    CView* copy = box->newCopy();
    box->forget();
    parameter.setValue_Normalized(0.75f);   // the released box must not be called (sanitizers watch)
    EXPECT_EQ(static_cast<Meruv_TextEdit*>(copy)->getAttachedProperty(), &parameter);
    copy->forget();
    parameter.setValue_Normalized(0.5f);
}

TEST(Meruv_TextEditTest, PrepareTextTakesOnlyATextParametersString)
{
    char presetName[64] = "Deep Space Echo";
    Tarsis::ParameterProperty textParameter;
    textParameter.setUnitType(Tarsis::kUnitText);
    textParameter.setDataArea(presetName, sizeof(presetName));
    Tarsis::ParameterProperty gainParameter;
    gainParameter.setUnitType(Tarsis::kUnitDecibel);
    Tarsis::ParameterProperty emptyText;
    emptyText.setUnitType(Tarsis::kUnitText);

    struct Case
    {
        const char* name;
        Tarsis::ParameterProperty* parameter;
        int maxLength;
        std::string expected;
    };
    // Where "old" is expected, prepareText must leave the text as it is: only a text unit together
    // with a string replaces it. The marker has three characters, so it would also fit the
    // shortest maximum of 4.
    const Case cases[] = {
        {"text parameter", &textParameter, 255, "Deep Space Echo"},
        {"cut to the maximum length", &textParameter, 4, "Deep"},
        {"other unit", &gainParameter, 255, "old"},
        {"text parameter without a string", &emptyText, 255, "old"},
        {"no parameter", nullptr, 255, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = new Meruv_TextEdit(CRect(), 0, "old", nullptr, 0, c.parameter);
        box->setMaxTextLen(c.maxLength);
        box->setText("old");   // the bound parameter's text replaced the constructor's
        box->prepareText();
        EXPECT_EQ(box->textEditGetText(), c.expected);
        box->forget();
    }
}

TEST_F(FrameFixture, TheFieldIsToldColoursAlignmentAndItsPlaceInTheFrame)
{
    auto* outer = new CViewContainer(CRect(20, 30, 220, 180), frame);
    auto* inner = new CViewContainer(CRect(5, 6, 150, 100), frame);
    auto* box = new Meruv_TextEdit(CRect(10, 10, 70, 24), 0, "1.00 dB", nullptr, 0, nullptr);
    inner->addView(box);
    outer->addView(inner);
    frame->addView(outer);
    box->setFontColor(CColor{255, 128, 0, 128});
    box->setBackColor(CColor{10, 20, 30, 255});
    box->setHoriAlign(kRightText);
    box->setEditFontSize(11);

    // Alpha is folded into the colour and the result is opaque: 255 * 128 / 255 gives 128, and 128
    // * 128 / 255 is 64.25 and gives 64.
    EXPECT_EQ(box->textEditGetFontColor(), (CColor{128, 64, 0, 255}));
    EXPECT_EQ(box->textEditGetBackColor(), (CColor{10, 20, 30, 255}));
    EXPECT_EQ(box->textEditGetHoriTxtAlign(), kRightText);
    EXPECT_EQ(box->textEditGetEditFontSize(), 11.0f);
    // The origins of both containers are added: 20 + 5 + 10 = 35 across and 30 + 6 + 10 = 46 down,
    // with width 60 and height 14 unchanged.
    EXPECT_EQ(box->textEditGetSize(), CRect(35, 46, 95, 60));
    EXPECT_EQ(box->textEditGetVisibleSize(), CRect(35, 46, 95, 60));
    // Partly scrolled out of its container: only the part that shows.
    box->setViewSize(CRect(130, 90, 190, 104), false);
    // In the frame the box now spans 155, 126 to 215, 140, while inner ends at 20 + 150 = 170 and
    // 30 + 100 = 130, which cuts the right and bottom edges.
    EXPECT_EQ(box->textEditGetVisibleSize(), CRect(155, 126, 170, 130));

    CRect world(0, 0, 10, 10);
    // Compared with the frame's own conversion rather than with fixed numbers, so the test does
    // not depend on where the frame lies.
    box->convertPluginToWorld(world);
    CRect expected(0, 0, 10, 10);
    frame->convertPluginToWorld(expected);
    EXPECT_EQ(world, expected);
}

TEST_F(FrameFixture, KeysTheFieldDoesNotUseGoToTheFrame)
{
    auto* box = new Meruv_TextEdit(CRect(0, 0, 60, 14), 0, "", nullptr, 0, nullptr);
    frame->addView(box);
    MeruvKeyCode key;
    key.character = 'a';
    EXPECT_FALSE(box->textEditOnKeyDown(key));   // nobody takes it
    // An answer of 1 from another view in the frame turns the result to true, so true means that
    // some view took the key.
    frame->addView(new CKeyTaker(1));
    EXPECT_TRUE(box->textEditOnKeyDown(key));
    Meruv_TextEdit detached(CRect(), 0, "", nullptr, 0, nullptr);
    EXPECT_FALSE(detached.textEditOnKeyDown(key));   // no frame
}

TEST_F(FrameFixture, EndingTheEditKeepsTheCommitFlagAndTakesTheFocus)
{
    auto* box = new Meruv_TextEdit(CRect(0, 0, 60, 14), 0, "", nullptr, 0, nullptr);
    frame->addView(box);
    // Committing comes first so that the second round shows the flag going back to false. The
    // focus is given anew in each round because ending the edit clears it.
    for (bool commit : {true, false}) {
        frame->setFocusView(box);
        box->textEditLooseFocus(commit);
        EXPECT_EQ(box->isCommitted(), commit);
        EXPECT_EQ(frame->getFocusView(), nullptr);
    }
}
