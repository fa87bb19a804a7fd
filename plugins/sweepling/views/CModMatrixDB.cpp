// CModMatrixDB: the matrix page's columns, drawing, amount drag, typed amounts and the menus of
// sources and targets.
#include "CModMatrixDB.h"

#include "CDataBrowser.h"
#include "CDataBrowserView.h"
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CModHandler.h"
#include "COptionMenu.h"
#include "CTextEdit.h"
#include "DisplayColors.h"
#include "IPlatformOptionMenu.h"
#include "MouseEvents.h"
#include "SweeplingDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Meruv;

namespace Sweepling {

namespace {

// Supplies a table with one row per matrix slot and turns clicks, drags and typed text into calls
// on the matrix. Nothing about the slots is cached here, so an edit writes to the matrix and then
// invalidates the browser, and the next draw reads the new values back. A press in the amount
// column records the start of a drag, the moves recompute the amount from that start, and the
// release ends it. A press on a source or target name builds a menu, waits for the choice and
// assigns it. Without a matrix the table has no rows.
constexpr long kCheckStyle = 0x400;
constexpr int kMenuItemsPerColumn = 24;
// Pixel widths of the switch, source and amount columns. The target column has no entry because it
// takes what is left of the view.
constexpr double kColumnWidths[3] = {16.0, 75.0, 85.0};
// Drag scales are fractions of the whole range per pixel: 0.01 covers the range in 100 pixels,
// 1/85 in one width of the amount cell, and 1/850 in ten such widths.
constexpr float kPressScale = 0.01f;
constexpr float kCoarseScale = 1.0f / 85.0f;
constexpr float kFineScale = 1.0f / 850.0f;
constexpr const char* kTitles[4] = {"", "Source", "Amount", "Target"};

bool isFine(int64_t buttons)
{
    return (buttons & (kShift | kRButton)) != 0;
}

// Moves the edges to pixel centres inside the rectangle, so that 10 to 20 becomes 10.5 to 19.5. A
// rectangle less than a pixel wide can come out with its edges swapped, so callers must pass
// something wider.
CRect pixelCentred(const CRect& r)
{
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

// A 12 x 12 square centred in the rectangle, moved by dx.
CRect switchSquare(const CRect& r, double dx)
{
    const CPoint centre = r.center();
    return CRect(centre.x - 6.0 + dx, centre.y - 6.0, centre.x + 6.0 + dx, centre.y + 6.0);
}

}   // namespace

CModMatrixDB::CModMatrixDB() : mMenu(new COptionMenu(CRect(), nullptr, -1, nullptr, nullptr, kCheckStyle))
{}

// The submenus and the root menu were each created here with new, so each reference is given back
// here.
CModMatrixDB::~CModMatrixDB()
{
    clearSubMenus();
    mMenu->forget();
}

void CModMatrixDB::clearSubMenus()
{
    for (COptionMenu* menu : mSubMenus) {
        menu->forget();
    }
    mSubMenus.clear();
}

long CModMatrixDB::dbGetNumRows(CDataBrowser*)
{
    return mMatrix != nullptr ? mMatrix->getNumSlots() : 0;
}

// Rejects columns outside the four. The maximum width equals the current one.
bool CModMatrixDB::dbGetColumnDescription(long column, double& width, double& maxWidth, CDataBrowser* browser)
{
    if (column < 0 || column >= kColumnCount) {
        return false;
    }
    width = maxWidth = dbGetCurrentColumnWidth(column, browser);
    return true;
}

// The three fixed columns add up to 176 pixels, so a view 300 pixels wide leaves 124 for the
// target column.
double CModMatrixDB::dbGetCurrentColumnWidth(long column, CDataBrowser* browser)
{
    if (column >= 0 && column < 3) {
        return kColumnWidths[column];
    }
    const double total = browser != nullptr ? browser->getViewSize().width() : 0.0;
    return total - (kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2]);
}

bool CModMatrixDB::dbGetLineWidthAndColor(double& width, CColor& colour, CDataBrowser*)
{
    width = 0.5;
    colour = kWhiteCColor;
    return true;
}

void CModMatrixDB::dbDrawHeader(CDrawContext* context, const CRect& size, long column, long, CDataBrowser*)
{
    // The first header cell is the switch of the whole matrix and has no title. The matrix stores
    // the opposite sense, "switched off", hence the negation.
    if (column == kSwitchColumn) {
        const bool on = mMatrix != nullptr && !mMatrix->mSwitchedOff.load(std::memory_order_relaxed);
        drawOnOffSwitch(switchSquare(size, 0.0), context, on ? kDisplayColor5 : kDisplayColor2);
        return;
    }
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    context->setFillColor(kDisplayColor4);
    context->setFrameColor(kDisplayColor4);
    context->setLineWidth(0.5);
    context->drawRoundRect(
        pixelCentred(CRect(size.left + 1.0, size.top + 1.0, size.right - 1.0, size.bottom - 1.0)),
        kCornerRadius, kDrawFilledAndStroked);
    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDarkBlue);
    context->drawString(kTitles[column], size, true, kCenterText);
}

