// Reading the data browser's sizes from its source.
#include "CDataBrowserMetrics.h"

#include "IDataBrowser.h"

namespace Meruv {

// Gathers the source's counts, row height and line settings into one value, so a caller works from
// the same figures throughout a pass; a null source gives zero rows and columns.
CDataBrowserMetrics CDataBrowserMetrics::read(IDataBrowser* source, CDataBrowser* browser, long style)
{
    CDataBrowserMetrics metrics;
    if (source == nullptr)
        return metrics;
    metrics.rowLines = (style & kDrawRowLines) != 0;
    metrics.columnLines = (style & kDrawColumnLines) != 0;
    if (metrics.rowLines || metrics.columnLines) {
        double width = 0.0;
        CColor color = kWhiteCColor;
        source->dbGetLineWidthAndColor(width, color, browser);
        metrics.lineWidth = width;
        metrics.lineColor = color;
    }
    metrics.rowHeight = source->dbGetRowHeight(browser);
    // A height of 20 and a line of 1 give 21; with column lines alone it stays 20.
    metrics.rowStep = metrics.rowHeight + (metrics.rowLines ? metrics.lineWidth : 0.0);
    metrics.rows = source->dbGetNumRows(browser);
    metrics.columns = source->dbGetNumColumns(browser);
    return metrics;
}

}   // namespace Meruv
