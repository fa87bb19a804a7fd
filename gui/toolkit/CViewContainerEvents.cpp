// The view container's event routing: mouse, wheel, keys, drag and drop, hit search and focus.
#include <algorithm>

#include "CFrame.h"
#include "CViewContainer.h"
#include "CViewHold.h"

namespace Meruv {

// Routes mouse, wheel, key, drag and focus events from the container to its children. Positions
// are first made local, and children are then tried from the last in the list to the first, so the
// topmost gets the first chance. Three pointers link successive events: the captured view gets
// mouse moves first and the mouse-up, while the mouse-over and drag views pair each enter with a
// later leave. Handlers may change the tree, so loops that call them use a snapshot and ask
// isChild again before a child is used or stored.
bool CViewContainer::isEligibleForMouse(CView* child, const CPoint& local, int64_t buttons) const
{
    // Membership is tested first because a snapshot may still hold a view that an earlier handler
    // removed. The hit test gets the buttons too, so a child can refuse a point because of them.
    return isChild(child) && child->isVisible() && child->getMouseEnabled() &&
           child->hitTest(local, buttons) && child->getEnabled();
}

int64_t CViewContainer::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (mChildren.empty())
        return kMouseDownNoTarget;
    // For a container at (20, 30), a click at (25, 40) reaches the children as (5, 10).
    const CPoint local = toLocal(where);
    CViewSnapshot<CView> snapshot(mChildren);
    const std::vector<CView*>& children = snapshot.views();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!isEligibleForMouse(child, local, buttons))
            continue;
        // With a modifier held, a control may take the click before its onMouseDown is called. The
        // press is reported as captured, but mCapturedView is left as it was.
        if (child->isTypeOf("CControl") && (buttons & kModifierBits) != 0 &&
            child->takesModifierClick(buttons))
            return kMouseDownCaptured;
        const int64_t answer = child->onMouseDown(local, buttons);
        if (answer == kMouseDownCaptured) {
            // The handler may have removed the child; only a child still listed is captured.
            if (isChild(child))
                mCapturedView = child;
            return kMouseDownCaptured;
        }
        // Ends the search without a capture. Any answer other than the two handled here lets the
        // next child below try.
        if (answer == kMouseDownTakenNoCapture)
            return kMouseDownTakenNoCapture;
    }
    return kMouseDownNoTarget;
}

int64_t CViewContainer::onMouseUp(const CPoint& where, int64_t buttons)
{
    if (mCapturedView == nullptr)
        return kMouseDownNoTarget;
    CView* captured = mCapturedView;
    // The handler may remove the view; the hold keeps it alive until this method returns.
    CObjectHold hold(captured);
    captured->onMouseUp(toLocal(where), buttons);
    // The handler may have cleared or replaced the capture, for example through removeView or a
    // nested event loop; a newer one is kept.
    if (mCapturedView == captured)
        mCapturedView = nullptr;
    return 1;
}

void CViewContainer::trackMouseOver(const CPoint& local, int64_t buttons)
{
    CView* target = getViewAt(local, false);
    // Also covers moving over empty space, where both are null, so enter and exit are sent only on
    // a change.
    if (target == mMouseOverView)
        return;
    if (mMouseOverView != nullptr) {
        CView* old = mMouseOverView;
        CObjectHold hold(old);
        old->onMouseExited(local, buttons);
    }
    // Cleared before the new view is told, so it is not taken for the one under the mouse until
    // its handler has returned and it is known to be still listed.
    mMouseOverView = nullptr;
    // The exit handler may have removed the target, so membership is checked before the pointer is
    // used.
    if (target != nullptr && isChild(target)) {
        CObjectHold hold(target);
        target->onMouseEntered(local, buttons);
        if (isChild(target))
            mMouseOverView = target;
    }
}

