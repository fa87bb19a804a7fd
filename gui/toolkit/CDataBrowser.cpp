// The data browser: construction, layout, selection, cell geometry, scrolling and the header.
#include "CDataBrowser.h"

#include <cmath>

#include "CDataBrowserHeader.h"
#include "CDataBrowserView.h"
#include "CFrame.h"
#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"
#include "IDataBrowser.h"
#include "IOSTextEdit.h"
#include "Meruv_TextEdit.h"

namespace Meruv {

CDataBrowser::CDataBrowser(const CRect& size, CFrame* frame, IDataBrowser* source, long style,
                           double scrollbarWidth, CBitmap* background)
    : CScrollView(size, CRect(), frame, style, scrollbarWidth, background, nullptr), mDataSource(source)
{
    setTransparency(true);
    mDataView = new CDataBrowserView(CRect(), source, this, mStyle);
    addView(mDataView);
    // A source that is also a CBaseObject is kept alive by a reference of the browser's own. For
    // any other source the cast gives null, and the caller must keep it alive as long as the
    // browser uses it.
    mSourceObject = dynamic_cast<CBaseObject*>(source);
    if (mSourceObject != nullptr)
        mSourceObject->remember();
    setFrame(frame);
    // One text edit is made up front with an empty rectangle and kept for the browser's lifetime;
    // attached and removed keep its frame in step with the browser's.
    mTextEdit = new Meruv_TextEdit(CRect(), kTextEditTag, "", nullptr, 0, nullptr);
    mTextEdit->setFrame(frame);
    setWantsFocus(true);
}

CDataBrowser::~CDataBrowser()
{
    // The platform edit is owned outright and deleted, while the text edit and the source are
    // reference counted and just give up the browser's reference.
    delete mPlatformTextEdit;
    mPlatformTextEdit = nullptr;
    if (mTextEdit != nullptr)
        mTextEdit->forget();
    if (mSourceObject != nullptr)
        mSourceObject->forget();
}

void CDataBrowser::setDb(IDataBrowser* source)
{
    // The data view and header switch to the new source before the old one is released, so neither
    // is left holding a pointer to a source that may be gone.
    mDataSource = source;
    if (mDataView != nullptr)
        mDataView->setSource(source);
    if (mHeaderView != nullptr)
        mHeaderView->setSource(source);
    CBaseObject* object = dynamic_cast<CBaseObject*>(source);
    // The new reference is taken before the old one is dropped; setting the same source again
    // would otherwise destroy it when the browser held the last reference.
    if (object != nullptr)
        object->remember();
    if (mSourceObject != nullptr)
        mSourceObject->forget();
    mSourceObject = object;
    // The source pointer is already replaced, so if a row was selected, dbSelectionChanged goes to
    // the new source and not to the old one.
    setSelectedRow(-1, false);
    recalculateLayout(false);
}

CDataBrowserMetrics CDataBrowser::readMetrics()
{
    return CDataBrowserMetrics::read(mDataSource, this, mStyle);
}

void CDataBrowser::recalculateLayout(bool keepSelection)
{
    if (mDataSource == nullptr)
        return;
    const CDataBrowserMetrics metrics = readMetrics();
    double contentWidth = 0.0;
    // Each column adds its width and its line: widths 100 and 50 with a columnLine() of 1 give
    // 152. Ten rows with a step of 21 give a height of 210, and the content rectangle below then
    // ends at 209.
    for (long column = 0; column < metrics.columns; ++column)
        contentWidth += mDataSource->dbGetCurrentColumnWidth(column, this) + metrics.columnLine();
    const double contentHeight = double(metrics.rows) * metrics.rowStep;

    if ((mStyle & kDrawHeader) != 0) {
        const double headerHeight = metrics.lineWidth + metrics.rowHeight;
        const double height = mSize.height();
        // The content and the scrollbars make room for the header and end above the bottom edge.
        const std::vector<CView*> parts = mChildren;
        // The loop walks a copy of the child list, so resizing a part cannot disturb the
        // iteration.
        for (CView* part : parts) {
            if (part == mHeaderContainer)
                continue;
            CRect place = part->getViewSize();
            bool moved = false;
            // Repeated layouts do not push a part down again: with a header of 20, a part at 0
            // moves to 20 and then no longer passes this test.
            if (place.top < headerHeight) {
                place.top += headerHeight;
                moved = true;
            }
            if (place.bottom >= height) {
                // The result lies above the bottom edge by at most one unit: with a height of 200,
                // a bottom of 200 becomes 199 and one of 215.5 becomes 199.5.
                place.bottom -= std::trunc(place.bottom - height) + 1.0;
                moved = true;
            }
            if (moved) {
                part->setViewSize(place);
                part->setMouseableArea(place);
            }
        }
        CRect header(0, 0, contentWidth, headerHeight);
        if ((mStyle & kHeaderSpansFullWidth) != 0)
            header.right = mSize.width();
        if (mHorizontalScrollbar != nullptr)
            header.right += mHorizontalScrollbar->getViewSize().height();
        if (mHeaderView != nullptr) {
            // The header takes the horizontal scroll offset with the same sign as the data view
            // below, which keeps the headings over their columns.
            header.offset(getScrollOffset().x, 0);
            mHeaderView->setViewSize(header);
            mHeaderView->setMouseableArea(header);
        } else {
            mHeaderContainer = new CViewContainer(CRect(0, 0, mSize.width() + 100, headerHeight), mFrame);
            mHeaderContainer->setTransparency(true);
            mHeaderView = new CDataBrowserHeader(header, mDataSource, this, mStyle);
            mHeaderView->setFrame(mFrame);
            mHeaderContainer->addView(mHeaderView);
            // The qualified call bypasses any addView override between the two classes. The
            // container is a child that the loop above must recognise and leave in place.
            CViewContainer::addView(mHeaderContainer);
        }
    }

    const CRect content(0, 0, contentWidth, contentHeight - 1);
    setContainerSize(content, true);
    CRect data = content;
    const CPoint offset = getScrollOffset();
    // The two axes have opposite signs: the horizontal offset is added to the position, the
    // vertical one is subtracted from it.
    data.offset(offset.x, -offset.y);
    mDataView->setViewSize(data);
    mDataView->setMouseableArea(data);
    if (isAttached())
        setDirty(true);
    // The selection is cleared directly, without the dbSelectionChanged call that setSelectedRow
    // makes. Even when it is to be kept, a row past the new end is dropped.
    if (!keepSelection || mSelectedRow >= metrics.rows)
        mSelectedRow = -1;
}

void CDataBrowser::invalidate(long row, long)
{
    invalidateRow(row);
}

void CDataBrowser::invalidateRow(long row)
{
    // A row of -1 means no row. For any other value the whole data view is marked, not just the
    // strip of that row.
    if (row != -1 && mDataView != nullptr)
        mDataView->setDirty(true);
}

CRect CDataBrowser::getCellBounds(long row, long column)
{
    if (mDataSource == nullptr)
        return CRect();
    const CDataBrowserMetrics metrics = readMetrics();
    double left = 0.0;
    for (long index = 0; index < column; ++index)
        left += mDataSource->dbGetCurrentColumnWidth(index, this) + metrics.columnLine();
    const double width =
        column >= 0 && column < metrics.columns ? mDataSource->dbGetCurrentColumnWidth(column, this) : 0.0;
    // With widths 100 and 50, a columnLine() of 1 and a row step of 21, row 2 of column 1 spans
    // 101 to 151 across and 42 to 63 down. Adding the data view's position then accounts for
    // scrolling.
    CRect cell(left, double(row) * metrics.rowStep, left + width, double(row + 1) * metrics.rowStep);
    cell.offset(mDataView->getViewSize().left, mDataView->getViewSize().top);
    return cell;
}

void CDataBrowser::makeRowVisible(long row)
{
    if (mDataSource == nullptr)
        return;
    const double step = readMetrics().rowStep;
    const CRect& data = mDataView->getViewSize();
    // The rectangle starts from the data view's current position, so it already includes the
    // scroll offset.
    makeRectVisible(
        CRect(data.left, data.top + double(row) * step, data.right, data.top + double(row + 1) * step));
}

void CDataBrowser::setSelectedRow(long row, bool)
{
    const long rows = mDataSource != nullptr ? mDataSource->dbGetNumRows(this) : 0;
    // A row past the end selects the last one, so 12 of 10 rows becomes 9; with no rows or no
    // source the result is -1.
    if (row > rows - 1)
        row = rows - 1;
    if (row == mSelectedRow)
        return;
    if (mDataView != nullptr)
        mDataView->setDirty(true);
    // The new row is stored before the source is notified, so a source that asks for the selection
    // in its callback gets the new one.
    mSelectedRow = row;
    if (mDataSource != nullptr)
        mDataSource->dbSelectionChanged(this);
}

void CDataBrowser::parentSizeChanged()
{
    recalculateLayout(false);
}

bool CDataBrowser::attached(CView* parent)
{
    const bool immediate = mImmediateScroll;
    // Immediate scrolling is switched on just for this layout and then restored, so that placing
    // the content on attachment does not start a glide.
    mImmediateScroll = true;
    recalculateLayout(true);
    mImmediateScroll = immediate;
    const bool result = CScrollView::attached(parent);
    if (mTextEdit != nullptr && mTextEdit->getFrame() != mFrame)
        mTextEdit->setFrame(mFrame);
    return result;
}

bool CDataBrowser::removed(CView* parent)
{
    // An open edit is ended first, while the text edit still has its frame and the browser has not
    // yet been detached by the base class.
    if (mEditing)
        textEditLooseFocus(false);
    if (mTextEdit != nullptr)
        mTextEdit->setFrame(nullptr);
    return CScrollView::removed(parent);
}

bool CDataBrowser::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons)
{
    // The wheel is reported as handled but scrolls nothing, so the cell being edited does not move
    // away under its editor.
    if (mEditing)
        return true;
    return CScrollView::onWheel(where, axis, distance, buttons);
}

