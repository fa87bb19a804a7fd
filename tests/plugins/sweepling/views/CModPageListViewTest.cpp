// The modulation matrix page over the effect's first matrix: rows, menus of sources and targets,
// the amount drag, typed amounts and the switches.
#include "CModPageListView.h"
#include "CDataBrowserView.h"
#include "CModHandler.h"
#include "CModMatrixDB.h"
#include "MouseEvents.h"
#include "SweeplingViewTestSupport.h"

using namespace Sweepling;
using namespace SweeplingViewTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

class MatrixPageFixture : public ViewFixture
{
protected:
    MatrixPageFixture() : ViewFixture(CRect(0, 0, 320, 180))
    {
        matrix = effect->getModHandler(0);
        page = add(new CModPageListView(CRect(10, 10, 286.08, 125), nullptr, matrix));
        db = page->getDelegate();
    }

    // Presses a cell through the data source, as the table passes a press on.
    int64_t press(long row, long column, int64_t buttons, double dx = 0.0)
    {
        const CRect cell = page->getCellBounds(row, column);
        return db->dbOnMouseDown(CPoint(cell.center().x + dx, cell.center().y), long(buttons), row, column,
                                 page);
    }
    void move(long row, double dx, int64_t buttons)
    {
        const CRect cell = page->getCellBounds(row, CModMatrixDB::kAmountColumn);
        db->dbOnMouseMoved(CPoint(cell.center().x + dx, cell.center().y), long(buttons), row,
                           CModMatrixDB::kAmountColumn, page);
    }
    float strength(int slot) const { return matrix->mSlotStrength[slot].load(); }

    libFX::CModHandler* matrix = nullptr;
    CModPageListView* page = nullptr;
    CModMatrixDB* db = nullptr;
};

}   // namespace

TEST_F(MatrixPageFixture, RowsAreTheSlotsAndTheSpareRow)
{
    const int rows = matrix->getNumSlots();
    EXPECT_EQ(db->dbGetNumRows(page), rows);
    EXPECT_EQ(db->dbGetNumColumns(page), 4);
    EXPECT_DOUBLE_EQ(db->dbGetCurrentColumnWidth(3, page), page->getViewSize().width() - 176.0);

    // Assigning a source in the spare row opens a new spare row.
    const long spare = rows - 1;
    chooseNotingChecks("Envelope 1");
    press(spare, CModMatrixDB::kSourceColumn, Meruv::kLButton);
    EXPECT_STREQ(matrix->getSlotSourceID(int(spare)), "Envelope 1");
    EXPECT_EQ(db->dbGetNumRows(page), rows + 1);
    EXPECT_EQ(menuTitles.front(), "---");
    EXPECT_EQ(menuChecked, std::vector<std::string>{"---"});
    EXPECT_EQ(db->getHoverRow(), spare);

    // The menu checks the slot's current source; "---" empties it again.
    chooseNotingChecks("---");
    press(spare, CModMatrixDB::kSourceColumn, Meruv::kLButton);
    EXPECT_EQ(menuChecked, std::vector<std::string>{"Envelope 1"});
    chooseNotingChecks("LFO To Pan");
    press(spare, CModMatrixDB::kTargetColumn, Meruv::kRButton);
    EXPECT_STREQ(matrix->getSlotTargetName(int(spare)), "LFO To Pan");
}

