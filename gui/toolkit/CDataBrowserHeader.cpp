// The data browser's header: its cells and the column resizing by mouse.
#include "CDataBrowserHeader.h"

#include <algorithm>

#include "CDataBrowser.h"
#include "CDataBrowserMetrics.h"
#include "CFrame.h"
#include "CScrollViewScrollbar.h"
#include "IDataBrowser.h"

namespace Meruv {

// Draws the header cells through the source and turns horizontal drags into new column widths.
// Counts and widths are read from the source on each use, so the state kept here for a drag is
// just the column, pointer position and width recorded at mouse down. Moves with the left button
// held work from that start, store the new width in the source and make the browser lay out again;
// the release forgets the column. When the source handles header events itself, its answer 2 to a
// press, move or release lets the header's own handling continue, and another answer is returned
// as it is.
CDataBrowserHeader::CDataBrowserHeader(const CRect& size, IDataBrowser* source, CDataBrowser* browser,
                                       long style)
    : CView(size), mSource(source), mBrowser(browser), mStyle(style)
{
    setTransparency(true);
}

void CDataBrowserHeader::draw(CDrawContext* context)
{
    drawRect(context, mSize);
}

// A cell outside the update rectangle is skipped, but x still advances past it so later cells keep
// their place. Widths of 100 and 50 with a column line of 1 give cells at 0 to 100 and 101 to 151.
void CDataBrowserHeader::drawRect(CDrawContext* context, const CRect& updateRect)
{
    if (mSource != nullptr) {
        const CDataBrowserMetrics metrics = CDataBrowserMetrics::read(mSource, mBrowser, mStyle);
        double x = mSize.left;
        for (long column = 0; column < metrics.columns; ++column) {
            const double width = mSource->dbGetCurrentColumnWidth(column, mBrowser);
            // Spanning the full width, each cell reaches the header's end; the next is drawn over it.
            const double right = (mStyle & kHeaderSpansFullWidth) != 0 ? x + mSize.width() : x + width;
            const CRect cell(x, mSize.top, right, mSize.top + metrics.rowStep);
            if (cell.left < updateRect.right && updateRect.left < cell.right &&
                cell.top < updateRect.bottom && updateRect.top < cell.bottom)
                mSource->dbDrawHeader(context, cell, column, 0, mBrowser);
            x += width + metrics.columnLine();
        }
    }
    setDirty(false);
}

// Looks at x alone. At an edge shared by two columns the left one wins, because the scan stops at
// the first match: with a width of 100 and a line of 1, x = 101 still belongs to column 0.
long CDataBrowserHeader::getColumnAt(const CPoint& where) const
{
    if (mSource == nullptr)
        return -1;
    const CDataBrowserMetrics metrics = CDataBrowserMetrics::read(mSource, mBrowser, mStyle);
    double x = mSize.left;
    if ((mStyle & CScrollView::kVerticalScrollbarLeftStyle) != 0 && mBrowser != nullptr &&
        mBrowser->getVerticalScrollbar() != nullptr)
        x += mBrowser->getVerticalScrollbar()->getViewSize().right;
    for (long column = 0; column < metrics.columns; ++column) {
        const double span = mSource->dbGetCurrentColumnWidth(column, mBrowser) + metrics.columnLine();
        if (where.x >= x && where.x <= x + span)
            return column;
        x += span;
    }
    return -1;
}

// The limits are zeroed first, so callers read defined values even when the source is not asked.
// Equal limits mean a fixed width.
bool CDataBrowserHeader::isResizable(long column, double& minimum, double& maximum) const
{
    minimum = maximum = 0.0;
    if (mSource == nullptr || column < 0)
        return false;
    return mSource->dbGetColumnDescription(column, minimum, maximum, mBrowser) && minimum != maximum;
}

void CDataBrowserHeader::setCursor(CCursorType cursor)
{
    if (mFrame != nullptr)
        mFrame->setCursor(cursor);
}

int64_t CDataBrowserHeader::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (mSource == nullptr)
        return kMouseDownTakenNoCapture;
    const long held = long(buttons);
    mResizeColumn = getColumnAt(where);
    // The column can be -1 here, when the press hit none, so the source may be asked about that
    // value too.
    if (mSource->headerCanHandleMouseEvents(mResizeColumn)) {
        const int64_t answer = mSource->dbHeaderOnMouseDown(where, held, mResizeColumn, mBrowser);
        if (answer != 2)
            return answer;
    }
    double minimum = 0.0;
    double maximum = 0.0;
    if (!isResizable(mResizeColumn, minimum, maximum))
        return kMouseDownTakenNoCapture;
    mResizeStart = where;
    // Later moves add the whole distance to this width rather than to the current one, so clamping
    // along the way leaves no drift.
    mResizeStartWidth = mSource->dbGetCurrentColumnWidth(mResizeColumn, mBrowser);
    setCursor(kCursorHSize);
    // With the left button held the distance is 0, so this call changes no width and returns 1.
    return onMouseMoved(where, buttons);
}

