// The data browser tests' table source.
#include "DataBrowserTestSupport.h"

#include "CDrawContext.h"
#include "CTextEdit.h"
#include "MouseEvents.h"

namespace Meruv::DataBrowserTest {
namespace {

// Backs the data browser tests with a table source made of plain colours and a text log. Geometry
// queries are answered from the columns, row height and line width held by the source, so a test
// can change them between calls. Mouse, selection, width and text callbacks append lines to one
// log in the order the browser makes them. Drawing leaves no log line; cells only raise a counter.
std::string cell(const char* name, long row, long column)
{
    return std::string(name) + " " + std::to_string(row) + "," + std::to_string(column);
}

void fill(CDrawContext* context, const CRect& size, CColor color)
{
    context->setFillColor(color);
    context->drawRect(size, kDrawFilled);
}

}   // namespace

CTableSource::CTableSource(long rowCount, std::vector<ColumnSpec> columnSpecs, double height)
    : rows(rowCount), columns(std::move(columnSpecs)), rowHeight(height)
{}

// Returning false leaves minimum and maximum as the caller set them. This happens for a column
// outside the table and for one whose spec has described cleared.
bool CTableSource::dbGetColumnDescription(long column, double& minimum, double& maximum, CDataBrowser*)
{
    if (column < 0 || column >= long(columns.size()) || !columns[size_t(column)].described)
        return false;
    minimum = columns[size_t(column)].minimum;
    maximum = columns[size_t(column)].maximum;
    return true;
}

double CTableSource::dbGetCurrentColumnWidth(long column, CDataBrowser*)
{
    return column >= 0 && column < long(columns.size()) ? columns[size_t(column)].width : 0.0;
}

void CTableSource::dbSetCurrentColumnWidth(long column, const double& width, CDataBrowser*)
{
    // The log shows whole pixels, while the column keeps the exact width: 80.7 is logged as 80 and
    // stored as 80.7.
    log.push_back("width " + std::to_string(column) + "=" + std::to_string(int(width)));
    columns[size_t(column)].width = width;
}

bool CTableSource::dbGetLineWidthAndColor(double& width, CColor& color, CDataBrowser*)
{
    if (lineWidth < 0.0)
        return false;
    width = lineWidth;
    color = kRedCColor;
    return true;
}

void CTableSource::dbDrawHeader(CDrawContext* context, const CRect& size, long, long, CDataBrowser*)
{
    fill(context, size, kYellowCColor);
}

void CTableSource::dbDrawCell(CDrawContext* context, const CRect& size, long row, long, long flags,
                              CDataBrowser*)
{
    ++drawnCells;
    // Selection wins over the row stripes, so a selected even row is blue and not grey.
    fill(context, size,
         (flags & kRowSelected) != 0 ? kBlueCColor
         : row % 2 == 0              ? kEvenRowColor
                                     : kOddRowColor);
}

int64_t CTableSource::dbOnMouseDown(const CPoint&, const long& buttons, long row, long column,
                                    CDataBrowser* browser)
{
    log.push_back(cell("down", row, column));
    // The down line is already in the log here, so anything the browser reports during
    // beginTextEdit follows it. This path answers 3 whatever mouseDownAnswer is set to.
    if ((buttons & kDoubleClick) != 0) {
        browser->beginTextEdit(row, column, cellText.c_str());
        return 3;
    }
    return mouseDownAnswer;
}

int64_t CTableSource::dbOnMouseMoved(const CPoint&, const long&, long row, long column, CDataBrowser*)
{
    if (logMoves)
        log.push_back(cell("move", row, column));
    return 1;
}

int64_t CTableSource::dbOnMouseUp(const CPoint&, const long&, long row, long column, CDataBrowser*)
{
    log.push_back(cell("up", row, column));
    return 1;
}

void CTableSource::dbSelectionChanged(CDataBrowser* browser)
{
    ++selectionChanges;
    log.push_back("selected " + std::to_string(browser->getSelectedRow()));
}

void CTableSource::dbCellTextChanged(long row, long column, const char* text, CDataBrowser*)
{
    log.push_back(cell("text", row, column) + " " + text);
}

void CTableSource::dbCellSetupTextEdit(long row, long column, CTextEdit* textEdit, CDataBrowser*)
{
    log.push_back(cell("setup", row, column));
    // Half transparent white (alpha 128) marks the editor with a colour set from this callback.
    textEdit->setFontColor(CColor{255, 255, 255, 128});
}

}   // namespace Meruv::DataBrowserTest
