// The header row of a data browser: one cell per column, drawn by the source, and column resizing.
#pragma once

#include "CView.h"

namespace Meruv {

class CDataBrowser;
class IDataBrowser;

// Sits in a container of its own above the content, so it scrolls sideways with the columns but
// never vertically. Dragging over a column whose minimum and maximum width differ resizes it (the
// cursor shows it); a source that handles header mouse events for a column gets them first.
// Transparent. Main thread.
class CDataBrowserHeader : public CView
{
public:
    CDataBrowserHeader(const CRect& size, IDataBrowser* source, CDataBrowser* browser, long style);

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CDataBrowserHeader"; }

    void setStyle(long style) { mStyle = style; }
    // The source the view asks from now on (not owned).
    void setSource(IDataBrowser* source) { mSource = source; }
    // The column whose span (with the line after it) holds where.x, edges included; -1 for none.
    long getColumnAt(const CPoint& where) const;
    long getResizeColumn() const { return mResizeColumn; }

private:
    bool isResizable(long column, double& minimum, double& maximum) const;
    void setCursor(CCursorType cursor);

    IDataBrowser* mSource;
    CDataBrowser* mBrowser;
    long mStyle;
    CPoint mResizeStart;
    long mResizeColumn = -1;
    double mResizeStartWidth = 0.0;
};

}   // namespace Meruv
