// The view container: children, drawing, visibility, dirty state and the container's messages.
#include "CViewContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CViewHold.h"

namespace Meruv {

// Keeps the ordered list of child views and carries drawing, geometry, visibility and dirty state
// between the children and the levels above. Drawing goes down the tree: draw and drawRect turn
// their area into local coordinates, then drawChildren paints the background and the children in
// list order. Repaint requests go up: invalidRect shifts and clips an area at each level on its
// way to the frame. The mouse-over, drag and captured pointers hold no reference of their own, so
// a child that leaves the list must also be cleared from them.
const char* const kMsgCheckIfViewContainer = "kMsgCheckIfViewContainer";

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background) : CView(size)
{
    setFrame(frame);
    setBackground(background);
}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), mBackgroundColor(other.mBackgroundColor), mBackgroundOffset(other.mBackgroundOffset),
      mOffscreen(other.mOffscreen)
{
    // Each child is duplicated through its virtual newCopy, and the new list keeps the reference
    // that comes with the copy. Copies are not attached here; attached() does that later. The
    // mouse-over, drag and captured pointers start as null, since the other container's values
    // name its children, not these.
    for (CView* child : other.mChildren) {
        CView* copy = child->newCopy();
        if (copy == nullptr)
            continue;
        // An attached copy already belongs to a parent, so it cannot be listed here and its
        // reference is given back.
        if (copy->isAttached()) {
            copy->forget();
            continue;
        }
        mChildren.push_back(copy);
    }
}

CViewContainer::~CViewContainer()
{
    std::vector<CView*> children;
    // The list is emptied before any child is told, so a child that calls back while leaving finds
    // no children and no tracked view here.
    children.swap(mChildren);
    mMouseOverView = mDragView = mCapturedView = nullptr;
    for (CView* child : children) {
        if (mAttached)
            child->removed(this);
        child->forget();
    }
}

int64_t CViewContainer::notify(CBaseObject* sender, const char* message)
{
    // Compared by address, so the same text in another buffer does not match and is passed on to
    // the children.
    if (message == kMsgCheckIfViewContainer)
        return 1;
    // The first child answering 1 ends the walk. Otherwise the last child's answer is returned, or
    // 0 when there are no children.
    int64_t answer = 0;
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views()) {
        answer = child->notify(sender, message);
        if (answer == 1)
            break;
    }
    return answer;
}

bool CViewContainer::addView(CView* view)
{
    if (view == nullptr || view->isAttached())
        return false;
    mChildren.push_back(view);
    // Attaching comes first because setDirty records the area with the frame, which the view
    // learns of by being attached. While this container is unattached both steps are left out, and
    // attached() reaches the view later.
    if (mAttached) {
        view->attached(this);
        view->setDirty(true);
    }
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled)
{
    if (!addView(view))
        return false;
    view->setMouseEnabled(mouseEnabled);
    view->setMouseableArea(mouseableArea);
    return true;
}

bool CViewContainer::addView(CView* view, CView* before)
{
    if (view == nullptr || view->isAttached())
        return false;
    auto position = std::find(mChildren.begin(), mChildren.end(), before);
    mChildren.insert(position, view);
    return true;
}

void CViewContainer::clearReferencesTo(CView* view)
{
    if (mMouseOverView == view)
        mMouseOverView = nullptr;
    if (mDragView == view)
        mDragView = nullptr;
    if (mCapturedView == view)
        mCapturedView = nullptr;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    // Cleared while the view is still referenced, so none of the three raw pointers outlives the
    // reference given up below.
    clearReferencesTo(view);
    auto position = std::find(mChildren.begin(), mChildren.end(), view);
    if (view == nullptr || position == mChildren.end())
        return false;
    // Unlinked before it is told, so nothing it does while leaving can reach it through the list.
    mChildren.erase(position);
    if (mAttached)
        view->removed(this);
    // Comes last because it may release the final reference and destroy the view.
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    std::vector<CView*> children;
    // Views added by a child's removed() land in the fresh list and are not touched by this loop.
    children.swap(mChildren);
    mMouseOverView = mDragView = mCapturedView = nullptr;
    for (CView* child : children) {
        if (mAttached)
            child->removed(this);
        if (withForget)
            child->forget();
    }
    return true;
}

bool CViewContainer::isChild(CView* view) const
{
    return view != nullptr && std::find(mChildren.begin(), mChildren.end(), view) != mChildren.end();
}

CView* CViewContainer::getView(int64_t index) const
{
    // Tested while still signed; -1 cast to size_t would become a huge index.
    if (index < 0 || index >= int64_t(mChildren.size()))
        return nullptr;
    return mChildren[size_t(index)];
}

