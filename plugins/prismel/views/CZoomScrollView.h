// The filter display's scroll view: its content zooms horizontally with the mouse wheel.
#pragma once

#include "CScrollView.h"

namespace Prismel {

// The content is one zoom container (the spectrum and the eight filter views), 1 / zoom factor
// times as wide as the visible area, zoom factor 0.01 .. 1. A wheel step towards the user zooms in
// by 10 %, away zooms out, both around the frequency under the mouse, which stays where it is; at
// factor 1 the content fits and the offset is 0. A wheel event that the content takes does not zoom.
// Every resize of the zoom container resizes its children, so all views stretch together.
//
// The editor that makes it sets the zoom container and the base width (setZoomContainer). Main thread.
class CZoomScrollView : public Meruv::CScrollView
{
public:
    using Meruv::CScrollView::CScrollView;

    static constexpr float kMinZoom = 0.01f;
    static constexpr float kZoomStep = 0.9f;

    // The children go into the zoom container (once it is set).
    bool addView(Meruv::CView* view) override;
    using Meruv::CScrollView::addView;
    using Meruv::CScrollView::onWheel;
    bool onWheel(const Meruv::CPoint& where, Meruv::CMouseWheelAxis axis, float distance,
                 int64_t buttons) override;
    // The zoom container takes the size (keeping its origin) before the scroll view does.
    void setContainerSize(const Meruv::CRect& size, bool keepVisibleArea = false) override;
    // As a container draws, with the content clipped to this view narrowed by the display inset.
    void drawRect(Meruv::CDrawContext* context, const Meruv::CRect& updateRect) override;
    const char* getClassName() const override { return "CZoomScrollView"; }

    // The content view (added to the scroll view's own content) and the content width at factor 1.
    void setZoomContainer(Meruv::CViewContainer* container, float baseWidth);
    Meruv::CViewContainer* getZoomContainer() const { return mZoomContainer; }
    float getZoomFactor() const { return mZoomFactor; }
    float getBaseWidth() const { return mBaseWidth; }

private:
    float mZoomFactor = 1.0f;
    Meruv::CViewContainer* mZoomContainer = nullptr;
    float mBaseWidth = 0.0f;
};

}   // namespace Prismel