// Draws the amount as a bar growing from the middle of the cell, to the right for positive and to
// the left for negative strengths, with the percentage on top. The caller has already checked the
// matrix and the row.
void CModMatrixDB::drawAmount(CDrawContext* context, const CRect& size, long row)
{
    const float s = mMatrix->mSlotStrength[row].load(std::memory_order_relaxed);
    const CRect box(std::floor(size.left) + 0.5, std::floor(size.top) + 1.5, std::floor(size.right) - 0.5,
                    std::floor(size.bottom) - 0.5);
    context->setFrameColor(kDisplayColor3);
    context->setLineWidth(0.5);
    context->drawRoundRect(pixelCentred(box), kCornerRadius, kDrawStroked);

    const double centre = (box.left + box.right) * 0.5;
    // Strength runs from -1 to 1, so half the box width is full scale. With a box from 0.5 to 84.5
    // the centre is 42.5, and a strength of 0.5 ends the bar at 63.5.
    const double end = centre + box.width() * double(s) * 0.5;
    double left = std::min(centre, end);
    double right = std::max(centre, end);
    // Near zero the bar is widened so that it stays visible. At strength 0 in the same box it
    // becomes 41.5 to 43.5, which pixelCentred reduces to one pixel; without this its edges would
    // swap.
    if (right - left < 1.0) {
        left -= 1.0;
        right += 1.0;
    }
    context->setFillColor(kDisplayColor2);
    context->drawRoundRect(pixelCentred(CRect(left, box.top, right, box.bottom)), kCornerRadius, kDrawFilled);

    char text[32];
    std::snprintf(text, sizeof(text), "%.2f%%", double(s) * 100.0);
    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor5);
    context->drawString(text, box, true, kCenterText);
}

void CModMatrixDB::dbDrawCell(CDrawContext* context, const CRect& size, long row, long column, long,
                              CDataBrowser*)
{
    // The row is held against the matrix's capacity here, while the editing methods use the
    // current number of slots.
    if (mMatrix == nullptr || row < 0 || row >= libFX::CModHandler::kMaxSlots) {
        return;
    }
    // The highlight is painted first so that the cell's content lies over it. Each cell of the row
    // fills its own part.
    if (row == mHoverRow) {
        context->setFillColor(kDisplayColor1);
        context->drawRect(size, kDrawFilled);
    }
    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor5);
    switch (column) {
    case kSwitchColumn: {
        const bool on = mMatrix->mSlots[row].state.load(std::memory_order_relaxed) != 0;
        drawOnOffSwitch(switchSquare(size, -1.0), context, on ? kDisplayColor5 : kDisplayColor2);
        break;
    }
    case kSourceColumn: {
        const char* name = mMatrix->getSlotSourceName(int(row));
        context->drawString(name != nullptr ? name : "", pixelCentred(size), true, kCenterText);
        break;
    }
    case kTargetColumn: {
        const char* name = mMatrix->getSlotTargetName(int(row));
        CRect area = pixelCentred(size);
        // The target column reaches to the full width of the view, so 10 pixels, the width of the
        // page's scrollbar, are kept free of text.
        area.right -= 10.0;
        context->drawString(name != nullptr ? name : "", area, true, kCenterText);
        break;
    }
    case kAmountColumn:
        drawAmount(context, size, row);
        break;
    default:
        break;
    }
}

