// The sizes a data browser reads from its source before it lays out, draws or hit-tests.
#pragma once

#include "CColor.h"

namespace Meruv {

class CDataBrowser;
class IDataBrowser;

// Style bits of the data browser, besides those of the scroll view.
inline constexpr long kDrawRowLines = 0x80;
inline constexpr long kDrawColumnLines = 0x100;
inline constexpr long kDrawHeader = 0x200;
inline constexpr long kMouseEventsToDownCell =
    0x400;   // moves and the release go to the cell where it went down
inline constexpr long kHeaderSpansFullWidth = 0x800;

// A snapshot of the source's answers. The line width is asked only with row or column lines; a row
// is its height plus the line width with row lines; a column is its width plus the line width
// after it with column lines.
struct CDataBrowserMetrics
{
    double lineWidth = 0.0;
    CColor lineColor = kWhiteCColor;
    double rowHeight = 0.0;   // as the source gives it
    double rowStep = 0.0;     // rowHeight plus the line with row lines
    long rows = 0;
    long columns = 0;
    bool rowLines = false;
    bool columnLines = false;

    static CDataBrowserMetrics read(IDataBrowser* source, CDataBrowser* browser, long style);
    // The line after a column (0 without column lines).
    double columnLine() const { return columnLines ? lineWidth : 0.0; }
};

}   // namespace Meruv
