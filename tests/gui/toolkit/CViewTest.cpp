// View: hit tests, update checks, copies, sizes, visibility through ancestors, wheel axes and
// attributes.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "CView.h"
#include "CViewContainer.h"
#include "ViewTestSupport.h"

namespace Meruv {
namespace {

using ToolkitTest::CProbeView;
using ToolkitTest::EventLog;
using ToolkitTest::HeadlessFrame;

// A four-character id, first character in the most significant byte.
constexpr uint32_t fourCC(const char (&text)[5])
{
    // The array length of 5 admits exactly four characters and the terminator. Each one goes
    // through uint8_t first, because a negative char would otherwise spread its sign over the
    // higher bytes. For "row " the result is 0x726F7720.
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}
constexpr uint32_t kRowId = fourCC("row ");
constexpr uint32_t kColumnId = fourCC("col ");

// The hit test counts the right and bottom edges as inside, so (10, 10) hits a view that ends at
// 10, while pointInside on the same rectangle refuses it. Code that swaps one for the other
// changes which view gets a click on a shared edge.
TEST(CViewTest, HitTestIncludesAllFourEdgesUnlikePointInside)
{
    CView* view = new CView(CRect(0, 0, 10, 10));
    struct Case
    {
        CPoint point;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{10, 10}, true}, {{10, 5}, true}, {{10.5, 5}, false}, {{5, -0.1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(view->hitTest(c.point), c.hit);
    }
    EXPECT_FALSE(view->getViewSize().pointInside(CPoint(10, 10)));
    view->forget();
}

// Sharing a corner is enough to need an update: the first two rectangles meet the view just at
// (10, 10) and (0, 0). The third misses by half a unit.
TEST(CViewTest, CheckUpdateCountsTouchingRectangles)
{
    CView* view = new CView(CRect(0, 0, 10, 10));
    EXPECT_TRUE(view->checkUpdate(CRect(10, 10, 20, 20)));
    EXPECT_TRUE(view->checkUpdate(CRect(-5, -5, 0, 0)));
    EXPECT_FALSE(view->checkUpdate(CRect(10.5, 0, 20, 10)));
    view->forget();
}

TEST(CViewTest, CopyIsVisibleEnabledCleanAndDetachedWithItsOwnAttributes)
{
    CView* view = new CView(CRect(1, 2, 3, 4));
    view->setMouseableArea(CRect(0, 0, 50, 50));
    view->setWantsFocus(true);
    // Hidden and disabled are set on the original so that the copy's shown and enabled state
    // cannot have come from it. The mouseable area and the focus wish, in contrast, are carried
    // over.
    view->setVisible(false);
    view->setEnabled(false);
    const int64_t value = 0x1122334455667788;
    view->setAttribute(kRowId, sizeof(value), &value);

    CView* copy = view->newCopy();
    EXPECT_TRUE(copy->getVisibleFlag());
    EXPECT_TRUE(copy->getEnabled());
    EXPECT_FALSE(copy->isDirty());
    EXPECT_FALSE(copy->isAttached());
    EXPECT_TRUE(copy->wantsFocus());
    EXPECT_EQ(copy->getMouseableArea(), CRect(0, 0, 50, 50));
    // The original goes away before the attribute is read, so a shared buffer would already be
    // released when the copy needs it.
    view->forget();   // the copy's attribute must not share the original's buffer

    int64_t read = 0;
    int64_t size = 0;
    ASSERT_TRUE(copy->getAttribute(kRowId, sizeof(read), &read, size));
    EXPECT_EQ(read, value);
    EXPECT_EQ(size, int64_t(sizeof(value)));
    copy->forget();
}

TEST(CViewTest, AttributesRefuseSmallBuffersAndGrowInPlace)
{
    CView* view = new CView(CRect(0, 0, 1, 1));
    const char text[] = "longer value";
    ASSERT_TRUE(view->setAttribute(kColumnId, sizeof(text), text));
    char small[4] = {'x', 'x', 'x', 'x'};
    // The value of -7 is a marker: a refused read must leave both the buffer and the size as they
    // were. The stored text takes 13 bytes with its terminator, more than the 4 offered.
    int64_t size = -7;
    EXPECT_FALSE(view->getAttribute(kColumnId, sizeof(small), small, size));
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(size, -7);
    EXPECT_FALSE(view->getAttribute(fourCC("none"), 100, small, size));

    // Setting an id again replaces its value, and the 3 bytes are stored without a terminator. The
    // size read back must be 3, neither the earlier 13 nor the 16 of the buffer, and the string
    // below is built from that length.
    ASSERT_TRUE(view->setAttribute(kColumnId, 3, "abc"));
    char out[16] = {};
    ASSERT_TRUE(view->getAttribute(kColumnId, sizeof(out), out, size));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::string(out, 3), "abc");
    view->forget();
}

// A horizontal turn of 2 arrives as -2, but stays 2 with shift held. The vertical axis is passed
// on unchanged.
TEST(CViewTest, HorizontalWheelFlipsSignUnlessShiftIsHeld)
{
    EventLog log;
    CProbeView* view = new CProbeView("v", CRect(0, 0, 10, 10), &log);
    view->onWheel(CPoint(1, 1), kMouseWheelAxisX, 2.0f, 0);
    view->onWheel(CPoint(1, 1), kMouseWheelAxisX, 2.0f, kShift);
    view->onWheel(CPoint(1, 1), kMouseWheelAxisY, 2.0f, 0);
    EXPECT_EQ(log, (EventLog{"v:wheel 1,1 -2", "v:wheel 1,1 2", "v:wheel 1,1 2"}));
    view->forget();
}

// The view never joins a frame, so each getter has to give an answer of its own: an empty
// rectangle, 44100 and null.
TEST(CViewTest, DetachedViewOnlySetsItsFlagsAndHasTheDefaultSampleRate)
{
    CView* view = new CView(CRect(0, 0, 10, 10));
    view->setDirty(true);
    EXPECT_TRUE(view->isDirty());
    EXPECT_EQ(view->getVisibleSize(), CRect());
    EXPECT_FLOAT_EQ(view->getSampleRate(), 44100.0f);
    EXPECT_EQ(view->getEditor(), nullptr);
    view->forget();
}

TEST(CViewTest, VisibilityFollowsTheParentsRectangleAndFlag)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    CViewContainer* parent = new CViewContainer(CRect(50, 50, 100, 100), nullptr);
    // The rectangle is relative to the parent, which is 50 by 50, so this view lies wholly beyond
    // it. Its own flag stays set, and the position alone makes isVisible false.
    CView* outside = new CView(CRect(100, 100, 120, 120));
    CView* inside = new CView(CRect(10, 10, 20, 20));
    parent->addView(outside);
    parent->addView(inside);
    h.frame->addView(parent);

