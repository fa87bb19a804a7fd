// View container: click order through overlapping children, capture, wheel capture, removal of
// views during dispatch, hit search, messages, tab order and drawing offsets (on pixels).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CDrawContext.h"
#include "CViewContainer.h"
#include "ViewTestSupport.h"

namespace Meruv {
namespace {

using ToolkitTest::CProbeView;
using ToolkitTest::EventLog;
using ToolkitTest::HeadlessFrame;
using ToolkitTest::newContainer;

// A frame with a container at (20, 30) holding two overlapping probes, "low" then "high".
class ContainerFixture : public testing::Test
{
protected:
    ContainerFixture() : h(platform)
    {
        // The children's rectangles are relative to the box, so window point (50, 60) is (30, 30)
        // for them. That lies in both low, 0 to 40, and high, 20 to 60. High is added last and is
        // therefore on top.
        box = newContainer(CRect(20, 30, 120, 130), kBlueCColor);
        low = new CProbeView("low", CRect(0, 0, 40, 40), &log);
        high = new CProbeView("high", CRect(20, 20, 60, 60), &log, kGreenCColor);
        box->addView(low);
        box->addView(high);
        h.frame->addView(box);
    }

    // The platform is declared before the frame built on it, so it is constructed first and
    // destroyed last.
    CHeadlessPlatform platform;
    HeadlessFrame h;
    EventLog log;
    CViewContainer* box;
    CProbeView* low;
    CProbeView* high;
};

// A child that answers "not handled" passes the click on to the next one below it. The capture
// goes to the child that took the click, not to the first one asked.
TEST_F(ContainerFixture, ClickInTheOverlapReachesTheLaterChildThenTheEarlierOne)
{
    high->mouseDownAnswer = kMouseDownNotHandled;
    h.window->mouseDown(CPoint(50, 60));   // (30, 30) inside the box: both children
    EXPECT_EQ(log, (EventLog{"high:down 30,30 2", "low:down 30,30 2"}));
    EXPECT_EQ(box->getCapturedView(), low);
}

TEST_F(ContainerFixture, CapturedChildGetsMovesAndTheReleaseOutsideItsRectangle)
{
    // Window (25, 35) is (5, 5) in the box, left of and above high, which starts at 20.
    h.window->mouseDown(CPoint(25, 35));   // low only
    log.clear();
    // The point becomes (170, 110) in the box, outside low and outside the box's own size of 100
    // by 100. The capture alone brings the events there, still in box coordinates, and the release
    // ends it.
    h.window->mouseMove(CPoint(190, 140), kLButton);
    h.window->mouseUp(CPoint(190, 140));
    EXPECT_EQ(log, (EventLog{"low:moved 170,110 2", "low:up 170,110 2"}));
    EXPECT_EQ(box->getCapturedView(), nullptr);
}

TEST_F(ContainerFixture, AnswerThreeTakesTheClickWithoutCapture)
{
    // This answer stops the search, so low is not asked although it lies under the point, and it
    // travels unchanged through the box and the frame to the window.
    high->mouseDownAnswer = kMouseDownTakenNoCapture;
    EXPECT_EQ(h.window->mouseDown(CPoint(50, 60)), kMouseDownTakenNoCapture);
    EXPECT_EQ(log, (EventLog{"high:down 30,30 2"}));
    EXPECT_EQ(box->getCapturedView(), nullptr);
}

TEST_F(ContainerFixture, HiddenDisabledAndMouseDisabledChildrenAreSkipped)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(CView*);
    };
    const Case cases[] = {
        {"hidden", [](CView* v) { v->setVisible(false); }},
        {"disabled", [](CView* v) { v->setEnabled(false); }},
        {"mouse disabled", [](CView* v) { v->setMouseEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three flags are restored before each case, so exactly one of them can be the reason
        // why high is passed over.
        high->setVisible(true);
        high->setEnabled(true);
        high->setMouseEnabled(true);
        c.change(high);
        log.clear();
        h.window->click(CPoint(50, 60));
        // Reading the front of an empty log would be undefined, so the case ends here if no child
        // was called.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "low:down 30,30 2");
    }
}

TEST_F(ContainerFixture, WheelTakerReceivesTheNextMovesFirstUntilTheRelease)
{
    // The wheel is offered at the overlap, so high, on top, takes it and becomes the captured view
    // without any button being pressed.
    EXPECT_TRUE(h.window->wheel(CPoint(50, 60), 0.0f, 3.0f));
    EXPECT_EQ(box->getCapturedView(), high);
    log.clear();
    high->mouseMovedAnswer = 1;
    // The point is (5, 5) in the box, outside high's rectangle. A hit test would choose low, so
    // high can be first in the log only through the capture.
    h.window->mouseMove(CPoint(25, 35));   // over low, but high has the capture
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "high:moved 5,5 0");
    h.window->mouseUp(CPoint(25, 35));
    EXPECT_EQ(box->getCapturedView(), nullptr);
}

TEST_F(ContainerFixture, RemovingTheCapturedViewClearsTheCaptureAndUnknownViewsAreRefused)
{
    h.window->mouseDown(CPoint(25, 35));
    ASSERT_EQ(box->getCapturedView(), low);
    CView* stranger = new CView(CRect(0, 0, 1, 1));
    // A refused view is left alone: the box neither releases it nor changes its list, so the test
    // still owns it and has to forget it.
    EXPECT_FALSE(box->removeView(stranger, false));
    EXPECT_EQ(box->getNbViews(), 2);
    stranger->forget();

    // True makes the box drop its reference as well, so low must not be used from here on. The
    // capture has to be cleared in the same step, or the release below would be sent to a view
    // that is gone.
    EXPECT_TRUE(box->removeView(low, true));
    EXPECT_EQ(box->getCapturedView(), nullptr);
    EXPECT_EQ(box->getNbViews(), 1);
    log.clear();
    h.window->mouseUp(CPoint(25, 35));
    EXPECT_TRUE(log.empty());
}

TEST_F(ContainerFixture, AHandlerMayRemoveItselfAndItsSiblingsDuringTheClick)
{
    // high answers "not handled" after tearing the whole box down, so the search goes on to low,
    // which is already released by its container: the dispatch must neither call it nor crash.
    high->mouseDownAnswer = kMouseDownNotHandled;
    // The removal runs while the box is still walking its children for this click, so the walk
    // cannot rely on the list staying as it was when it began.
    high->onDown = [this] { box->removeAll(true); };
    h.window->mouseDown(CPoint(50, 60));
    EXPECT_EQ(log, (EventLog{"high:down 30,30 2"}));
    EXPECT_EQ(box->getNbViews(), 0);

    // The box itself removed from inside its child's handler.
    CProbeView* lone = new CProbeView("lone", CRect(0, 0, 10, 10), &log);
    box->addView(lone);
    // Here the container doing the dispatch loses its place in the frame and its reference in the
    // middle of its own call. Neither box nor lone may be used after the click.
    lone->onDown = [this] { h.frame->removeView(box, true); };
    h.window->mouseDown(CPoint(25, 35));
    EXPECT_EQ(h.frame->getNbViews(), 0);
}

TEST_F(ContainerFixture, KeysReachNestedChildrenFromTheTopmostDown)
{
    low->keyAnswer = 1;
    // High is asked first and does not use the key, so low gets it. Low's answer of 1 is what the
    // window returns; 113 in the log is the character code of q.
    EXPECT_EQ(h.window->pressKey('q'), 1);
    EXPECT_EQ(log, (EventLog{"high:keydown 0,0 113", "low:keydown 0,0 113"}));
    log.clear();
    low->keyAnswer = -1;
    EXPECT_EQ(h.window->pressKey('q'), -1);   // nobody used it
}

TEST_F(ContainerFixture, GetViewAtFindsTheTopmostAndNothingInAHiddenContainer)
{
    EXPECT_EQ(box->getViewAt(CPoint(30, 30)), high);
    EXPECT_EQ(box->getViewAt(CPoint(5, 5)), low);
    // The box takes points in its own coordinates, the frame in window coordinates: (50, 60) here
    // is the same spot as (30, 30) above. With true the frame looks inside the box instead of
    // stopping at it.
    EXPECT_EQ(h.frame->getViewAt(CPoint(50, 60), true), high);
    EXPECT_EQ(h.frame->getContainerAt(CPoint(50, 60), true), box);
    box->setVisible(false);
    EXPECT_EQ(box->getViewAt(CPoint(5, 5)), nullptr);
}

TEST_F(ContainerFixture, VisibilityWithOrWithoutTheChildren)
{
    // Low starts hidden while high is shown, so the flags differ and a call that touches the
    // children by mistake would be noticed.
    low->setVisible(false);
    box->setVisible(false, false);   // the container alone: each child keeps its own flag
    EXPECT_FALSE(box->getVisibleFlag());
    EXPECT_FALSE(low->getVisibleFlag());
    EXPECT_TRUE(high->getVisibleFlag());
    // The view's own flag is still set; isVisible also takes the parents into account, so the
    // hidden box is enough to make it false.
    EXPECT_FALSE(high->isVisible());
    box->setVisible(true, false);
    EXPECT_FALSE(low->getVisibleFlag());
    EXPECT_TRUE(high->isVisible());

    box->setVisible(true, true);   // with the children: all of them follow
    EXPECT_TRUE(low->getVisibleFlag());
    box->setVisible(false, true);
    EXPECT_FALSE(low->getVisibleFlag());
    EXPECT_FALSE(high->getVisibleFlag());
    EXPECT_FALSE(box->getVisibleFlag());
}

TEST_F(ContainerFixture, ContainerCheckIsRecognisedByPointerOnly)
{
    // The array has an address of its own, so a message holding the same characters is still a
    // different message. The text needs 25 bytes with its terminator and fits in the 32.
    char sameText[32];
    std::strcpy(sameText, "kMsgCheckIfViewContainer");
    EXPECT_EQ(box->notify(nullptr, kMsgCheckIfViewContainer), 1);
    EXPECT_EQ(box->notify(nullptr, sameText), 0);
    EXPECT_EQ(low->notify(nullptr, kMsgCheckIfViewContainer), 0);
}

TEST_F(ContainerFixture, BringToFrontChangesWhichChildIsHitFirst)
{
    // The last index is the front: low moves from 0 to 1, and hit tests, which start at the end of
    // the list, now find it before high.
    box->bringViewToFront(low);
    EXPECT_EQ(box->getView(1), low);
    EXPECT_EQ(box->getViewAt(CPoint(30, 30)), low);
}

TEST_F(ContainerFixture, MouseOverTrackingSendsEnteredAndExited)
{
    low->mouseMovedAnswer = 0;
    high->mouseMovedAnswer = 0;
    h.window->mouseMove(CPoint(25, 35));
    // In the box this is (40, 40), inside high and just on the corner of low. High is on top, so
    // the pointer counts as having left low.
    h.window->mouseMove(CPoint(60, 70));
    h.window->mouseExit(CPoint(300, 300));
    EventLog notices;
    // Plain moves are logged too, so the notices are filtered out and cut at the first space,
    // which drops the coordinates. The exit of the old view must come before the entry of the new
    // one.
    for (const std::string& line : log)
        if (line.find("entered") != std::string::npos || line.find("exited") != std::string::npos)
            notices.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(notices, (EventLog{"low:entered", "low:exited", "high:entered", "high:exited"}));
}

TEST_F(ContainerFixture, InsertedBeforeAnAttachedChildStaysDetachedButIsDrawn)
{
    CProbeView* inserted = new CProbeView("inserted", CRect(60, 60, 70, 70), &log, kYellowCColor);
    // The second argument names the child to insert in front of, so the new view takes index 1 and
    // high moves on to 2.
    EXPECT_TRUE(box->addView(inserted, high));
    EXPECT_EQ(box->getView(1), inserted);
    EXPECT_FALSE(inserted->isAttached());
    // The first paint must come before setDirty: it empties the frame's dirty list, so a count of
    // 0 afterwards shows that the detached view recorded nothing.
    h.tick();
    inserted->setDirty(true);   // no frame: nothing to record
    EXPECT_EQ(h.frame->getDirtyRectCount(), 0);
    // Window (85, 95) is (65, 65) in the box, within the inserted view. Its parent draws it even
    // though it has no frame.
    EXPECT_EQ(h.window->windowPixel(85, 95), kYellowCColor);
}

TEST(CViewContainerDrawTest, ChildrenDrawAtTheFlooredContainerOriginClippedToIt)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    EventLog log;
    // The left edge of 20.5 is floored to 20 for drawing, so the first child covers columns 20 to
    // 29 and rows 30 to 39. The second starts at (50, 60) and would reach (100, 110), but the box
    // cuts it off at (60, 70).
    CViewContainer* box = newContainer(CRect(20.5, 30, 60, 70), kBlueCColor);
    CProbeView* child = new CProbeView("c", CRect(0, 0, 10, 10), &log, kRedCColor);
    CProbeView* spill = new CProbeView("s", CRect(30, 30, 80, 80), &log, kGreenCColor);
    box->addView(child);
    box->addView(spill);
    h.frame->addView(box);
    h.tick();

