// The data browser's geometry, drawing, selection, cell mouse events and header column resizing.
#include "CDataBrowser.h"
#include "CDataBrowserHeader.h"
#include "CDataBrowserView.h"
#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"
#include "DataBrowserTestSupport.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

using namespace Meruv;
using namespace Meruv::DataBrowserTest;
using namespace Meruv::ToolkitTest;

namespace {

constexpr long kLinesAndHeader = CScrollView::kVerticalScrollbarStyle | CScrollView::kNoFrameStyle |
                                 kDrawRowLines | kDrawColumnLines | kDrawHeader;

// Four rows 20 high and three columns 50, 60 and 70 with lines of width 1: rows step by 21 and the
// content is 183 wide. Column 0 resizes between 30 and 200, column 1 is fixed, column 2 has no
// description. The browser sits at (10, 10); the header is 21 high, so the cells start at frame
// (10, 31).
struct TableFixture : public ::testing::Test
{
    explicit TableFixture(long style = kLinesAndHeader) : h(platform, CRect(0, 0, 300, 300))
    {
        source = new CTableSource(4, {{50, 30, 200}, {60, 60, 60}, {70, 0, 0, false}});
        source->lineWidth = 1.0;
        browser = new CDataBrowser(CRect(10, 10, 217, 231), h.frame, source, style);
        h.frame->addView(browser);
        h.tick();
    }
    ~TableFixture() override { source->forget(); }

    // A frame point from content coordinates.
    static CPoint at(double x, double y) { return CPoint(10 + x, 31 + y); }

    CHeadlessPlatform platform;
    HeadlessFrame h;
    CTableSource* source;
    CDataBrowser* browser;
};

}   // namespace

TEST_F(TableFixture, CellGeometryCountsTheLines)
{
    EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 183, 4 * 21 - 1));
    EXPECT_EQ(browser->getCellBounds(2, 0), CRect(0, 42, 50, 63));
    EXPECT_EQ(browser->getCellBounds(1, 2), CRect(112, 21, 182, 42));
    CRect content;
    EXPECT_EQ(browser->getScrollViewSize(content), CRect(0, 21, 190, 220));

    struct Case
    {
        CPoint point;
        const char* expected;
    };
    const Case cases[] = {
        {at(10, 50), "down 2,0"},    // y 50 lies in row 2 (42 to 63)
        {at(105, 50), "down 2,1"},   // x 105: column 1 (51 to 112)
        {at(50.5, 1), "down 0,0"},   // the line after column 0 belongs to it
        {at(182, 82), "down 3,2"},   // the last pixel of the content
        {at(185, 10), ""},           // right of the last column: nothing reaches the source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        source->log.clear();
        h.window->click(c.point);
        std::string down;
        for (const std::string& line : source->log) {
            if (line.rfind("down", 0) == 0)
                down = line;
        }
        EXPECT_EQ(down, c.expected);
    }
}

TEST_F(TableFixture, DrawsCellsLinesAndHeader)
{
    EXPECT_EQ(h.window->windowPixel(20, 20), kYellowCColor);       // header
    EXPECT_EQ(h.window->windowPixel(20, 40), kEvenRowColor);       // row 0, column 0
    EXPECT_EQ(h.window->windowPixel(59, 40), kEvenRowColor);       // its last pixel
    EXPECT_EQ(h.window->windowPixel(60, 40), kRedCColor);          // the line at x 50.5
    EXPECT_EQ(h.window->windowPixel(61, 40), kEvenRowColor);       // column 1
    EXPECT_EQ(h.window->windowPixel(20, 31 + 30), kOddRowColor);   // row 1
    browser->setSelectedRow(1);
    h.tick();
    EXPECT_EQ(h.window->windowPixel(20, 31 + 30), kBlueCColor);
    EXPECT_EQ(h.window->windowPixel(20, 40), kEvenRowColor);
}

TEST_F(TableFixture, SelectionIsLimitedToTheRowsAndReportedOnlyOnChange)
{
    browser->setSelectedRow(10);
    EXPECT_EQ(browser->getSelectedRow(), 3);
    EXPECT_EQ(source->selectionChanges, 1);
    browser->setSelectedRow(10);
    EXPECT_EQ(source->selectionChanges, 1);

    browser->recalculateLayout(true);   // the row still exists: kept
    EXPECT_EQ(browser->getSelectedRow(), 3);
    source->rows = 2;
    browser->recalculateLayout(true);   // gone
    EXPECT_EQ(browser->getSelectedRow(), -1);
    browser->setSelectedRow(1);
    browser->parentSizeChanged();   // a new size forgets the selection
    EXPECT_EQ(browser->getSelectedRow(), -1);

    source->rows = 0;
    browser->recalculateLayout(false);
    browser->setSelectedRow(5);   // an empty table has nothing to select
    EXPECT_EQ(browser->getSelectedRow(), -1);
}