int64_t CDataBrowser::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The point is recorded before the event is passed on, so code that runs during the dispatch
    // already sees the current position.
    mLastMousePoint = where;
    return CScrollView::onMouseDown(where, buttons);
}

int64_t CDataBrowser::onMouseMoved(const CPoint& where, int64_t buttons)
{
    mLastMousePoint = where;
    return CScrollView::onMouseMoved(where, buttons);
}

int64_t CDataBrowser::onMouseUp(const CPoint& where, int64_t buttons)
{
    mLastMousePoint = where;
    return CScrollView::onMouseUp(where, buttons);
}

bool CDataBrowser::followScrollOffset()
{
    if (mHeaderView == nullptr)
        return false;
    CRect header = mHeaderView->getViewSize();
    const double x = getScrollOffset().x;
    // Equal positions return early, which lets drawRect call this on each redraw without marking
    // the header dirty again and again.
    if (header.left == x)
        return false;
    const double width = header.width();
    header.left = x;
    header.right = x + width;
    mHeaderView->setViewSize(header);
    mHeaderView->setMouseableArea(header);
    mHeaderView->setDirty(true);
    return true;
}

void CDataBrowser::valueChanged(CControl* control)
{
    // The offset has to be taken before the base class handles the scrollbar, since the comparison
    // afterwards is what shows that the content moved.
    const CPoint before = getScrollOffset();
    CScrollView::valueChanged(control);
    if (control != nullptr && getScrollOffset() != before && control->getTag() == kHorizontalScrollbarTag)
        followScrollOffset();
}

void CDataBrowser::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CScrollView::drawRect(context, updateRect);
    // Wheel and paging glide the content during the redraws; the header catches up with the
    // columns on the next one.
    followScrollOffset();
}

}   // namespace Meruv
