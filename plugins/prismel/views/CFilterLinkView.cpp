// The filter link toggles of the LFO and envelope pages.
#include "CFilterLinkView.h"

#include "DisplayDrawingHelpers.h"
#include "MouseEvents.h"

using namespace Meruv;

namespace Prismel {

namespace {

// Draws four toggle cells and flips the matching atomic flag on a click, reading the flags afresh
// at each draw. The mouse handlers store the pointer position, which draw uses for the hover
// highlight. Cells and texts must be filled in by a subclass.
bool inside(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}   // namespace

CFilterLinkView::CFilterLinkView(const CRect& size, std::atomic<bool>* links) : CView(size), mLinks(links)
{}

int64_t CFilterLinkView::notify(CBaseObject* sender, const char* message)
{
    if (isVisible()) {
        setDirty(true);
    }
    return CView::notify(sender, message);
}

void CFilterLinkView::draw(CDrawContext* context)
{
    for (int k = 0; k < 4; ++k) {
        drawRoundLabelButton(context, mCells[k], mTexts[k], mLinks[k].load(), inside(mCells[k], mMouse),
                             true);
    }
    setDirty(false);
}

int64_t CFilterLinkView::onMouseDown(const CPoint& where, int64_t)
{
    for (int k = 0; k < 4; ++k) {
        if (inside(mCells[k], where)) {
            mLinks[k].store(!mLinks[k].load());
            break;
        }
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CFilterLinkView::onMouseMoved(const CPoint& where, int64_t)
{
    mMouse = where;
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CFilterLinkView::onMouseExited(const CPoint&, int64_t)
{
    // This point lies outside any cell at non-negative coordinates, so the next draw shows no
    // hover highlight.
    mMouse = CPoint(-1.0, -1.0);
    setDirty(true);
    return kMouseDownNotHandled;
}

}   // namespace Prismel
