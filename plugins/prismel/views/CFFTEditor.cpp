// The filter display: its view tree, pages, FFT size, spectrum refresh and its own drawing.
#include "CFFTEditor.h"

#include "CDisplayTopMenu.h"
#include "CDrawContext.h"
#include "CFFTBackgroundDraw.h"
#include "CFFTEditView.h"
#include "CFFTEdit_Free.h"
#include "CFXFEQ1.h"
#include "CScrollViewScrollbar.h"
#include "CZoomScrollView.h"
#include "DisplayColors.h"
#include "PrismelDisplayAxes.h"
#include "PrismelViewMessages.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Prismel {

namespace {

constexpr double kTopMenuHeight = 20.0;
constexpr double kScrollbarWidth = 12.0;
constexpr int kSizeWithoutEffect = 256;

// Floors every edge before insetting it, so insets ending in .5 land on pixel centres: a left edge
// of 10.7 becomes 10.5 and a right edge of 100.2 becomes 99.5 with insets of 0.5.
CRect snapped(const CRect& rect, double leftTop, double rightBottom)
{
    return CRect(std::floor(rect.left) + leftTop, std::floor(rect.top) + leftTop,
                 std::floor(rect.right) - rightBottom, std::floor(rect.bottom) - rightBottom);
}

}   // namespace

// Builds the whole tree once. All eight editors must exist before applyVisibilityRule and
// setFFTSize run, as both use the view arrays without testing for null.
CFFTEditor::CFFTEditor(const CRect& size, CFXFEQ1* effect, CFrame* frame)
    : CViewContainer(size, frame), mEffect(effect)
{
    const double width = size.width();
    const double height = size.height();
    setTransparency(true);
    mDisplayRect = CRect(0.0, kTopMenuHeight, width, height - 14.0);

    mTopMenu = new CDisplayTopMenu(CRect(0.0, 0.0, width, kTopMenuHeight), effect, this);
    addView(mTopMenu);

    const CRect content(0.0, 0.0, width - 1.0, height - 34.0);
    mScrollView = new CZoomScrollView(CRect(0.0, kTopMenuHeight + 1.0, width, height - 2.0), content, frame,
                                      CScrollView::kHorizontalScrollbarStyle | CScrollView::kNoFrameStyle,
                                      kScrollbarWidth, nullptr, nullptr);
    auto* zoom = new CViewContainer(content, frame);
    zoom->setTransparency(true);
    // The qualified call bypasses any override in CZoomScrollView, which has no zoom container
    // until setZoomContainer below. The background and editors are added later through the plain
    // call.
    mScrollView->CScrollView::addView(zoom);
    zoom->setViewSize(content, false);
    zoom->setMouseableArea(content);
    mScrollView->setZoomContainer(zoom, float(width - 1.0));
    mScrollView->CScrollView::setContainerSize(content, false);
    mScrollView->setTransparency(true);
    // The scrollbar may be absent. When present it calls back into this object for its look, so
    // the display must live as long as the scrollbar draws.
    if (CScrollViewScrollbar* scrollbar = mScrollView->getHorizontalScrollbar()) {
        CRect narrowed = scrollbar->getViewSize();
        narrowed.left += 1.0;
        narrowed.right -= 3.0;
        scrollbar->setViewSize(narrowed, false);
        scrollbar->setDrawer(this);
    }
    addView(mScrollView);

    // Added ahead of the editors so that the spectrum lies behind their curves.
    mBackground = new CFFTBackgroundDraw(content, effect);
    mScrollView->addView(mBackground);
    // Both editors of every filter are made up front; changing page or style then only switches
    // visibility flags.
    for (int k = 0; k < kNumFilters; ++k) {
        mFreeViews[k] = new CFFTEdit_Free(content, effect, k);
        mScrollView->addView(mFreeViews[k]);
        mEQViews[k] = new CFFTEditView(content, effect, k);
        mScrollView->addView(mEQViews[k]);
    }
    applyVisibilityRule();
    mTopMenu->setDirty(true);
    setFFTSize();
    // The outline starts 12 pixels below the menu bar, at 32 rather than 20.
    mDisplayRect.top += 12.0;
}

CFFTEdit_Free* CFFTEditor::getFreeView(int filter) const
{
    return filter >= 0 && filter < kNumFilters ? mFreeViews[filter] : nullptr;
}

