// The Vocorra's arc knob with a label and its value text beside it.
#pragma once

#include "Meruv_AnimKnob.h"

#include <string>

namespace Vocorra {

// A knob drawn as arcs in the square at the left of its rectangle; the label above and the value
// text (with its unit) below, to the right of the circle. Presses land only on the circle.
// Main thread (the value text is rendered while drawing, so automation never writes it).
class CCircDial : public Meruv::Meruv_AnimKnob
{
public:
    CCircDial(const Meruv::CRect& rect, const char* label, Meruv::CControlListener* listener, long tag,
              Tarsis::ParameterProperty* parameter, bool bipolar, bool snap);

    void draw(Meruv::CDrawContext* context) override;
    bool hitTest(const Meruv::CPoint& where, int64_t buttons = -1) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CCircDial"; }

    const Meruv::CRect& getCircle() const { return mCircle; }
    const char* getLabel() const { return mLabel.c_str(); }
    bool isBipolar() const { return mBipolar; }
    // The parameter's value text with its unit, as drawn.
    std::string valueText() const;

private:
    std::string mLabel;
    bool mBipolar;
    Meruv::CRect mCircle;
    Meruv::CRect mLabelRect;
    Meruv::CRect mValueRect;
};

}   // namespace Vocorra
