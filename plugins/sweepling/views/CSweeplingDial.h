// The Sweepling's arc dial: a knob drawn as a value arc with its name and value text beside it.
#pragma once

#include "Meruv_AnimKnob.h"

namespace Sweepling {

// A Meruv_AnimKnob without filmstrip: the square at the left of its rectangle shows a track arc
// and the value arc (bipolar dials grow from 12 o'clock), the right part the name above the value
// text. Only the knob's circle takes the mouse. A right click on a dial with its value menu on
// offers every whole value of the parameter (list parameters from 0). With the stepped display
// the arc shows the whole plain value the parameter rounds to.
//
// Threads: main thread; parameter notifications from other threads only post a redraw (the
// knob's rule), and the value text is rendered again on the main thread.
class CSweeplingDial : public Meruv::Meruv_AnimKnob
{
public:
    static constexpr int kNameSize = 32;
    static constexpr int kValueTextSize = 255;

    CSweeplingDial(const Meruv::CRect& rect, const char* name, Meruv::CControlListener* listener, long tag,
                   Tarsis::ParameterProperty* property, bool bipolar, bool snap);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    bool hitTest(const Meruv::CPoint& where, int64_t buttons = -1) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    void setBipolar(bool flag) { mBipolar = flag; }
    void setSteppedDisplay(bool flag) { mSteppedDisplay = flag; }
    void setValueMenu(bool flag) { mValueMenu = flag; }
    bool isBipolar() const { return mBipolar; }
    bool hasSteppedDisplay() const { return mSteppedDisplay; }
    bool hasValueMenu() const { return mValueMenu; }
    const char* getName() const { return mName; }
    const char* getValueText() const { return mValueText; }
    const Meruv::CRect& getKnobRect() const { return mKnobRect; }
    // The arc position 0..1 the dial draws for its current value.
    float getDrawnPosition() const;

protected:
    void applyPostedChanges() override;
    void renderValueText(Tarsis::ParameterProperty* parameter);

    char mValueText[kValueTextSize] = {};
    char mName[kNameSize] = {};
    Meruv::CRect mKnobRect;
    Meruv::CRect mValueRect;
    Meruv::CRect mNameRect;
    bool mBipolar;
    bool mSteppedDisplay = false;
    bool mValueMenu = false;

private:
    int64_t openValueMenu();
};

}   // namespace Sweepling
