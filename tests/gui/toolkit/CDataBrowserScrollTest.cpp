// A data browser of 200 rows scrolled by the wheel, by dragging the thumb and by paging with
// auto-repeat on the fake clock.
#include "CDataBrowser.h"
#include "CDataBrowserView.h"
#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"
#include "DataBrowserTestSupport.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

using namespace Meruv;
using namespace Meruv::DataBrowserTest;
using namespace Meruv::ToolkitTest;

namespace {

// The browser at (10, 10), 207 x 221, with a header 20 high and a vertical scrollbar 16 wide: the
// rows show in frame x 10 to 200, y 30 to 230 (200 high, 10 rows), over content 3999 high, so the
// content scrolls by up to 3799. The scrollbar's track runs from frame y 32 to 228 (196 long) and
// its thumb is 200 x 200 / 3999 long.
struct BigTableFixture : public ::testing::Test
{
    BigTableFixture() : h(platform, CRect(0, 0, 300, 300))
    {
        source = new CTableSource(200, {{50}, {60}, {70}});
        browser =
            new CDataBrowser(CRect(10, 10, 217, 231), h.frame, source,
                             CScrollView::kVerticalScrollbarStyle | CScrollView::kNoFrameStyle | kDrawHeader);
        h.frame->addView(browser);
        h.tick();
    }
    ~BigTableFixture() override { source->forget(); }

    CScrollViewScrollbar* scrollbar() const { return browser->getVerticalScrollbar(); }
    double appliedY() const { return browser->getContainer()->getAppliedOffset().y; }
    double targetY() const { return browser->getContainer()->getTargetOffset().y; }
    // Redraws until the glide has ended; answers how many it took.
    int settle()
    {
        int redraws = 0;
        while (browser->getContainer()->isDirty() && redraws < 100) {
            h.tick();
            ++redraws;
        }
        return redraws;
    }
    // The row that a click just inside the top of the visible rows reaches.
    std::string rowAtTop()
    {
        source->log.clear();
        h.window->click(CPoint(20, 31));
        for (const std::string& line : source->log) {
            if (line.rfind("down ", 0) == 0)
                return line;
        }
        return "";
    }

    CHeadlessPlatform platform;
    HeadlessFrame h;
    CTableSource* source;
    CDataBrowser* browser;
};

constexpr double kRange = 3799.0;
constexpr double kThumb = 200.0 * 200.0 / 3999.0;

}   // namespace

TEST_F(BigTableFixture, LaysOutUnderTheHeaderAndShowsTheFirstRows)
{
    CRect content;
    EXPECT_EQ(browser->getScrollViewSize(content), CRect(0, 20, 190, 220));
    EXPECT_EQ(scrollbar()->getViewSize(), CRect(191, 20, 207, 220));
    EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 180, 3999));
    EXPECT_EQ(browser->getDataView()->getViewSize(), CRect(0, 0, 180, 3999));
    EXPECT_NEAR(scrollbar()->getScrollerLength(), kThumb, 1e-9);
    EXPECT_EQ(h.window->windowPixel(20, 20), kYellowCColor);   // header
    EXPECT_EQ(h.window->windowPixel(20, 40), kEvenRowColor);   // row 0
    EXPECT_EQ(h.window->windowPixel(20, 60), kOddRowColor);    // row 1
    EXPECT_EQ(h.window->windowPixel(195, 40), kBlackCColor);   // right of the last column
    // Only the rows that show were drawn, not all 600 cells.
    EXPECT_LE(source->drawnCells, 3 * 11);
}

TEST_F(BigTableFixture, WheelGlidesTheRowsAndAcceleratesCloseEvents)
{
    platform.advance(500);
    EXPECT_TRUE(h.window->wheel(CPoint(100, 100), 0.0f, -1.0f));
    EXPECT_EQ(targetY(), std::trunc(14.0 / 3999.0 * kRange));   // 13 pixels
    EXPECT_EQ(appliedY(), 0.0);
    h.tick();
    EXPECT_EQ(appliedY(), std::floor(0.3 * 13.0));
    settle();
    EXPECT_GE(appliedY(), 12.0);
    EXPECT_EQ(browser->getDataView()->getViewSize().top, -appliedY());

    // Back to back, each step goes 214 / 14 times as far.
    for (int step = 0; step < 5; ++step)
        h.window->wheel(CPoint(100, 100), 0.0f, -1.0f);
    const double target = std::trunc((14.0 + 5.0 * 214.0) / 3999.0 * kRange);
    EXPECT_EQ(targetY(), target);
    settle();
    EXPECT_NEAR(appliedY(), target, 1.0);
    EXPECT_EQ(rowAtTop(), "down " + std::to_string(long(appliedY() + 1.0) / 20) + ",0");
    h.tick();
    EXPECT_EQ(h.window->windowPixel(20, 31), kBlueCColor);   // the clicked row is selected
}

TEST_F(BigTableFixture, DraggingTheThumbMovesTheRowsAtOnce)
{
    // The thumb spans frame y 32 to 42; grabbed 5 below its top and moved down by 93 pixels.
    EXPECT_EQ(h.window->mouseDown(CPoint(209, 37)), kMouseDownCaptured);
    h.window->mouseMove(CPoint(209, 130), kLButton);
    const double value = 93.0 / (196.0 - kThumb);
    EXPECT_NEAR(scrollbar()->getValue(), value, 1e-6);
    EXPECT_EQ(appliedY(), std::trunc(value * kRange));
    EXPECT_EQ(browser->getDataView()->getViewSize().top, -appliedY());
    h.window->mouseMove(CPoint(209, 400), kLButton);   // past the end
    EXPECT_EQ(appliedY(), kRange);
    h.window->mouseUp(CPoint(209, 400));
    EXPECT_EQ(rowAtTop(), "down 190,0");   // the last ten rows show
    EXPECT_EQ(settle(), 1);                // nothing was left to glide
}

TEST_F(BigTableFixture, PagingRepeatsOnTheClockWhileTheButtonIsHeld)
{
    const float page = float(kThumb / 196.0);
    h.window->mouseDown(CPoint(209, 220));   // in the track, below the thumb
    struct Wait
    {
        uint32_t ms;
        int pages;
    };
    const Wait waits[] = {{0, 1}, {249, 1}, {1, 2}, {99, 2}, {1, 3}, {100, 4}, {100, 5}};
    for (const Wait& wait : waits) {
        platform.advance(wait.ms);
        EXPECT_NEAR(scrollbar()->getValue(), float(wait.pages) * page, 1e-5f) << platform.milliseconds();
    }
    h.window->mouseUp(CPoint(209, 220));
    platform.advance(1000);
    EXPECT_NEAR(scrollbar()->getValue(), 5.0f * page, 1e-5f);
    // Paging glides: the rows arrive over several redraws.
    const double target = targetY();
    EXPECT_EQ(target, std::trunc(double(scrollbar()->getValue()) * kRange + 1e-4));
    EXPECT_GT(settle(), 5);
    EXPECT_NEAR(appliedY(), target, 1.0);
}
