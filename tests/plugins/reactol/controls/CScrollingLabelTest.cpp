// The scrolling label on a headless frame and the fake clock: a name that fits stands centred and
// still, a wider one moves 25 pixels a second whatever the tick period and comes round seamlessly,
// the refresh-rate limits and re-registration, file names from paths, types and copies.
#include "CScrollingLabel.h"

#include <string>

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "ReactolControlsTestSupport.h"

using namespace Meruv;
using Reactol::CScrollingLabel;

namespace ReactolControlsTest {
namespace {

constexpr const char* kName = "Scrolling fingerprint name";

// The name's width in the label's font (the normal font at 10).
double nameWidth(const char* text)
{
    CDrawContext* context = new CDrawContext(nullptr, nullptr, nullptr);
    context->setFont(kNormalFont, 10.0, 0);
    const double width = context->getStringWidth(text);
    context->forget();
    return width;
}

// Counts the calls the timer makes at registration.
class CCountingLabel : public CScrollingLabel
{
public:
    using CScrollingLabel::CScrollingLabel;
    void onTimer(int32_t elapsedMs) override
    {
        registrations += elapsedMs == 0;
        CScrollingLabel::onTimer(elapsedMs);
    }
    int registrations = 0;
};

class CScrollingLabelTest : public ControlsFixture
{
protected:
    // A label at (100, 40), 14 high, as wide as the name plus extra (negative: narrower).
    CScrollingLabel* addLabel(double extra)
    {
        const double width = std::floor(nameWidth(kName) + extra);
        auto* label = new CScrollingLabel(CRect(100, 40, 100 + width, 54), kName, nullptr, 0);
        label->setFontColor(CColor{161, 163, 193, 200});
        return add(label);
    }
    // The window row band of the label, as a string of pixels, for exact comparisons.
    std::vector<CColor> labelPixels(const CScrollingLabel* label) const
    {
        std::vector<CColor> pixels;
        const CRect& r = label->getViewSize();
        for (int y = int(r.top) - 2; y < int(r.bottom) + 2; ++y)
            for (int x = int(r.left) - 30; x < int(r.right) + 30; ++x)
                pixels.push_back(pixel(x, y));
        return pixels;
    }
};

TEST_F(CScrollingLabelTest, NameThatFitsIsCentredAndStill)
{
    CScrollingLabel* label = addLabel(10.0);
    label->setRefreshRate(16);
    frame->idle();
    const std::vector<CColor> start = labelPixels(label);
    const auto [first, last] = inkColumns(label->getViewSize());
    const double left = label->getViewSize().left;
    const double right = label->getViewSize().right;
    EXPECT_NEAR(first - left, right - 1 - last, 2.0);
    EXPECT_GE(first - left, 3.0);

    platform.advance(1500);
    frame->idle();
    EXPECT_EQ(labelPixels(label), start);
    EXPECT_FALSE(label->isDirty());   // a name that fits is not drawn again and again
}

TEST_F(CScrollingLabelTest, WiderNameMoves25PixelsASecondWhateverTheTickPeriod)
{
    struct Case
    {
        int tickMs;
        int ticks;
    };
    const Case cases[] = {{16, 50}, {25, 32}, {40, 20}};   // 800 ms each: 20 pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickMs);
        CScrollingLabel* label = addLabel(-10.0);
        frame->idle();   // measured
        label->onTimer(1);
        frame->idle();
        const std::vector<CColor> before = labelPixels(label);
        for (int i = 0; i < c.ticks; ++i)
            label->onTimer(c.tickMs);
        EXPECT_FLOAT_EQ(label->getOffset(), 20.025f);
        frame->idle();
        // The picture moved exactly 20 pixels to the left inside the label (the gap and the
        // second copy come in from the right).
        const CRect& r = label->getViewSize();
        const int rowLength = int(r.width()) + 60;
        const std::vector<CColor> after = labelPixels(label);
        int moved = 0, compared = 0;
        for (int y = 0; y < 18; ++y) {
            for (int x = 30; x < 30 + int(r.width()) - 40; ++x) {
                ++compared;
                moved += after[size_t(y * rowLength + x)] == before[size_t(y * rowLength + x + 20)];
            }
        }
        EXPECT_EQ(moved, compared);
        frame->removeView(label, true);
    }

