// The parameter readout: its text follows the attached parameter (off the main thread only through
// the idle tick), text parameters, units on one or two lines, background and copies.
#include "Meruv_ParamDisplay.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Meruv;

namespace {

const CColor kBack{200, 0, 0, 255};

std::string rendered(Tarsis::ParameterProperty* parameter, bool withUnit)
{
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    Tarsis::renderPropertyText(parameter, text, true, withUnit, true);
    return text;
}

// A black headless frame holding one readout; the parameters outlive the frame.
class ParamDisplayTest : public ::testing::Test
{
protected:
    ParamDisplayTest()
    {
        gain.setID("Gain");
        gain.setUnitType(Tarsis::kUnitPercent);
        gain.setValue_Normalized(0.25f);
        other.setID("Other");
        frame = new CFrame(CRect(0, 0, 200, 120), &platform, nullptr);
        frame->setBackgroundColor(kBlackCColor);
        window = platform.getLastFrame();
        display = new Meruv_ParamDisplay(CRect(20, 20, 180, 100), nullptr, 0);
        display->setBackColor(kBack);
        frame->addView(display);
        frame->idle();
    }
    ~ParamDisplayTest() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    // Rows of the display that hold pixels other than the back colour.
    std::vector<int> inkRows() const
    {
        std::vector<int> rows;
        for (int y = 21; y < 99; ++y) {
            for (int x = 21; x < 179; ++x) {
                if (!(window->windowPixel(x, y) == kBack)) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    Tarsis::ParameterProperty gain;
    Tarsis::ParameterProperty other;
    CHeadlessPlatform platform;
    CFrame* frame = nullptr;
    CHeadlessFrame* window = nullptr;
    Meruv_ParamDisplay* display = nullptr;
};

}   // namespace

TEST_F(ParamDisplayTest, StartsEmptyWithTheDisplayDefaults)
{
    EXPECT_STREQ(display->getText(), "");
    EXPECT_EQ(display->getAttachedProperty(), nullptr);
    EXPECT_TRUE(display->getPrecise());
    EXPECT_TRUE(display->getRenderUnits());
    EXPECT_FALSE(display->getRenderUnitsInSecondLine());
    EXPECT_EQ(display->getFontSize(), 10);
    EXPECT_EQ(display->getHoriAlign(), kCenterText);
    EXPECT_STREQ(display->getClassName(), "Meruv_ParamDisplay");
    for (const char* name : {"Meruv_ParamDisplay", "CParamDisplay", "CControl", "CView"})
        EXPECT_TRUE(display->isTypeOf(name)) << name;
    EXPECT_FALSE(display->isTypeOf("CTextEdit"));
    // Nothing attached: the box is filled and carries no text.
    EXPECT_TRUE(inkRows().empty());
}

TEST_F(ParamDisplayTest, ShowsTheValueAtOnceAndFollowsChanges)
{
    display->setAttachedProperty(&gain);
    EXPECT_EQ(display->getText(), rendered(&gain, true));
    EXPECT_NE(std::string(display->getText()).find('%'), std::string::npos);
    frame->idle();
    EXPECT_FALSE(inkRows().empty());

    gain.setValue_Normalized(0.75f);
    EXPECT_EQ(display->getText(), rendered(&gain, true));
    EXPECT_TRUE(display->isDirty());

    // Without units the text is the bare value; the flag takes effect at the next notification.
    display->setRenderUnits(false);
    EXPECT_EQ(display->getText(), rendered(&gain, true));
    gain.setValue_Normalized(0.5f);
    EXPECT_EQ(display->getText(), rendered(&gain, false));
}

TEST_F(ParamDisplayTest, UnitsInSecondLineDrawTheUnitBelowTheValue)
{
    display->setFont(kNormalFont, 20);
    display->setRenderUnitsInSecondLine(true);
    display->setAttachedProperty(&gain);
    EXPECT_EQ(display->getText(), rendered(&gain, false));
    EXPECT_EQ(std::string(display->getText()).find('%'), std::string::npos);
    frame->idle();
    // Value and unit lie half a font size above and below the centre line (y = 60).
    const std::vector<int> twoLines = inkRows();
    ASSERT_FALSE(twoLines.empty());
    EXPECT_LT(twoLines.front(), 60 - 5);
    EXPECT_GT(twoLines.back(), 60 + 5);
    int gap = 0;
    for (size_t i = 1; i < twoLines.size(); ++i)
        gap = std::max(gap, twoLines[i] - twoLines[i - 1]);
    EXPECT_GT(gap, 1) << "value and unit overlap";

    // On one line the text sits on the centre line.
    display->setRenderUnitsInSecondLine(false);
    gain.notifyListeners();
    frame->idle();
    const std::vector<int> oneLine = inkRows();
    ASSERT_FALSE(oneLine.empty());
    EXPECT_LT(oneLine.front(), 60);
    EXPECT_GT(oneLine.back(), 60);
    EXPECT_GT(oneLine.front(), twoLines.front());
    EXPECT_LT(oneLine.back(), twoLines.back());
}

TEST_F(ParamDisplayTest, TextParameterShowsItsStringCutAt255)
{
    const std::string longName(300, 'n');
    struct Case
    {
        const char* stored;
        std::string expected;
    };
    const Case cases[] = {
        {"Warm 50% Pad", "Warm 50% Pad"}, {longName.c_str(), std::string(255, 'n')}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.size());
        std::vector<char> data(c.stored, c.stored + std::strlen(c.stored) + 1);
        Tarsis::ParameterProperty text;
        text.setUnitType(Tarsis::kUnitText);
        text.setDataArea(data.data(), long(data.size()));
        display->setAttachedProperty(&text);
        EXPECT_EQ(display->getText(), c.expected);
        display->setAttachedProperty(nullptr);
    }
    // A text parameter without a string shows nothing.
    Tarsis::ParameterProperty empty;
    empty.setUnitType(Tarsis::kUnitText);
    display->setAttachedProperty(&empty);
    EXPECT_STREQ(display->getText(), "");
    display->setAttachedProperty(nullptr);
}

TEST_F(ParamDisplayTest, OnlyTheAttachedParameterChangesTheText)
{
    display->setAttachedProperty(&gain);
    const std::string before = display->getText();
    other.AddListener(display, false);
    other.setValue_Normalized(0.9f);
    display->parameterChanged(&other);
    EXPECT_EQ(display->getText(), before);
    other.ForgetListener(display);

    // Attaching another parameter leaves the previous one behind.
    display->setAttachedProperty(&other);
    const std::string fromOther = display->getText();
    gain.setValue_Normalized(1.0f);
    EXPECT_EQ(display->getText(), fromOther);

    // Attaching null stops the updates and keeps the last text.
    display->setAttachedProperty(nullptr);
    other.setValue_Normalized(0.1f);
    EXPECT_EQ(display->getText(), fromOther);
}

TEST_F(ParamDisplayTest, ChangesOnAnotherThreadWaitForTheIdleTick)
{
    display->setAttachedProperty(&gain);
    frame->idle();
    const std::string before = display->getText();
    const std::vector<int> rowsBefore = inkRows();

    // As host automation on the audio thread would.
    std::thread audio([this] { gain.setValue_Normalized(1.0f); });
    audio.join();
    EXPECT_EQ(display->getText(), before);
    EXPECT_EQ(frame->getDirtyRectCount(), 0);

    frame->idle();
    EXPECT_EQ(display->getText(), rendered(&gain, true));
    EXPECT_NE(display->getText(), before);
    EXPECT_FALSE(display->isDirty());
    EXPECT_FALSE(inkRows().empty());

    // A change posted before the parameter was detached renders nothing afterwards, although
    // rendering it would change the text.
    std::thread again([this] { gain.setValue_Normalized(0.0f); });
    again.join();
    const std::string last = display->getText();
    ASSERT_NE(rendered(&gain, true), last);
    display->setAttachedProperty(nullptr);
    frame->idle();
    EXPECT_EQ(display->getText(), last);
}

TEST_F(ParamDisplayTest, TransparentDisplayDrawsNoBackground)
{
    display->setAttachedProperty(&gain);
    frame->idle();
    EXPECT_EQ(window->windowPixel(22, 22), kBack);
    EXPECT_EQ(window->windowPixel(178, 98), kBack);
    EXPECT_EQ(window->windowPixel(10, 10), kBlackCColor);

    display->setTransparency(true);
    frame->setDirty(true);
    frame->idle();
    EXPECT_EQ(window->windowPixel(22, 22), kBlackCColor);
    EXPECT_EQ(window->windowPixel(178, 98), kBlackCColor);
    // The text is still drawn.
    int ink = 0;
    for (int y = 21; y < 99; ++y)
        for (int x = 21; x < 179; ++x)
            ink += window->windowPixel(x, y) == kBlackCColor ? 0 : 1;
    EXPECT_GT(ink, 0);
}

TEST_F(ParamDisplayTest, CopyKeepsTextAndFlagsButNotTheBinding)
{
    display->setRenderUnits(false);
    display->setAttachedProperty(&gain);
    display->setRenderUnitsInSecondLine(true);
    auto* copy = static_cast<Meruv_ParamDisplay*>(display->newCopy());
    EXPECT_STREQ(copy->getText(), display->getText());
    EXPECT_FALSE(copy->getRenderUnits());
    EXPECT_TRUE(copy->getRenderUnitsInSecondLine());
    EXPECT_TRUE(copy->getPrecise());
    EXPECT_EQ(copy->getBackColor(), kBack);
    EXPECT_EQ(copy->getAttachedProperty(), nullptr);
    copy->forget();
    gain.setValue_Normalized(0.6f);   // the released copy must not be called (sanitizers watch)
}

TEST_F(ParamDisplayTest, ReleasedDisplayIsNoLongerCalled)
{
    auto* loose = new Meruv_ParamDisplay(CRect(0, 0, 50, 20), nullptr, 0);
    loose->setAttachedProperty(&gain);
    loose->forget();
    gain.setValue_Normalized(0.3f);   // a listener left behind would be a use after free
    SUCCEED();
}
