// A table source for the data browser tests: rows and columns of plain colours, a log of what the
// browser tells it, and answers and actions set per test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CBaseObject.h"
#include "CDataBrowser.h"
#include "IDataBrowser.h"

namespace Meruv::DataBrowserTest {

// Cells: the selected row blue, other rows grey and white in turn; header cells yellow; lines red.
inline constexpr CColor kEvenRowColor = {127, 127, 127, 255};
inline constexpr CColor kOddRowColor = {255, 255, 255, 255};

struct ColumnSpec
{
    double width;
    double minimum = 0.0;   // equal to maximum: fixed
    double maximum = 0.0;
    bool described = true;
};

// Reference counted, as editors' sources often are, so the browser's hold on it can be seen.
class CTableSource : public CBaseObject, public IDataBrowser
{
public:
    CTableSource(long rows, std::vector<ColumnSpec> columns, double rowHeight = 20.0);

    long dbGetNumRows(CDataBrowser*) override { return rows; }
    long dbGetNumColumns(CDataBrowser*) override { return long(columns.size()); }
    bool dbGetColumnDescription(long column, double& minimum, double& maximum, CDataBrowser*) override;
    double dbGetCurrentColumnWidth(long column, CDataBrowser*) override;
    void dbSetCurrentColumnWidth(long column, const double& width, CDataBrowser*) override;
    double dbGetRowHeight(CDataBrowser*) override { return rowHeight; }
    bool dbGetLineWidthAndColor(double& width, CColor& color, CDataBrowser*) override;
    void dbDrawHeader(CDrawContext* context, const CRect& size, long column, long flags,
                      CDataBrowser* browser) override;
    void dbDrawCell(CDrawContext* context, const CRect& size, long row, long column, long flags,
                    CDataBrowser* browser) override;
    int64_t dbOnMouseDown(const CPoint& where, const long& buttons, long row, long column,
                          CDataBrowser* browser) override;
    int64_t dbOnMouseMoved(const CPoint& where, const long& buttons, long row, long column,
                           CDataBrowser* browser) override;
    int64_t dbOnMouseUp(const CPoint& where, const long& buttons, long row, long column,
                        CDataBrowser* browser) override;
    void dbSelectionChanged(CDataBrowser* browser) override;
    void dbCellTextChanged(long row, long column, const char* text, CDataBrowser* browser) override;
    void dbCellSetupTextEdit(long row, long column, CTextEdit* textEdit, CDataBrowser* browser) override;

    // "name row,column" lines; moves are logged only when logMoves is set.
    std::vector<std::string> log;
    long rows;
    std::vector<ColumnSpec> columns;
    double rowHeight;
    double lineWidth = -1.0;   // below 0: the source writes no line width
    int selectionChanges = 0;
    int drawnCells = 0;
    int64_t mouseDownAnswer = 3;
    bool logMoves = false;
    // A double click edits the cell in place with this text as its start.
    std::string cellText = "Warm Pad";
};

}   // namespace Meruv::DataBrowserTest
