// The frame's event routing: click remapping, the modal view, capture, the wheel and keys.
#include "CFrame.h"
#include "CViewHold.h"

namespace Meruv {

// Applies the root's rules to mouse, wheel and key events before the container passes them to the
// children. A modal view takes mouse and wheel events in place of the other children, while keys
// go to the focus view first. Handlers hold the frame and the view they call, because that call
// may remove or release either. remapButtons tests control before command, so a left click with
// both is a right click, and the result is the bare button without its modifiers.
int64_t CFrame::remapButtons(int64_t buttons) const
{
    // A control-click is a right click and a command-click a middle click, before any view sees it.
    if ((buttons & kLButton) != 0 && (buttons & kControl) != 0)
        return kRButton;
    if ((buttons & kLButton) != 0 && (buttons & kCommand) != 0)
        return kMButton;
    return buttons;
}

void CFrame::storeMouse(const CPoint& where, int64_t buttons)
{
    mLastMousePosition = where;
    mLastMouseButtons = buttons;
}

int64_t CFrame::onMouseDown(const CPoint& where, int64_t buttons)
{
    CObjectHold holdFrame(this);
    buttons = remapButtons(buttons);
    storeMouse(where, buttons);
    mCapturedView = nullptr;

    if (mFocusView != nullptr) {
        // hitTest on the focus view needs that view's own coordinates, so a copy is converted and
        // where stays in frame coordinates. A press outside the view ends its focus before the
        // press is delivered.
        CPoint local = where;
        mFocusView->frameToLocal(local);
        if (!mFocusView->hitTest(local, buttons))
            setFocusView(nullptr);
    }

    if (mModalView != nullptr) {
        CView* modal = mModalView;
        CObjectHold holdModal(modal);
        if (modal->hitTest(where, buttons) && modal->onMouseDown(where, buttons) == kMouseDownCaptured) {
            // The handler may have taken the modal view out of the frame; the hold keeps the
            // pointer valid for this test, and only a view that is still a child is captured.
            if (isChild(modal))
                mCapturedView = modal;
            return kMouseDownCaptured;
        }
        // Reached for a press beside the modal view or one it did not capture; the views behind it
        // get nothing.
        return kMouseDownNoTarget;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

int64_t CFrame::onMouseUp(const CPoint& where, int64_t buttons)
{
    CObjectHold holdFrame(this);
    storeMouse(where, buttons);
    if (mCapturedView != nullptr) {
        const CRect& size = mCapturedView->getViewSize();
        // All four edges count as inside: with left 10 and right 50, a release at x 50 sends no
        // exit.
        const bool inside =
            where.x >= size.left && where.x <= size.right && where.y >= size.top && where.y <= size.bottom;
        if (!inside) {
            CView* captured = mCapturedView;
            CObjectHold hold(captured);
            // The captured view hears of the exit first and of the release afterwards, through the
            // container.
            captured->onMouseExited(where, buttons);
        }
    }
    return CViewContainer::onMouseUp(where, buttons);
}

int64_t CFrame::onMouseMoved(const CPoint& where, int64_t buttons)
{
    CObjectHold holdFrame(this);
    storeMouse(where, buttons);
    if (mModalView != nullptr) {
        CView* modal = mModalView;
        CObjectHold holdModal(modal);
        // No hit test here: the modal view also gets moves outside its bounds.
        return modal->onMouseMoved(where, buttons);
    }
    return CViewContainer::onMouseMoved(where, buttons);
}

int64_t CFrame::onMouseExited(const CPoint& where, int64_t buttons)
{
    CObjectHold holdFrame(this);
    if (mMouseOverView != nullptr) {
        CView* old = mMouseOverView;
        CObjectHold hold(old);
        old->onMouseExited(where, buttons);
    }
    mMouseOverView = nullptr;
    return 1;
}

bool CFrame::onWheel(const CPoint& where, float distance, int64_t buttons)
{
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

bool CFrame::onWheel(const CPoint& where, CMouseWheelAxis, float distance, int64_t buttons)
{
    CObjectHold holdFrame(this);
    storeMouse(where, buttons);
    std::vector<CView*> candidates;
    if (mModalView != nullptr)
        candidates.push_back(mModalView);
    else
        candidates.assign(mChildren.rbegin(), mChildren.rend());
    CViewSnapshot<CView> snapshot(candidates);
    for (CView* view : snapshot.views()) {
        // The loop runs over a snapshot because a wheel handler may change the children; isChild
        // comes first and skips a view removed meanwhile.
        if (!isChild(view) || !view->isVisible() || !view->getMouseEnabled() ||
            !view->hitTest(where, buttons) || !view->getEnabled())
            continue;
        // At the root the axis is not passed on: the form without axis decides.
        if (view->onWheel(where, distance, buttons)) {
            if (isChild(view))
                mCapturedView = view;
            return true;
        }
    }
    return false;
}

int64_t CFrame::onKeyDown(MeruvKeyCode& keyCode)
{
    CObjectHold holdFrame(this);
    if (mFocusView != nullptr) {
        CView* focus = mFocusView;
        CObjectHold hold(focus);
        const int64_t answer = focus->onKeyDown(keyCode);
        // An answer of -1 means the key was not used and the next receiver is asked; any other
        // answer ends the search.
        if (answer != -1)
            return answer;
    }
    if (mModalView != nullptr) {
        CView* modal = mModalView;
        CObjectHold hold(modal);
        const int64_t answer = modal->onKeyDown(keyCode);
        if (answer != -1)
            return answer;
    }
    const int64_t answer = CViewContainer::onKeyDown(keyCode);
    if (answer != -1)
        return answer;
    // Tab moves the focus only after every receiver declined the key, so a view can keep Tab for
    // itself; with shift the search runs backwards.
    if (keyCode.virt == kVirtualKeyTab)
        return advanceNextFocusView(mFocusView, (keyCode.modifier & kKeyModifierShift) != 0) ? 1 : -1;
    return -1;
}

int64_t CFrame::onKeyUp(MeruvKeyCode& keyCode)
{
    CObjectHold holdFrame(this);
    if (mFocusView != nullptr) {
        CView* focus = mFocusView;
        CObjectHold hold(focus);
        const int64_t answer = focus->onKeyUp(keyCode);
        if (answer != -1)
            return answer;
    }
    if (mModalView != nullptr) {
        CView* modal = mModalView;
        CObjectHold hold(modal);
        // Unlike a key press, a release ends here: the modal view's answer is final and the other
        // children are not asked.
        return modal->onKeyUp(keyCode);
    }
    return -1;
}

}   // namespace Meruv
