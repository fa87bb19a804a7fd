// The data source of the modulation matrix page: sizes, drawing and editing of a matrix's slots.
#pragma once

#include "CBaseObject.h"
#include "IDataBrowser.h"

#include <vector>

namespace libFX {
class CModHandler;
}

namespace Meruv {
class COptionMenu;
}

namespace Sweepling {

// Four columns per slot: the on/off switch, "Source", "Amount" and "Target". Holds no copy of the
// matrix: every answer and every drawing reads it at that moment. Sources and targets are chosen
// from a pop-up menu; the amount is dragged horizontally (100 px for the whole range at first,
// ten times finer with shift or the right button), reset by a middle click, or typed after a
// double click. The header's switch turns the whole matrix on and off.
//
// Threads: main thread. Edits reach the audio thread through the matrix's own calls, which swap
// its process list under the engine's lock.
class CModMatrixDB : public Meruv::IDataBrowser, public Meruv::CBaseObject
{
public:
    enum Column : long
    {
        kSwitchColumn,
        kSourceColumn,
        kAmountColumn,
        kTargetColumn,
        kColumnCount
    };

    CModMatrixDB();
    ~CModMatrixDB() override;
    CModMatrixDB(const CModMatrixDB&) = delete;
    CModMatrixDB& operator=(const CModMatrixDB&) = delete;

    void setMatrix(libFX::CModHandler* matrix) { mMatrix = matrix; }
    libFX::CModHandler* getMatrix() const { return mMatrix; }
    long getHoverRow() const { return mHoverRow; }

    long dbGetNumRows(Meruv::CDataBrowser* browser) override;
    long dbGetNumColumns(Meruv::CDataBrowser*) override { return kColumnCount; }
    bool dbGetColumnDescription(long column, double& width, double& maxWidth,
                                Meruv::CDataBrowser* browser) override;
    double dbGetCurrentColumnWidth(long column, Meruv::CDataBrowser* browser) override;
    void dbSetCurrentColumnWidth(long, const double&, Meruv::CDataBrowser*) override {}
    double dbGetRowHeight(Meruv::CDataBrowser*) override { return 16.0; }
    bool dbGetLineWidthAndColor(double& width, Meruv::CColor& colour, Meruv::CDataBrowser*) override;
    void dbDrawHeader(Meruv::CDrawContext* context, const Meruv::CRect& size, long column, long flags,
                      Meruv::CDataBrowser* browser) override;
    void dbDrawCell(Meruv::CDrawContext* context, const Meruv::CRect& size, long row, long column, long flags,
                    Meruv::CDataBrowser* browser) override;
    int64_t dbOnMouseDown(const Meruv::CPoint& where, const long& buttons, long row, long column,
                          Meruv::CDataBrowser* browser) override;
    int64_t dbOnMouseMoved(const Meruv::CPoint& where, const long& buttons, long row, long column,
                           Meruv::CDataBrowser* browser) override;
    int64_t dbOnMouseUp(const Meruv::CPoint& where, const long& buttons, long row, long column,
                        Meruv::CDataBrowser* browser) override;
    int64_t dbOnMouseExited(const Meruv::CPoint& where, const long& buttons,
                            Meruv::CDataBrowser* browser) override;
    void dbCellTextChanged(long row, long column, const char* text, Meruv::CDataBrowser* browser) override;
    void dbCellSetupTextEdit(long row, long column, Meruv::CTextEdit* textEdit,
                             Meruv::CDataBrowser* browser) override;
    bool headerCanHandleMouseEvents(long) override { return true; }
    int64_t dbHeaderOnMouseDown(const Meruv::CPoint& where, const long& buttons, long column,
                                Meruv::CDataBrowser* browser) override;

private:
    void drawAmount(Meruv::CDrawContext* context, const Meruv::CRect& size, long row);
    int64_t popUpMenu(long row, long column, Meruv::CDataBrowser* browser);
    void clearSubMenus();
    void setHoverRow(long row, Meruv::CDataBrowser* browser);

    libFX::CModHandler* mMatrix = nullptr;
    Meruv::COptionMenu* mMenu = nullptr;
    std::vector<Meruv::COptionMenu*> mSubMenus;
    float mDragStartValue = 0.0f;
    double mDragStartX = 0.0;
    double mLastX = 0.0;
    double mLastY = 0.0;
    bool mDragging = false;
    float mDragScale = 0.01f;
    int64_t mDragButtons = 0;
    int mDragRow = 0;
    int mGroupCount = 0;
    long mHoverRow = -1;
};

}   // namespace Sweepling
