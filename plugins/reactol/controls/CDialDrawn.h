// A knob drawn as two arcs beside its caption.
#pragma once

#include <cstdint>

#include "Meruv_AnimKnob.h"

namespace Reactol {

// The left 60 % of the rectangle holds the caption; the knob is a square of 0.8 x the height to
// its right, 3 pixels down. A faint 290-degree track with its gap at the bottom, and the value
// over it: from the track's start (unipolar), or from the top to either side (bipolar, with a
// 1-degree tick at the centre). Only the knob's circle takes presses; dragging, snapping and the
// default click are the animated knob's. Snap point 0.5, snap size 0.05 when snapping.
//
// Threads: as Meruv_AnimKnob (notifications from other threads only post a redraw).
class CDialDrawn : public Meruv::Meruv_AnimKnob
{
public:
    // caption is not copied: it must outlive the dial (a literal, in the editor).
    CDialDrawn(const Meruv::CRect& size, const char* caption, Meruv::CControlListener* listener, long tag,
               Tarsis::ParameterProperty* parameter, bool bipolar = false, bool snap = false);

    void draw(Meruv::CDrawContext* context) override;
    bool hitTest(const Meruv::CPoint& where, int64_t buttons = -1) override;
    // The animated knob's drag or default click; then the knob shows the parameter's value.
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;

    const Meruv::CRect& getKnobRect() const { return mKnobRect; }
    const Meruv::CRect& getCaptionRect() const { return mCaptionRect; }
    bool isBipolar() const { return mBipolar; }

private:
    const char* mCaption;
    Meruv::CRect mKnobRect;
    Meruv::CRect mCaptionRect;
    bool mBipolar;
};

}   // namespace Reactol