// Redraws only when the row changes, since this runs for every mouse move without a drag.
void CModMatrixDB::setHoverRow(long row, CDataBrowser* browser)
{
    if (row == mHoverRow) {
        return;
    }
    mHoverRow = row;
    if (browser != nullptr) {
        browser->invalidate(0, 0);
    }
}

int64_t CModMatrixDB::dbOnMouseDown(const CPoint& where, const long& buttons, long row, long column,
                                    CDataBrowser* browser)
{
    if (mMatrix == nullptr || row < 0 || row >= mMatrix->getNumSlots()) {
        return kMouseDownTakenNoCapture;
    }
    // Modifier bits are masked out, so a shift-click still counts as a click. The comparisons
    // below then demand that exactly one button is down.
    const long mouseButtons = buttons & (kLButton | kMButton | kRButton);
    if (column == kSwitchColumn && mouseButtons == kLButton) {
        const bool on = mMatrix->mSlots[row].state.load(std::memory_order_relaxed) != 0;
        mMatrix->setSlotActive(int(row), !on);
        browser->invalidate(0, 0);
        return kMouseDownTakenNoCapture;
    }
    if (column == kAmountColumn) {
        mDragScale = kPressScale;
        const float s = mMatrix->mSlotStrength[row].load(std::memory_order_relaxed);
        // The double click is tested before the drag, because its buttons would also satisfy the
        // drag's condition. The editor opens with the bare number, for example "25.00" for 0.25,
        // which dbCellTextChanged divides by 100 again.
        if ((buttons & (kLButton | kRButton)) != 0 && (buttons & kDoubleClick) != 0) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.2f", double(s) * 100.0);
            browser->beginTextEdit(row, kAmountColumn, text);
            return kMouseDownTakenNoCapture;
        }
        if ((buttons & (kLButton | kRButton)) != 0) {
            if (isFine(buttons)) {
                mDragScale = float(1.0 / (10.0 * kColumnWidths[kAmountColumn]));
            }
            mDragStartX = mLastX = where.x;
            mLastY = where.y;
            // The drag works on a 0 to 1 range: a strength of -1 becomes 0, 0 becomes 0.5 and 1
            // stays 1.
            mDragStartValue = (s + 1.0f) * 0.5f;
            // The slot is fixed at the press, so the drag keeps editing it when the pointer strays
            // over other rows.
            mDragRow = int(row);
            mDragging = true;
            mDragButtons = buttons;
            // The position equals the one just stored, so this call sets the cursor and leaves the
            // amount alone.
            dbOnMouseMoved(where, buttons, row, column, browser);
            return kMouseDownCaptured;
        }
        if (mouseButtons == kMButton) {
            mMatrix->setSlotStrength(int(row), 0.0f);
            browser->invalidate(0, 0);
            return kMouseDownTakenNoCapture;
        }
    }
    if ((column == kSourceColumn || column == kTargetColumn) &&
        (mouseButtons == kLButton || mouseButtons == kRButton)) {
        return popUpMenu(row, column, browser);
    }
    browser->invalidate(0, 0);
    return kMouseDownTakenNoCapture;
}