TEST_F(TableFixture, AClickBelowTheLastRowReachesTheSourceAsTheLastRow)
{
    CDataBrowserView* view = browser->getDataView();
    const CRect& size = view->getViewSize();
    source->log.clear();
    view->onMouseDown(CPoint(size.left + 10, size.top + 500), kLButton);
    EXPECT_EQ(browser->getSelectedRow(), 3);
    EXPECT_EQ(source->log, (std::vector<std::string>{"selected 3", "down 3,0"}));
}

TEST_F(TableFixture, MovesAndReleaseGoToTheCellUnderTheMouseOrWhereItWentDown)
{
    struct Case
    {
        long style;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kLinesAndHeader, {"down 1,1", "move 1,1", "move 2,2", "move 3,2", "up 3,2"}},
        {kLinesAndHeader | kMouseEventsToDownCell,
         {"down 1,1", "move 1,1", "move 1,1", "move 1,1", "up 1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        browser->getDataView()->setStyle(c.style);
        source->mouseDownAnswer = 1;   // wants the moves and the release
        source->logMoves = true;
        browser->setSelectedRow(1);
        source->log.clear();
        h.window->mouseDown(at(80, 30));
        h.window->mouseMove(at(80, 31), kLButton);
        h.window->mouseMove(at(150, 50), kLButton);
        h.window->mouseMove(at(150, 70), kLButton);
        h.window->mouseUp(at(150, 70));
        EXPECT_EQ(source->log, c.expected);
    }
}

TEST_F(TableFixture, DraggingAHeaderColumnResizesItWithinItsLimits)
{
    const CPoint start(10 + 25, 20);   // over column 0 in the header
    EXPECT_EQ(h.window->mouseDown(start), kMouseDownCaptured);
    EXPECT_EQ(h.window->getCursor(), kCursorHSize);
    h.window->mouseMove(CPoint(start.x - 40, start.y), kLButton);
    EXPECT_EQ(source->columns[0].width, 30.0);   // 50 - 40 held at the minimum
    h.window->mouseMove(CPoint(start.x + 300, start.y), kLButton);
    EXPECT_EQ(source->columns[0].width, 200.0);   // 50 + 300 held at the maximum
    h.window->mouseUp(CPoint(start.x + 300, start.y));
    EXPECT_EQ(h.window->getCursor(), kCursorDefault);
    EXPECT_EQ(source->log, (std::vector<std::string>{"width 0=30", "width 0=200"}));
    // The layout follows the new width.
    EXPECT_EQ(browser->getContainerSize().right, 200 + 60 + 70 + 3);
    EXPECT_EQ(browser->getDataView()->getViewSize().right, 333.0);
    EXPECT_EQ(browser->getCellBounds(0, 1).left, 201.0);
}

TEST_F(TableFixture, FixedColumnsKeepTheirWidthAndTheArrow)
{
    struct Case
    {
        const char* name;
        double x;   // in the header
        CCursorType hover;
    };
    const Case cases[] = {
        {"resizable", 25, kCursorHSize},
        {"fixed", 80, kCursorDefault},
        {"without description", 150, kCursorDefault},
        {"right of the columns", 186, kCursorDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.window->mouseMove(CPoint(10 + c.x, 20), 0);
        EXPECT_EQ(h.window->getCursor(), c.hover);
    }
    source->log.clear();
    EXPECT_EQ(h.window->mouseDown(CPoint(10 + 80, 20)), kMouseDownTakenNoCapture);
    h.window->mouseMove(CPoint(10 + 120, 20), kLButton);
    h.window->mouseUp(CPoint(10 + 120, 20));
    EXPECT_TRUE(source->log.empty());
    EXPECT_EQ(source->columns[1].width, 60.0);
}

TEST(CDataBrowserTest, HeaderFollowsTheColumnsSideways)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform, CRect(0, 0, 300, 300));
    auto* source = new CTableSource(30, {{150}, {150}, {150}});
    auto* browser =
        new CDataBrowser(CRect(0, 0, 200, 200), h.frame, source,
                         CScrollView::kHorizontalScrollbarStyle | CScrollView::kVerticalScrollbarStyle |
                             CScrollView::kNoFrameStyle | kDrawHeader);
    h.frame->addView(browser);
    h.tick();
    EXPECT_EQ(source->getNbReference(), 2);   // the browser holds the source
    CScrollViewScrollbar* horizontal = browser->getHorizontalScrollbar();
    ASSERT_NE(horizontal, nullptr);
    // Drag the horizontal thumb to the far right: the columns and the header move at once.
    const CRect thumb = horizontal->getScrollerRect();
    h.window->mouseDown(thumb.center());
    h.window->mouseMove(CPoint(thumb.center().x + 400, thumb.center().y), kLButton);
    h.window->mouseUp(CPoint(thumb.center().x + 400, thumb.center().y));
    const double x = browser->getScrollOffset().x;
    EXPECT_LT(x, -200.0);
    EXPECT_EQ(browser->getHeaderView()->getViewSize().left, x);
    EXPECT_EQ(browser->getDataView()->getViewSize().left, x);
    // The wheel glides; the header catches up with the columns while they move.
    browser->getHorizontalScrollbar()->setValue(0.0f);
    browser->setImmediateScroll(false);
    platform.advance(500);
    browser->onWheel(CPoint(100, 100), kMouseWheelAxisX, 100.0f, 0);
    for (int redraw = 0; redraw < 40; ++redraw)
        h.tick();
    EXPECT_EQ(browser->getHeaderView()->getViewSize().left, browser->getScrollOffset().x);
    source->forget();
}

