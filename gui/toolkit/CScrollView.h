// A view that shows a content area larger than itself, with up to two scrollbars.
#pragma once

#include <cstdint>

#include "CControlListener.h"
#include "CViewContainer.h"

namespace Meruv {

class CScrollContainer;
class CScrollViewScrollbar;
class IBackgroundDrawer;

// The content views live in a CScrollContainer that the scroll view moves as a whole; the
// scrollbars (children of the scroll view, the scroll view their listener) drive its offset. Wheel
// and paging changes glide there over several redraws; a thumb drag, the immediate-scroll flag or
// kImmediateScrollStyle jump at once. The child list operations (addView, removeView, removeAll,
// getNbViews, getView) act on the content container. Main thread.
class CScrollView : public CViewContainer, public CControlListener
{
public:
    // Style bits, combined with "or" (also with the data browser's).
    static constexpr long kHorizontalScrollbarStyle = 0x02;
    static constexpr long kVerticalScrollbarStyle = 0x04;
    static constexpr long kNoFrameStyle = 0x08;   // always kept: the scroll view draws no frame of its own
    static constexpr long kVerticalScrollbarLeftStyle = 0x10;
    static constexpr long kImmediateScrollStyle = 0x40;
    enum ScrollbarTag : long
    {
        kHorizontalScrollbarTag = 0,
        kVerticalScrollbarTag = 1
    };

    // containerSize is the content's size. The content area is the view less a one-pixel margin
    // (none with kNoFrameStyle) and less the scrollbars, which are scrollbarWidth thick.
    CScrollView(const CRect& size, const CRect& containerSize, CFrame* frame, long style,
                double scrollbarWidth = 16.0, CBitmap* background = nullptr,
                IBackgroundDrawer* backgroundDrawer = nullptr);
    // With copies of its scrollbars (listening to the copy) and of its content container.
    CScrollView(const CScrollView& other);
    ~CScrollView() override;

    // The content container's children.
    bool addView(CView* view) override;
    bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true) override;
    using CViewContainer::addView;
    bool removeView(CView* view, bool withForget = true) override;
    // Always releases the views, whatever withForget says.
    bool removeAll(bool withForget = true) override;
    // The content's children, and the scroll view's own parts (scrollbars, content container).
    bool isChild(CView* view) const override;
    int64_t getNbViews() const override;
    CView* getView(int64_t index) const override;

    using CViewContainer::onWheel;
    bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void setTransparency(bool flag) override;
    // The scrollbars and the content keep their margins; the scroll range follows.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CScrollView"; }

    // Stores the content's size, keeps the offset inside it and sets the scrollbars again; with
    // keepVisibleArea the vertical and horizontal positions keep showing the same content.
    virtual void setContainerSize(const CRect& size, bool keepVisibleArea = false);
    virtual const CRect& getContainerSize() const { return mContainerSize; }
    // The content area at origin (0, 0).
    virtual CRect getContainerVisibleSize() const;
    virtual void setScrollOffset(const CPoint& offset);
    // The content area in the scroll view's coordinates.
    virtual CRect& getScrollViewSize(CRect& rect) const;
    // rect in the content container's coordinates: scrolls the least that shows it.
    virtual void makeRectVisible(const CRect& rect);
    // From either scrollbar: its value becomes the content's offset.
    void valueChanged(CControl* control) override;

    // The content's current offset.
    CPoint getScrollOffset() const;
    CScrollContainer* getContainer() const { return mContainer; }
    CScrollViewScrollbar* getVerticalScrollbar() const { return mVerticalScrollbar; }
    CScrollViewScrollbar* getHorizontalScrollbar() const { return mHorizontalScrollbar; }
    long getStyle() const { return mStyle; }
    void setImmediateScroll(bool flag) { mImmediateScroll = flag; }
    bool isImmediateScroll() const { return mImmediateScroll; }

protected:
    // Sets one scrollbar's value for a new content extent and tells valueChanged.
    void resetScrollbar(CScrollViewScrollbar* scrollbar, double oldExtent, double newExtent, double ownExtent,
                        double visibleExtent, bool keepVisibleArea);

    CScrollContainer* mContainer = nullptr;
    CScrollViewScrollbar* mVerticalScrollbar = nullptr;
    CScrollViewScrollbar* mHorizontalScrollbar = nullptr;
    bool mImmediateScroll = false;
    CRect mContainerSize;
    long mStyle = 0;
};

}   // namespace Meruv
