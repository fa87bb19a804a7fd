// The Platterine's row on the shell's system page: the auto-off time on a small arc dial.
#pragma once

#include "CLimiterView.h"
#include "CView.h"
#include "ParameterProperty.h"

#include <cstdint>

namespace Platterine {
class CFXOrlempa;
}

namespace Meruv {

// "Auto Off Time" with an arc dial from 0.1 to 5 s. The dial edits a property of the view's own
// (not one of the effect's parameters, so hosts neither see nor automate it); every press, move and
// release sets the effect's auto-off time to the dial's and shows "Auto Off Time: 1.25s" in the
// readout line. Drawing reads the effect's time again, so a chunk or another editor's change shows.
//
// Without an effect the view keeps its time and changes nothing. Main thread.
class CAdditionalSystemPageView : public CView
{
public:
    // The dial draws itself as the limiter row's release dial: an arc track and an arc of the value.
    using CCircDial = CLimiterView::CCircDial;

    static constexpr double kWidth = 150.0;
    static constexpr double kHeight = 50.0;
    static constexpr double kLeft = 175.0;   // in the system page
    static constexpr double kTop = 146.0;

    explicit CAdditionalSystemPageView(Platterine::CFXOrlempa* effect);
    ~CAdditionalSystemPageView() override;
    CAdditionalSystemPageView(const CAdditionalSystemPageView&) = delete;
    CAdditionalSystemPageView& operator=(const CAdditionalSystemPageView&) = delete;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    // The dial follows the view into the frame.
    void setFrame(CFrame* frame) override;

    float getAutoOffTime() const { return mAutoOffTime; }
    CCircDial* getDial() const { return mDial; }
    Tarsis::ParameterProperty* getTimeProperty() { return &mTimeProperty; }
    const CRect& getLabelRect() const { return mLabelRect; }
    bool isDragging() const { return mDragging; }

private:
    // The effect's time into the view and the property.
    void readEffectTime();
    // The view's time to the effect, a redraw and the readout.
    void applyTime();
    void showReadout();

    Platterine::CFXOrlempa* mEffect;
    float mAutoOffTime = 0.5f;
    CRect mLabelRect;
    Tarsis::ParameterProperty mTimeProperty;
    bool mDragging = false;
    CCircDial* mDial;
};

}   // namespace Meruv