TEST(CDataBrowserTest, ATableWithoutColumnsDrawsAndTakesNothing)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform, CRect(0, 0, 300, 300));
    auto* source = new CTableSource(5, {});
    auto* browser = new CDataBrowser(CRect(0, 0, 200, 200), h.frame, source, CScrollView::kNoFrameStyle);
    h.frame->addView(browser);
    h.tick();
    EXPECT_EQ(browser->getDataView()->onMouseDown(CPoint(0, 0), kLButton), 1);
    EXPECT_TRUE(source->log.empty());
    EXPECT_EQ(source->drawnCells, 0);
    EXPECT_EQ(browser->getContainerSize().width(), 0.0);
    source->forget();
}

TEST(CDataBrowserTest, ASourceWithoutLineWidthGetsInvisibleLines)
{
    auto* source = new CTableSource(3, {{50}, {60}});
    auto* browser = new CDataBrowser(CRect(0, 0, 200, 200), nullptr, source,
                                     CScrollView::kNoFrameStyle | kDrawRowLines | kDrawColumnLines);
    browser->recalculateLayout(false);
    EXPECT_EQ(browser->getContainerSize(), CRect(0, 0, 110, 59));
    const CDataBrowserMetrics metrics = CDataBrowserMetrics::read(source, browser, browser->getStyle());
    EXPECT_EQ(metrics.lineWidth, 0.0);
    EXPECT_EQ(metrics.lineColor, kWhiteCColor);
    browser->forget();
    source->forget();
}

TEST_F(TableFixture, ASecondSourceIsHeldAskedAndDrawnAndTheFirstIsLetGo)
{
    browser->setSelectedRow(2);
    const int changesBefore = source->selectionChanges;
    source->remember();   // kept alive past the browser's hold, to see it let go
    const int firstHeld = source->getNbReference();

    auto* second = new CTableSource(9, {{80}});
    browser->setDb(second);
    EXPECT_EQ(second->getNbReference(), 2);
    EXPECT_EQ(source->getNbReference(), firstHeld - 1);
    // No row selected afterwards; the old row's source hears of the change no more, the new one does.
    EXPECT_EQ(browser->getSelectedRow(), -1);
    EXPECT_EQ(source->selectionChanges, changesBefore);
    EXPECT_EQ(second->selectionChanges, 1);
    // The layout and the clicks come from the new source.
    EXPECT_EQ(browser->getContainerSize().height(), 9 * 20.0 - 1.0);
    CDataBrowserView* view = browser->getDataView();
    view->onMouseDown(CPoint(view->getViewSize().left + 5, view->getViewSize().top + 45), kLButton);
    EXPECT_EQ(browser->getSelectedRow(), 2);
    EXPECT_FALSE(second->log.empty());
    second->forget();
    source->forget();
}

TEST_F(TableFixture, ABrowserTakenOutOfItsFrameHoldsNoReferenceToIt)
{
    // An editor keeps its views from one opening to the next: the frame of a closed one must go.
    const int before = h.frame->getNbReference();
    auto* kept =
        new CDataBrowser(CRect(220, 10, 290, 100), nullptr, source, CScrollView::kVerticalScrollbarStyle);
    h.frame->addView(kept);
    h.tick();
    EXPECT_GT(h.frame->getNbReference(), before);
    kept->remember();
    h.frame->removeView(kept, true);
    EXPECT_EQ(h.frame->getNbReference(), before);
    kept->forget();
}