// Shows the sources or targets as a menu and assigns the choice to the slot. Group 0's items stand
// directly in the root menu, after one submenu for each other group.
int64_t CModMatrixDB::popUpMenu(long row, long column, CDataBrowser* browser)
{
    const bool sources = column == kSourceColumn;
    const libFX::CModHandler& m = *mMatrix;
    const int rowsBefore = m.getNumSlots();
    // The root drops its entries before the submenus they refer to are released.
    mMenu->removeAllEntry();
    clearSubMenus();

    mGroupCount = sources ? m.getNumSourceGroups() : m.getNumTargetGroups();
    const char* currentId = sources ? m.getSlotSourceID(int(row)) : m.getSlotTargetID(int(row));
    // The current choice is recognised by comparing ID strings, not names or indices. A slot
    // without an ID matches nothing, so no entry is checked.
    auto isCurrent = [&](int group, int item) {
        const char* id = sources ? m.getSourceGroupItemID(group, item) : m.getTargetGroupItemID(group, item);
        return id != nullptr && currentId != nullptr && std::strcmp(id, currentId) == 0;
    };
    auto itemCount = [&](int group) {
        return sources ? m.getSourceGroupItemCount(group) : m.getTargetGroupItemCount(group);
    };
    auto itemName = [&](int group, int item) {
        const char* name =
            sources ? m.getSourceGroupItemName(group, item) : m.getTargetGroupItemName(group, item);
        return name != nullptr ? name : "";
    };

    for (int group = 1; group < mGroupCount; ++group) {
        // The group number is passed as the submenu's tag, from which the choice is mapped back to
        // its group below.
        auto* sub = new COptionMenu(CRect(), nullptr, group, nullptr, nullptr, kCheckStyle);
        sub->setNbItemsPerColumn(kMenuItemsPerColumn);
        bool holdsCurrent = false;
        for (int item = 0; item < itemCount(group); ++item) {
            sub->addEntry(itemName(group, item));
            if (isCurrent(group, item)) {
                sub->checkEntryAlone(item);
                holdsCurrent = true;
            }
        }
        const libFX::CModHandler::GROUP_LIST_ITEM* g =
            sources ? m.getSourceGroupName(group) : m.getTargetGroupName(group);
        mMenu->addEntry(sub, g != nullptr ? g->name : "");
        // The submenu's own entry is checked too, so the root menu shows where the current choice
        // is.
        if (holdsCurrent) {
            mMenu->checkEntry(mMenu->getNbEntries() - 1, true);
        }
        mSubMenus.push_back(sub);
    }
    const long firstRecord = mMenu->getNbEntries();
    for (int item = 0; mGroupCount > 0 && item < itemCount(0); ++item) {
        mMenu->addEntry(itemName(0, item));
        if (isCurrent(0, item)) {
            mMenu->checkEntry(firstRecord + item, true);
        }
    }

    // The cell's bounds are relative to the data view but the menu needs frame coordinates. Only
    // the corner is converted; the size is carried over.
    CRect cell = browser->getCellBounds(row, column);
    CPoint topLeft = cell.getTopLeft();
    if (CView* dataView = browser->getDataView()) {
        dataView->localToFrame(topLeft);
    }
    const CRect cellInFrame(topLeft.x, topLeft.y, topLeft.x + cell.width(), topLeft.y + cell.height());
    // Keeps the edited row highlighted while the menu is open.
    setHoverRow(row, browser);

    CFrame* frame = browser->getFrame();
    IPlatformOptionMenu* platform = frame != nullptr ? frame->createOptionMenu() : nullptr;
    if (platform != nullptr) {
        mMenu->setViewSize(cellInFrame, false);
        mMenu->setFrame(frame);
        const COptionMenuChoice choice = platform->openMenu(mMenu);
        mMenu->setFrame(nullptr);
        // No menu in the result means nothing was chosen, and the slot stays as it is.
        if (choice.menu != nullptr) {
            int group = 0;
            int record = choice.index;
            if (choice.menu == mMenu) {
                // Skips the submenu entries ahead of group 0. With three groups the root starts
                // with two submenus, so index 4 is record 2.
                record = choice.index - (mGroupCount - 1);
            } else {
                group = int(choice.menu->getTag());
            }
            const int index = sources ? m.getSourceIndex(group, record) : m.getTargetIndex(group, record);
            if (sources) {
                mMatrix->assignSourceToSlot(int(row), index);
            } else {
                mMatrix->assignTargetToSlot(int(row), index);
            }
        }
        platform->forget();
    }
    // An assignment can change the number of slots. The layout must then be rebuilt before
    // scrolling to the row after the edited one.
    if (m.getNumSlots() != rowsBefore) {
        browser->recalculateLayout(true);
        browser->makeRowVisible(row + 1);
    }
    browser->invalidate(0, 0);
    return kMouseDownTakenNoCapture;
}

