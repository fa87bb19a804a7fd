// The scroll view: layout, scrollbar values to offsets (gliding or at once), keeping the visible
// area, making a rectangle visible, wheel routing, clicks and pixels of scrolled content.
#include "CScrollView.h"
#include "CDrawContext.h"
#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"
#include "IBackgroundDrawer.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Meruv;
using namespace Meruv::ToolkitTest;

namespace {

// Without the frame style the content loses its one-pixel margin and starts at the view's own
// origin, which keeps the coordinates in the tests simple.
constexpr long kVerticalOnly = CScrollView::kVerticalScrollbarStyle | CScrollView::kNoFrameStyle;

// A scroll view at (10, 10) whose content area is 100 x 200 (a vertical scrollbar 16 wide on the
// right) over content 100 x 1000 holding ten bands 100 high, alternately red and green.
struct ScrollViewFixture : public ::testing::Test
{
    explicit ScrollViewFixture(long style = kVerticalOnly) : h(platform, CRect(0, 0, 300, 300))
    {
        // The width of 117 is made up of 100 for the content, one pixel and the 16 of the
        // scrollbar; the height of 201 is 200 and one pixel. The scrollbar uses the full 201,
        // which is why the thumb lengths below are computed from 201 and the scroll range from
        // 200.
        view = new CScrollView(CRect(10, 10, 127, 211), CRect(0, 0, 100, 1000), h.frame, style);
        view->setTransparency(true);
        for (int band = 0; band < 10; ++band) {
            bands[band] = new CProbeView(("band" + std::to_string(band)).c_str(),
                                         CRect(0, band * 100, 100, band * 100 + 100), &log,
                                         band % 2 == 0 ? kRedCColor : kGreenCColor);
            // The bands refuse the wheel, so it passes on to the scrollbars unless a test changes
            // this.
            bands[band]->wheelAnswer = false;
            view->addView(bands[band]);
        }
        h.frame->addView(view);
        // Draws once, so that each test starts with a clean view and later redraws come only from
        // what the test does.
        h.tick();
    }

    // Only kThumbDrag is treated differently. For any other reason the value is set and the view
    // is told directly, with no drag in progress, which makes the view glide unless immediate
    // scrolling is on.
    void setVertical(float value, int reason)
    {
        CScrollViewScrollbar* scrollbar = view->getVerticalScrollbar();
        if (reason == CScrollViewScrollbar::kThumbDrag) {
            // A real drag: grab the thumb and move it to where it shows `value`.
            const float before = scrollbar->getValue();
            const CRect start = scrollbar->getScrollerRect();
            // Sets the value for a moment, just to read where the thumb would lie, then puts it
            // back so that the drag starts from the real position. This works because setValue()
            // alone does not tell the view; the other branch has to call valueChanged() itself.
            scrollbar->setValue(value);
            const CRect target = scrollbar->getScrollerRect();
            scrollbar->setValue(before);
            const CPoint grip(start.left + 5, start.top + 5);
            scrollbar->onMouseDown(grip, kLButton);
            // Moves the pointer by exactly the distance between the two thumb positions, since the
            // thumb keeps its distance to the pointer while it is dragged.
            scrollbar->onMouseMoved(CPoint(grip.x, grip.y + (target.top - start.top)), kLButton);
            scrollbar->onMouseUp(grip, kLButton);
        } else {
            scrollbar->setValue(value);
            view->valueChanged(scrollbar);
        }
    }

    // The offset the children have really been moved by. While gliding it lags behind
    // getTargetOffset().
    double appliedY() const { return view->getContainer()->getAppliedOffset().y; }

    CHeadlessPlatform platform;
    HeadlessFrame h;
    EventLog log;
    CScrollView* view;
    CProbeView* bands[10];
};

}   // namespace

