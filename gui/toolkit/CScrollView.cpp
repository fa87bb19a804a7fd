// The scroll view: layout of content and scrollbars, scrollbar values to offsets, wheel, resizing.
#include "CScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"

namespace Meruv {
namespace {

// A scrollbar value times a pixel range lands a hair below a whole pixel now and then; the
// truncation that follows must not lose that pixel.
constexpr double kRoundingSlack = 1e-4;

}   // namespace

// The stored style has kNoFrameStyle added, but the layout tests the caller's own bits, so the
// margin still depends on what was passed. For a 200 by 100 view with both bars, 16 thick, the
// vertical one on the right and no kNoFrameStyle, the horizontal bar gets (0, 84, 185, 100), the
// vertical one (184, 0, 200, 85) and the content (1, 1, 183, 84).
CScrollView::CScrollView(const CRect& size, const CRect& containerSize, CFrame* frame, long style,
                         double scrollbarWidth, CBitmap* background, IBackgroundDrawer* backgroundDrawer)
    : CViewContainer(size, frame, background), mContainerSize(containerSize), mStyle(style | kNoFrameStyle)
{
    const double width = size.width();
    const double height = size.height();
    const double bar = scrollbarWidth;
    const bool horizontal = (style & kHorizontalScrollbarStyle) != 0;
    const bool vertical = (style & kVerticalScrollbarStyle) != 0;
    CRect content = (style & kNoFrameStyle) != 0 ? CRect(0, 0, width - 1, height - 1)
                                                 : CRect(1, 1, width - 2, height - 2);
    if (horizontal) {
        const CRect place(0, height - bar, vertical ? width - bar + 1 : width, height);
        mHorizontalScrollbar = new CScrollViewScrollbar(place, this, kHorizontalScrollbarTag,
                                                        kHorizontalScrollbar, containerSize);
        // The base version is named explicitly for all three parts. This class's own addView
        // forwards to mContainer, which is still null here, and would refuse the view.
        CViewContainer::addView(mHorizontalScrollbar);
        content.bottom = height - bar;
    }
    if (vertical) {
        const double bottom = horizontal ? height - bar + 1 : height;
        const bool left = (style & kVerticalScrollbarLeftStyle) != 0;
        const CRect place = left ? CRect(0, 0, bar, bottom) : CRect(width - bar, 0, width, bottom);
        mVerticalScrollbar =
            new CScrollViewScrollbar(place, this, kVerticalScrollbarTag, kVerticalScrollbar, containerSize);
        CViewContainer::addView(mVerticalScrollbar);
        if (left)
            content.left = bar + 1;
        else
            content.right = width - bar - 1;
    }
    mContainer = new CScrollContainer(content, containerSize, frame, backgroundDrawer);
    CViewContainer::addView(mContainer);
}

CScrollView::CScrollView(const CScrollView& other)
    : CViewContainer(other), CControlListener(other), mImmediateScroll(other.mImmediateScroll),
      mContainerSize(other.mContainerSize), mStyle(other.mStyle)
{
    // The base copied the parts; find them again and listen to the copied scrollbars.
    for (CView* child : mChildren) {
        // The list is read directly because getView forwards to mContainer, which is what this
        // loop is looking for. The static casts rest on isTypeOf alone, so a class that answers to
        // one of these names must really derive from it.
        if (child->isTypeOf("CScrollContainer")) {
            mContainer = static_cast<CScrollContainer*>(child);
        } else if (child->isTypeOf("CScrollViewScrollbar")) {
            auto* scrollbar = static_cast<CScrollViewScrollbar*>(child);
            scrollbar->setListener(this);
            // Both scrollbars have the same type, so the tag is what tells them apart.
            if (scrollbar->getTag() == kHorizontalScrollbarTag)
                mHorizontalScrollbar = scrollbar;
            else if (scrollbar->getTag() == kVerticalScrollbarTag)
                mVerticalScrollbar = scrollbar;
        }
    }
}

CScrollView::~CScrollView() = default;

bool CScrollView::addView(CView* view)
{
    return mContainer != nullptr && mContainer->addView(view);
}

bool CScrollView::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled)
{
    return mContainer != nullptr && mContainer->addView(view, mouseableArea, mouseEnabled);
}

