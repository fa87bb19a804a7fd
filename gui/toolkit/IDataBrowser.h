// The data source of a data browser: counts, sizes, drawing, mouse, selection and edited text.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CRect.h"

namespace Meruv {

class CDataBrowser;
class CDrawContext;
class CTextEdit;

// The browser holds no data: it asks its source for everything and reports every user action to it.
// Every operation gets the browser last (except headerCanHandleMouseEvents). Mouse operations answer
// as the toolkit's mouse handlers do: 1 handled, 2 not handled, 3 handled and no further moves or
// up wanted. Cell points are relative to the data view's top-left corner; header points are in the
// header's coordinates. Main thread.
class IDataBrowser
{
public:
    // Flags of dbDrawCell; header cells always get 0.
    static constexpr long kRowSelected = 2;

    virtual long dbGetNumRows(CDataBrowser* browser) = 0;
    virtual long dbGetNumColumns(CDataBrowser* browser) = 0;
    // A column whose minimum and maximum are equal (or that has no description) keeps its width.
    virtual bool dbGetColumnDescription(long, double&, double&, CDataBrowser*) { return false; }
    virtual double dbGetCurrentColumnWidth(long column, CDataBrowser* browser) = 0;
    virtual void dbSetCurrentColumnWidth(long, const double&, CDataBrowser*) {}
    virtual double dbGetRowHeight(CDataBrowser* browser) = 0;
    // Asked only with row or column lines; writing nothing means lines of width 0, opaque white.
    virtual bool dbGetLineWidthAndColor(double&, CColor&, CDataBrowser*) { return false; }

    virtual void dbDrawHeader(CDrawContext* context, const CRect& size, long column, long flags,
                              CDataBrowser* browser) = 0;
    virtual void dbDrawCell(CDrawContext* context, const CRect& size, long row, long column, long flags,
                            CDataBrowser* browser) = 0;

    virtual int64_t dbOnMouseDown(const CPoint&, const long&, long, long, CDataBrowser*) { return 3; }
    virtual int64_t dbOnMouseMoved(const CPoint&, const long&, long, long, CDataBrowser*) { return 2; }
    virtual int64_t dbOnMouseUp(const CPoint&, const long&, long, long, CDataBrowser*) { return 2; }
    virtual int64_t dbOnMouseExited(const CPoint&, const long&, CDataBrowser*) { return 2; }

    virtual void dbSelectionChanged(CDataBrowser*) {}
    // The in-place edit of a cell was committed with a text that differs from the one it started with.
    virtual void dbCellTextChanged(long, long, const char*, CDataBrowser*) {}
    // Lets the source style the in-place text edit before it opens over the cell.
    virtual void dbCellSetupTextEdit(long, long, CTextEdit*, CDataBrowser*) {}

    virtual bool headerCanHandleMouseEvents(long) { return false; }
    virtual int64_t dbHeaderOnMouseDown(const CPoint&, const long&, long, CDataBrowser*) { return 2; }
    virtual int64_t dbHeaderOnMouseMoved(const CPoint&, const long&, long, CDataBrowser*) { return 2; }
    virtual int64_t dbHeaderOnMouseUp(const CPoint&, const long&, long, CDataBrowser*) { return 2; }

    virtual ~IDataBrowser() = default;
};

}   // namespace Meruv
