// CModPageListView: the table over the matrix delegate and its scrollbar thumb.
#include "CModPageListView.h"

#include "CDrawContext.h"
#include "CModMatrixDB.h"
#include "CScrollViewScrollbar.h"
#include "DisplayColors.h"

#include <cmath>

using namespace Meruv;

namespace Sweepling {

CModPageListView::CModPageListView(const CRect& size, CFrame* frame, libFX::CModHandler* matrix)
    : CDataBrowser(size, frame, new CModMatrixDB(), kPageStyle, kScrollbarWidth, nullptr),
      mDelegate(static_cast<CModMatrixDB*>(getDataSource()))
{
    // The table view holds its own reference; the one the delegate started with is the page's.
    mDelegate->setMatrix(matrix);
    if (CScrollViewScrollbar* scrollbar = getVerticalScrollbar()) {
        scrollbar->setDrawer(this);
    }
}

CModPageListView::~CModPageListView()
{
    if (CScrollViewScrollbar* scrollbar = getVerticalScrollbar()) {
        scrollbar->setDrawer(nullptr);
    }
    mDelegate->forget();
}

void CModPageListView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CScrollView::drawRect(context, updateRect);
}

void CModPageListView::drawScrollbarScroller(CDrawContext* context, const CRect& thumb, ScrollbarDirection,
                                             CScrollViewScrollbar*)
{
    context->setFillColor(kDisplayColor4);
    context->drawRoundRect(CRect(std::floor(thumb.left), std::floor(thumb.top), std::floor(thumb.right) - 1.0,
                                 std::floor(thumb.bottom) - 1.0),
                           2.0f, kDrawFilled);
}

}   // namespace Sweepling