    EXPECT_FALSE(outside->isVisible());
    EXPECT_TRUE(outside->getVisibleFlag());
    EXPECT_TRUE(inside->isVisible());
    parent->setVisible(false);
    EXPECT_FALSE(inside->isVisible());
}

TEST(CViewTest, SetViewSizeWithoutInvalidLeavesTheDirtyListAndMouseableArea)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    CView* view = new CView(CRect(0, 0, 10, 10));
    h.frame->addView(view);
    // Without this paint the dirty list would still hold the whole frame, and the counts below
    // would say nothing about setViewSize.
    h.tick();   // first paint: the whole frame
    ASSERT_EQ(h.frame->getDirtyRectCount(), 0);

    // Moving a view does not move its mouseable area, which stays at the old place until it is set
    // separately.
    view->setViewSize(CRect(20, 20, 40, 40), false);
    EXPECT_EQ(h.frame->getDirtyRectCount(), 0);
    EXPECT_EQ(view->getMouseableArea(), CRect(0, 0, 10, 10));

    // The old rectangle ends at 40 and the new one starts at 50, so the two are recorded as
    // separate entries.
    view->setViewSize(CRect(50, 50, 60, 60), true);   // the area left and the new one
    EXPECT_EQ(h.frame->getDirtyRectCount(), 2);
}

TEST(CViewTest, AttachingTakesAFrameReferenceAndRemovalDropsIt)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    // The count is compared with its earlier value because the frame may already be referenced
    // from elsewhere.
    const int before = h.frame->getNbReference();
    CView* view = new CView(CRect(0, 0, 10, 10));
    h.frame->addView(view);
    EXPECT_EQ(h.frame->getNbReference(), before + 1);
    EXPECT_EQ(view->getFrame(), h.frame);
    EXPECT_EQ(view->getParentView(), h.frame);
    // False leaves the view's reference with the caller, so the view can still be questioned after
    // its removal and must be released by the test.
    h.frame->removeView(view, false);
    EXPECT_EQ(h.frame->getNbReference(), before);
    EXPECT_EQ(view->getFrame(), nullptr);
    EXPECT_FALSE(view->isAttached());
    view->forget();
}

}   // namespace
}   // namespace Meruv