void CViewContainer::bringViewToFront(CView* view)
{
    auto position = std::find(mChildren.begin(), mChildren.end(), view);
    if (view == nullptr || position == mChildren.end())
        return;
    // Only the order changes: the reference stays with the list, and nothing is marked dirty here.
    mChildren.erase(position);
    mChildren.push_back(view);
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    mBackgroundColor = color;
    setDirty(true);
}

void CViewContainer::modifyDrawContext(CPoint save[2], CDrawContext* context)
{
    save[0] = context->getOffset();
    save[1] = context->getScreenOffset();
    // Floored so that children start on whole units: a top-left of (10.6, 4.2) shifts both offsets
    // by (10, 4).
    const CPoint shift(std::floor(mSize.left), std::floor(mSize.top));
    context->setOffset(save[0] + shift);
    context->setScreenOffset(save[1] + shift);
}

void CViewContainer::restoreDrawContext(CDrawContext* context, const CPoint save[2])
{
    context->setOffset(save[0]);
    context->setScreenOffset(save[1]);
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& localUpdate)
{
    CPoint save[2];
    modifyDrawContext(save, context);

    CRect oldClip;
    // Read after the offsets are shifted, because it is combined with rectangles in local
    // coordinates.
    context->getClipRect(oldClip);
    CRect clip = localUpdate;
    clip.bound(oldClip);
    context->setClipRect(clip);

    drawBackgroundRect(context, localUpdate);

    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views()) {
        if (!checkUpdateRect(child, localUpdate))
            continue;
        CRect childClip = child->getViewSize();
        // Confines the child to its own rectangle within the update area. A child at (0, 0, 50,
        // 20) under a clip of (30, 10, 80, 60) gets (30, 10, 50, 20). An intersection without
        // width or height is not drawn.
        childClip.bound(clip);
        if (childClip.width() != 0.0 && childClip.height() != 0.0) {
            context->setClipRect(childClip);
            child->drawRect(context, clip);
        }
    }

    // The clip goes back before the offsets, since it was read under the shifted ones.
    context->setClipRect(oldClip);
    restoreDrawContext(context, save);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect local = updateRect;
    // From parent to local coordinates: with the top-left at (20, 30), an update of (30, 40, 60,
    // 70) becomes (10, 10, 40, 40).
    local.offset(-mSize.left, -mSize.top);
    drawChildren(context, local);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawChildren(context, CRect(0.0, 0.0, mSize.width(), mSize.height()));
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    if (mBackground != nullptr) {
        CRect oldClip;
        context->getClipRect(oldClip);
        CRect clip = rect;
        clip.bound(oldClip);
        context->setClipRect(clip);
        // The bitmap is always placed over the whole container and only the clip is narrowed to
        // rect, so a partial repaint lines up with what is already shown.
        const CRect whole(0.0, 0.0, mSize.width(), mSize.height());
        if (mTransparent)
            mBackground->drawTransparent(context, whole, mBackgroundOffset);
        else
            mBackground->draw(context, whole, mBackgroundOffset);
        context->setClipRect(oldClip);
    } else if (!mTransparent) {
        // Reached only without a bitmap and when not transparent; a transparent container without
        // a bitmap leaves what lies beneath it showing.
        context->setFillColor(mBackgroundColor);
        context->setFrameColor(mBackgroundColor);
        context->drawRect(rect, kDrawFilledAndStroked);
    }
}

bool CViewContainer::checkUpdateRect(CView* view, const CRect& rect) const
{
    return view->checkUpdate(rect) && view->isVisible();
}

CRect CViewContainer::getVisibleSize(const CRect& rect) const
{
    CRect visible = rect;
    // Into parent coordinates for clipping, and back at the end. With a size of (10, 10, 110,
    // 110), rect (50, 50, 150, 150) becomes (60, 60, 160, 160), is cut to (60, 60, 110, 110) and,
    // if no ancestor cuts more, is returned as (50, 50, 100, 100).
    visible.offset(mSize.left, mSize.top);
    visible.bound(mSize);
    // The frame ends the climb. Without this test a frame whose mFrame is itself would call itself
    // without end.
    if (mFrame != static_cast<const CView*>(this)) {
        if (mParent != nullptr && mParent->isTypeOf("CViewContainer"))
            visible = static_cast<const CViewContainer*>(mParent)->getVisibleSize(visible);
        else if (mFrame != nullptr)
            visible = mFrame->getVisibleSize(visible);
    }
    visible.offset(-mSize.left, -mSize.top);
    return visible;
}

bool CViewContainer::isDirty() const
{
    if (mDirty)
        return true;
    const CRect own(0.0, 0.0, mSize.width(), mSize.height());
    for (CView* child : mChildren) {
        if (!child->isDirty() || !child->isVisible())
            continue;
        // A dirty child counts only if some of it lies inside the container. In a container 100
        // wide, a child from 100 to 140 leaves a width of 0 and is ignored.
        CRect shown = child->getViewSize();
        shown.bound(own);
        if (shown.width() > 0.0 && shown.height() > 0.0)
            return true;
    }
    return false;
}

