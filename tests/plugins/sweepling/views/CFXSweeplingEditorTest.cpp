// The Sweepling editor headless: pages and tabs, the envelope length menus, preset loads, the
// audio thread's hand-over and the page stored in the chunk.
#include "CFXSweeplingEditor.h"
#include "CEQDisplay.h"
#include "CEnvelopeDisplay.h"
#include "CSweeplingButton.h"
#include "CSweeplingDial.h"
#include "CSweeplingDisplaySwitch.h"
#include "CSweeplingOptionMenu.h"
#include "SweeplingParameters.h"
#include "SweeplingViewTestSupport.h"

using namespace Sweepling;
using namespace SweeplingViewTest;
using Meruv::CPoint;

namespace {

class EditorFixture : public ViewFixture
{
protected:
    EditorFixture()
    {
        editor = static_cast<CFXSweeplingEditor*>(effect->getEditor());
        editor->remember();   // the frame's reference goes with removeAll
        editor->setViewSize(Meruv::CRect(0, 0, 700, 440));
        add(editor);
        editor->notifyOpen();
        redrawAll();
    }
    ~EditorFixture() override
    {
        editor->clearEditorOpen();
        frame->removeView(editor, false);
        editor->forget();
    }

    bool pageVisible(int index) const { return editor->getPage(index)->getVisibleFlag(); }
    // Clicks the tab of a page (the tab row lies at (140, 94), tabs 54 px wide).
    void clickTab(int index)
    {
        window->click(CPoint(140 + 54 * index + 27, 103));
        tick();
    }

    CFXSweeplingEditor* editor = nullptr;
};

}   // namespace

TEST_F(EditorFixture, FreshEditorShowsTheFirstEnvelopePageAndTabsSwitchPages)
{
    EXPECT_EQ(editor->getActiveDisplay(), 0);
    for (int page = 0; page < CFXSweeplingEditor::kPageCount; ++page) {
        EXPECT_EQ(pageVisible(page), page == 0) << page;
    }
    EXPECT_TRUE(editor->getDisplaySwitch()->getTab(0)->getState());
    const char* shots[] = {"env1", "env2", "eq", "lfo1", "lfo2"};
    for (int page = 0; page < CFXSweeplingEditor::kPageCount; ++page) {
        SCOPED_TRACE(page);
        clickTab(page);
        redrawAll();
        saveShot(shots[page]);
        EXPECT_EQ(editor->getActiveDisplay(), page);
        for (int other = 0; other < CFXSweeplingEditor::kPageCount; ++other) {
            EXPECT_EQ(pageVisible(other), other == page);
            EXPECT_EQ(editor->getDisplaySwitch()->getTab(other)->getState(), other == page);
        }
    }
    // The border between two tabs hits neither.
    window->click(CPoint(140 + 54, 103));
    EXPECT_EQ(editor->getActiveDisplay(), 4);
}
