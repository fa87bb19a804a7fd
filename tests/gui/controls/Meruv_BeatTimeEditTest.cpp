// The beat-time box: the note-length menu at the host tempo, limited to the parameter's range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "COptionMenu.h"
#include "Meruv_BeatTimeEdit.h"
#include "ValueBoxTestSupport.h"

using namespace Meruv;
using namespace Meruv::ValueBoxTest;

namespace {

// The frame supplies the tempo and the parameter the range, 1 to 2000 ms with a start value of
// 100. Each right click reads both again, so a test can change either between clicks.
struct BeatTimeFixture : public ::testing::Test
{
    BeatTimeFixture()
    {
        setUpParameter(delay, "delay", Tarsis::kUnitMilliseconds, 1.0f, 2000.0f, 250.0f, 100.0f);
        box = new Meruv_BeatTimeEdit(CRect(10, 10, 90, 30), nullptr, 3, "", &delay);
        frame.frame->addView(box);
    }
    // Opens the menu with a right click and chooses the entry titled choice (nothing when null
    // or not offered); records the titles offered ("-" for a separator).
    int64_t rightClick(const char* choice)
    {
        // Cleared first, so that a click which opens no menu leaves the list empty instead of
        // showing the titles of the click before.
        titles.clear();
        platform.setMenuScript([this, choice](COptionMenu* menu) {
            // Left as constructed, the answer dismisses the menu; only a matching title fills it
            // in. The loop runs on after a match so that every title is recorded.
            COptionMenuChoice answer;
            const std::vector<CMenuItem*>& items = menu->getItems();
            for (size_t i = 0; i < items.size(); ++i) {
                const std::string title = items[i]->isSeparator() ? "-" : items[i]->getTitle();
                titles.push_back(title);
                if (choice != nullptr && title == choice) {
                    answer.menu = menu;
                    answer.index = int32_t(i);
                }
            }
            return answer;
        });
        return box->onMouseDown(CPoint(20, 20), kRButton);
    }

    // The parameter outlives the frame and so the box that listens to it.
    CHeadlessPlatform platform;
    Tarsis::ParameterProperty delay;
    BoxFrame frame{platform};
    // Handed to the frame with addView(); the fixture keeps a plain pointer and never deletes it.
    Meruv_BeatTimeEdit* box;
    std::vector<std::string> titles;
};

}   // namespace

TEST_F(BeatTimeFixture, OffersTheNoteLengthsThatFitTheRangeAtTheTempo)
{
    EXPECT_EQ(rightClick(nullptr), kMouseDownNoTarget);
    // Three groups: plain, dotted and triplet. At 2000 ms for 1/1, that length just fits the upper
    // limit, while 1/1D would be 3000 ms and is left out. 1/1T, about 1333 ms, fits again.
    const std::vector<std::string> expected = {
        "1/256",  "1/128",  "1/64",  "1/32",  "1/16",  "1/8",  "1/4",  "1/2",  "1/1", "-",
        "1/256D", "1/128D", "1/64D", "1/32D", "1/16D", "1/8D", "1/4D", "1/2D", "-",   "1/256T",
        "1/128T", "1/64T",  "1/32T", "1/16T", "1/8T",  "1/4T", "1/2T", "1/1T",
    };
    EXPECT_EQ(titles, expected);
    EXPECT_FLOAT_EQ(delay.getCurrentValue(), 100.0f);   // dismissed: nothing changes
}

TEST_F(BeatTimeFixture, TheChosenLengthBecomesThePlainValue)
{
    struct Case
    {
        const char* choice;
        float milliseconds;
    };
    // With 1/1 at 2000 ms, 1/8 is 250 ms and its dotted form 1.5 times that, 375 ms; a triplet
    // takes two thirds. 1/2D has to stay last, because the text check after the loop looks for
    // 1500.
    const Case cases[] = {
        {"1/8D", 375.0f}, {"1/256", 7.8125f}, {"1/1", 2000.0f}, {"1/1T", 4000.0f / 3.0f}, {"1/2D", 1500.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(rightClick(c.choice), kMouseDownTakenNoCapture);
        EXPECT_NEAR(delay.getCurrentValue(), c.milliseconds, 1e-3f);
    }
    // The box shows the new value, and the menu left no focus behind.
    EXPECT_NE(std::string(box->getText()).find("1500"), std::string::npos) << box->getText();
    EXPECT_NE(frame.frame->getFocusView(), box->getMenu());
}

TEST_F(BeatTimeFixture, TheMenuFollowsTheTempoAndOffersNothingWithoutOne)
{
    frame.frame->tempo = 60.0f;   // lengths double: 1/1 is 4000 ms, out of range
    rightClick("1/2");
    EXPECT_FLOAT_EQ(delay.getCurrentValue(), 2000.0f);
    // The plain group now ends at 1/2, exactly 2000 ms, so the separator moves up from index 9 to
    // 8.
    EXPECT_EQ(titles[7], "1/2");
    EXPECT_EQ(titles[8], "-");

    for (float tempo :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(tempo);
        frame.frame->tempo = tempo;
        // Put back on every pass, since the click at 60 bpm left 2000 here and the last check
        // needs a known value.
        delay.setValue(100.0f);
        EXPECT_EQ(rightClick("4/1"), kMouseDownNoTarget);
        // Only the two separators between the groups remain, so the requested title finds no match
        // and the menu counts as dismissed.
        EXPECT_EQ(titles, (std::vector<std::string>{"-", "-"}));
        EXPECT_FLOAT_EQ(delay.getCurrentValue(), 100.0f);
    }
}

TEST_F(BeatTimeFixture, LengthsOfTags)
{
    struct Case
    {
        long tag;
        float tempo;
        float milliseconds;
    };
    // The hundreds pick plain, dotted or triplet, and the rest picks the length, halving with each
    // step: 3 is 1/1, so 106 is 1/8D, 250 x 1.5 = 375 ms. Tag 1 gives 8000 ms because no parameter
    // range applies here. Tags outside the groups and unusable tempos give 1 ms.
    const Case cases[] = {
        {3, 120.0f, 2000.0f},
        {106, 120.0f, 375.0f},
        {205, 120.0f, 1000.0f / 3.0f},
        {1, 120.0f, 8000.0f},
        {300, 120.0f, 1.0f},
        {-1, 120.0f, 1.0f},
        {5, 0.0f, 1.0f},
        {5, std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const float length = Meruv_BeatTimeEdit::lengthOfTag(c.tag, c.tempo);
        EXPECT_TRUE(std::isfinite(length));
        EXPECT_NEAR(length, c.milliseconds, 1e-3f);
    }
}

TEST_F(BeatTimeFixture, OtherPressesAreTheValueBoxs)
{
    EXPECT_EQ(box->onMouseDown(CPoint(20, 20), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(box->onMouseDown(CPoint(20, 20), kRButton | kShift), kMouseDownNoTarget);
    // Checked before the double click, so it covers the plain left press and the right press with
    // Shift.
    EXPECT_EQ(platform.getMenusOpened(), 0);
    EXPECT_EQ(box->onMouseDown(CPoint(20, 20), kLButton | kDoubleClick), kMouseDownTakenNoCapture);
    EXPECT_NE(platform.getTextField(), nullptr);
    EXPECT_TRUE(box->isTypeOf("Meruv_TextEdit"));

    // Without a frame or a parameter the right click has nothing to offer.
    Meruv_BeatTimeEdit loose(CRect(0, 0, 10, 10), nullptr, 0, "", nullptr);
    EXPECT_EQ(loose.onMouseDown(CPoint(1, 1), kRButton), kMouseDownNoTarget);
}
