// The moving part of a scroll view: a container that displaces its children by the scroll offset.
#pragma once

#include "CViewContainer.h"

namespace Meruv {

class IBackgroundDrawer;

// Offsets: x is 0 at the content's left edge and becomes negative as the view scrolls right; y is 0
// at the content's top and becomes positive as the view scrolls down. Three of them are kept:
// - target: where the content is to go;
// - current: where the glide stands; each redraw covers 30 % of the distance left to the target,
//   and the container stays dirty until it is within a pixel of it;
// - applied: the whole-pixel offset by which the children are displaced now: a child's rectangle
//   (and mouseable area) is its content position moved by (applied x, -applied y).
// Scrolling moves the children's rectangles; no pixels are copied. Main thread.
class CScrollContainer : public CViewContainer
{
public:
    CScrollContainer(const CRect& size, const CRect& containerSize, CFrame* frame,
                     IBackgroundDrawer* backgroundDrawer = nullptr);
    // Container size and current offset; target and applied offsets 0, no background drawer.
    CScrollContainer(const CScrollContainer& other);

    // Glides one step (when the target is a pixel or more away), then draws the background and the
    // children that meet the update rectangle.
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& rect) override;
    // The own flag, or a dirty child that shows inside the container (edges count).
    bool isDirty() const override;
    // Displaced by the applied offset, so the view lands where scrolling would have put it.
    bool addView(CView* view) override;
    // Placed as given: the caller has chosen the rectangle and the mouseable area already.
    bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true) override;
    using CViewContainer::addView;

    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CScrollContainer"; }

    void setContainerSize(const CRect& size) { mContainerSize = size; }
    const CRect& getContainerSize() const { return mContainerSize; }
    // Jumps: target and current become the point (each coordinate at most the content's extent),
    // the children move to its whole-pixel part, and the container is marked dirty.
    void setScrollOffset(const CPoint& offset);
    // Glides: only the target moves; the redraws carry the content there.
    void setTargetOffset(const CPoint& offset) { mTargetOffset = offset; }
    const CPoint& getScrollOffset() const { return mCurrentOffset; }
    const CPoint& getTargetOffset() const { return mTargetOffset; }
    const CPoint& getAppliedOffset() const { return mAppliedOffset; }
    void setBackgroundDrawer(IBackgroundDrawer* drawer) { mBackgroundDrawer = drawer; }
    IBackgroundDrawer* getBackgroundDrawer() const { return mBackgroundDrawer; }

private:
    // Moves the children to the whole-pixel part of offset, clamped into the content's range.
    void applyOffset(const CPoint& offset);

    CRect mContainerSize;
    CPoint mTargetOffset;
    CPoint mCurrentOffset;
    CPoint mAppliedOffset;
    IBackgroundDrawer* mBackgroundDrawer = nullptr;
};

}   // namespace Meruv
