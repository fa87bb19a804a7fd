// The Hallora views on a black headless frame of the editor's size: an effect, its editor opened on
// request, and helpers for pointer gestures and pixels.
#pragma once

#include "CFXHallora.h"
#include "CFXHalloraEditor.h"
#include "HalloraTestEffect.h"
#include "HeadlessViewFixture.h"
#include "MouseEvents.h"

#include <memory>

namespace HalloraTest {

class HalloraViewFixture : public EditorViewTest::HeadlessViewFixture
{
protected:
    HalloraViewFixture()
        : EditorViewTest::HeadlessViewFixture(Meruv::CRect(0, 0, 700, 440), "HALLORA_VIEW_SHOTS"),
          effect(makeEffect())
    {}
    ~HalloraViewFixture() override
    {
        // The views listen to the effect's parameters: they go before it.
        frame->removeAll(true);
    }

    // The effect's editor in the frame, drawn once.
    Hallora::CFXHalloraEditor* open()
    {
        editor = static_cast<Hallora::CFXHalloraEditor*>(effect->getEditor());
        editor->remember();   // the frame's reference; the effect keeps its own
        editor->setViewSize(Meruv::CRect(0, 0, 700, 440));
        frame->addView(editor);
        editor->notifyOpen();
        redrawAll();
        return editor;
    }
    Tarsis::ParameterProperty* parameter(int row) { return effect->getParameterProperty(row); }
    // A press, moves through the points and a release, as the frame would send them to the view.
    template <class View>
    void drag(View* view, const Meruv::CPoint& from, std::initializer_list<Meruv::CPoint> path,
              int64_t buttons = Meruv::kLButton)
    {
        view->onMouseMoved(from, 0);
        view->onMouseDown(from, buttons);
        for (const Meruv::CPoint& point : path)
            view->onMouseMoved(point, buttons);
        view->onMouseUp(path.size() ? *(path.end() - 1) : from, 0);
    }
    // The brightest red + green + blue in the rectangle.
    int brightest(const Meruv::CRect& rect) const
    {
        int best = 0;
        for (int y = int(rect.top); y < int(rect.bottom); ++y)
            for (int x = int(rect.left); x < int(rect.right); ++x) {
                const Meruv::CColor c = at(x, y);
                best = std::max(best, c.red + c.green + c.blue);
            }
        return best;
    }

    std::unique_ptr<Hallora::CFXHallora> effect;
    Hallora::CFXHalloraEditor* editor = nullptr;
};

}   // namespace HalloraTest
