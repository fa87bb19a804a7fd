// The scrollbar: thumb size, wheel acceleration, paging with auto-repeat on the fake clock, thumb
// drag, ignored clicks and its pixels.
#include "CScrollViewScrollbar.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

using namespace Meruv;
using namespace Meruv::ToolkitTest;

namespace {

// Records each change with the reason the scrollbar gave while telling it.
class CReasonListener : public CControlListener
{
public:
    // The reason is read inside the callback because it holds only while the scrollbar is telling
    // its listener; afterwards getChangeReason() is back to kNoChange, as the wheel test checks.
    void valueChanged(CControl* control) override
    {
        auto* scrollbar = static_cast<CScrollViewScrollbar*>(control);
        values.push_back(scrollbar->getValue());
        reasons.push_back(scrollbar->getChangeReason());
    }
    std::vector<float> values;
    std::vector<int> reasons;
};

// A vertical scrollbar 20 x 200 at the frame's top-left over content 1000 high: thumb 40, track
// 196 (from y 2 to 198), so the thumb travels 156 pixels and one page is 40 / 196.
struct ScrollbarFixture : public ::testing::Test
{
    ScrollbarFixture() : h(platform, CRect(0, 0, 300, 250))
    {
        scrollbar = new CScrollViewScrollbar(CRect(0, 0, 20, 200), &listener, 1, kVerticalScrollbar,
                                             CRect(0, 0, 100, 1000));
        h.frame->addView(scrollbar);
    }
    // This body runs before the members are destroyed, so the scrollbar is still there when its
    // timer entry is removed. A test that stops in the middle of paging would otherwise leave an
    // entry in the timer list, which other tests count.
    ~ScrollbarFixture() override { RemoveTimerObject(scrollbar); }

    // Must stay declared before h: members are built in declaration order and h takes the platform
    // in its constructor.
    CHeadlessPlatform platform;
    HeadlessFrame h;
    CReasonListener listener;
    CScrollViewScrollbar* scrollbar;
};

// About 0.204 of the value range, so four pages reach 0.816 and a fifth would pass 1 and is cut
// off there.
constexpr float kPage = 40.0f / 196.0f;

}   // namespace

TEST(CScrollViewScrollbarTest, ThumbLengthIsTheVisibleShareOfTheContent)
{
    struct Case
    {
        ScrollbarDirection direction;
        CRect size;
        CRect content;
        double expected;
    };
    // The length is the view's extent squared over the content's extent, both along the scroll
    // direction. For the second row that is 300 x 300 / 600 = 150. The third gives 30 x 30 / 300 =
    // 3, which is raised to the minimum of 7, and its content height of 5000 plays no part.
    const Case cases[] = {
        {kVerticalScrollbar, CRect(0, 0, 20, 200), CRect(0, 0, 100, 1000), 40.0},   // 200 x 200 / 1000
        {kHorizontalScrollbar, CRect(10, 0, 310, 16), CRect(0, 0, 600, 50), 150.0},
        {kHorizontalScrollbar, CRect(0, 0, 30, 16), CRect(0, 0, 300, 5000), 7.0},   // 3 becomes 7
        {kVerticalScrollbar, CRect(0, 0, 20, 200), CRect(0, 0, 100, 200), 0.0},     // fits: no thumb
        {kVerticalScrollbar, CRect(0, 0, 20, 200), CRect(), 0.0},                   // no content
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CScrollViewScrollbar scrollbar(c.size, nullptr, 0, c.direction, c.content);
        EXPECT_DOUBLE_EQ(scrollbar.getScrollerLength(), c.expected);
        // Only the extent of the scroll size counts: a rectangle that starts at (500, 500) has to
        // come back moved to the origin.
        scrollbar.setScrollSize(CRect(500, 500, 500 + c.content.width() * 2, 500 + c.content.height() * 2));
        EXPECT_EQ(scrollbar.getScrollSize(), CRect(0, 0, c.content.width() * 2, c.content.height() * 2));
    }
    CScrollViewScrollbar resized(CRect(0, 0, 20, 200), nullptr, 0, kVerticalScrollbar,
                                 CRect(0, 0, 100, 1000));
    // Resizing must recompute both the track and the thumb. The track is the view less 2 pixels on
    // each side, while the length still uses the full height: 100 x 100 / 1000 = 10, not a figure
    // based on the 96 pixel track.
    resized.setViewSize(CRect(0, 0, 20, 100));
    EXPECT_EQ(resized.getScrollerArea(), CRect(2, 2, 18, 98));
    EXPECT_DOUBLE_EQ(resized.getScrollerLength(), 10.0);
}

