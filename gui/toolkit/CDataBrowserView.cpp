// The data browser's cells: drawing, hit-testing and mouse events.
#include "CDataBrowserView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CDataBrowser.h"
#include "CDataBrowserMetrics.h"
#include "CDrawContext.h"
#include "IDataBrowser.h"

namespace Meruv {
namespace {

// Overlap with some area in common (touching edges do not count).
bool meets(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}   // namespace

CDataBrowserView::CDataBrowserView(const CRect& size, IDataBrowser* source, CDataBrowser* browser, long style)
    : CView(size), mSource(source), mBrowser(browser), mStyle(style)
{
    setTransparency(true);
    setWantsFocus(true);
}

// The copy refers to the same source and browser and takes over the cell of a press in progress.
CDataBrowserView::CDataBrowserView(const CDataBrowserView& other)
    : CView(other), mSource(other.mSource), mBrowser(other.mBrowser), mStyle(other.mStyle),
      mMouseDownRow(other.mMouseDownRow), mMouseDownColumn(other.mMouseDownColumn)
{}

void CDataBrowserView::draw(CDrawContext* context)
{
    drawRect(context, mSize);
}

// Cells come first and lines after them, because a cell's rectangle spans the full row step and so
// includes the strip where its row line goes. Row lines come last and cross the column lines.
void CDataBrowserView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    if (mSource == nullptr) {
        setDirty(false);
        return;
    }
    const CDataBrowserMetrics metrics = CDataBrowserMetrics::read(mSource, mBrowser, mStyle);
    const long selected = mBrowser != nullptr ? mBrowser->getSelectedRow() : -1;
    const double top = mSize.top;
    const double step = metrics.rowStep;
    // Only the rows that can meet the update rectangle are visited.
    long firstRow = 0;
    long lastRow = metrics.rows - 1;
    // Without a positive step the division is impossible, and the range stays at all rows.
    if (step > 0.0) {
        // With a step of 21 and an update from 50 to 100 below the top, the floors of 2.38 and
        // 4.76 select rows 2 to 4. In an empty table lastRow is -1, so the loops over rows do not
        // run.
        firstRow = std::max(0L, long(std::floor((updateRect.top - top) / step)));
        lastRow = std::min(lastRow, long(std::floor((updateRect.bottom - top) / step)));
    }

    double x = mSize.left;
    for (long column = 0; column < metrics.columns; ++column) {
        const double width = mSource->dbGetCurrentColumnWidth(column, mBrowser);
        const CRect strip(x, mSize.top, x + width, mSize.bottom);
        // Skips a whole column at once; x and the column line below still advance, so the
        // following columns stay in place.
        if (meets(strip, updateRect)) {
            for (long row = firstRow; row <= lastRow; ++row) {
                const CRect cell(x, top + double(row) * step, x + width, top + double(row + 1) * step);
                if (meets(cell, updateRect))
                    mSource->dbDrawCell(context, cell, row, column,
                                        row == selected ? IDataBrowser::kRowSelected : 0, mBrowser);
            }
        }
        x += width;
        if (metrics.columnLines) {
            context->setLineWidth(metrics.lineWidth);
            context->setFrameColor(metrics.lineColor);
            // The line is centred in its own strip: after a column ending at 100, a width of 2
            // puts it at 101, covering 100 to 102.
            const double lineX = x + metrics.lineWidth / 2.0;
            context->line(lineX, mSize.top, lineX, mSize.bottom);
            x += metrics.lineWidth;
        }
    }
    if (metrics.rowLines) {
        context->setLineWidth(metrics.lineWidth);
        context->setFrameColor(metrics.lineColor);
        for (long row = firstRow; row <= lastRow; ++row) {
            // This is the edge shared with the next row: with a step of 21, the line of row 0 lies
            // 21 below the top.
            const double y = top + double(row + 1) * step;
            context->line(mSize.left, y, mSize.right, y);
        }
    }
    setDirty(false);
}

// The column is found before the row and stays set when the row lookup fails, which onMouseDown
// relies on for presses below the last row. The line after a column counts as part of it: with
// widths of 100 and 50 and a line of 1, an x of 100 gives column 0 and 101 gives column 1.
bool CDataBrowserView::getCellAt(const CPoint& where, long& row, long& column) const
{
    row = column = -1;
    if (mSource == nullptr)
        return false;
    const CDataBrowserMetrics metrics = CDataBrowserMetrics::read(mSource, mBrowser, mStyle);
    double right = 0.0;
    for (long index = 0; index < metrics.columns; ++index) {
        right += mSource->dbGetCurrentColumnWidth(index, mBrowser) + metrics.columnLine();
        if (right > where.x - mSize.left) {
            column = index;
            break;
        }
    }
    if (column < 0 || metrics.rowStep <= 0.0)
        return false;
    const double position = (where.y - mSize.top) / metrics.rowStep;
    // Negative positions must be refused before the cast, which would truncate -0.5 to row 0. The
    // bottom edge is outside: with 10 rows of 21, a y of 210 gives exactly 10 and no cell.
    if (position < 0.0 || position >= double(metrics.rows))
        return false;
    row = long(position);
    return true;
}

int64_t CDataBrowserView::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (mSource == nullptr)
        return 1;
    const CDataBrowserMetrics metrics = CDataBrowserMetrics::read(mSource, mBrowser, mStyle);
    long row = -1;
    long column = -1;
    // The result is ignored on purpose, since a press with a column but no row is still handled
    // below.
    getCellAt(where, row, column);
    if (column < 0 || metrics.rows <= 0)
        return 1;   // no columns, right of the last one, or no rows at all
    if (row < 0) {
        // Below the last row (the view may be a pixel taller than the rows): the last row, so the
        // source only ever hears of rows it has.
        const double position = std::floor((where.y - mSize.top) / metrics.rowStep);
        row = position < 0.0 ? 0 : metrics.rows - 1;
    }
    // The selection changes before the source hears of the press, so a source that asks for the
    // selected row in dbOnMouseDown finds the new one.
    if (mBrowser != nullptr && row != mBrowser->getSelectedRow()) {
        setDirty(true);
        mBrowser->setSelectedRow(row);
    }
    mMouseDownRow = row;
    mMouseDownColumn = column;
    // The source gets coordinates relative to the view's corner: with the left edge at 10, an x of
    // 35 arrives as 25.
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    const long held = long(buttons);
    return mSource->dbOnMouseDown(local, held, row, column, mBrowser);
}