bool CScrollView::removeView(CView* view, bool withForget)
{
    return mContainer != nullptr && mContainer->removeView(view, withForget);
}

bool CScrollView::removeAll(bool)
{
    // Only the content is emptied; the scrollbars and the container itself are children of the
    // scroll view and stay.
    return mContainer != nullptr && mContainer->removeAll(true);
}

bool CScrollView::isChild(CView* view) const
{
    // Asks the container first, then the scroll view's own list, so this covers more views than
    // getNbViews and getView, which leave out the scrollbars and the container.
    return (mContainer != nullptr && mContainer->isChild(view)) || CViewContainer::isChild(view);
}

int64_t CScrollView::getNbViews() const
{
    return mContainer != nullptr ? mContainer->getNbViews() : 0;
}

CView* CScrollView::getView(int64_t index) const
{
    return mContainer != nullptr ? mContainer->getView(index) : nullptr;
}

CPoint CScrollView::getScrollOffset() const
{
    return mContainer != nullptr ? mContainer->getScrollOffset() : CPoint();
}

CRect CScrollView::getContainerVisibleSize() const
{
    if (mContainer == nullptr)
        return CRect();
    const CRect& size = mContainer->getViewSize();
    return CRect(0, 0, size.width(), size.height());
}

CRect& CScrollView::getScrollViewSize(CRect& rect) const
{
    rect = mContainer != nullptr ? mContainer->getViewSize() : CRect();
    return rect;
}

void CScrollView::setScrollOffset(const CPoint& offset)
{
    // Moves the content only. The scrollbar values are not touched, so a caller that wants the
    // thumbs to follow has to set them or go through a scrollbar.
    if (mContainer != nullptr)
        mContainer->setScrollOffset(offset);
}

// The scrollbar's value is a fraction of the scrollable range, so the same position needs another
// value once the content's extent changes. If the extent is unchanged, as on a resize of the view,
// or keepVisibleArea is false, the value is kept and the offset is worked out anew from it.
void CScrollView::resetScrollbar(CScrollViewScrollbar* scrollbar, double oldExtent, double newExtent,
                                 double ownExtent, double visibleExtent, bool keepVisibleArea)
{
    float value = scrollbar->getValue();
    // Content shorter than the scroll view goes back to its start.
    if (ownExtent > newExtent) {
        value = 0.0f;
    } else if (keepVisibleArea && newExtent != oldExtent) {
        // Growing from 500 to 900 with 100 visible turns a value of 0.5 into 0.5 * 400 / 800 =
        // 0.25; both stand for an offset of 200. A range of zero is replaced by 1 to avoid the
        // division by zero.
        double range = newExtent - visibleExtent;
        if (range == 0.0)
            range = 1.0;
        value = std::clamp(float(double(value) * (oldExtent - visibleExtent) / range), 0.0f, 1.0f);
    }
    scrollbar->setValue(value);
    // Called directly, outside the scrollbar's own reporting, so the change reason is not a thumb
    // drag and the content glides unless an immediate setting applies.
    valueChanged(scrollbar);
}

void CScrollView::setContainerSize(const CRect& size, bool keepVisibleArea)
{
    mContainerSize = size;
    if (mContainer != nullptr) {
        mContainer->setContainerSize(size);
        // Passing the current offset back in applies the limits of the new size to it. It also
        // drops any glide target left from the old size.
        mContainer->setScrollOffset(mContainer->getScrollOffset());
    }
    const CRect visible = getContainerVisibleSize();
    if (mVerticalScrollbar != nullptr) {
        // The old extent has to be read before setScrollSize replaces it, and from the scrollbar,
        // since mContainerSize already holds the new size at this point.
        const double oldHeight = mVerticalScrollbar->getScrollSize().height();
        mVerticalScrollbar->setScrollSize(size);
        resetScrollbar(mVerticalScrollbar, oldHeight, size.height(), mSize.height(), visible.height(),
                       keepVisibleArea);
    }
    if (mHorizontalScrollbar != nullptr) {
        const double oldWidth = mHorizontalScrollbar->getScrollSize().width();
        mHorizontalScrollbar->setScrollSize(size);
        resetScrollbar(mHorizontalScrollbar, oldWidth, size.width(), mSize.width(), visible.width(),
                       keepVisibleArea);
    }
}

