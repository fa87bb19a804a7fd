// The toolkit's table view: a scroll view over a grid of cells that a data source supplies.
#pragma once

#include <cstdint>

#include "CDataBrowserMetrics.h"
#include "CScrollView.h"
#include "ITextEditCallback.h"

namespace Meruv {

class CDataBrowserHeader;
class CDataBrowserView;
class IDataBrowser;
class IOSTextEdit;
class Meruv_TextEdit;

// The content is one CDataBrowserView as large as the table; with kDrawHeader a CDataBrowserHeader
// sits above it in a container of its own (a child of the browser, so it never scrolls vertically).
// The source (IDataBrowser) supplies counts, sizes and drawing and hears of every click, selection
// change, column width change and edited text; when it is a CBaseObject the browser holds a
// reference to it. Style bits: those of the scroll view and those in CDataBrowserMetrics.h.
//
// Editing in place: beginTextEdit opens a platform text field over a cell, described by the
// browser's value box (never shown itself); Return commits, Escape or losing the focus cancels
// (textEditLooseFocus), and a committed text that differs reaches dbCellTextChanged. While a field
// is open the wheel is swallowed. Main thread.
class CDataBrowser : public CScrollView, public ITextEditCallback
{
public:
    static constexpr uint32_t kRowAttribute = 0x726F7720;      // 'row '
    static constexpr uint32_t kColumnAttribute = 0x636F6C20;   // 'col '
    static constexpr long kTextEditTag = 0x54455854;           // 'TEXT'

    CDataBrowser(const CRect& size, CFrame* frame, IDataBrowser* source, long style,
                 double scrollbarWidth = 16.0, CBitmap* background = nullptr);
    ~CDataBrowser() override;
    CDataBrowser(const CDataBrowser&) = delete;
    CDataBrowser& operator=(const CDataBrowser&) = delete;

    // Another source: held when it is reference counted (the previous one is let go), no row
    // selected (the source hears of it when a row was selected), the layout asked again.
    void setDb(IDataBrowser* source);
    // Asks the source again and lays out header, content size and data view; the selection stays
    // only with keepSelection while its row still exists.
    virtual void recalculateLayout(bool keepSelection = false);
    // Row -1 is nothing; any other redraws the whole data view.
    virtual void invalidate(long row, long column);
    virtual void invalidateRow(long row);
    virtual void makeRowVisible(long row);
    // In the content container's coordinates.
    virtual CRect getCellBounds(long row, long column);
    virtual long getSelectedRow() const { return mSelectedRow; }
    // At most the last row (an empty table selects -1); tells the source only of a change.
    virtual void setSelectedRow(long row, bool makeVisible = false);
    virtual void beginTextEdit(long row, long column, const char* text);

    // ITextEditCallback: the value box's answers, except the end of editing.
    CColor textEditGetBackColor() const override;
    CColor textEditGetFontColor() const override;
    float textEditGetEditFontSize() const override;
    CHoriTxtAlign textEditGetHoriTxtAlign() const override;
    const char* textEditGetText() const override;
    CRect textEditGetSize() const override;
    CRect textEditGetVisibleSize() const override;
    CPoint textEditGetTextInset() const override;
    // Closes the field; when committing a changed text, the source hears of it.
    void textEditLooseFocus(bool commit) override;
    bool textEditOnKeyDown(const MeruvKeyCode& keyCode) override;
    void convertPluginToWorld(CRect& rect) override;

    void parentSizeChanged() override;
    // The first layout happens here, without gliding.
    bool attached(CView* parent) override;
    // The value box lets go of the frame too, so a browser that outlives its frame keeps none alive.
    bool removed(CView* parent) override;
    // Cancels an edit in progress.
    void looseFocus() override;
    using CScrollView::onWheel;
    bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    // The scroll view's, and the header follows the columns sideways.
    void valueChanged(CControl* control) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    const char* getClassName() const override { return "CDataBrowser"; }

    IDataBrowser* getDataSource() const { return mDataSource; }
    CDataBrowserView* getDataView() const { return mDataView; }
    CDataBrowserHeader* getHeaderView() const { return mHeaderView; }
    Meruv_TextEdit* getTextEdit() const { return mTextEdit; }
    bool isEditing() const { return mEditing; }
    const CPoint& getLastMousePoint() const { return mLastMousePoint; }

private:
    CDataBrowserMetrics readMetrics();
    // Moves the header to the content's current horizontal offset; true when it moved.
    bool followScrollOffset();

    IDataBrowser* mDataSource;
    CBaseObject* mSourceObject = nullptr;   // the source when it is reference counted, held
    CDataBrowserView* mDataView = nullptr;
    CDataBrowserHeader* mHeaderView = nullptr;
    CViewContainer* mHeaderContainer = nullptr;
    long mSelectedRow = -1;
    CPoint mLastMousePoint;
    Meruv_TextEdit* mTextEdit = nullptr;
    IOSTextEdit* mPlatformTextEdit = nullptr;
    bool mEditing = false;
};

}   // namespace Meruv