int64_t CDataBrowserView::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (mSource == nullptr)
        return 2;
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    const long held = long(buttons);
    // With this style the pressed cell keeps receiving moves even when the pointer is over another
    // cell or none, until onMouseUp clears it.
    if ((mStyle & kMouseEventsToDownCell) != 0 && mMouseDownRow >= 0)
        return mSource->dbOnMouseMoved(local, held, mMouseDownRow, mMouseDownColumn, mBrowser);
    long row = -1;
    long column = -1;
    if (!getCellAt(where, row, column))
        return 2;
    return mSource->dbOnMouseMoved(local, held, row, column, mBrowser);
}

int64_t CDataBrowserView::onMouseUp(const CPoint& where, int64_t buttons)
{
    if (mSource == nullptr)
        return 2;
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    const long held = long(buttons);
    // Copied and cleared first, so the press is over even when the release hits no cell, and no
    // member has to be touched after the source was called.
    const long downRow = mMouseDownRow;
    const long downColumn = mMouseDownColumn;
    mMouseDownRow = mMouseDownColumn = -1;
    if ((mStyle & kMouseEventsToDownCell) != 0 && downRow >= 0)
        return mSource->dbOnMouseUp(local, held, downRow, downColumn, mBrowser);
    long row = -1;
    long column = -1;
    if (!getCellAt(where, row, column))
        return 2;
    return mSource->dbOnMouseUp(local, held, row, column, mBrowser);
}

// The source is told without a row or column, and its answer does not affect the result.
int64_t CDataBrowserView::onMouseExited(const CPoint& where, int64_t buttons)
{
    if (mSource != nullptr) {
        const long held = long(buttons);
        mSource->dbOnMouseExited(CPoint(where.x - mSize.left, where.y - mSize.top), held, mBrowser);
    }
    return 1;
}

// The right and bottom edges count as inside, although getCellAt may find no cell there.
bool CDataBrowserView::hitTest(const CPoint& where, int64_t)
{
    return where.x >= mSize.left && where.x <= mSize.right && where.y >= mSize.top && where.y <= mSize.bottom;
}

bool CDataBrowserView::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CDataBrowserView") == 0) || CView::isTypeOf(name);
}

CView* CDataBrowserView::newCopy() const
{
    return new CDataBrowserView(*this);
}

}   // namespace Meruv
