// The zoomable scroll view of the filter display: wheel zoom around the mouse, and its drawing.
#include "CZoomScrollView.h"

#include "CDrawContext.h"
#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"
#include "CViewHold.h"
#include "PrismelDisplayAxes.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Prismel {

namespace {

// How far the content is kept from the scroll view's sides.
constexpr double display_inset = 0.0;

}   // namespace

// Only stores the values; nothing is resized here. Add the container to the scroll view before
// this call: afterwards addView passes views on to the container, which would then be handed to
// itself.
void CZoomScrollView::setZoomContainer(CViewContainer* container, float baseWidth)
{
    mZoomContainer = container;
    mBaseWidth = baseWidth;
    mZoomFactor = 1.0f;
}

bool CZoomScrollView::addView(CView* view)
{
    if (mZoomContainer == nullptr) {
        return CScrollView::addView(view);
    }
    return mZoomContainer->addView(view);
}

void CZoomScrollView::setContainerSize(const CRect& size, bool keepVisibleArea)
{
    // Right and bottom are rebuilt from the container's own left and top, so only its extent
    // follows the new size.
    if (mZoomContainer != nullptr) {
        CRect resized = mZoomContainer->getViewSize();
        resized.right = resized.left + size.width();
        resized.bottom = resized.top + size.height();
        mZoomContainer->setViewSize(resized, true);
        mZoomContainer->setMouseableArea(resized);
    }
    CScrollView::setContainerSize(size, keepVisibleArea);
}

bool CZoomScrollView::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons)
{
    // Written as a negated comparison so that a NaN base width also falls back to plain scrolling.
    if (mZoomContainer == nullptr || !(mBaseWidth > 0.0f)) {
        return CScrollView::onWheel(where, axis, distance, buttons);
    }
    // The content gets the first chance at the wheel, with the point made relative to this view's
    // corner.
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    if (mZoomContainer->onWheel(local, axis, distance, buttons)) {
        return true;
    }

    // Any axis zooms: towards the user in, away out.
    mZoomFactor =
        std::clamp(distance > 0.0f ? mZoomFactor * kZoomStep : mZoomFactor / kZoomStep, kMinZoom, 1.0f);
    // With a base width of 1000, one step from factor 1 gives 0.9 and a width of about 1111. The
    // old width and offset are read before the resize below, because x and hz refer to the old
    // layout.
    const float newWidth = mBaseWidth / mZoomFactor;
    const float oldWidth = float(mContainerSize.width());
    const float offsetX = float(getScrollOffset().x);

    // The frequency under the mouse (left of 20 Hz counts as 20 Hz) keeps its place.
    const float x = float(where.x) - offsetX - float(mSize.left);
    const float span = logFrequencySpan();
    const float hz = std::clamp(frequencyAt(x, oldWidth), minEQFreq, maxEQFreq);
    // The new offset puts hz back under the mouse. Continuing the example with the mouse at 500
    // and offset 0, hz moves to about 555.6, so the target is -55.6. The exact comparison with 1
    // works because the clamp returns its upper bound unchanged.
    const float target = mZoomFactor == 1.0f
                             ? 0.0f
                             : offsetX - ((logFrequency(hz) - logFrequency(minEQFreq)) * newWidth / span - x);

    CRect content = mContainerSize;
    content.right = content.left + newWidth;
    setContainerSize(content, false);

    // The clamp keeps the content's edges from being pulled inside the view, and the inner max
    // keeps its bounds in order if the range is negative. In the example 55.6 of 111.1 puts the
    // scrollbar at 0.5.
    const float range = newWidth - mBaseWidth;
    const float scrolled = std::clamp(-target, 0.0f, std::max(range, 0.0f));
    setScrollOffset(CPoint(-scrolled, 0.0));
    if (mHorizontalScrollbar != nullptr) {
        mHorizontalScrollbar->setValue(range > 0.0f ? scrolled / range : 0.0f);
        mHorizontalScrollbar->setDirty(true);
    }
    setDirty(true);
    return true;
}

void CZoomScrollView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect local = updateRect;
    local.offset(-mSize.left, -mSize.top);
    CPoint save[2];
    modifyDrawContext(save, context);
    // The old clip is read after modifyDrawContext, so it has to be put back before
    // restoreDrawContext at the end.
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = local;
    clip.bound(oldClip);
    context->setClipRect(clip);

    drawBackgroundRect(context, local);
    const CRect contentArea(display_inset, 0.0, mSize.width() - display_inset, mSize.height());
    CViewSnapshot<CView> snapshot(mChildren);
    for (CView* child : snapshot.views()) {
        if (!checkUpdateRect(child, local)) {
            continue;
        }
        // Only the content container is held to the inset area; other children, such as
        // scrollbars, are clipped to their own rectangles.
        CRect childClip = child == mContainer ? contentArea : child->getViewSize();
        childClip.bound(clip);
        if (childClip.width() != 0.0 && childClip.height() != 0.0) {
            context->setClipRect(childClip);
            child->drawRect(context, clip);
        }
    }
    context->setClipRect(oldClip);
    restoreDrawContext(context, save);
    mDirty = false;
}

}   // namespace Prismel