    // On the toolkit timer the same holds: 25 pixels after a second.
    CScrollingLabel* label = addLabel(-10.0);
    label->setRefreshRate(16);
    platform.advance(1000);
    EXPECT_NEAR(label->getOffset(), 25.0f, 0.5f);
}

TEST_F(CScrollingLabelTest, ScrollComesRoundSeamlesslyAfterOneBlock)
{
    CScrollingLabel* label = addLabel(-10.0);
    frame->idle();
    const float block = label->getTextWidth() + 15.0f;
    label->onTimer(1);   // a fortieth of a pixel past the start
    frame->idle();
    const std::vector<CColor> nearStart = labelPixels(label);

    label->onTimer(int(block / 0.025f) / 2);
    frame->idle();
    EXPECT_NE(labelPixels(label), nearStart);   // half-way round: another picture

    // One block (and that fortieth of a pixel) on: the picture of the start again, and the count
    // starts anew.
    label->onTimer(int(std::floor(block / 0.025f)) - int(block / 0.025f) / 2);
    EXPECT_GT(label->getOffset(), block);
    EXPECT_LT(label->getOffset(), block + 0.05f);
    EXPECT_EQ(label->getElapsedMs(), 0);
    frame->idle();
    EXPECT_EQ(labelPixels(label), nearStart);
    label->onTimer(16);
    EXPECT_FLOAT_EQ(label->getOffset(), 0.4f);
}

TEST_F(CScrollingLabelTest, RefreshRateIsLimitedAndOnlyANewRequestRegistersAgain)
{
    auto* label = add(new CCountingLabel(CRect(10, 10, 100, 24), "x", nullptr, 0));
    const int listedBefore = getTimerListCount();
    struct Step
    {
        int request;
        int rate;
        int registrations;
    };
    const Step steps[] = {
        {0, 0, 0},       {-3, 0, 0},      {5, 16, 1},      {5, 16, 2},   // 5 is not the stored 16
        {16, 16, 2},     {5000, 1000, 3}, {1000, 1000, 3},               // compared before the limit
        {5000, 1000, 4}, {40, 40, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.request);
        label->setRefreshRate(s.request);
        EXPECT_EQ(label->getRefreshRate(), s.rate);
        EXPECT_EQ(label->registrations, s.registrations);
    }
    EXPECT_EQ(getTimerListCount(), listedBefore + 1);
    auto* copy = static_cast<CScrollingLabel*>(label->newCopy());
    EXPECT_EQ(copy->getRefreshRate(), 40);
    EXPECT_EQ(getTimerListCount(), listedBefore + 1);   // the copy is not registered
    copy->forget();
    frame->removeView(label, true);   // destroyed: off the timer
    platform.advance(100);
    EXPECT_EQ(getTimerListCount(), listedBefore);
}

TEST_F(CScrollingLabelTest, SetTextShowsTheFileNameOfAPath)
{
    auto* label = add(new CScrollingLabel(CRect(100, 40, 228, 54), "no fingerprint", nullptr, 0));
    auto* reference = add(new CScrollingLabel(CRect(100, 70, 228, 84), "Song A", nullptr, 0));
    label->setText("/home/someone/.local/share/Reactol/Fingerprints/Song A.Fingerprint");
    EXPECT_STREQ(label->getScrollText(), "Song A");
    frame->idle();
    EXPECT_EQ(differingPixels(CPoint(100, 40), CPoint(100, 70), 128, 14), 0);
    EXPECT_STREQ(reference->getScrollText(), "Song A");

    label->setText(nullptr);
    EXPECT_STREQ(label->getScrollText(), "Song A");
    label->setText("C:\\Fingerprints\\Old.fingerprint");
    EXPECT_STREQ(label->getScrollText(), "Old");
    const std::string longName = "/f/" + std::string(300, 'n') + ".Fingerprint";
    label->setText(longName.c_str());
    EXPECT_EQ(std::string(label->getScrollText()), std::string(255, 'n'));
}

TEST_F(CScrollingLabelTest, TypesAndCopy)
{
    CScrollingLabel label(CRect(0, 0, 100, 14), "x", nullptr, 0);
    for (const char* name :
         {"CScrollingLabel", "Meruv_Label", "CTextLabel", "CParamDisplay", "CControl", "CView"})
        EXPECT_TRUE(label.isTypeOf(name)) << name;
    EXPECT_FALSE(label.isTypeOf("COptionMenu"));
    EXPECT_STREQ(label.getClassName(), "CScrollingLabel");
    label.setText("/a/Name.Fingerprint");
    label.onTimer(400);
    auto* copy = static_cast<CScrollingLabel*>(label.newCopy());
    EXPECT_STREQ(copy->getScrollText(), "Name");
    EXPECT_EQ(copy->getElapsedMs(), label.getElapsedMs());
    EXPECT_EQ(copy->getOffset(), label.getOffset());
    EXPECT_STREQ(copy->getText(), "x");
    copy->forget();
}

}   // namespace
}   // namespace ReactolControlsTest