int64_t CModMatrixDB::dbOnMouseMoved(const CPoint& where, const long& buttons, long row, long column,
                                     CDataBrowser* browser)
{
    if (browser != nullptr && browser->getFrame() != nullptr) {
        browser->getFrame()->setCursor(column == kAmountColumn ? kCursorHSize : kCursorDefault);
    }
    if ((buttons & (kLButton | kRButton)) == 0 || !mDragging) {
        setHoverRow(row, browser);
        return kMouseDownNoTarget;
    }
    if (where.x == mLastX && where.y == mLastY) {
        return kMouseDownCaptured;
    }
    mLastX = where.x;
    mLastY = where.y;
    const double dx = where.x - mDragStartX;
    // Shifts the start value when the buttons or modifiers change, so the amount doesn't jump. At
    // dx 50, going from 0.01 to 1/850 adds 0.5 - 0.059 = 0.441 to the start, and the sum stays the
    // same.
    if (buttons != mDragButtons) {
        const float scale = isFine(buttons) ? kFineScale : kCoarseScale;
        mDragStartValue += float(double(mDragScale - scale) * dx);
        mDragScale = scale;
        mDragButtons = buttons;
    }
    // Computed from the start of the drag rather than step by step, so rounding does not build up.
    // From 0%, 25 pixels right at 0.01 give 0.5 + 0.25 = 0.75, a strength of 0.5. Only the result
    // is clamped, so a pointer that overshot must come back the same distance first.
    const float v = std::clamp(float(double(mDragStartValue) + dx * double(mDragScale)), 0.0f, 1.0f);
    if (mMatrix != nullptr) {
        mMatrix->setSlotStrength(mDragRow, 2.0f * v - 1.0f);
    }
    browser->invalidate(0, 0);
    return kMouseDownCaptured;
}

int64_t CModMatrixDB::dbOnMouseUp(const CPoint&, const long&, long, long, CDataBrowser*)
{
    // The other drag fields can keep their values because the next press sets them anew.
    mDragging = false;
    return kMouseDownNoTarget;
}

int64_t CModMatrixDB::dbOnMouseExited(const CPoint&, const long&, CDataBrowser* browser)
{
    // -1 matches no row, so the highlight disappears.
    mHoverRow = -1;
    if (browser != nullptr) {
        browser->invalidate(0, 0);
    }
    return kMouseDownCaptured;
}

// Takes the typed percentage. The row is checked again because the text arrives some time after
// the editor was opened.
void CModMatrixDB::dbCellTextChanged(long row, long column, const char* text, CDataBrowser* browser)
{
    if (column != kAmountColumn || mMatrix == nullptr || text == nullptr || row < 0 ||
        row >= mMatrix->getNumSlots()) {
        return;
    }
    // A text without a leading number reads as 0.
    const double typed = std::strtod(text, nullptr);
    // "25" gives 0.25 and "150" is limited to 1. "nan" and "inf" also parse as numbers and become
    // 0 here; std::clamp would let a NaN through.
    const float value = std::isfinite(typed) ? std::clamp(float(typed / 100.0), -1.0f, 1.0f) : 0.0f;
    mMatrix->setSlotStrength(int(row), value);
    if (browser != nullptr) {
        browser->invalidate(0, 0);
    }
}

void CModMatrixDB::dbCellSetupTextEdit(long, long, CTextEdit* textEdit, CDataBrowser*)
{
    if (textEdit != nullptr) {
        textEdit->setFont(kNormalFont, 10);
        textEdit->setFontColor(kWhiteCColor);
    }
}

// Any mouse button toggles the whole matrix. The slots keep their own switches, so their states
// are back when it is turned on again.
int64_t CModMatrixDB::dbHeaderOnMouseDown(const CPoint&, const long&, long column, CDataBrowser* browser)
{
    if (column != kSwitchColumn || mMatrix == nullptr) {
        return kMouseDownNoTarget;
    }
    mMatrix->mSwitchedOff.store(!mMatrix->mSwitchedOff.load(std::memory_order_relaxed),
                                std::memory_order_relaxed);
    browser->invalidate(0, 0);
    return kMouseDownTakenNoCapture;
}

}   // namespace Sweepling
