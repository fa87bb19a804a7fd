// The label on a headless frame: a parameter's long name shown at once and after each change (also
// from another thread), long texts, the type table, the record constructor and the copy.
#include "Meruv_Label.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "CFontDesc.h"
#include "ControlTestSupport.h"

namespace Meruv::ControlTest {
namespace {

// Runs the label against one parameter, a headless platform and a gesture frame that are built
// afresh for each test. Labels added to the frame are released with it, while those a test creates
// on its own are released by that test. The member order matters: the frame is declared last and
// so destroyed first, while the platform and log it uses, and the parameter its labels may still
// be attached to, are alive.
class Meruv_LabelTest : public testing::Test
{
protected:
    Meruv_LabelTest() : frame(platform, &log, CRect(0, 0, 300, 100))
    {
        setUpParameter(boost, "BoostRange", 0.0f, 1.0f, 0.5f, 0.5f);
        boost.setParamLongName("Boost Range");
    }

    Tarsis::ParameterProperty boost;
    CHeadlessPlatform platform;
    GestureLog log;
    ControlFrame frame;
};

TEST_F(Meruv_LabelTest, AttachedLabelShowsTheLongNameAtOnceAndAfterEveryChange)
{
    Meruv_Label* label = new Meruv_Label(CRect(10, 10, 150, 30), "Range", nullptr, 0);
    frame.frame->addView(label);
    EXPECT_STREQ(label->getText(), "Range");
    label->setAttachedProperty(&boost);
    EXPECT_STREQ(label->getText(), "Boost Range");

    // Overwrites the name first, so that the next check passes only if the value change itself
    // writes the long name back.
    label->setText("something else");
    boost.setValue(0.8f);
    EXPECT_STREQ(label->getText(), "Boost Range");
    EXPECT_TRUE(label->isDirty());
    frame.tick();
    EXPECT_FALSE(label->isDirty());

    // A renamed parameter shows its new name at its next notification.
    boost.setParamLongName("Boost Range 2");
    boost.setValue(0.1f);
    EXPECT_STREQ(label->getText(), "Boost Range 2");

    // From another thread the text waits for the main thread's idle tick.
    frame.tick();
    // The rename happens before the thread starts, so the thread only changes the value and the
    // name is not written while it runs.
    boost.setParamLongName("Boost");
    std::thread automation([&] { boost.setValue(0.3f); });
    // Joining first makes sure the change has been made. The old text seen next therefore means
    // that the update is waiting for the tick, not that the thread has yet to run.
    automation.join();
    EXPECT_STREQ(label->getText(), "Boost Range 2");
    frame.tick();
    EXPECT_STREQ(label->getText(), "Boost");

    // Detached, the text stays and the parameter no longer reaches the label.
    label->setAttachedProperty(nullptr);
    // Both the name and the value change, so a connection that was still alive would replace
    // "Boost" with "Boost Range".
    boost.setParamLongName("Boost Range");
    boost.setValue(0.9f);
    EXPECT_STREQ(label->getText(), "Boost");
}

TEST_F(Meruv_LabelTest, ConstructedWithAParameterAndDestroyedBeforeIt)
{
    // There is no text argument, so the text read next can only come from the parameter passed
    // last.
    Meruv_Label* label = new Meruv_Label(CRect(10, 10, 150, 30), nullptr, nullptr, 0, &boost);
    EXPECT_STREQ(label->getText(), "Boost Range");
    EXPECT_EQ(label->getHoriAlign(), kLeftText);
    EXPECT_EQ(label->getFontSize(), 10);
    EXPECT_EQ(label->getLabelFont(), kNormalFont);
    EXPECT_EQ(label->getLabelFontSize(), 10);
    // This label was never added to the frame, so the test gives up its own reference here. The
    // following setValue would call into a destroyed object if the label were still registered
    // with the parameter.
    label->forget();
    boost.setValue(0.2f);   // the label stopped listening

    Meruv_Label empty(CRect(0, 0, 10, 10), nullptr, nullptr, 0);
    EXPECT_STREQ(empty.getText(), "");
}

TEST_F(Meruv_LabelTest, LongTextIsStoredWholeInGrownStorage)
{
    Meruv_Label label(CRect(0, 0, 100, 20), "short", nullptr, 0);
    EXPECT_EQ(label.getCapacity(), 255);
    const std::string text(300, 'x');
    label.setText(text.c_str());
    EXPECT_EQ(std::string(label.getText()), text);
    // The new capacity is twice the text's length, 2 * 300 = 600, and not twice the old capacity,
    // which would be 510.
    EXPECT_EQ(label.getCapacity(), 600);
    label.setText("again short");
    EXPECT_STREQ(label.getText(), "again short");
    // Storage does not shrink again when a shorter text follows.
    EXPECT_EQ(label.getCapacity(), 600);
}

TEST_F(Meruv_LabelTest, TypeTable)
{
    Meruv_Label label(CRect(0, 0, 100, 20), "x", nullptr, 0);
    struct Case
    {
        const char* name;
        bool expected;
    };
    // The label answers to its own name and its base types. "Meruv_Labe" is there to catch a
    // comparison that accepts a mere prefix.
    const Case cases[] = {
        {"Meruv_Label", true},  {"CTextLabel", true},  {"CParamDisplay", true},
        {"CControl", true},     {"CView", true},       {"CScrollingLabel", false},
        {"COptionMenu", false}, {"Meruv_Labe", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label.isTypeOf(c.name), c.expected) << c.name;
    EXPECT_FALSE(label.isTypeOf(nullptr));
    EXPECT_STREQ(label.getClassName(), "Meruv_Label");
}

TEST_F(Meruv_LabelTest, RecordBuildsTheLabelWithItsSettings)
{
    Meruv_Label::CInfo defaults;
    EXPECT_EQ(defaults.mKind, 110);
    EXPECT_EQ(defaults.mFont, kNormalFont);
    EXPECT_EQ(defaults.mAlignment, 1);
    EXPECT_EQ(defaults.mFontSize, 9);
    EXPECT_TRUE(defaults.mTransparent);
    EXPECT_FALSE(defaults.mMouseEnabled);
    EXPECT_EQ(defaults.mTextColor, (CColor{255, 255, 255, 255}));

    Meruv_Label::CInfo record;
    record.setRect(CRect(20, 40, 180, 56));
    record.mText = "From the record";
    record.mTransparent = false;
    record.mTextColor = kGreenCColor;
    record.mAlignment = 2;
    record.mFontSize = 13;
    CView* made = record.createObject();
    ASSERT_NE(made, nullptr);
    // The record also remembers the view it made, so the returned pointer and the stored one must
    // agree.
    EXPECT_EQ(record.mCreatedObject, made);
    auto* label = static_cast<Meruv_Label*>(made);
    EXPECT_EQ(label->getViewSize(), CRect(20, 40, 180, 56));
    EXPECT_STREQ(label->getText(), "From the record");
    EXPECT_FALSE(label->getTransparency());
    EXPECT_EQ(label->getFontColor(), kGreenCColor);
    EXPECT_EQ(label->getHoriAlign(), kRightText);
    EXPECT_EQ(label->getFontSize(), 13);
    // The size set in the record has to reach both the inherited font size and the label's own
    // one.
    EXPECT_EQ(label->getLabelFontSize(), 13);
    EXPECT_FALSE(label->getMouseEnabled());
    // The label keeps a record of its own, at the defaults.
    EXPECT_EQ(label->getInfo().mFontSize, 9);

    // A copy has the same settings and text, and no parameter.
    record.mAttachedProperty = &boost;
    record.mMouseEnabled = true;
    record.mAlignment = 7;   // not an alignment: centred
    auto* attached = static_cast<Meruv_Label*>(record.createObject());
    // The record still holds "From the record" as its text, so this shows that the attached
    // parameter's name takes precedence.
    EXPECT_STREQ(attached->getText(), "Boost Range");
    EXPECT_TRUE(attached->getMouseEnabled());
    EXPECT_EQ(attached->getHoriAlign(), kCenterText);
    auto* copy = static_cast<Meruv_Label*>(attached->newCopy());
    EXPECT_STREQ(copy->getText(), "Boost Range");
    // The same record is used again, so the size of 13 set earlier carries over to the second
    // label and then to its copy.
    EXPECT_EQ(copy->getLabelFontSize(), 13);
    EXPECT_EQ(copy->getAttachedProperty(), nullptr);
    EXPECT_STREQ(copy->getClassName(), "Meruv_Label");

    // None of the three was added to the frame, so each has to be released here.
    label->forget();
    attached->forget();
    copy->forget();
}

TEST_F(Meruv_LabelTest, DrawsItsTextAsATextDisplayDoes)
{
    Meruv_Label* label = new Meruv_Label(CRect(10, 10, 150, 30), nullptr, nullptr, 0, &boost);
    CTextLabel* reference = new CTextLabel(CRect(10, 50, 150, 70), "Boost Range");
    reference->setFont(kNormalFont, 10);
    reference->setHoriAlign(kLeftText);
    frame.frame->addView(label);
    frame.frame->addView(reference);
    frame.tick();
    // Both areas are 140 by 20 pixels, the size of the two views, and the reference lies 40 pixels
    // lower.
    EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 50), 140, 20), 0);
    // Compares the label with bare frame to its right, from x = 160 to the edge at 300. Without
    // this, two areas that were both left blank would pass the check above.
    EXPECT_GT(frame.differingPixels(CPoint(10, 10), CPoint(160, 10), 140, 20), 0);   // ink drawn
}

}   // namespace
}   // namespace Meruv::ControlTest