    struct Case
    {
        int x, y;
        CColor color;
    };
    const Case cases[] = {
        {21, 31, kRedCColor},     // floor(20.5) + 0 + 1
        {29, 39, kRedCColor},     // the child's last pixel
        {31, 41, kBlueCColor},    // box background
        {55, 65, kGreenCColor},   // the spilling child inside the box
        {65, 75, kBlackCColor},   // the spilling child outside the box: clipped
        {5, 5, kBlackCColor},     // frame background
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(h.window->windowPixel(c.x, c.y), c.color);
    }
}

TEST(CViewContainerFocusTest, TabWalksFocusableChildrenWithoutWrapping)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    CViewContainer* box = new CViewContainer(CRect(0, 0, 100, 100), nullptr);
    CView* views[3];
    for (int index = 0; index < 3; ++index) {
        views[index] = new CView(CRect(index * 10, 0, index * 10 + 10, 10));
        views[index]->setWantsFocus(true);
        box->addView(views[index]);
    }
    h.frame->addView(box);

    h.frame->setFocusView(views[1]);
    EXPECT_TRUE(box->advanceNextFocusView(views[1], false));
    EXPECT_EQ(h.frame->getFocusView(), views[2]);
    // The walk starts from the view passed in, not from the one that has the focus: views[2] has
    // it at this point, yet going back from views[1] gives views[0].
    EXPECT_TRUE(box->advanceNextFocusView(views[1], true));
    EXPECT_EQ(h.frame->getFocusView(), views[0]);
    // From the last child the answer is false instead of a return to the first, and a view that is
    // not a child of the box is refused in the same way.
    EXPECT_FALSE(box->advanceNextFocusView(views[2], false));
    CView* stranger = new CView(CRect());
    EXPECT_FALSE(box->advanceNextFocusView(stranger, false));
    stranger->forget();
}

}   // namespace
}   // namespace Meruv