TEST_F(ScrollbarFixture, WheelAcceleratesEventsThatFollowClosely)
{
    struct Step
    {
        uint32_t waitMs;
        int64_t modifiers;
        float expectedIncrement;
    };
    // The rows depend on their order, because waitMs is the gap since the row before. The extra
    // distance shrinks as the gap grows: 200 at 0 ms, 3 x 0.5 / 2 x 200 = 150 at 50 ms, none from
    // 100 ms on, each time on top of the basic 14.
    const Step steps[] = {
        {500, 0, 14.0f / 1000.0f},   // the first event: far apart
        {0, 0, 214.0f / 1000.0f},    // back to back
        {100, 0, 14.0f / 1000.0f},   // 100 ms apart
        {50, 0, (3.0f * 0.5f / 2.0f * 200.0f + 14.0f) / 1000.0f},
        {0, kShift, 214.0f / 1000.0f},   // shift: a tenth as far
    };
    // A positive wheel step lowers the value, so the run starts at the top. The five moves add up
    // to about 0.43, which keeps the value clear of 0, where clamping would falsify the
    // differences.
    scrollbar->setValue(1.0f);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.waitMs);
        platform.advance(step.waitMs);
        const float before = scrollbar->getValue();
        EXPECT_TRUE(h.window->wheel(CPoint(10, 100), 0.0f, 1.0f, step.modifiers));
        // getWheelInc() is the increment before the shift key is applied; the tenth shows up only
        // in the distance the value really moves.
        EXPECT_NEAR(scrollbar->getWheelInc(), step.expectedIncrement, 1e-5f);
        const float moved =
            (step.modifiers & kShift) != 0 ? 0.1f * step.expectedIncrement : step.expectedIncrement;
        EXPECT_NEAR(before - scrollbar->getValue(), moved, 1e-5f);
    }
    EXPECT_EQ(listener.reasons, std::vector<int>(5, CScrollViewScrollbar::kWheel));
    EXPECT_EQ(scrollbar->getChangeReason(), CScrollViewScrollbar::kNoChange);

    // The value stays in 0..1; a horizontal scrollbar turns a vertical wheel round.
    platform.advance(200);
    // A distance of 1000 would carry the value far below 0, so this checks the clamp.
    h.window->wheel(CPoint(10, 100), 0.0f, 1000.0f);
    EXPECT_EQ(scrollbar->getValue(), 0.0f);
    auto* horizontal = new CScrollViewScrollbar(CRect(0, 210, 200, 226), nullptr, 0, kHorizontalScrollbar,
                                                CRect(0, 0, 1000, 100));
    h.frame->addView(horizontal);
    platform.advance(200);
    h.window->wheel(CPoint(100, 220), 0.0f, 1.0f);
    EXPECT_NEAR(horizontal->getValue(), 0.014f, 1e-6f);
    // With the mouse disabled the wheel must be refused, not swallowed, so the handler is called
    // directly to see its answer.
    scrollbar->setMouseEnabled(false);
    EXPECT_FALSE(scrollbar->onWheel(CPoint(10, 100), kMouseWheelAxisY, 1.0f, 0));
}

TEST_F(ScrollbarFixture, WheelAccelerationMultipliesEveryStep)
{
    EXPECT_EQ(scrollbar->getMouseWheelAcceleration(), 1.0f);
    struct Case
    {
        float acceleration;
        int64_t modifiers;
        float expectedMove;
    };
    // The factor multiplies the basic step of 14 and combines with shift: 2 x 14 = 28, and a tenth
    // of that is 2.8.
    const Case cases[] = {
        {1.0f, 0, 14.0f / 1000.0f},
        {2.0f, 0, 28.0f / 1000.0f},
        {2.0f, kShift, 2.8f / 1000.0f},
        {0.5f, 0, 7.0f / 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.acceleration << " shift " << c.modifiers);
        scrollbar->setMouseWheelAcceleration(c.acceleration);
        // Back to 1 for each row, so that 1 minus the value is exactly this row's move.
        scrollbar->setValue(1.0f);
        platform.advance(500);   // far apart: no acceleration of its own
        EXPECT_TRUE(h.window->wheel(CPoint(10, 100), 0.0f, 1.0f, c.modifiers));
        EXPECT_NEAR(1.0f - scrollbar->getValue(), c.expectedMove, 1e-5f);
    }
    // The copy is taken after the loop and therefore has to carry the factor of the last row, 0.5.
    // The caller holds the reference that newCopy() returns and gives it up with forget().
    auto* copy = static_cast<CScrollViewScrollbar*>(scrollbar->newCopy());
    EXPECT_EQ(copy->getMouseWheelAcceleration(), 0.5f);
    copy->forget();
}

