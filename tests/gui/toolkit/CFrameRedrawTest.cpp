// Frame redraw: the dirty-rectangle list, the 64-rectangle overflow, ticks that draw only what is
// dirty, invalid() keeping a pending whole-frame redraw, and dirty requests posted from threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CDirtyRectHelper.h"
#include "CFrame.h"
#include "ViewTestSupport.h"

namespace Meruv {
namespace {

using ToolkitTest::CProbeView;
using ToolkitTest::EventLog;
using ToolkitTest::HeadlessFrame;

// The list holds 64 rectangles, so of the 70 pushed those numbered 64 to 69 are dropped silently
// and the first 64 stay as they were. An index past the end or below zero answers an empty
// rectangle instead of reading outside the list.
TEST(CDirtyRectHelperTest, DropsBeyondCapacityAndAnswersZeroOutOfRange)
{
    CDirtyRectHelper list;
    for (int index = 0; index < 70; ++index)
        list.push_back(CRect(index, 0, index + 1, 1));
    EXPECT_EQ(list.size(), 64);
    EXPECT_EQ(list[63], CRect(63, 0, 64, 1));
    EXPECT_EQ(list[64], CRect());
    EXPECT_EQ(list[-1], CRect());
    CDirtyRectHelper copy;
    copy.copyFrom(list);
    EXPECT_EQ(copy.size(), 64);
    // Clearing the source after the copy shows that the copy keeps its own rectangles.
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(copy[5], CRect(5, 0, 6, 1));
}

// Gives every test a frame that has already been painted, with a red view on the left, a green one
// on the right and nothing dirty.
class RedrawFixture : public testing::Test
{
protected:
    RedrawFixture() : h(platform)
    {
        left = new CProbeView("left", CRect(10, 10, 50, 50), nullptr, kRedCColor);
        right = new CProbeView("right", CRect(100, 10, 140, 50), nullptr, kGreenCColor);
        h.frame->addView(left);
        h.frame->addView(right);
        h.tick();   // the first paint draws the whole frame
        // Only the draw counts go back to zero. The window's show count keeps the first paint, so
        // one more show in a test reads as 2.
        left->drawCount = right->drawCount = 0;
    }

