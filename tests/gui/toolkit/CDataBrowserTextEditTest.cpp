// Editing a data browser's cell in place: the platform text field over the cell, commit, cancel,
// loss of focus, and the wheel held still while a field is open.
#include "CDataBrowser.h"
#include "CScrollContainer.h"
#include "CScrollViewScrollbar.h"
#include "DataBrowserTestSupport.h"
#include "Meruv_TextEdit.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

using namespace Meruv;
using namespace Meruv::DataBrowserTest;
using namespace Meruv::ToolkitTest;

namespace {

// Forty rows 20 high, columns 50, 60 and 70, a header 20 high; the browser at (10, 10), so cell
// (row, column) starts at frame (10 + its left, 30 + row x 20). A double click edits a cell.
struct EditFixture : public ::testing::Test
{
    EditFixture() : h(platform, CRect(0, 0, 300, 300))
    {
        source = new CTableSource(40, {{50}, {60}, {70}});
        browser =
            new CDataBrowser(CRect(10, 10, 217, 231), h.frame, source,
                             CScrollView::kVerticalScrollbarStyle | CScrollView::kNoFrameStyle | kDrawHeader);
        h.frame->addView(browser);
        h.tick();
    }
    ~EditFixture() override { source->forget(); }

    // Double-clicks cell (2, 1) and answers the text field it opened.
    CHeadlessPlatform::CTextField* editCell()
    {
        h.window->mouseDown(CPoint(10 + 55, 30 + 45), kLButton | kDoubleClick);
        h.window->mouseUp(CPoint(10 + 55, 30 + 45));
        return platform.getTextField();
    }
    std::vector<std::string> textChanges() const
    {
        std::vector<std::string> changes;
        for (const std::string& line : source->log) {
            if (line.rfind("text ", 0) == 0)
                changes.push_back(line);
        }
        return changes;
    }

    CHeadlessPlatform platform;
    HeadlessFrame h;
    CTableSource* source;
    CDataBrowser* browser;
};

}   // namespace

TEST_F(EditFixture, TheFieldOpensOverTheCellDescribedByTheValueBox)
{
    CHeadlessPlatform::CTextField* field = editCell();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(browser->isEditing());
    EXPECT_EQ(field->getCallback(), static_cast<ITextEditCallback*>(browser));
    EXPECT_EQ(field->getView(), browser->getTextEdit());
    EXPECT_EQ(h.frame->getFocusView(), browser);
    EXPECT_EQ(browser->textEditGetSize(), CRect(60, 70, 120, 90));
    EXPECT_EQ(std::string(browser->textEditGetText()), "Warm Pad");
    EXPECT_EQ(browser->textEditGetFontColor(), (CColor{128, 128, 128, 255}));   // styled by the source
    EXPECT_EQ(browser->textEditGetEditFontSize(), 9.0f);
    EXPECT_EQ(browser->textEditGetTextInset(), CPoint(0, 0));
    int64_t row = 0;
    int64_t column = 0;
    int64_t size = 0;
    ASSERT_TRUE(browser->getTextEdit()->getAttribute(CDataBrowser::kRowAttribute, 8, &row, size));
    ASSERT_TRUE(browser->getTextEdit()->getAttribute(CDataBrowser::kColumnAttribute, 8, &column, size));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(browser->getTextEdit()->isAttached());   // never part of the view tree
    // The setup came before the field opened.
    EXPECT_EQ(source->log.back(), "setup 2,1");
}

TEST_F(EditFixture, CommittingAChangedTextTellsTheSourceCancellingNever)
{
    struct Case
    {
        const char* name;
        const char* typed;
        bool commit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"committed change", "Bright Pad", true, {"text 2,1 Bright Pad"}},
        {"committed, unchanged", "Warm Pad", true, {}},
        {"cancelled change", "Bright Pad", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source->log.clear();
        CHeadlessPlatform::CTextField* field = editCell();
        ASSERT_NE(field, nullptr);
        field->typeText(c.typed);
        field->getCallback()->textEditLooseFocus(c.commit);   // Return or Escape
        EXPECT_EQ(textChanges(), c.expected);
        EXPECT_EQ(platform.getTextField(), nullptr);   // the field is gone
        EXPECT_FALSE(browser->isEditing());
    }
}

TEST_F(EditFixture, LosingTheFocusCancelsTheEdit)
{
    CHeadlessPlatform::CTextField* field = editCell();
    ASSERT_NE(field, nullptr);
    field->typeText("Changed");
    h.frame->setFocusView(nullptr);
    EXPECT_EQ(platform.getTextField(), nullptr);
    EXPECT_FALSE(browser->isEditing());
    EXPECT_TRUE(textChanges().empty());
}

TEST_F(EditFixture, AnOpenFieldHoldsTheRowsStillAgainstTheWheel)
{
    editCell();
    platform.advance(500);
    EXPECT_TRUE(h.window->wheel(CPoint(100, 100), 0.0f, -1.0f));   // taken, and nothing moves
    EXPECT_EQ(browser->getVerticalScrollbar()->getValue(), 0.0f);
    platform.getTextField()->getCallback()->textEditLooseFocus(false);
    platform.advance(500);
    h.window->wheel(CPoint(100, 100), 0.0f, -1.0f);
    EXPECT_GT(browser->getVerticalScrollbar()->getValue(), 0.0f);
}

TEST_F(EditFixture, AFieldOverAScrolledTableFollowsTheRows)
{
    browser->setImmediateScroll(true);
    browser->makeRowVisible(15);   // row 15 ends at 320, 120 below the 200 pixels that show
    EXPECT_EQ(browser->getContainer()->getAppliedOffset().y, 120.0);
    browser->beginTextEdit(15, 0, "Row 15");
    EXPECT_EQ(browser->textEditGetSize(), CRect(10, 30 + 300 - 120, 60, 30 + 320 - 120));
    // A second edit replaces the first field.
    browser->beginTextEdit(14, 2, "Row 14");
    ASSERT_NE(platform.getTextField(), nullptr);
    EXPECT_EQ(std::string(browser->textEditGetText()), "Row 14");
    platform.getTextField()->getCallback()->textEditLooseFocus(false);
}

TEST_F(EditFixture, KeysTheFieldDoesNotUseGoToTheFrame)
{
    editCell();
    EventLog log;
    auto* taker = new CProbeView("taker", CRect(250, 250, 260, 260), &log);
    taker->keyAnswer = 1;
    h.frame->addView(taker);
    MeruvKeyCode key;
    key.character = 'x';
    EXPECT_TRUE(browser->textEditOnKeyDown(key));
    platform.getTextField()->getCallback()->textEditLooseFocus(false);
}
