// The grid of cells of a data browser: drawing through the source and mouse events per cell.
#pragma once

#include "CView.h"

namespace Meruv {

class CDataBrowser;
class IDataBrowser;

// Lives in the browser's content container, as large as the whole table. Each cell is drawn by the
// source; only cells that meet the update rectangle are drawn. Mouse events find the cell under the
// point and go to the source with the point relative to the view; a press selects the row.
// Transparent; wants the focus. Main thread.
class CDataBrowserView : public CView
{
public:
    CDataBrowserView(const CRect& size, IDataBrowser* source, CDataBrowser* browser, long style);
    CDataBrowserView(const CDataBrowserView& other);

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    int64_t onKeyDown(MeruvKeyCode&) override { return -1; }
    bool hitTest(const CPoint& where, int64_t buttons = -1) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CDataBrowserView"; }

    void setStyle(long style) { mStyle = style; }
    // The source the view asks from now on (not owned).
    void setSource(IDataBrowser* source) { mSource = source; }
    // The cell under where (parent coordinates); false when no column or no row lies there.
    bool getCellAt(const CPoint& where, long& row, long& column) const;

private:
    IDataBrowser* mSource;
    CDataBrowser* mBrowser;
    long mStyle;
    long mMouseDownRow = -1;
    long mMouseDownColumn = -1;
};

}   // namespace Meruv
