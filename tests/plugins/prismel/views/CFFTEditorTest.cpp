// The filter display: pages and edit styles, wheel zoom around the mouse and its limits, the dB
// labels after a scroll, FFT sizes, and its own outline and scrollbar.
#include "CFFTEditor.h"
#include "CDisplayTopMenu.h"
#include "CFFTBackgroundDraw.h"
#include "CFFTEditView.h"
#include "CFFTEdit_Free.h"
#include "CScrollViewScrollbar.h"
#include "CZoomScrollView.h"
#include "PrismelDisplayAxes.h"
#include "PrismelViewMessages.h"
#include "PrismelViewTestSupport.h"

#include <cmath>

using namespace Meruv;
using namespace PrismelViewTest;
using Prismel::CFFTEditor;
using Prismel::CFXFEQ1;

namespace {

constexpr double kLeft = 140.0;   // where the editor puts the display
constexpr double kTop = 66.0;

class FilterDisplayTest : public ViewFixture
{
protected:
    FilterDisplayTest()
    {
        display = add(new CFFTEditor(CRect(kLeft, kTop, kLeft + 420, kTop + 229), effect.get(), frame));
        scroll = display->getScrollView();
    }
    // The screen x of a content position, as the display shows it now.
    double screenX(double contentX) const
    {
        return kLeft + scroll->getViewSize().left + scroll->getScrollOffset().x + contentX;
    }
    // The 1 kHz grid line in content coordinates, as the background draws it.
    double gridLineX(float hz) const
    {
        const float width = float(display->getSpectrumView()->getViewSize().width());
        return double(int(Prismel::positionOfFrequency(hz, width - 1.0f))) + 0.5;
    }
    // Which of the eight editors show (free views first).
    std::vector<int> shownViews() const
    {
        std::vector<int> shown;
        for (int k = 0; k < Prismel::kNumFilters; ++k) {
            if (display->getFreeView(k)->isVisible())
                shown.push_back(k);
            if (display->getEQView(k)->isVisible())
                shown.push_back(10 + k);
        }
        return shown;
    }
    void wheel(double x, float distance) { window->wheel(CPoint(x, kTop + 100), 0.0f, distance); }