// Turns a scrollbar's fraction into a pixel offset along that scrollbar's axis and takes the other
// axis from where the content stands now. Controls with a tag other than the two scrollbar tags
// are ignored.
void CScrollView::valueChanged(CControl* control)
{
    if (mContainer == nullptr || control == nullptr)
        return;
    auto* scrollbar = dynamic_cast<CScrollViewScrollbar*>(control);
    // The change reason is set only while the scrollbar reports, so a drag is recognised only in a
    // call that comes from the drag. A dragged thumb has to have the content follow it at once.
    bool immediate =
        mImmediateScroll || (mStyle & kImmediateScrollStyle) != 0 ||
        (scrollbar != nullptr && scrollbar->getChangeReason() == CScrollViewScrollbar::kThumbDrag);
    const double value = control->getValue();
    const CRect& view = mContainer->getViewSize();
    const CPoint current = mContainer->getScrollOffset();
    const double width = mContainerSize.width();
    const double height = mContainerSize.height();
    double x = 0.0;
    double y = 0.0;
    switch (control->getTag()) {
    case kHorizontalScrollbarTag:
        if (view.width() < width) {
            // Content 500 wide in a view of 200 leaves a range of 300, so a value of 0.5 gives x =
            // -150. The slack is subtracted because x is negative: -149.99999 becomes -150.00009
            // and truncates to -150, not -149.
            x = std::trunc(mContainerSize.left - value * (width - view.width()) - kRoundingSlack);
            x = std::min(x, width);
        } else if (current.x == 0.0) {
            return;   // the content fits and shows from its left edge already
        }
        // Otherwise the content fits now but was scrolled: x stays 0, back to its left edge.
        y = std::min(current.y, height);
        break;
    case kVerticalScrollbarTag:
        x = std::min(current.x, width);
        if (height <= view.height()) {
            y = 0.0;
            // Content that fits has nothing to glide through, so it jumps to the top.
            immediate = true;
        } else {
            // Mirrors the horizontal case with the sign reversed, so the slack is added: a range
            // of 300 at 0.5 gives y = 150.
            y = std::trunc(mContainerSize.top + value * (height - view.height()) + kRoundingSlack);
            y = std::min(y, height);
        }
        break;
    default:
        return;
    }
    if (immediate)
        mContainer->setScrollOffset(CPoint(x, y));
    else
        mContainer->setTargetOffset(CPoint(x, y));
    mContainer->setDirty(true);
}

// The rectangle is compared with the visible area at origin (0, 0), so it must already include the
// present scrolling. The new position is handed over as scrollbar values, which keeps the thumbs
// in step; an axis without a scrollbar does not move.
void CScrollView::makeRectVisible(const CRect& rect)
{
    if (mContainer == nullptr)
        return;
    const CRect visible = getContainerVisibleSize();
    const double width = visible.width();
    const double height = visible.height();
    if (rect.top >= 0.0 && rect.bottom <= height && rect.left >= 0.0 && rect.right <= width)
        return;
    const CPoint current = mContainer->getScrollOffset();
    CPoint wanted = current;
    // At offset 50, a top of -20 gives 30; with a height of 100, a bottom of 130 gives 80. The top
    // is tested first, so a rectangle that overlaps both edges is aligned at its top.
    if (rect.top < 0.0)
        wanted.y = current.y + rect.top;
    else if (rect.bottom > height)
        wanted.y = current.y + (rect.bottom - height);
    // The horizontal offset has the opposite sign: at -50, a left edge of -20 gives -30.
    if (rect.left < 0.0)
        wanted.x = current.x - rect.left;
    else if (rect.right > width && rect.left != 0.0)
        wanted.x = current.x - (rect.right - width);
    if (wanted == current)
        return;
    if (mVerticalScrollbar != nullptr) {
        const double range = mContainerSize.height() - height;
        // The inverse of the calculation in valueChanged: with 500 of content and 100 visible, a
        // wanted y of 100 gives 0.25, which valueChanged turns back into 0.25 * 400 = 100. Content
        // that fits yields 0 instead of a division by zero or a negative range.
        const double value = range > 0.0 ? std::clamp(wanted.y, 0.0, range) / range : 0.0;
        mVerticalScrollbar->setValue(float(value));
        valueChanged(mVerticalScrollbar);
    }
    if (mHorizontalScrollbar != nullptr) {
        const double range = mContainerSize.width() - width;
        const double value = range > 0.0 ? std::clamp(-wanted.x / range, 0.0, 1.0) : 0.0;
        mHorizontalScrollbar->setValue(float(value));
        valueChanged(mHorizontalScrollbar);
    }
}