int64_t CViewContainer::onMouseMoved(const CPoint& where, int64_t buttons)
{
    const CPoint local = toLocal(where);
    int64_t result = kMouseDownNoTarget;
    // The captured view hears the move first, even when the pointer has left its area, which lets
    // a drag go on outside it. Only if it does not answer 1 does the search below run.
    if (mCapturedView != nullptr) {
        CView* captured = mCapturedView;
        CObjectHold hold(captured);
        if (captured->onMouseMoved(local, buttons) == 1) {
            trackMouseOver(local, buttons);
            return 1;
        }
    }
    {
        CViewSnapshot<CView> snapshot(mChildren);
        const std::vector<CView*>& children = snapshot.views();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            CView* child = *it;
            if (isEligibleForMouse(child, local, buttons) && child->onMouseMoved(local, buttons) == 1) {
                result = 1;
                break;
            }
        }
    }
    // Runs after the block above has released its snapshot, and looks up the target in the list as
    // the handlers left it.
    trackMouseOver(local, buttons);
    return result;
}

int64_t CViewContainer::onMouseEntered(const CPoint& where, int64_t buttons)
{
    trackMouseOver(toLocal(where), buttons);
    return 1;
}

int64_t CViewContainer::onMouseExited(const CPoint& where, int64_t buttons)
{
    // No new target is looked up, because the pointer has left the whole container.
    if (mMouseOverView != nullptr) {
        CView* old = mMouseOverView;
        CObjectHold hold(old);
        old->onMouseExited(where, buttons);
    }
    mMouseOverView = nullptr;
    return 0;
}

bool CViewContainer::hitTest(const CPoint& where, int64_t buttons)
{
    return CView::hitTest(where, buttons);
}

bool CViewContainer::hitTestSubViews(const CPoint& where, int64_t buttons)
{
    const CPoint local = toLocal(where);
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->getMouseEnabled() && (*it)->hitTest(local, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::onWheel(const CPoint& where, float distance, int64_t buttons)
{
    // A wheel event without an axis is treated as vertical.
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons)
{
    if (mChildren.empty())
        return false;
    const CPoint local = toLocal(where);
    CViewSnapshot<CView> snapshot(mChildren);
    const std::vector<CView*>& children = snapshot.views();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        // Wheel events need the child's wheel flag on top of the ordinary mouse conditions. Axis
        // and distance are passed on unchanged, so nested containers can route them further.
        if (!isEligibleForMouse(child, local, buttons) || !child->isWheelActive())
            continue;
        if (child->onWheel(local, axis, distance, buttons)) {
            if (isChild(child))
                mCapturedView = child;
            return true;
        }
    }
    return false;
}

int64_t CViewContainer::onKeyDown(MeruvKeyCode& keyCode)
{
    CViewSnapshot<CView> snapshot(mChildren);
    const std::vector<CView*>& children = snapshot.views();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A key handler may have removed this view since the snapshot was taken, for instance by
        // closing a panel.
        if (!isChild(*it))
            continue;
        const int64_t answer = (*it)->onKeyDown(keyCode);
        // Anything but -1 counts as used and stops the search, so a child in front can keep a key
        // from those behind it.
        if (answer != -1)
            return answer;
    }
    return -1;
}

int64_t CViewContainer::onKeyUp(MeruvKeyCode& keyCode)
{
    CViewSnapshot<CView> snapshot(mChildren);
    const std::vector<CView*>& children = snapshot.views();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!isChild(*it))
            continue;
        const int64_t answer = (*it)->onKeyUp(keyCode);
        if (answer != -1)
            return answer;
    }
    return -1;
}

CView* CViewContainer::getViewAt(const CPoint& point, bool deep) const
{
    if (mFrame == nullptr || !mVisible)
        return nullptr;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->hitTest(point, -1))
            continue;
        if (deep && child->isTypeOf("CViewContainer")) {
            const CRect& childSize = child->getViewSize();
            // The nested answer is returned even when null: a deep search over an empty spot of a
            // nested container finds nothing, while a shallow one finds that container. With the
            // nested one at (50, 50), point (60, 70) is searched there as (10, 20).
            return static_cast<CViewContainer*>(child)->getViewAt(
                CPoint(point.x - childSize.left, point.y - childSize.top), deep);
        }
        return child;
    }
    return nullptr;
}

CViewContainer* CViewContainer::getContainerAt(const CPoint& point, bool deep)
{
    if (mFrame == nullptr)
        return nullptr;
    if (mChildren.empty())
        return this;
    const CPoint local = toLocal(point);
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        CView* child = *it;
        const CRect& area = child->getMouseableArea();
        const bool inside =
            local.x >= area.left && local.x <= area.right && local.y >= area.top && local.y <= area.bottom;
        if (!child->isVisible() || !inside)
            continue;
        // local is passed as it is, because getContainerAt expects the parent's coordinates, and
        // this container is the child's parent.
        if (deep && child->isTypeOf("CViewContainer"))
            return static_cast<CViewContainer*>(child)->getContainerAt(local, deep);
        // The topmost visible child at the point decides. If it is no container, or the search is
        // shallow, the answer is this container, and children below it are not tried.
        break;
    }
    return this;
}

