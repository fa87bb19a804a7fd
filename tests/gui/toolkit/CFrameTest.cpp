// Frame: click remapping, the modal view, focus on click and tab, key routing, exits before a
// release outside the captured view, edit gestures and services without an editor.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "CViewContainer.h"
#include "ViewTestSupport.h"

namespace Meruv {
namespace {

using ToolkitTest::CProbeView;
using ToolkitTest::EventLog;
using ToolkitTest::HeadlessFrame;

// Sets up two focusable views side by side that write what they receive to one log, as "name:event
// x,y value". The value is the button mask for mouse events and the character for keys, and the
// order of the entries is what most tests compare.
class FrameFixture : public testing::Test
{
protected:
    FrameFixture() : h(platform)
    {
        a = new CProbeView("a", CRect(10, 10, 40, 40), &log);
        b = new CProbeView("b", CRect(50, 10, 80, 40), &log);
        a->setWantsFocus(true);
        b->setWantsFocus(true);
        h.frame->addView(a);
        h.frame->addView(b);
    }

    // Builds a key event; pass character 0 together with a virtual key for keys such as tab that
    // have no character.
    MeruvKeyCode key(int64_t character, uint8_t virtualKey = 0, uint8_t modifiers = 0)
    {
        MeruvKeyCode code;
        code.character = character;
        code.virt = virtualKey;
        code.modifier = modifiers;
        return code;
    }

