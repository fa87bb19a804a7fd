// The Punchform editor's small controls: value boxes that draw only their text, and switches that
// shade their face while their band is not in use.
#pragma once

#include "Meruv_ActionButton.h"
#include "Meruv_TextEdit.h"

namespace Meruv {

// A value box that draws its text and nothing else (drawParamDisplayText), dimmed while disabled.
class CPunchformTextEdit : public Meruv_TextEdit
{
public:
    using Meruv_TextEdit::Meruv_TextEdit;

    void draw(CDrawContext* context) override;
    // The value box's handling, then a redraw (on the main thread; from other threads the box's
    // posted change redraws it).
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    CView* newCopy() const override { return new CPunchformTextEdit(*this); }
};

// A switch that, while disabled, lays black at alpha 165 over its face: over the shading rectangle
// when one is set, otherwise over the view's rectangle moved in by 2 at the left and top, 5 at the
// right and 4 at the bottom.
class CPunchformActionButton : public Meruv_ActionButton
{
public:
    static constexpr uint8_t kShadingAlpha = 165;

    using Meruv_ActionButton::Meruv_ActionButton;

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CPunchformActionButton(*this); }

    void setShadingRect(const CRect& rect, bool use)
    {
        mShadingRect = rect;
        mUseShadingRect = use;
    }
    // The rectangle that draw shades while the switch is disabled.
    CRect getShadedRect() const;

private:
    CRect mShadingRect;
    bool mUseShadingRect = false;
};

}   // namespace Meruv