TEST_F(ScrollbarFixture, PagingRepeatsAfter250MsThenEvery100MsUntilTheThumbReachesThePointer)
{
    // Below the thumb: one page at once.
    EXPECT_EQ(h.window->mouseDown(CPoint(10, 190)), kMouseDownCaptured);
    ASSERT_EQ(listener.values.size(), 1u);
    EXPECT_NEAR(listener.values[0], kPage, 1e-6f);
    EXPECT_TRUE(scrollbar->isStepping());

    struct Wait
    {
        uint32_t ms;
        size_t pagesSoFar;
    };
    // Counted from the press, the checks fall at 249, 250, 349, 350, 450, 550, 650 and 950 ms.
    // Pairs such as 249 and 250 pin each repeat to its millisecond. After four pages the thumb
    // ends near y 169, still above the pointer at 190, so a fifth page follows; the later waits
    // must add nothing.
    const Wait waits[] = {{249, 1}, {1, 2}, {99, 2}, {1, 3}, {100, 4}, {100, 5}, {100, 5}, {300, 5}};
    for (const Wait& wait : waits) {
        platform.advance(wait.ms);
        EXPECT_EQ(listener.values.size(), wait.pagesSoFar) << platform.milliseconds();
    }
    // The fifth page hit the end; the thumb (158 to 198) now lies under the pointer.
    EXPECT_EQ(scrollbar->getValue(), 1.0f);
    EXPECT_EQ(listener.reasons, std::vector<int>(5, CScrollViewScrollbar::kPaging));
    h.window->mouseUp(CPoint(10, 190));
    EXPECT_FALSE(scrollbar->isStepping());
    // Releasing the button has to take the scrollbar out of the timer list as well, not just stop
    // the paging.
    EXPECT_EQ(getTimerListCount(), 0);

    // Above the thumb the pages go back towards 0; releasing stops the repeat.
    h.window->mouseDown(CPoint(10, 5));
    platform.advance(250);
    h.window->mouseUp(CPoint(10, 5));
    platform.advance(1000);
    EXPECT_EQ(listener.values.size(), 7u);
    EXPECT_NEAR(scrollbar->getValue(), 1.0f - 2.0f * kPage, 1e-6f);
}

TEST_F(ScrollbarFixture, ThumbDragFollowsThePointerAtOnce)
{
    // The thumb spans y 2 to 42; gripped 20 pixels below its top.
    EXPECT_EQ(h.window->mouseDown(CPoint(10, 22)), kMouseDownCaptured);
    EXPECT_TRUE(scrollbar->isTracking());
    h.window->mouseMove(CPoint(10, 100), kLButton);
    // The distance between pointer and thumb top is kept during the drag: (100 - 20 - 2) / 156 =
    // 0.5. Without subtracting the grip the thumb would jump on the first move.
    EXPECT_NEAR(scrollbar->getValue(), (100.0f - 20.0f - 2.0f) / 156.0f, 1e-6f);
    h.window->mouseMove(CPoint(15, 100), kLButton);   // across the scrollbar only: no change
    h.window->mouseMove(CPoint(10, 400), kLButton);
    EXPECT_EQ(scrollbar->getValue(), 1.0f);
    h.window->mouseMove(CPoint(10, -50), kLButton);
    EXPECT_EQ(scrollbar->getValue(), 0.0f);
    h.window->mouseUp(CPoint(10, -50));
    EXPECT_FALSE(scrollbar->isTracking());
    // Exactly three entries: one each for the moves to y 100, 400 and -50. The sideways move and
    // the release must not notify the listener.
    EXPECT_EQ(listener.reasons, std::vector<int>(3, CScrollViewScrollbar::kThumbDrag));
    h.window->mouseMove(CPoint(10, 150), kLButton);   // released: moves do nothing
    EXPECT_EQ(listener.values.size(), 3u);
}