TEST_F(MatrixPageFixture, AmountDragsTypesAndResets)
{
    const long row = 0;
    struct Case
    {
        int64_t buttons;
        double dx;
        float expected;
    };
    const Case cases[] = {
        {Meruv::kLButton, 0.0, 0.0f},                    // a press without a move changes nothing
        {Meruv::kLButton, 50.0, 1.0f},                   // 50 px: +100 %
        {Meruv::kLButton, 25.0, 0.5f},                   // 25 px: +50 %
        {Meruv::kLButton | Meruv::kShift, 85.0, 0.2f},   // shift from the start: 85 px give +20 %
        {Meruv::kLButton, -50.0, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        matrix->setSlotStrength(int(row), 0.0f);
        EXPECT_EQ(press(row, CModMatrixDB::kAmountColumn, c.buttons), Meruv::kMouseDownCaptured);
        move(row, c.dx, c.buttons);
        db->dbOnMouseUp(CPoint(), long(c.buttons), row, CModMatrixDB::kAmountColumn, page);
        EXPECT_NEAR(strength(int(row)), c.expected, 1e-4f);
    }
    // Middle click: back to 0.
    press(row, CModMatrixDB::kAmountColumn, Meruv::kMButton);
    EXPECT_EQ(strength(int(row)), 0.0f);

    // A double click opens a text field holding the amount; typed values are clamped, text reads 0.
    press(row, CModMatrixDB::kAmountColumn, Meruv::kLButton | Meruv::kDoubleClick);
    ASSERT_NE(platform.getTextField(), nullptr);
    EXPECT_STREQ(page->textEditGetText(), "0.00");
    page->textEditLooseFocus(false);
    for (const auto& [text, expected] :
         std::vector<std::pair<const char*, float>>{{"-150", -1.0f}, {"12.5", 0.125f}, {"abc", 0.0f}}) {
        SCOPED_TRACE(text);
        db->dbCellTextChanged(row, CModMatrixDB::kAmountColumn, text, page);
        EXPECT_NEAR(strength(int(row)), expected, 1e-6f);
    }
}

TEST_F(MatrixPageFixture, SwitchesTurnSlotsAndTheWholeMatrixOff)
{
    const auto state = [this](int slot) { return matrix->mSlots[slot].state.load(); };
    ASSERT_NE(state(0), 0);
    press(0, CModMatrixDB::kSwitchColumn, Meruv::kRButton);   // a right click changes nothing
    EXPECT_NE(state(0), 0);
    press(0, CModMatrixDB::kSwitchColumn, Meruv::kLButton);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(db->dbHeaderOnMouseDown(CPoint(), Meruv::kLButton, 0, page), Meruv::kMouseDownTakenNoCapture);
    EXPECT_TRUE(matrix->mSwitchedOff.load());
    EXPECT_EQ(db->dbHeaderOnMouseDown(CPoint(), Meruv::kLButton, 2, page), Meruv::kMouseDownNoTarget);
}

TEST_F(MatrixPageFixture, AmountBarGrowsFromTheCentre)
{
    // Slot 0 at +50 %: lit from the inner box's centre to three quarters of its width.
    matrix->setSlotStrength(0, 0.5f);
    redrawAll();
    saveShot("matrix");
    const CRect cell = page->getCellBounds(0, CModMatrixDB::kAmountColumn);
    CPoint origin = cell.getTopLeft();
    page->getDataView()->localToFrame(origin);
    const double centre = origin.x + cell.width() / 2.0;
    const double y = origin.y + cell.height() - 4.0;
    const int barLevel = brightness(centre + cell.width() * 0.125, y);
    const int emptyLevel = brightness(centre - cell.width() * 0.125, y);
    EXPECT_GT(barLevel, emptyLevel + 30);
}

TEST_F(MatrixPageFixture, SpareRowStopsAtThirtySlotsAndAnEmptiedLastRowGoes)
{
    // Filling the spare row again and again: the table grows to 30 rows and no further.
    for (int round = 0; round < 40; ++round) {
        const long spare = db->dbGetNumRows(page) - 1;
        chooseNotingChecks("Aut 1");
        press(spare, CModMatrixDB::kSourceColumn, Meruv::kLButton);
    }
    EXPECT_EQ(db->dbGetNumRows(page), libFX::CModHandler::kMaxSlots);
    EXPECT_STREQ(matrix->getSlotSourceID(libFX::CModHandler::kMaxSlots - 1), "Aut 1");

    // Emptying the last slot's both sides removes its row again.
    const long last = db->dbGetNumRows(page) - 1;
    chooseNotingChecks("---");
    press(last, CModMatrixDB::kSourceColumn, Meruv::kLButton);
    chooseNotingChecks("---");
    press(last, CModMatrixDB::kTargetColumn, Meruv::kLButton);
    EXPECT_STREQ(matrix->getSlotSourceID(int(last)), "empty");
    EXPECT_EQ(matrix->getSlotCount(), libFX::CModHandler::kMaxSlots - 1);   // the last row is the spare again
    EXPECT_EQ(db->dbGetNumRows(page), libFX::CModHandler::kMaxSlots);
    redrawAll();   // drawing a shorter table after the change is safe
}