int64_t CDataBrowserHeader::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (mSource == nullptr)
        return 2;
    const long held = long(buttons);
    if ((buttons & kLButton) != 0) {
        const double distance = where.x - mResizeStart.x;
        if (distance != 0.0 && mResizeColumn >= 0) {
            double minimum = 0.0;
            double maximum = 0.0;
            if (!mSource->dbGetColumnDescription(mResizeColumn, minimum, maximum, mBrowser))
                return 2;
            // With limits 40 and 120 and a starting width of 80, a distance of 60 gives 120 and
            // one of -60 gives 40.
            const double width = std::max(minimum, std::min(maximum, mResizeStartWidth + distance));
            // Dragging on beyond a limit yields the same width again, and this test spares a
            // layout for each such move.
            if (width != mSource->dbGetCurrentColumnWidth(mResizeColumn, mBrowser)) {
                mSource->dbSetCurrentColumnWidth(mResizeColumn, width, mBrowser);
                if (mBrowser != nullptr)
                    mBrowser->recalculateLayout(true);
            }
        }
        return 1;
    }
    const long column = getColumnAt(where);
    if (mSource->headerCanHandleMouseEvents(column)) {
        const int64_t answer = mSource->dbHeaderOnMouseMoved(where, held, mResizeColumn, mBrowser);
        if (answer != 2)
            return answer;
    }
    double minimum = 0.0;
    double maximum = 0.0;
    // The resize cursor appears over the whole span of a resizable column, not just near its edge.
    setCursor(isResizable(column, minimum, maximum) ? kCursorHSize : kCursorDefault);
    return 1;
}

int64_t CDataBrowserHeader::onMouseUp(const CPoint& where, int64_t buttons)
{
    if (mSource != nullptr && mResizeColumn >= 0 && mSource->headerCanHandleMouseEvents(mResizeColumn)) {
        const long held = long(buttons);
        const int64_t answer = mSource->dbHeaderOnMouseUp(where, held, mResizeColumn, mBrowser);
        if (answer != 2)
            return answer;
    }
    // A move with the left button held that arrives after this finds no column and resizes
    // nothing.
    mResizeColumn = -1;
    setCursor(kCursorDefault);
    if (mFrame != nullptr)
        mFrame->setDirty(true);
    return 1;
}

// The source's answer is ignored, so the cursor is reset either way.
int64_t CDataBrowserHeader::onMouseExited(const CPoint& where, int64_t buttons)
{
    if (mSource != nullptr && mSource->headerCanHandleMouseEvents(0)) {
        const long held = long(buttons);
        mSource->dbHeaderOnMouseMoved(where, held, 0, mBrowser);
    }
    setCursor(kCursorDefault);
    return 1;
}

}   // namespace Meruv