TEST_F(ScrollbarFixture, OnlyAPlainLeftClickOnAScrollbarWithAThumbIsTaken)
{
    struct Case
    {
        const char* name;
        int64_t buttons;
    };
    const Case cases[] = {{"right", kRButton}, {"shift-left", kLButton | kShift}, {"middle", kMButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point lies below the thumb, where a plain left click would page. These clicks are
        // swallowed without capture, so neither the listener nor the timer may see anything.
        EXPECT_EQ(scrollbar->onMouseDown(CPoint(10, 190), c.buttons), kMouseDownTakenNoCapture);
    }
    scrollbar->setScrollSize(CRect(0, 0, 100, 150));   // content fits: no thumb
    EXPECT_EQ(scrollbar->onMouseDown(CPoint(10, 190), kLButton), kMouseDownTakenNoCapture);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(getTimerListCount(), 0);
}

TEST_F(ScrollbarFixture, DrawsTrackAndThumbOrLeavesItToTheDrawer)
{
    scrollbar->setBackgroundColor(kWhiteCColor);
    scrollbar->setScrollerColor(kGreenCColor);
    // The thumb top is 2 + 0.5 x 156 = 80, so the pixels read below lie above, on and under the
    // thumb.
    scrollbar->setValue(0.5f);   // thumb from y 80 to 120
    h.tick();
    EXPECT_EQ(h.window->windowPixel(10, 50), kWhiteCColor);
    EXPECT_EQ(h.window->windowPixel(10, 100), kGreenCColor);
    EXPECT_EQ(h.window->windowPixel(10, 150), kWhiteCColor);
    EXPECT_FALSE(scrollbar->isDirty());

    struct CLoggingDrawer : public IScrollViewScrollbarDrawer
    {
        void drawScrollbarBackground(CDrawContext*, const CRect& area, ScrollbarDirection,
                                     CScrollViewScrollbar*) override
        {
            areas.push_back(area);
        }
        void drawScrollbarScroller(CDrawContext*, const CRect& thumb, ScrollbarDirection,
                                   CScrollViewScrollbar*) override
        {
            areas.push_back(thumb);
        }
        std::vector<CRect> areas;
    } drawer;
    scrollbar->setDrawer(&drawer);
    scrollbar->setDirty(true);
    h.tick();
    // The background call gets the whole view rectangle, while the thumb call gets its area
    // already inset by 2 pixels at the sides. The order matters too, since the thumb is drawn over
    // the track.
    EXPECT_EQ(drawer.areas, (std::vector<CRect>{CRect(0, 0, 20, 200), CRect(2, 80, 18, 120)}));
    scrollbar->setScrollSize(CRect(0, 0, 20, 100));   // no thumb: only the track is drawn
    h.tick();
    EXPECT_EQ(drawer.areas.size(), 3u);
}

TEST(CScrollViewScrollbarTest, CopyKeepsLookAndGeometryButNotTheMouseState)
{
    CScrollViewScrollbar original(CRect(0, 0, 20, 200), nullptr, 4, kVerticalScrollbar,
                                  CRect(0, 0, 10, 1000));
    original.setStep(0.25f);
    original.setScrollerColor(kRedCColor);
    // y 10 is inside the thumb (2 to 42), so the press starts a drag and gives the original a
    // mouse state that the copy must not take over.
    original.onMouseDown(CPoint(10, 10), kLButton);
    ASSERT_TRUE(original.isTracking());
    CView* copy = original.newCopy();
    auto* scrollbar = static_cast<CScrollViewScrollbar*>(copy);
    EXPECT_TRUE(copy->isTypeOf("CScrollViewScrollbar") && copy->isTypeOf("CControl") &&
                copy->isTypeOf("CView"));
    EXPECT_FALSE(copy->isTypeOf("CViewContainer"));
    EXPECT_EQ(scrollbar->getStep(), 0.25f);
    EXPECT_EQ(scrollbar->getScrollerColor(), kRedCColor);
    EXPECT_EQ(scrollbar->getDirection(), kVerticalScrollbar);
    EXPECT_DOUBLE_EQ(scrollbar->getScrollerLength(), 40.0);
    EXPECT_FALSE(scrollbar->isTracking());
    copy->forget();
}
