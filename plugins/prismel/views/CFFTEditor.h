// The Prismel's large filter display: one filter page at a time, in a zoomable area under a menu bar.
#pragma once

#include "CControlListener.h"
#include "CViewContainer.h"
#include "IScrollViewScrollbarDrawer.h"
#include "PrismelParameters.h"

namespace Meruv {
class CFrame;
}

namespace Prismel {

class CDisplayTopMenu;
class CFFTBackgroundDraw;
class CFFTEditView;
class CFFTEdit_Free;
class CFXFEQ1;
class CZoomScrollView;

// Holds, from top to bottom: the top menu bar (20 pixels), and the zoom scroll view with its
// horizontal scrollbar; inside it the spectrum background and, per filter, a free-drawn editor and an
// EQ-point editor. Of the eight editors at most one shows: the current page's, in the edit style of
// the effect's selected filter. Pages 0 .. 3 show that filter; any other page hides the display.
//
// The editor's idle tick refreshes the spectrum (updateFFTData) after audio was processed; an FFT
// size change reaches every view through setFFTSize. The display draws its own outline and its
// scrollbar's look.
//
// Threads: main thread.
class CFFTEditor : public Meruv::CViewContainer,
                   public Meruv::IScrollViewScrollbarDrawer,
                   public Meruv::CControlListener
{
public:
    CFFTEditor(const Meruv::CRect& size, CFXFEQ1* effect, Meruv::CFrame* frame);

    // The argument is not used: the size comes from the effect (256 without one).
    void setFFTSize(int ignored = 0);
    // Refreshes the spectrum without waiting; nothing while a size change holds the background.
    void updateFFTData();
    // Page 0 .. 3 shows that filter (and makes it the top menu's); any other page hides the display.
    void onButtonBarChanged(int page);
    // "NotifyEditModeChanged" applies the visibility again; every message then goes to the children.
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    // The display's own flag only: the children keep theirs.
    void setVisible(bool visible) override;
    void valueChanged(Meruv::CControl*) override {}
    void drawBackgroundRect(Meruv::CDrawContext* context, const Meruv::CRect& rect) override;
    void drawScrollbarBackground(Meruv::CDrawContext* context, const Meruv::CRect& area,
                                 Meruv::ScrollbarDirection direction,
                                 Meruv::CScrollViewScrollbar* scrollbar) override;
    void drawScrollbarScroller(Meruv::CDrawContext* context, const Meruv::CRect& thumb,
                               Meruv::ScrollbarDirection direction,
                               Meruv::CScrollViewScrollbar* scrollbar) override;
    const char* getClassName() const override { return "CFFTEditor"; }
    // One display per editor: never copied.
    Meruv::CView* newCopy() const override { return nullptr; }

    // Shows exactly the current page's editor in the selected filter's edit style.
    void applyVisibilityRule();
    // The filter's curve changed outside its views (Reset, Random): both views show it again.
    void refreshFilterViews(int filter);

    int getPage() const { return mPage; }
    // The FFT size the views were last set to.
    int getShownFFTSize() const { return mShownFFTSize; }
    const Meruv::CRect& getDisplayRect() const { return mDisplayRect; }
    CZoomScrollView* getScrollView() const { return mScrollView; }
    CFFTBackgroundDraw* getSpectrumView() const { return mBackground; }
    CDisplayTopMenu* getTopMenu() const { return mTopMenu; }
    CFFTEdit_Free* getFreeView(int filter) const;
    CFFTEditView* getEQView(int filter) const;

private:
    CZoomScrollView* mScrollView = nullptr;
    CFFTEdit_Free* mFreeViews[kNumFilters] = {};
    CFFTEditView* mEQViews[kNumFilters] = {};
    CFFTBackgroundDraw* mBackground = nullptr;
    CFXFEQ1* mEffect;
    Meruv::CRect mDisplayRect;
    CDisplayTopMenu* mTopMenu = nullptr;
    int mPage = 0;
    int mShownFFTSize = 0;
};

}   // namespace Prismel