    CFFTEditor* display = nullptr;
    Prismel::CZoomScrollView* scroll = nullptr;
};

TEST_F(FilterDisplayTest, PagesShowTheEditorOfTheSelectedFiltersStyle)
{
    EXPECT_EQ(display->getDisplayRect(), CRect(0, 32, 420, 215));
    struct Case
    {
        int page;
        int styleOfSelected;
        bool displayShown;
        std::vector<int> shown;   // free view k, or 10 + k for EQ view k
    };
    const Case cases[] = {
        {0, 0, true, {0}}, {2, 0, true, {2}}, {2, 1, true, {12}}, {5, 0, false, {}}, {3, 1, true, {13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        editState().selectedFilter = std::min(c.page, 3);
        editState().editStyle[std::min(c.page, 3)] = c.styleOfSelected;
        display->onButtonBarChanged(c.page);
        EXPECT_EQ(display->isVisible(), c.displayShown);
        if (c.displayShown) {
            EXPECT_EQ(shownViews(), c.shown);
            EXPECT_EQ(display->getTopMenu()->getCurrentFilter(), c.page);
        } else {
            EXPECT_TRUE(shownViews().empty());
        }
    }
    // Page 5 hid the whole display: nothing of it is drawn.
    display->onButtonBarChanged(5);
    redrawAll();
    int drawn = 0;
    for (int x = 150; x < 550; x += 7)
        for (int y = 70; y < 290; y += 7)
            drawn += lit(at(x, y)) ? 1 : 0;
    EXPECT_EQ(drawn, 0);

    // The effect announcing a style change switches the views at once.
    display->onButtonBarChanged(1);
    editState().selectedFilter = 1;
    editState().editStyle[1] = CFXFEQ1::kEditStyleEQ;
    frame->notify(nullptr, Prismel::kEditModeChanged);
    EXPECT_EQ(shownViews(), std::vector<int>{11});
}

TEST_F(FilterDisplayTest, WheelZoomKeepsTheFrequencyUnderTheMouse)
{
    struct Case
    {
        float hz;
        float distance;
        int steps;
    };
    const Case cases[] = {{1000.0f, 1.0f, 1}, {1000.0f, 1.0f, 8}, {200.0f, 1.0f, 5}, {1000.0f, -1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " x" << c.steps << " " << c.distance);
        for (int i = 0; i < c.steps; ++i) {
            const double mouse = std::floor(screenX(gridLineX(c.hz)));
            wheel(mouse, c.distance);
            EXPECT_NEAR(screenX(gridLineX(c.hz)), mouse + 0.5, 1.0);
        }
    }
    redrawAll();
    saveShot("filter-display-zoomed");
}

TEST_F(FilterDisplayTest, ZoomStopsAtOneHundredfoldAndAtTheWholeRange)
{
    const float base = scroll->getBaseWidth();
    EXPECT_EQ(base, 419.0f);
    for (int i = 0; i < 60; ++i)
        wheel(kLeft + 300, 1.0f);
    EXPECT_FLOAT_EQ(scroll->getZoomFactor(), 0.01f);
    EXPECT_NEAR(scroll->getContainerSize().width(), 100.0 * base, 0.1);
    EXPECT_NEAR(display->getSpectrumView()->getViewSize().width(), 100.0 * base, 0.1);
    EXPECT_LT(scroll->getScrollOffset().x, -1000.0);
    EXPECT_GT(scroll->getHorizontalScrollbar()->getValue(), 0.0f);
    for (int i = 0; i < 60; ++i)
        wheel(kLeft + 300, -1.0f);
    EXPECT_FLOAT_EQ(scroll->getZoomFactor(), 1.0f);
    EXPECT_EQ(scroll->getScrollOffset().x, 0.0);
    EXPECT_EQ(scroll->getHorizontalScrollbar()->getValue(), 0.0f);
    EXPECT_EQ(display->getFreeView(0)->getViewSize().width(), base);
}

TEST_F(FilterDisplayTest, LeftOfTwentyHertzCountsAsTwentyHertz)
{
    for (int i = 0; i < 5; ++i)
        wheel(kLeft + 200, 1.0f);
    scroll->setScrollOffset(CPoint(0, 0));
    // 5 pixels left of the content's start: 20 Hz keeps its place there, 5 pixels left of the mouse.
    scroll->onWheel(CPoint(-5, 100), kMouseWheelAxisY, 1.0f, 0);
    EXPECT_EQ(scroll->getScrollOffset().x, -5.0);
}

TEST_F(FilterDisplayTest, DecibelLabelsStayAtTheVisibleLeftEdge)
{
    for (int i = 0; i < 10; ++i)
        wheel(kLeft + 400, 1.0f);
    ASSERT_LT(scroll->getScrollOffset().x, -100.0);
    redrawAll();
    // The content moves by whole pixels.
    EXPECT_EQ(display->getSpectrumView()->getParentLeft(), std::floor(float(scroll->getScrollOffset().x)));
    // The "+18" label above its line, in the first 22 pixels of what shows.
    const double top = kTop + 21.0;
    int drawn = 0;
    for (int x = 1; x < 22; ++x)
        for (int y = 18; y < 32; ++y)
            drawn += lit(at(kLeft + x, top + y), 60) ? 1 : 0;
    EXPECT_GT(drawn, 10);
}

TEST_F(FilterDisplayTest, SizeChangesReachEveryView)
{
    EXPECT_EQ(display->getSpectrumView()->getFFTSize(), 1024);
    ASSERT_TRUE(effect->setFFTSize(2048));
    display->setFFTSize(12345);   // the argument is not used
    EXPECT_EQ(display->getSpectrumView()->getFFTSize(), 2048);
    for (int k = 0; k < Prismel::kNumFilters; ++k) {
        EXPECT_EQ(display->getFreeView(k)->getFFTSize(), 2048);
        EXPECT_EQ(display->getEQView(k)->getFFTSize(), 2048);
    }
    // Without an effect: 256 points, and no refresh.
    auto* alone = add(new CFFTEditor(CRect(0, 0, 420, 229), nullptr, frame));
    EXPECT_EQ(alone->getSpectrumView()->getFFTSize(), 256);
    EXPECT_FALSE(alone->getSpectrumView()->updateFFTData());
}

TEST_F(FilterDisplayTest, DrawsItsOutlineAndScrollbar)
{
    redrawAll();
    saveShot("filter-display");
    // The outline runs along the display rectangle; the scrollbar's track lies under the content.
    EXPECT_TRUE(lit(at(kLeft + 200, kTop + 32), 10));
    EXPECT_TRUE(lit(at(kLeft, kTop + 36), 10));
    const CRect bar = scroll->getHorizontalScrollbar()->getViewSize();
    const double barY = kTop + scroll->getViewSize().top + bar.top + bar.height() / 2.0;
    EXPECT_TRUE(lit(at(kLeft + 200, barY), 10));
}

TEST_F(FilterDisplayTest, LiveSpectrumUnderTheCurves)
{
    // Two tones through the effect, a curve drawn over them, then the same filter EQ-like.
    std::vector<float> tones = SweeplingHostTest::sine(16384, 300.0, 44100.0, 0.3f);
    const std::vector<float> high = SweeplingHostTest::sine(16384, 5000.0, 44100.0, 0.05f);
    for (size_t i = 0; i < tones.size(); ++i)
        tones[i] += high[i];
    PrismelTest::render(*effect, tones);
    for (int i = 0; i < 20; ++i)
        display->updateFFTData();
    window->mouseDown(CPoint(kLeft + 150, kTop + 80));
    window->mouseMove(CPoint(kLeft + 300, kTop + 150), Meruv::kLButton);
    window->mouseUp(CPoint(kLeft + 300, kTop + 150));
    redrawAll();
    saveShot("filter-display-spectrum");
    // The 300 Hz tone stands above the area where nothing sounds (20 Hz).
    const double toneX = kLeft + Prismel::positionOfFrequency(300.0f, float(kContentWidth));
    int toneHeight = 0, quietHeight = 0;
    for (double y = kTop + 40; y < kTop + 200; y += 1.0) {
        toneHeight += lit(at(toneX, y), 30) ? 1 : 0;
        quietHeight += lit(at(kLeft + 3, y), 30) ? 1 : 0;
    }
    EXPECT_GT(toneHeight, quietHeight + 20);

    editState().editStyle[0] = CFXFEQ1::kEditStyleEQ;
    effect->getConverter(0).getPoint(1)->gain = 9.0f;
    effect->getConverter(0).getPoint(3)->gain = -15.0f;
    effect->updateSpectrumMultiplierFromEQ(0);
    display->applyVisibilityRule();
    redrawAll();
    saveShot("filter-display-eq");
}

}   // namespace