TEST(CScrollViewTest, ScrollbarsAndContentAreLaidOutByStyle)
{
    struct Case
    {
        const char* name;
        long style;
        CRect horizontal;   // empty: none
        CRect vertical;
        CRect content;
    };
    using S = CScrollView;
    // In a view of 200 x 100 a scrollbar 16 wide starts at 200 - 16 = 184 and the content ends one
    // pixel before it, at 183. A horizontal scrollbar starts at 84 and the content runs right up
    // to it. With both, each reaches one pixel into the other, to 185 and 85.
    const Case cases[] = {
        {"frame margin only", 0, CRect(), CRect(), CRect(1, 1, 198, 98)},
        {"no frame", S::kNoFrameStyle, CRect(), CRect(), CRect(0, 0, 199, 99)},
        {"vertical right", S::kVerticalScrollbarStyle, CRect(), CRect(184, 0, 200, 100),
         CRect(1, 1, 183, 98)},
        {"vertical left", S::kVerticalScrollbarStyle | S::kVerticalScrollbarLeftStyle, CRect(),
         CRect(0, 0, 16, 100), CRect(17, 1, 198, 98)},
        {"horizontal", S::kHorizontalScrollbarStyle, CRect(0, 84, 200, 100), CRect(), CRect(1, 1, 198, 84)},
        {"both", S::kHorizontalScrollbarStyle | S::kVerticalScrollbarStyle, CRect(0, 84, 185, 100),
         CRect(184, 0, 200, 85), CRect(1, 1, 183, 84)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScrollView* view = new CScrollView(CRect(0, 0, 200, 100), CRect(0, 0, 400, 400), nullptr, c.style);
        EXPECT_EQ(view->getHorizontalScrollbar() != nullptr, !c.horizontal.isEmpty());
        EXPECT_EQ(view->getVerticalScrollbar() != nullptr, !c.vertical.isEmpty());
        if (view->getHorizontalScrollbar() != nullptr) {
            EXPECT_EQ(view->getHorizontalScrollbar()->getViewSize(), c.horizontal);
            EXPECT_EQ(view->getHorizontalScrollbar()->getDirection(), kHorizontalScrollbar);
            EXPECT_EQ(view->getHorizontalScrollbar()->getTag(), 0);
        }
        if (view->getVerticalScrollbar() != nullptr) {
            EXPECT_EQ(view->getVerticalScrollbar()->getViewSize(), c.vertical);
            EXPECT_EQ(view->getVerticalScrollbar()->getTag(), 1);
        }
        CRect content;
        EXPECT_EQ(view->getScrollViewSize(content), c.content);
        EXPECT_EQ(view->getContainerVisibleSize(), CRect(0, 0, c.content.width(), c.content.height()));
        // The bit has to read as set in each case, also for a style passed in as 0. The style read
        // back therefore does not tell whether the content has its one-pixel margin.
        EXPECT_TRUE((view->getStyle() & S::kNoFrameStyle) != 0);
        EXPECT_TRUE(view->getContainer()->getTransparency());
        view->forget();
    }
}

TEST_F(ScrollViewFixture, WheelAndPagingGlideThirtyPercentPerRedrawAThumbDragJumps)
{
    setVertical(0.5f, CScrollViewScrollbar::kPaging);   // asks for a vertical offset of 400
    // The scroll range is the content height less the visible height, 1000 - 200 = 800, and half
    // of it is 400. Only the target changes here; the children stay until the next redraw.
    EXPECT_EQ(view->getContainer()->getTargetOffset(), CPoint(0, 400));
    EXPECT_EQ(appliedY(), 0.0);
    // After n redraws the position is 400 x (1 - 0.7^n), cut to whole pixels only when applied.
    // The fourth step gives 303.96 and shows as 303. Carrying on from the cut values instead would
    // stall at 397.
    const double expected[] = {120.0, 204.0, 262.0, 303.0, 332.0};
    for (double y : expected) {
        h.tick();
        EXPECT_EQ(appliedY(), y);
    }
    int redraws = 5;
    // The container stays dirty as long as it has to glide on, so each redraw brings about the
    // next. The limit of 50 ends the loop if it never comes to rest.
    while (view->getContainer()->isDirty() && redraws < 50) {
        h.tick();
        ++redraws;
    }
    // Within a pixel of the target after 17 steps of 30 %; the redraw after them ends clean.
    EXPECT_EQ(redraws, 18);
    // The glide stops less than a pixel short of 400, at about 399.07, and is not snapped to the
    // target. Band 4 thus starts at y 1.
    EXPECT_EQ(appliedY(), 399.0);
    EXPECT_EQ(bands[4]->getViewSize(), CRect(0, 1, 100, 101));   // content y 400 shows at the top

    // No tick follows: a drag moves the children inside the notification itself, and it lands on
    // the exact offset.
    setVertical(0.0f, CScrollViewScrollbar::kThumbDrag);
    EXPECT_EQ(appliedY(), 0.0);
    EXPECT_EQ(view->getScrollOffset(), CPoint(0, 0));
    EXPECT_EQ(bands[0]->getViewSize(), CRect(0, 0, 100, 100));
    setVertical(0.5f, CScrollViewScrollbar::kThumbDrag);
    EXPECT_EQ(appliedY(), 400.0);

    // The immediate-scroll flag (and the style bit) jump for any reason.
    view->setImmediateScroll(true);
    setVertical(0.25f, CScrollViewScrollbar::kWheel);
    EXPECT_EQ(appliedY(), 200.0);
}

TEST_F(ScrollViewFixture, ScrolledContentShowsAndTakesClicksWhereItNowIs)
{
    EXPECT_EQ(h.window->windowPixel(50, 50), kRedCColor);      // band 0
    EXPECT_EQ(h.window->windowPixel(50, 150), kGreenCColor);   // band 1
    // 50 / 800 of the range scrolls by 50 pixels. The view starts at window y 10, so band 1, from
    // content y 100, now starts at 10 + 100 - 50 = 60.
    setVertical(50.0f / 800.0f, CScrollViewScrollbar::kThumbDrag);
    h.tick();
    // Content y 50 now shows at the top: band 0 down to 60, then band 1.
    EXPECT_EQ(h.window->windowPixel(50, 55), kRedCColor);
    EXPECT_EQ(h.window->windowPixel(50, 65), kGreenCColor);
    EXPECT_EQ(h.window->windowPixel(50, 165), kRedCColor);
    // Nothing is drawn outside the content area.
    EXPECT_EQ(h.window->windowPixel(50, 212), kBlackCColor);

    log.clear();
    h.window->click(CPoint(50, 65));
    ASSERT_FALSE(log.empty());
    // rfind() with position 0 tests for a prefix. Window y 65 is content y 105, so the first view
    // to log anything must be band 1.
    EXPECT_EQ(log.front().rfind("band1:", 0), 0u) << log.front();
}

TEST_F(ScrollViewFixture, KeepingTheVisibleAreaWhenTheContentGrows)
{
    view->getVerticalScrollbar()->setValue(0.5f);
    view->setContainerSize(CRect(0, 0, 100, 2000), true);
    // The offset of 400 pixels is kept, not the value. The range grows from 800 to 2000 - 200 =
    // 1800, so the value drops to 400 / 1800, about 0.222.
    EXPECT_FLOAT_EQ(view->getVerticalScrollbar()->getValue(), 0.5f * 800.0f / 1800.0f);
    EXPECT_DOUBLE_EQ(view->getVerticalScrollbar()->getScrollerLength(), 201.0 * 201.0 / 2000.0);

    view->setContainerSize(CRect(0, 0, 100, 150), true);   // fits: back to the top at once
    EXPECT_EQ(view->getVerticalScrollbar()->getValue(), 0.0f);
    EXPECT_EQ(appliedY(), 0.0);
}

TEST_F(ScrollViewFixture, MakeRectVisibleScrollsTheLeastThatShowsIt)
{
    view->setImmediateScroll(true);
    // The rectangle is relative to the area now showing, not to the whole content. That is why y
    // 10 to 30 counts as visible at offset 50, and why -30 then scrolls back by 30, from 50 to 20.
    view->makeRectVisible(CRect(0, 200, 100, 250));   // 50 below the visible area
    EXPECT_EQ(appliedY(), 50.0);
    view->makeRectVisible(CRect(0, 10, 100, 30));   // visible: nothing moves
    EXPECT_EQ(appliedY(), 50.0);
    view->makeRectVisible(CRect(0, -30, 100, 0));   // 30 above
    EXPECT_EQ(appliedY(), 20.0);
    // Wider than the 100 visible pixels, so it can't be shown in full; with its left edge already
    // in view the horizontal offset must stay 0.
    view->makeRectVisible(CRect(0, 0, 400, 20));   // from the left edge, wider: no horizontal scroll
    EXPECT_EQ(view->getScrollOffset().x, 0.0);
}

TEST_F(ScrollViewFixture, WheelGoesToChildrenFirstThenToTheScrollbars)
{
    view->setImmediateScroll(true);
    // Keeps the wheel event far from any earlier one, so that only the basic step of 14 / 1000
    // applies.
    platform.advance(500);
    EXPECT_TRUE(h.window->wheel(CPoint(50, 100), 0.0f, -1.0f));   // scrolling down
    EXPECT_NEAR(view->getVerticalScrollbar()->getValue(), 14.0f / 1000.0f, 1e-6f);
    // 0.014 x 800 = 11.2, and the offset is cut to whole pixels: 11.
    EXPECT_EQ(appliedY(), std::trunc(0.014 * 800.0));
    EXPECT_FALSE(view->onWheel(CPoint(200, 100), kMouseWheelAxisY, -1.0f, 0));   // outside

    // With the content scrolled by 11, window y 100 is content y 101, just past the seam between
    // bands 0 and 1. Both are told to accept the wheel, so the test does not hang on which of them
    // is hit.
    bands[0]->wheelAnswer = true;   // a child that takes the wheel keeps it
    bands[1]->wheelAnswer = true;
    log.clear();
    const float before = view->getVerticalScrollbar()->getValue();
    h.window->wheel(CPoint(50, 100), 0.0f, -1.0f);
    EXPECT_EQ(view->getVerticalScrollbar()->getValue(), before);
}

TEST(CScrollViewTest, HorizontalWheelsReachTheHorizontalScrollbarTurnedRound)
{
    CHeadlessPlatform platform;
    struct Case
    {
        long style;
        CMouseWheelAxis axis;
        float expected;   // horizontal value after one wheel step of -1
    };
    using S = CScrollView;
    // The view turns the step of -1 into +1. On the x axis that lowers the value, which stays at
    // its limit of 0; unturned it would rise to 0.014. On the y axis the horizontal scrollbar
    // turns it round once more, so the value rises.
    const Case cases[] = {
        {S::kHorizontalScrollbarStyle | S::kVerticalScrollbarStyle, kMouseWheelAxisX,
         0.0f},   // -1 turned: +1
        {S::kHorizontalScrollbarStyle, kMouseWheelAxisX, 0.0f},
        {S::kHorizontalScrollbarStyle, kMouseWheelAxisY, 0.014f},   // turned twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CScrollView* view = new CScrollView(CRect(0, 0, 200, 100), CRect(0, 0, 1000, 50), nullptr, c.style);
        view->getHorizontalScrollbar()->setValue(0.0f);
        platform.advance(500);
        // The wheel counts as handled even in the rows where the value is already at its limit and
        // can't move.
        EXPECT_TRUE(view->onWheel(CPoint(50, 50), c.axis, -1.0f, 0));
        EXPECT_NEAR(view->getHorizontalScrollbar()->getValue(), c.expected, 1e-6f);
        view->forget();
    }
}

TEST_F(ScrollViewFixture, ViewsAddedWhileScrolledLandWhereScrollingPutsTheirContent)
{
    setVertical(0.5f, CScrollViewScrollbar::kThumbDrag);   // scrolled down by 400
    auto* plain = new CProbeView("plain", CRect(0, 450, 100, 460), &log);
    auto* placed = new CProbeView("placed", CRect(0, 50, 100, 60), &log);
    view->addView(plain);
    view->addView(placed, CRect(0, 50, 100, 60), true);   // placed by the caller: kept
    // A view added in the ordinary way is given in content coordinates and is shifted by the
    // current offset: 450 - 400 = 50. Its mouseable area has to move along, or clicks would miss
    // it.
    EXPECT_EQ(plain->getViewSize(), CRect(0, 50, 100, 60));
    EXPECT_EQ(plain->getMouseableArea(), CRect(0, 50, 100, 60));
    EXPECT_EQ(placed->getViewSize(), CRect(0, 50, 100, 60));
}

TEST_F(ScrollViewFixture, DirtyChildOutOfSightLeavesTheContainerClean)
{
    setVertical(0.5f, CScrollViewScrollbar::kThumbDrag);   // bands 4 and 5 show
    h.tick();
    EXPECT_FALSE(view->getContainer()->isDirty());
    // Band 9 lies at y 500 to 600 of a visible area 200 high, so marking it dirty must not cause a
    // redraw.
    bands[9]->setDirty(true);
    EXPECT_FALSE(view->getContainer()->isDirty());
    bands[5]->setDirty(true);
    EXPECT_TRUE(view->getContainer()->isDirty());
}

TEST(CScrollViewTest, ContentThatShrinksToFitWhileScrolledRightComesBack)
{
    CScrollView* view = new CScrollView(CRect(0, 0, 200, 100), CRect(0, 0, 400, 50), nullptr,
                                        CScrollView::kHorizontalScrollbarStyle | CScrollView::kNoFrameStyle);
    // There is no frame to redraw the view, so a glide would never advance; immediate scrolling
    // applies the offset at once.
    view->setImmediateScroll(true);
    view->getHorizontalScrollbar()->setValue(1.0f);
    view->valueChanged(view->getHorizontalScrollbar());
    // The visible width is 199, which leaves a range of 400 - 199 = 201. Scrolling right gives a
    // negative horizontal offset.
    EXPECT_EQ(view->getScrollOffset().x, -201.0);
    view->setContainerSize(CRect(0, 0, 150, 50), true);
    EXPECT_EQ(view->getScrollOffset().x, 0.0);
    // The children must be moved back too, not just the stored offset reset.
    EXPECT_EQ(view->getContainer()->getAppliedOffset().x, 0.0);
    view->forget();
}

TEST_F(ScrollViewFixture, ResizingKeepsTheScrollbarMarginsAndTheScrollRange)
{
    view->setViewSize(CRect(10, 10, 227, 311));
    EXPECT_EQ(view->getVerticalScrollbar()->getViewSize(), CRect(201, 0, 217, 301));
    EXPECT_EQ(view->getContainerVisibleSize(), CRect(0, 0, 200, 300));
    EXPECT_DOUBLE_EQ(view->getVerticalScrollbar()->getScrollerLength(), 301.0 * 301.0 / 1000.0);
}

TEST_F(ScrollViewFixture, ChildListActsOnTheContentAndCopiesListenToTheCopy)
{
    // Only the ten bands are counted: the child list methods act on the container, not on the
    // view's own parts such as the scrollbar.
    EXPECT_EQ(view->getNbViews(), 10);
    EXPECT_EQ(view->getView(3), bands[3]);
    EXPECT_TRUE(view->isChild(bands[3]));
    EXPECT_TRUE(view->removeView(bands[3]));
    EXPECT_EQ(view->getNbViews(), 9);

    CView* copy = view->newCopy();
    auto* scrollCopy = static_cast<CScrollView*>(copy);
    EXPECT_TRUE(copy->isTypeOf("CScrollView") && copy->isTypeOf("CViewContainer"));
    ASSERT_NE(scrollCopy->getVerticalScrollbar(), nullptr);
    EXPECT_NE(scrollCopy->getVerticalScrollbar(), view->getVerticalScrollbar());
    // If the copied scrollbar still had the original as its listener, scrolling the copy would
    // move the original's content.
    EXPECT_EQ(scrollCopy->getVerticalScrollbar()->getListener(), scrollCopy);
    EXPECT_EQ(scrollCopy->getNbViews(), 9);
    EXPECT_EQ(scrollCopy->getContainer()->getBackgroundDrawer(), nullptr);
    copy->forget();

    // The band pointers of the fixture must not be used after this.
    view->removeAll(false);   // releases the views all the same
    EXPECT_EQ(view->getNbViews(), 0);
}

TEST(CScrollViewTest, BackgroundDrawerGetsTheAreaInContentCoordinates)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform, CRect(0, 0, 300, 300));
    struct CPainter : public IBackgroundDrawer
    {
        void drawBackground(CDrawContext* context, const CRect& rect) override
        {
            areas.push_back(rect);
            context->setFillColor(kBlueCColor);
            context->setFrameColor(kBlueCColor);
            context->drawRect(CRect(0, 0, 100, 200), kDrawFilledAndStroked);
        }
        std::vector<CRect> areas;
    } painter;
    auto* view = new CScrollView(CRect(0, 0, 117, 201), CRect(0, 0, 100, 1000), h.frame, kVerticalOnly, 16.0,
                                 nullptr, &painter);
    h.frame->addView(view);
    view->setImmediateScroll(true);
    // The rectangle ends 100 pixels below the visible 200, so the content scrolls by 100 and the
    // area showing becomes content y 100 to 300.
    view->makeRectVisible(CRect(0, 200, 100, 300));
    // Drops the areas recorded so far, so that the last entry belongs to the redraw after
    // scrolling.
    painter.areas.clear();
    h.tick();
    ASSERT_FALSE(painter.areas.empty());
    EXPECT_EQ(painter.areas.back(), CRect(0, 100, 100, 300));
    EXPECT_EQ(h.window->windowPixel(50, 50), kBlueCColor);
}