bool CScrollView::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons)
{
    if (!mSize.pointInside(where))
        return false;
    // Views under the pointer get the event first; the scrollbars are tried only if none of them
    // used it.
    if (CViewContainer::onWheel(where, axis, distance, buttons))
        return true;
    // The scrollbars take points in the scroll view's own coordinates.
    const CPoint local = toLocal(where);
    if (mVerticalScrollbar != nullptr) {
        if (axis == kMouseWheelAxisY)
            return mVerticalScrollbar->onWheel(local, axis, distance, buttons);
        // With a vertical scrollbar present, movement on the other axis goes to the horizontal
        // one. If there is none, the event is reported as unhandled.
        if (mHorizontalScrollbar != nullptr)
            return mHorizontalScrollbar->onWheel(local, axis, -distance, buttons);
        return false;
    }
    // A horizontal scrollbar on its own serves both axes. It negates vertical wheel movement once
    // more, so that movement arrives there with its original sign.
    if (mHorizontalScrollbar != nullptr)
        return mHorizontalScrollbar->onWheel(local, axis, -distance, buttons);
    return false;
}

void CScrollView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CViewContainer::drawRect(context, updateRect);
    // Clears the scroll view's own flag only; the container's flag, which it sets again while
    // gliding, is left alone.
    mDirty = false;
}

void CScrollView::setTransparency(bool flag)
{
    CViewContainer::setTransparency(flag);
    if (mContainer != nullptr)
        mContainer->setTransparency(flag);
}

void CScrollView::setViewSize(const CRect& rect, bool invalid)
{
    // The growth must be taken before the base call, which replaces mSize. All parts are then
    // shifted or stretched by it and not laid out from scratch.
    const double grownWidth = rect.width() - mSize.width();
    const double grownHeight = rect.height() - mSize.height();
    CViewContainer::setViewSize(rect, invalid);
    if (mVerticalScrollbar != nullptr) {
        CRect place = mVerticalScrollbar->getViewSize();
        // Growing from 200 by 100 to 260 by 150 takes a right-hand bar from (184, 0, 200, 85) to
        // (244, 0, 260, 135). A left-hand bar only gets longer.
        place.bottom += grownHeight;
        if ((mStyle & kVerticalScrollbarLeftStyle) == 0)
            place.offset(grownWidth, 0);
        mVerticalScrollbar->setViewSize(place, invalid);
    }
    if (mHorizontalScrollbar != nullptr) {
        CRect place = mHorizontalScrollbar->getViewSize();
        place.offset(0, grownHeight);
        place.right += grownWidth;
        mHorizontalScrollbar->setViewSize(place, invalid);
    }
    if (mContainer != nullptr) {
        CRect place = mContainer->getViewSize();
        place.right += grownWidth;
        place.bottom += grownHeight;
        mContainer->setViewSize(place, invalid);
        mContainer->setMouseableArea(place);
    }
    setMouseableArea(rect);
    // Comes last because it needs the new size of the container to work out the offsets. The
    // content's extent is the same before and after, so the scrollbars keep their values.
    setContainerSize(mContainerSize, true);
}

bool CScrollView::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CScrollView") == 0) || CViewContainer::isTypeOf(name);
}

CView* CScrollView::newCopy() const
{
    return new CScrollView(*this);
}

}   // namespace Meruv
