// The modulation matrix page: a table of one matrix's slots that draws its own scrollbar thumb.
#pragma once

#include "CDataBrowser.h"
#include "IScrollViewScrollbarDrawer.h"

namespace libFX {
class CModHandler;
}

namespace Sweepling {

class CModMatrixDB;

// A header row and a 10-pixel vertical scrollbar with a transparent track and a rounded thumb; the
// rows and cells come from a CModMatrixDB over the matrix. The creator adds the page to its
// container. Main thread.
class CModPageListView : public Meruv::CDataBrowser, public Meruv::IScrollViewScrollbarDrawer
{
public:
    static constexpr long kPageStyle = 0x204;   // header and vertical scrollbar, no lines
    static constexpr double kScrollbarWidth = 10.0;

    CModPageListView(const Meruv::CRect& size, Meruv::CFrame* frame, libFX::CModHandler* matrix);
    ~CModPageListView() override;
    CModPageListView(const CModPageListView&) = delete;
    CModPageListView& operator=(const CModPageListView&) = delete;

    void drawRect(Meruv::CDrawContext* context, const Meruv::CRect& updateRect) override;
    void drawScrollbarBackground(Meruv::CDrawContext*, const Meruv::CRect&, Meruv::ScrollbarDirection,
                                 Meruv::CScrollViewScrollbar*) override
    {}
    void drawScrollbarScroller(Meruv::CDrawContext* context, const Meruv::CRect& thumb,
                               Meruv::ScrollbarDirection direction,
                               Meruv::CScrollViewScrollbar* scrollbar) override;

    CModMatrixDB* getDelegate() const { return mDelegate; }

private:
    CModMatrixDB* mDelegate;
};

}   // namespace Sweepling