CFFTEditView* CFFTEditor::getEQView(int filter) const
{
    return filter >= 0 && filter < kNumFilters ? mEQViews[filter] : nullptr;
}

// Hidden editors get the new size too, so a later page or style change can show them without
// catching up.
void CFFTEditor::setFFTSize(int)
{
    const int n = mEffect != nullptr ? mEffect->getFFTSize() : kSizeWithoutEffect;
    mShownFFTSize = n;
    if (mBackground != nullptr) {
        mBackground->setFFTSize(n);
    }
    for (int k = 0; k < kNumFilters; ++k) {
        mFreeViews[k]->setFFTSize(n);
        mEQViews[k]->setFFTSize(n);
    }
}

void CFFTEditor::updateFFTData()
{
    if (mBackground != nullptr) {
        mBackground->updateFFTData();
    }
}

// The page decides which filter's editors are candidates and the effect's selected filter supplies
// the style. An mPage outside the filters matches no editor and hides all eight.
void CFFTEditor::applyVisibilityRule()
{
    int style = CFXFEQ1::kEditStyleFree;
    if (mEffect != nullptr) {
        const CFXFEQ1::edit_state_t* state = mEffect->getEditState();
        // The clamp keeps the index valid whatever the stored selection holds: -1 reads filter 0's
        // style.
        style = state->editStyle[std::clamp(int(state->selectedFilter.load()), 0, kNumFilters - 1)].load();
    }
    for (int k = 0; k < kNumFilters; ++k) {
        mFreeViews[k]->setVisible(k == mPage && style == CFXFEQ1::kEditStyleFree);
        mEQViews[k]->setVisible(k == mPage && style != CFXFEQ1::kEditStyleFree);
    }
}

void CFFTEditor::refreshFilterViews(int filter)
{
    if (filter < 0 || filter >= kNumFilters) {
        return;
    }
    // The free view reloads at once, so getCurve is current even while the view is hidden. The EQ
    // view is only marked and catches up when it draws.
    mFreeViews[filter]->refreshFromEffect();
    mFreeViews[filter]->setDirty(true);
    mEQViews[filter]->setDirty(true);
}

void CFFTEditor::onButtonBarChanged(int page)
{
    // Stored first because applyVisibilityRule selects editors by mPage. The rule also reads the
    // effect's selected filter, so it runs after the menu has been given the page.
    mPage = page;
    const bool shown = page >= 0 && page < kNumFilters;
    if (shown) {
        mTopMenu->setCurrentFilter(page);
        applyVisibilityRule();
    }
    setVisible(shown);
}

int64_t CFFTEditor::notify(CBaseObject* sender, const char* message)
{
    // Applied before the message is passed on, so the children receive it with their new
    // visibility already in place.
    if (message == kEditModeChanged) {
        applyVisibilityRule();
    }
    return CViewContainer::notify(sender, message);
}

void CFFTEditor::setVisible(bool visible)
{
    // Passing the flag on to the children would show all eight editors at once and undo
    // applyVisibilityRule.
    CViewContainer::setVisible(visible, false);
}

void CFFTEditor::drawBackgroundRect(CDrawContext* context, const CRect&)
{
    context->setFrameColor(kDisplayOutlineColor);
    context->setLineWidth(0.5);
    // Uses the stored display rectangle instead of the one passed in, so the outline always goes
    // around the whole display.
    context->drawRoundRect(snapped(mDisplayRect, 0.5, 0.5), 1.0f, kDrawStroked);
}

void CFFTEditor::drawScrollbarBackground(CDrawContext* context, const CRect& area, ScrollbarDirection,
                                         CScrollViewScrollbar*)
{
    context->setFillColor(kDisplayColor2);
    context->drawRoundRect(snapped(area, 1.5, 1.5), 1.0f, kDrawFilled);
}

void CFFTEditor::drawScrollbarScroller(CDrawContext* context, const CRect& thumb, ScrollbarDirection,
                                       CScrollViewScrollbar*)
{
    // Inset one pixel more at the left and right than the track, so the thumb stays inside it at
    // both ends: a thumb from 40 to 100 is drawn from 42.5 to 97.5.
    const CRect inner(std::floor(thumb.left) + 2.5, std::floor(thumb.top) + 1.5,
                      std::floor(thumb.right) - 2.5, std::floor(thumb.bottom) - 1.5);
    context->setFillColor(kDisplayColor3);
    context->drawRoundRect(inner, 2.0f, kDrawFilled);
}

}   // namespace Prismel