    // The platform is declared before the frame because members are built in this order and
    // destroyed in reverse: the frame is built from the platform and must go first.
    CHeadlessPlatform platform;
    HeadlessFrame h;
    CProbeView* left;
    CProbeView* right;
};

TEST_F(RedrawFixture, FirstPaintDrewEverythingAndShowedIt)
{
    EXPECT_EQ(h.window->getShowCount(), 1);
    EXPECT_EQ(h.window->windowPixel(20, 20), kRedCColor);
    EXPECT_EQ(h.window->windowPixel(120, 20), kGreenCColor);
    EXPECT_EQ(h.window->windowPixel(80, 100), kBlackCColor);
}

TEST_F(RedrawFixture, ContainedRectanglesAreRecordedOnce)
{
    h.frame->addDirtyRect(CRect(0, 0, 10, 10));
    h.frame->addDirtyRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(h.frame->getDirtyRectCount(), 1);
    h.frame->addDirtyRect(CRect(2, 2, 5, 5));
    EXPECT_EQ(h.frame->getDirtyRectCount(), 1);
    // A larger rectangle is added beside the smaller one it covers, so the count grows to 2. Only
    // a new rectangle that lies inside a recorded one is left out.
    h.frame->addDirtyRect(CRect(0, 0, 20, 20));
    EXPECT_EQ(h.frame->getDirtyRectCount(), 2);
}

TEST_F(RedrawFixture, ADirtyViewIsDrawnOnTheNextTickAndOnlyThen)
{
    left->color = kBlueCColor;
    left->setDirty(true);
    EXPECT_EQ(h.window->windowPixel(20, 20), kRedCColor);   // nothing drawn before the tick
    EXPECT_EQ(left->drawCount, 0);

    h.tick();
    EXPECT_EQ(left->drawCount, 1);
    EXPECT_EQ(right->drawCount, 0);
    EXPECT_EQ(h.window->windowPixel(20, 20), kBlueCColor);
    EXPECT_EQ(h.window->getShowCount(), 2);

    h.tick();   // nothing dirty: nothing drawn and nothing shown
    EXPECT_EQ(left->drawCount, 1);
    EXPECT_EQ(h.window->getShowCount(), 2);
}

TEST_F(RedrawFixture, OverflowBeyondSixtyFourRectanglesRedrawsTheWholeFrameOnce)
{
    // The 64 rectangles are one pixel wide and side by side, so none contains another and each
    // takes a place. The next one no longer fits, and the frame marks itself dirty instead of
    // losing the area.
    for (int index = 0; index < 64; ++index)
        h.frame->addDirtyRect(CRect(index, 100, index + 1, 101));
    EXPECT_FALSE(h.frame->isDirty());
    h.frame->addDirtyRect(CRect(0, 120, 5, 125));
    EXPECT_TRUE(h.frame->isDirty());
    EXPECT_EQ(h.frame->getDirtyRectCount(), 64);

    h.tick();
    // The recorded rectangles lie at y = 100 and below, clear of both views, which end at y = 50.
    // That the views are drawn at all proves that the whole frame was redrawn.
    EXPECT_EQ(left->drawCount, 1);
    EXPECT_EQ(right->drawCount, 1);
    EXPECT_FALSE(h.frame->isDirty());
    EXPECT_EQ(h.frame->getDirtyRectCount(), 0);
    EXPECT_EQ(h.window->getShowCount(), 2);
}

TEST_F(RedrawFixture, InvalidShowsTheBufferButKeepsAPendingWholeFrameRedraw)
{
    for (int index = 0; index < 65; ++index)
        h.frame->addDirtyRect(CRect(index, 100, index + 1, 101));
    ASSERT_TRUE(h.frame->isDirty());
    // This copies the buffer to the window without drawing, so it must not clear the dirty flag.
    // If it did, the area that overflowed the list would never be repainted.
    h.frame->invalid();
    EXPECT_EQ(h.window->getShowCount(), 2);
    EXPECT_TRUE(h.frame->isDirty());
    h.tick();
    EXPECT_EQ(left->drawCount, 1);
    EXPECT_EQ(right->drawCount, 1);
}

TEST_F(RedrawFixture, EmptyRectanglesAreSkippedButStillShowTheBuffer)
{
    // Left and right are both 30, so the rectangle has no width, although it lies within the left
    // view's area.
    h.frame->addDirtyRect(CRect(30, 30, 30, 60));
    h.tick();
    EXPECT_EQ(left->drawCount, 0);
    EXPECT_EQ(h.window->getShowCount(), 2);
}

TEST_F(RedrawFixture, HiddenViewsLeaveTheirAreaToWhatLiesBelow)
{
    // No dirty rectangle is added by hand: hiding the view must itself request the redraw of the
    // area it uncovers.
    left->setVisible(false);
    h.tick();
    EXPECT_EQ(left->drawCount, 0);
    EXPECT_EQ(h.window->windowPixel(20, 20), kBlackCColor);
}

TEST_F(RedrawFixture, RectanglesDrawOnlyTheirOwnAreaOfAView)
{
    // A dirty area inside left redraws left clipped to the area; the rest keeps its old pixels.
    left->color = kYellowCColor;
    // The view is not marked dirty, only this corner of it. Pixel (15, 15) turns yellow, while
    // (30, 30) keeps the red of the first paint.
    h.frame->addDirtyRect(CRect(10, 10, 20, 20));
    h.tick();
    EXPECT_EQ(h.window->windowPixel(15, 15), kYellowCColor);
    EXPECT_EQ(h.window->windowPixel(30, 30), kRedCColor);
}

TEST_F(RedrawFixture, PostedDirtyRequestsFromOtherThreadsBecomeRedrawsOnTheNextTick)
{
    std::atomic<bool> stop{false};
    std::atomic<int> posts{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < 3; ++index) {
        // The threads capture the flag, the counter and the fixture by reference, so they must be
        // joined before this test returns.
        threads.emplace_back([&] {
            while (!stop.load()) {
                right->postDirty();
                ++posts;
            }
        });
    }
    // Ticks run while the threads post; the first ticks may come before any post.
    for (int tick = 0; tick < 20 || (right->drawCount == 0 && tick < 100000); ++tick) {
        h.tick();
        // While nothing has been posted yet, the main thread gives way so that the posting threads
        // get to run. The loop makes at least 20 ticks and goes on, up to a limit, until the view
        // has been drawn.
        if (posts.load() == 0)
            std::this_thread::yield();
    }
    // The flag has to be set before joining, or the threads would post for ever and join() would
    // not return.
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    // Many posts may fall between two ticks and merge into one redraw, so the exact count is not
    // predictable.
    EXPECT_GT(right->drawCount, 0);
    EXPECT_EQ(left->drawCount, 0);

    // One more post after the threads stopped is drawn on exactly the next tick.
    h.tick();
    // The tick just before has used up any request the threads left behind, so the count from here
    // on measures the single post alone.
    const int before = right->drawCount;
    right->postDirty();
    EXPECT_EQ(h.frame->getDirtyRectCount(), 0);   // nothing recorded off the main thread
    h.tick();
    EXPECT_EQ(right->drawCount, before + 1);
    h.tick();
    EXPECT_EQ(right->drawCount, before + 1);
}

TEST_F(RedrawFixture, PostingOnAViewThatLeavesTheTreeIsHarmless)
{
    CProbeView* leaving = new CProbeView("leaving", CRect(60, 60, 70, 70), nullptr);
    h.frame->addView(leaving);
    // The extra reference keeps the view alive after removeView() releases the frame's, so its
    // draw count can still be read. It is given back at the end.
    leaving->remember();
    leaving->postDirty();
    h.frame->removeView(leaving, true);
    h.tick();   // the request stays with the detached view
    EXPECT_EQ(leaving->drawCount, 0);
    leaving->forget();
}

TEST_F(RedrawFixture, NestedViewsRecordTheirAreaInFrameCoordinatesClippedToTheirParents)
{
    CViewContainer* box = new CViewContainer(CRect(60, 60, 100, 100), nullptr);
    CProbeView* inner = new CProbeView("inner", CRect(30, 30, 60, 60), nullptr, kCyanCColor);
    box->addView(inner);
    h.frame->addView(box);
    // Paints the new views first, so that the count below sees only the rectangle from setDirty().
    h.tick();
    inner->setDirty(true);
    ASSERT_EQ(h.frame->getDirtyRectCount(), 1);
    h.tick();
    // The inner view starts at 30 within a box at 60, so it spans 90 to 120 in the frame, and the
    // box cuts it off at 100. Pixel 95 is therefore cyan, while 105 lies within the view's own
    // size but outside the box.
    EXPECT_EQ(h.window->windowPixel(95, 95), kCyanCColor);
    EXPECT_EQ(h.window->windowPixel(105, 105), kBlackCColor);   // outside the box: clipped
}

}   // namespace
}   // namespace Meruv