void CViewContainer::onDragEnter(CDragContainer* drag, const CPoint& where)
{
    if (mFrame == nullptr)
        return;
    const CPoint local = toLocal(where);
    // A view still set from before is told to leave first, so that no view is left believing the
    // drag is over it.
    if (mDragView != nullptr) {
        CObjectHold hold(mDragView);
        mDragView->onDragLeave(drag, local);
    }
    mDragView = getViewAt(local, false);
    if (mDragView != nullptr) {
        CObjectHold hold(mDragView);
        mDragView->onDragEnter(drag, local);
    }
}

void CViewContainer::onDragMove(CDragContainer* drag, const CPoint& where)
{
    if (mFrame == nullptr)
        return;
    const CPoint local = toLocal(where);
    CView* target = getViewAt(local, false);
    // When the target changes, the old view gets a leave and the new one an enter; onDragMove is
    // sent only from the next call on.
    if (target != mDragView) {
        if (mDragView != nullptr) {
            CObjectHold hold(mDragView);
            mDragView->onDragLeave(drag, local);
        }
        if (target != nullptr) {
            CObjectHold hold(target);
            target->onDragEnter(drag, local);
        }
        // The enter handler may have removed the target; isChild is false for that and for null.
        mDragView = isChild(target) ? target : nullptr;
    } else if (mDragView != nullptr) {
        CObjectHold hold(mDragView);
        mDragView->onDragMove(drag, local);
    }
}

void CViewContainer::onDragLeave(CDragContainer* drag, const CPoint& where)
{
    if (mFrame == nullptr)
        return;
    if (mDragView != nullptr) {
        CObjectHold hold(mDragView);
        mDragView->onDragLeave(drag, toLocal(where));
    }
    mDragView = nullptr;
}

bool CViewContainer::onDrop(CDragContainer* drag, const CPoint& where)
{
    if (mFrame == nullptr)
        return false;
    const CPoint local = toLocal(where);
    CView* target = getViewAt(local, false);
    if (target != mDragView) {
        if (mDragView != nullptr) {
            CObjectHold hold(mDragView);
            mDragView->onDragLeave(drag, local);
        }
        mDragView = target;
    }
    if (target == nullptr) {
        mDragView = nullptr;
        return false;
    }
    // One hold spans the drop and the leave after it, as the drop handler may remove the target.
    CObjectHold hold(target);
    const bool taken = target->onDrop(drag, local);
    target->onDragLeave(drag, local);
    mDragView = nullptr;
    return taken;
}

bool CViewContainer::advanceNextFocusView(CView* oldFocus, bool reverse)
{
    CViewSnapshot<CView> snapshot(mChildren);
    // A copy, so that reversing the order leaves the snapshot as it is.
    std::vector<CView*> order = snapshot.views();
    if (reverse)
        std::reverse(order.begin(), order.end());
    auto start = order.begin();
    if (oldFocus != nullptr) {
        start = std::find(order.begin(), order.end(), oldFocus);
        // oldFocus must be a direct child; a view deeper in the tree is not found and gives false.
        if (start == order.end())
            return false;
        // Starts just past the old view. With three children and the second focused, forward
        // begins at the third and reverse at the first. After the last one the loop does not run,
        // and false tells the caller to look elsewhere.
        ++start;
    }
    for (auto it = start; it != order.end(); ++it) {
        CView* candidate = *it;
        if (!isChild(candidate))
            continue;
        // Asked before its children, so a container that wants focus takes it itself. Otherwise
        // null makes the nested search begin at its first child in the chosen direction.
        if (candidate->wantsFocus()) {
            if (mFrame != nullptr)
                mFrame->setFocusView(candidate);
            return true;
        }
        if (candidate->isTypeOf("CViewContainer") &&
            static_cast<CViewContainer*>(candidate)->advanceNextFocusView(nullptr, reverse))
            return true;
    }
    return false;
}

}   // namespace Meruv