    CHeadlessPlatform platform;
    HeadlessFrame h;
    EventLog log;
    CProbeView* a;
    CProbeView* b;
};

TEST_F(FrameFixture, ClicksAreRemappedBeforeAnyViewSeesThem)
{
    struct Case
    {
        int64_t sent;
        int64_t seen;
    };
    // Control turns a left click into a right click and command into a middle click, and control
    // wins when both are held. The modifier used is removed from the mask. Shift and double-click
    // pass through, and a right click is left as it is.
    const Case cases[] = {
        {kLButton | kControl, kRButton},
        {kLButton | kCommand, kMButton},
        {kLButton | kCommand | kControl, kRButton},
        {kLButton | kShift, kLButton | kShift},
        {kLButton | kDoubleClick, kLButton | kDoubleClick},
        {kRButton | kControl, kRButton | kControl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        log.clear();
        h.window->mouseDown(CPoint(20, 20), c.sent);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "a:down 20,20 " + std::to_string(c.seen));
        EXPECT_EQ(h.frame->getCurrentMouseButtons(), c.seen);
        // Releasing the button ends the capture, so the next case starts with a new click.
        h.window->mouseUp(CPoint(20, 20), c.sent);
    }
}

TEST_F(FrameFixture, ModalViewTakesEveryClickMoveAndWheelStep)
{
    CProbeView* modal = new CProbeView("modal", CRect(100, 100, 150, 140), &log);
    ASSERT_TRUE(h.frame->setModalView(modal));
    CProbeView* second = new CProbeView("second", CRect(0, 0, 5, 5), &log);
    // A second modal view is refused while one is set, and the frame does not take it over. The
    // caller still holds the reference and has to release it.
    EXPECT_FALSE(h.frame->setModalView(second));
    second->forget();

    // The point lies on view a, but the click must not fall through the modal view to it.
    EXPECT_EQ(h.window->mouseDown(CPoint(20, 20)), kMouseDownNoTarget);
    h.window->mouseUp(CPoint(20, 20));
    h.window->mouseMove(CPoint(20, 20));
    EXPECT_FALSE(h.window->wheel(CPoint(20, 20), 0.0f, 1.0f));
    // The move is passed on even though the pointer is outside the modal view, while the click,
    // the release and the wheel step leave no entry.
    EXPECT_EQ(log, (EventLog{"modal:moved 20,20 0"}));

    log.clear();
    EXPECT_EQ(h.window->mouseDown(CPoint(110, 110)), kMouseDownCaptured);
    EXPECT_TRUE(h.window->wheel(CPoint(110, 110), 0.0f, 2.0f));
    EXPECT_EQ(log, (EventLog{"modal:down 110,110 2", "modal:wheel 110,110 2"}));

    // Removed without release: the caller still owns it.
    modal->remember();
    EXPECT_TRUE(h.frame->setModalView(nullptr));
    EXPECT_EQ(h.frame->getModalView(), nullptr);
    EXPECT_FALSE(h.frame->isChild(modal));
    // One reference comes from new and one from remember() above; the frame has given up its hold
    // without releasing either. Hence the two forget() calls.
    EXPECT_EQ(modal->getNbReference(), 2);
    modal->forget();
    modal->forget();
}

TEST_F(FrameFixture, KeysGoToFocusThenModalThenEveryChild)
{
    CProbeView* modal = new CProbeView("modal", CRect(100, 100, 150, 140), &log);
    h.frame->setModalView(modal);
    h.frame->setFocusView(a);
    h.window->keyDown(key('x'));
    // No view handles the key, so it travels the whole route: the focus view, the modal view, then
    // the children from the last added to the first. The modal view appears twice because it is
    // also a child, and so does a, as both focus view and child. The character 'x' is 120.
    EXPECT_EQ(log, (EventLog{"a:keydown 0,0 120", "modal:keydown 0,0 120", "modal:keydown 0,0 120",
                             "b:keydown 0,0 120", "a:keydown 0,0 120"}));
    h.frame->setModalView(nullptr);
    modal->forget();
}

TEST_F(FrameFixture, KeyUpReachesOnlyFocusAndModalViews)
{
    b->keyAnswer = 1;
    // View b would answer 1, but without focus it is never asked. Unlike a key press, a release is
    // not offered to the children in turn.
    EXPECT_EQ(h.window->keyUp(key('x')), -1);
    EXPECT_TRUE(log.empty());
    h.frame->setFocusView(b);
    EXPECT_EQ(h.window->keyUp(key('x')), 1);
}

TEST_F(FrameFixture, ClickOutsideTheFocusViewClearsTheFocusFirst)
{
    h.frame->setFocusView(a);
    h.window->mouseDown(CPoint(60, 20));
    EXPECT_EQ(h.frame->getFocusView(), nullptr);
    // The focus view hears of its loss before the click is delivered. View b wants focus, yet the
    // click alone does not give it, so the focus stays null.
    EXPECT_EQ(log, (EventLog{"a:loosefocus 0,0 0", "b:down 60,20 2"}));
}

TEST_F(FrameFixture, TabCyclesThroughFocusableViewsAndClearsAfterTheLast)
{
    const uint8_t tab = kVirtualKeyTab;
    EXPECT_EQ(h.window->keyDown(key(0, tab)), 1);
    EXPECT_EQ(h.frame->getFocusView(), a);
    EXPECT_EQ(h.window->keyDown(key(0, tab)), 1);
    EXPECT_EQ(h.frame->getFocusView(), b);
    EXPECT_EQ(h.window->keyDown(key(0, tab, kKeyModifierShift)), 1);
    EXPECT_EQ(h.frame->getFocusView(), a);
    h.window->keyDown(key(0, tab));
    // There is nothing after b, so the focus is cleared and the key counts as unhandled, -1. The
    // next tab starts over at the first view.
    EXPECT_EQ(h.window->keyDown(key(0, tab)), -1);
    EXPECT_EQ(h.frame->getFocusView(), nullptr);
    EXPECT_EQ(h.window->keyDown(key(0, tab)), 1);
    EXPECT_EQ(h.frame->getFocusView(), a);
}

TEST_F(FrameFixture, TabFindsFocusableViewsInNestedContainers)
{
    CViewContainer* panel = new CViewContainer(CRect(0, 50, 200, 100), nullptr);
    CView* inner1 = new CView(CRect(0, 0, 10, 10));
    CView* inner2 = new CView(CRect(20, 0, 30, 10));
    inner1->setWantsFocus(true);
    inner2->setWantsFocus(true);
    panel->addView(inner1);
    panel->addView(inner2);
    h.frame->addView(panel);

    const uint8_t tab = kVirtualKeyTab;
    // The containers are walked in depth, in the order their views were added, so the panel's two
    // views follow a and b. The null entry is the step past the last view that clears the focus.
    CView* expected[] = {a, b, inner1, inner2, nullptr, a};
    for (CView* view : expected) {
        h.window->keyDown(key(0, tab));
        EXPECT_EQ(h.frame->getFocusView(), view);
    }
    h.frame->setFocusView(inner2);
    h.window->keyDown(key(0, tab, kKeyModifierShift));
    EXPECT_EQ(h.frame->getFocusView(), inner1);
    h.window->keyDown(key(0, tab, kKeyModifierShift));
    // Going backwards from the panel's first view leaves the panel and reaches the frame's own
    // child before it.
    EXPECT_EQ(h.frame->getFocusView(), b);

    // A focus view that leaves the tree is forgotten.
    h.frame->setFocusView(inner1);
    // The frame holds only a pointer to its focus view; keeping it after this removal would leave
    // it pointing at a view that may be gone.
    panel->removeView(inner1, true);
    EXPECT_EQ(h.frame->getFocusView(), nullptr);
}

TEST_F(FrameFixture, ReleaseOutsideTheCapturedChildSendsExitFirst)
{
    h.window->mouseDown(CPoint(20, 20));
    // Drops the entry for the click, so that only the release is compared.
    log.clear();
    h.window->mouseUp(CPoint(150, 120));
    EXPECT_EQ(log, (EventLog{"a:exited 150,120 2", "a:up 150,120 2"}));
    log.clear();
    h.window->mouseDown(CPoint(20, 20));
    // The point (40, 40) is the bottom right corner of a. For this test the edge belongs to the
    // view, so no exit is sent before the release.
    h.window->mouseUp(CPoint(40, 40));   // on the edge: inside
    EXPECT_EQ(log, (EventLog{"a:down 20,20 2", "a:up 40,40 2"}));
}

TEST_F(FrameFixture, DragReachesTheCapturedViewAllTheWay)
{
    // Two steps from (20, 20) to (70, 30) give moves at (45, 25) and (70, 30). The first falls in
    // the gap between the views and the second on b. The release then happens outside a, so a gets
    // its exit before the button up.
    h.window->drag(CPoint(20, 20), CPoint(70, 30), 2);
    // Children of the frame get frame coordinates; b is entered on the way, a keeps the capture.
    EXPECT_EQ(log, (EventLog{"a:down 20,20 2", "a:moved 45,25 2", "a:moved 70,30 2", "b:entered 70,30 2",
                             "a:exited 70,30 2", "a:up 70,30 2"}));
}

TEST_F(FrameFixture, ServicesWithoutAnEditorAnswerTheirNeutralValues)
{
    EXPECT_FLOAT_EQ(h.frame->getEffectTempo(), -1.0f);
    EXPECT_EQ(h.frame->getEditor(), nullptr);
    // Before any mouse event the frame reports (-1, -1), a point outside its area, and not the
    // origin, which would be a valid position.
    EXPECT_EQ(h.frame->getLastMousePosition(), CPoint(-1, -1));
    double x = 5.0, y = 5.0;
    EXPECT_FALSE(h.frame->getPosition(x, y));
    EXPECT_FALSE(h.frame->setPosition(1, 1));
    h.frame->beginEdit(nullptr);   // nothing to reach: no crash
    h.frame->setCursor(kCursorHand);
    EXPECT_EQ(h.window->getCursor(), kCursorHand);
    EXPECT_TRUE(h.frame->isTypeOf("CFrame"));
    EXPECT_TRUE(h.frame->isTypeOf("CViewContainer"));
    EXPECT_TRUE(h.frame->isTypeOf("CView"));
    EXPECT_FALSE(h.frame->isTypeOf("CControl"));
    // A frame cannot be copied, so the caller has to expect null here.
    EXPECT_EQ(h.frame->newCopy(), nullptr);
}

TEST_F(FrameFixture, ControlModifierClicksGoToTheControlsListenerFirst)
{
    // A control whose listener takes modifier clicks: its own onMouseDown never runs.
    class CListenedControl : public CProbeView
    {
    public:
        using CProbeView::CProbeView;
        // Makes the probe view answer to "CControl" as well, and leaves every other name to the
        // base class.
        bool isTypeOf(const char* name) const override
        {
            return std::string(name) == "CControl" || CProbeView::isTypeOf(name);
        }
        // Returning true claims the click for the listener. The mask is kept so the test can check
        // that the modifier arrived with it.
        bool takesModifierClick(int64_t buttons) override
        {
            asked = buttons;
            return true;
        }
        int64_t asked = 0;
    };
    CListenedControl* control = new CListenedControl("control", CRect(100, 100, 120, 120), &log);
    h.frame->addView(control);
    EXPECT_EQ(h.window->mouseDown(CPoint(110, 110), kLButton | kShift), kMouseDownCaptured);
    EXPECT_EQ(control->asked, kLButton | kShift);
    EXPECT_TRUE(log.empty());
    // The click reports captured although no view holds the capture: it was fully dealt with, and
    // no drag is to follow.
    EXPECT_EQ(h.frame->getCapturedView(), nullptr);
    // A control-click arrives as a plain right click: no modifier left, the control gets it.
    h.window->mouseDown(CPoint(110, 110), kLButton | kControl);
    // The 8 is the right button alone. As control was used up by the remapping, the listener is
    // passed over and the click takes the normal path to the view.
    EXPECT_EQ(log, (EventLog{"control:down 110,110 8"}));
}

}   // namespace
}   // namespace Meruv
