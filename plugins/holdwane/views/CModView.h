// The row of small drawn dials under an envelope tab: how strongly the envelope moves each target.
#pragma once

#include "CView.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Holdwane {

class CFXHoldwane;
class CMainDisplay;

// Time and Pitch have one dial at the right end of the row, the Misc envelopes five across it.
// Each dial is an arc with its label and value beside it; a vertical drag sets the amount (133.3
// pixels for the whole range, up is more), the middle button sets the default. The readout line
// shows the amount under the pointer.
//
// Threads: main thread. It draws the parameters' current values, so automation only needs a
// redraw, which the display's update posts.
class CModView : public Meruv::CView
{
public:
    static constexpr int kMaxSlots = 10;
    static constexpr float kDragPerPixel = 0.0075f;

    // size in the main display's coordinates; no dials for an envelope outside 0..5.
    CModView(const Meruv::CRect& size, CFXHoldwane* effect, CMainDisplay* display, int envelope);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CModView"; }

    int getEnvelopeIndex() const { return mEnvelope; }
    int getSlotCount() const { return mSlotCount; }
    // In the main display's coordinates.
    const Meruv::CRect& getDialRect(int slot) const { return mDialRects[slot]; }
    const char* getSlotLabel(int slot) const;
    Tarsis::ParameterProperty* getSlotParameter(int slot) const { return mParameters[slot]; }
    int getHoverSlot() const { return mHoverSlot; }

    static const char* const kLabels[kMaxSlots];

private:
    // The slot whose dial square holds the point, or -1.
    int slotAt(const Meruv::CPoint& where) const;
    void updateReadout();
    void endDrag();

    int mEnvelope;
    int mLabelIndex[kMaxSlots] = {};
    int mSlotCount = 0;
    Meruv::CRect mDialRects[kMaxSlots];
    Meruv::CRect mTextRects[kMaxSlots];
    int mHoverSlot = -1;
    int mDragSlot = -1;
    float mDragStartY = 0.0f;
    float mDragStartValue = 0.0f;
    Tarsis::ParameterProperty* mParameters[kMaxSlots] = {};
};

}   // namespace Holdwane