bool CViewContainer::invalidateDirtyViews()
{
    if (!mVisible)
        return true;
    // The container's whole area covers its children, so they need no visit of their own.
    if (mDirty) {
        if (mParent != nullptr)
            mParent->invalidRect(mSize);
        else if (mFrame != nullptr)
            mFrame->invalidRect(mSize);
        return true;
    }
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views()) {
        if (!child->isDirty() || !child->isVisible())
            continue;
        // A nested container is searched rather than marked, so that only its dirty parts are
        // reported. Other children are marked again, which records their area with the frame.
        if (child->isTypeOf("CViewContainer"))
            static_cast<CViewContainer*>(child)->invalidateDirtyViews();
        else
            child->setDirty(true);
    }
    return true;
}

void CViewContainer::invalidRect(const CRect& rect)
{
    if (!mVisible)
        return;
    CRect shown = rect;
    // With a size of (20, 30, 120, 80), rect (90, 0, 200, 10) becomes (110, 30, 220, 40) and is
    // cut to (110, 30, 120, 40) before going up. The parent repeats this with its own offset.
    shown.offset(mSize.left, mSize.top);
    shown.bound(mSize);
    if (shown.isEmpty())
        return;
    if (mParent != nullptr)
        mParent->invalidRect(shown);
    else if (mFrame != nullptr)
        mFrame->invalidRect(shown);
}

bool CViewContainer::invalid()
{
    if (!mVisible)
        return false;
    if (mParent != nullptr)
        mParent->invalidRect(mSize);
    else if (mFrame != nullptr)
        mFrame->invalidRect(mSize);
    return true;
}

void CViewContainer::setSubViewsVisible(bool flag)
{
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views())
        child->setVisible(flag);
}

void CViewContainer::setVisible(bool flag)
{
    // Overwrites each child's own flag: a child hidden separately becomes visible when the
    // container is shown this way.
    setSubViewsVisible(flag);
    CView::setVisible(flag);
}

void CViewContainer::setVisible(bool flag, bool withChildren)
{
    if (withChildren)
        setSubViewsVisible(flag);
    // The qualified call bypasses the override above, which would change the children whatever
    // withChildren says.
    CView::setVisible(flag);
}

void CViewContainer::setViewSize(const CRect& rect, bool invalid)
{
    // The new size is stored first, so children told of the change can already read it.
    CView::setViewSize(rect, invalid);
    parentSizeChanged();
}

void CViewContainer::parentSizeChanged()
{
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views())
        child->parentSizeChanged();
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    if (mFrame == static_cast<const CView*>(this))
        return point;
    // Each level takes off its own top-left. For a container at (5, 5) inside one at (10, 10) in
    // the frame, the frame point (20, 20) becomes (15, 15), then (5, 5).
    point.offset(-mSize.left, -mSize.top);
    if (mParent != nullptr && mParent->isTypeOf("CViewContainer"))
        return mParent->frameToLocal(point);
    return point;
}

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    if (mFrame == static_cast<const CView*>(this))
        return point;
    point.offset(mSize.left, mSize.top);
    if (mParent != nullptr && mParent->isTypeOf("CViewContainer"))
        return mParent->localToFrame(point);
    return point;
}

void CViewContainer::looseFocus()
{
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views())
        child->looseFocus();
}

void CViewContainer::takeFocus()
{
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views())
        child->takeFocus();
}

bool CViewContainer::attached(CView* parent)
{
    if (mAttached)
        return false;
    // Must precede the loop, because a child container takes its frame from this one's getFrame().
    setFrame(parent != nullptr ? parent->getFrame() : nullptr);
    for (CView* child : mChildren)
        child->attached(this);
    return CView::attached(parent);
}

bool CViewContainer::removed(CView* parent)
{
    if (!mAttached)
        return false;
    for (CView* child : mChildren)
        child->removed(this);
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* name) const
{
    // A match is what permits the static_casts to CViewContainer, so a subclass that overrides
    // this must still pass the name on to its base.
    return (name != nullptr && std::strcmp(name, "CViewContainer") == 0) || CView::isTypeOf(name);
}

CView* CViewContainer::newCopy() const
{
    return new CViewContainer(*this);
}

void CViewContainer::applyPostedDirty()
{
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views()) {
        // Taking the request also clears it, so one post leads to one marking. A container's own
        // request is taken by its parent's loop; the recursion handles only what lies below it.
        if (child->takePostedDirty())
            child->setDirty(true);
        if (child->isTypeOf("CViewContainer"))
            static_cast<CViewContainer*>(child)->applyPostedDirty();
    }
}

}   // namespace Meruv
