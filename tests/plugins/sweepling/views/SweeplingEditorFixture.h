// The whole Sweepling editor view in a headless frame, as the editor wrapper would hold it.
#pragma once

#include "CFXSweeplingEditor.h"
#include "SweeplingViewTestSupport.h"

namespace SweeplingViewTest {

class EditorFixture : public ViewFixture
{
protected:
    EditorFixture()
    {
        editor = static_cast<Sweepling::CFXSweeplingEditor*>(effect->getEditor());
        editor->remember();   // the effect keeps its own reference; this one is the frame's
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
        window->click(Meruv::CPoint(140 + 54 * index + 27, 103));
        tick();
    }
    // A point of a page in frame coordinates (pages lie at (141, 114)).
    static Meruv::CPoint onPage(double x, double y) { return Meruv::CPoint(141 + x, 114 + y); }

    Sweepling::CFXSweeplingEditor* editor = nullptr;
};

}   // namespace SweeplingViewTest
