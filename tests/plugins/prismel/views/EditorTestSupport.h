// The whole Prismel editor in a headless frame of the shell's editor size, on its effect.
#pragma once

#include "CFXFEQ1.h"
#include "CFXFEQ1Editor.h"
#include "HeadlessViewFixture.h"
#include "PrismelTestEffect.h"

#include <memory>

namespace PrismelViewTest {

class EditorFixture : public EditorViewTest::HeadlessViewFixture
{
protected:
    EditorFixture()
        : HeadlessViewFixture(Meruv::CRect(0, 0, 700, 440), "PRISMEL_VIEW_SHOTS"),
          effect(PrismelTest::makeEffect())
    {
        editor = static_cast<Prismel::CFXFEQ1Editor*>(effect->getEditor());
        frame->tempo = 120.0f;
        editor->remember();   // the frame's reference; the effect keeps its own
        editor->setViewSize(Meruv::CRect(0, 0, 700, 440));
        frame->addView(editor);
        editor->notifyOpen();
        tick();
    }
    ~EditorFixture() override { frame->removeAll(true); }

    Tarsis::ParameterProperty* parameter(int row) { return effect->getParameterProperty(row); }
    // Idle ticks as the wrapper gives them, with a frame redraw after each.
    void idle(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            editor->onIdle();
            tick();
        }
    }
    Meruv::CPoint centreOf(const Meruv::CView* view) const
    {
        const Meruv::CRect& r = view->getViewSize();
        return Meruv::CPoint((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    }

    std::unique_ptr<Prismel::CFXFEQ1> effect;
    Prismel::CFXFEQ1Editor* editor = nullptr;
};

}   // namespace PrismelViewTest
