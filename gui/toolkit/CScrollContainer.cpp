// The scroll container: applying offsets, the glide towards the target, drawing and dirty state.
#include "CScrollContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CDrawContext.h"
#include "CViewHold.h"
#include "IBackgroundDrawer.h"

namespace Meruv {
namespace {

// Adds to whatever displacement the view's rectangle already holds, so callers pass only the
// movement still missing and never the whole offset twice.
void displace(CView* view, double dx, double dy)
{
    CRect size = view->getViewSize();
    size.offset(dx, dy);
    view->setViewSize(size, false);
    // The mouseable area travels along, or clicks would land on where the view used to be.
    CRect mouseable = view->getMouseableArea();
    mouseable.offset(dx, dy);
    view->setMouseableArea(mouseable);
}

}   // namespace

CScrollContainer::CScrollContainer(const CRect& size, const CRect& containerSize, CFrame* frame,
                                   IBackgroundDrawer* backgroundDrawer)
    : CViewContainer(size, frame), mContainerSize(containerSize), mBackgroundDrawer(backgroundDrawer)
{
    setTransparency(true);
}

CScrollContainer::CScrollContainer(const CScrollContainer& other)
    : CViewContainer(other), mContainerSize(other.mContainerSize), mCurrentOffset(other.mCurrentOffset)
{}

void CScrollContainer::applyOffset(const CPoint& offset)
{
    const double width = mContainerSize.width();
    // Rounds down, not towards zero: -30.4 becomes -31. With content from 0 to 500, x may range
    // from -500 to 500. The clamp needs its lower bound not above its upper one, so the container
    // size must not have a negative width or height.
    const double x = std::clamp(std::floor(offset.x), mContainerSize.left - width, mContainerSize.right);
    const double y = std::clamp(std::floor(offset.y), mContainerSize.top, mContainerSize.bottom);
    // Only the difference from the last applied offset is moved. Going from (-30, 20) to (-51, 34)
    // gives dx -21 and dy -14: y is subtracted the other way round because children move up as the
    // offset grows.
    const double dx = x - mAppliedOffset.x;
    const double dy = mAppliedOffset.y - y;
    if (dx == 0.0 && dy == 0.0)
        return;
    for (CView* child : mChildren)
        displace(child, dx, dy);
    // Must follow each displacement of the children. If the two got out of step, every later
    // difference would be wrong by the same amount.
    mAppliedOffset = CPoint(x, y);
    if (mTransparent)
        setDirty(true);
}

void CScrollContainer::setScrollOffset(const CPoint& offset)
{
    // Computed into a local before the members are written, because setContainerSize passes in a
    // reference to mCurrentOffset itself. Setting the target along with the current offset also
    // ends a running glide.
    const CPoint limited(std::min(offset.x, mContainerSize.width()),
                         std::min(offset.y, mContainerSize.height()));
    mTargetOffset = mCurrentOffset = limited;
    applyOffset(limited);
    setDirty(true);
}

bool CScrollContainer::addView(CView* view)
{
    if (!CViewContainer::addView(view))
        return false;
    displace(view, mAppliedOffset.x, -mAppliedOffset.y);
    return true;
}

bool CScrollContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled)
{
    // Calls the base directly; the one-argument addView of this class would displace the given
    // rectangle.
    if (!CViewContainer::addView(view))
        return false;
    view->setMouseEnabled(mouseEnabled);
    view->setMouseableArea(mouseableArea);
    return true;
}

void CScrollContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    const CPoint distance = mTargetOffset - mCurrentOffset;
    const bool gliding = std::trunc(std::fabs(distance.x)) != 0.0 || std::trunc(std::fabs(distance.y)) != 0.0;
    if (gliding) {
        // With the target at -100 and the start at 0, successive redraws reach -30, -51 and -65.7.
        // The step comes before the drawing, so this redraw already shows the moved children.
        mCurrentOffset.offset(0.3 * distance.x, 0.3 * distance.y);
        applyOffset(mCurrentOffset);
    }

    CPoint save[2];
    modifyDrawContext(save, context);
    CRect local = updateRect;
    local.offset(-mSize.left, -mSize.top);
    local.bound(CRect(0.0, 0.0, mSize.width(), mSize.height()));
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = local;
    clip.bound(oldClip);
    context->setClipRect(clip);

    drawBackgroundRect(context, local);
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views()) {
        if (!child->isVisible() || !child->checkUpdate(local) || child->getViewSize().isEmpty())
            continue;
        // Cut to the visible part, so that a child reaching past the container or the update area
        // cannot draw there. The caller's clip is put back after the loop.
        CRect childClip = child->getViewSize();
        childClip.bound(clip);
        if (childClip.isEmpty())
            continue;
        context->setClipRect(childClip);
        child->drawRect(context, clip);
    }
    context->setClipRect(oldClip);
    restoreDrawContext(context, save);

    // While gliding the container asks for the next redraw, which takes the next step.
    if (gliding)
        setDirty(true);
    else
        mDirty = false;
}

void CScrollContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    if (mBackgroundDrawer == nullptr) {
        CViewContainer::drawBackgroundRect(context, rect);
        return;
    }
    CRect content = rect;
    // Undoes the scrolling to get content coordinates: at offset (-50, 30) the container's corner
    // (0, 0) is passed to the drawer as (50, 30).
    content.offset(-mCurrentOffset.x, mCurrentOffset.y);
    mBackgroundDrawer->drawBackground(context, content);
}

bool CScrollContainer::isDirty() const
{
    if (mDirty)
        return true;
    for (CView* child : mChildren) {
        if (!child->isDirty())
            continue;
        // Child rectangles are relative to the container while mSize is relative to its parent,
        // hence the shift before comparing. A dirty child that is scrolled out of sight does not
        // ask for a redraw.
        CRect shown = child->getViewSize();
        shown.offset(mSize.left, mSize.top);
        if (shown.left <= mSize.right && shown.right >= mSize.left && shown.top <= mSize.bottom &&
            shown.bottom >= mSize.top)
            return true;
    }
    return false;
}

bool CScrollContainer::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CScrollContainer") == 0) || CViewContainer::isTypeOf(name);
}

CView* CScrollContainer::newCopy() const
{
    return new CScrollContainer(*this);
}

}   // namespace Meruv
