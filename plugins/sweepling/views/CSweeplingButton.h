// The Sweepling's text button: a rounded box with a label, bound to a switch parameter or
// reporting presses to a listener.
#pragma once

#include "CControl.h"

#include <string>

namespace Sweepling {

class CFXSweeplingEditor;

// Drawn lit (filled, dark text) while its state is on, with a faint fill while the mouse hovers.
// Presses inside the inner rectangle (the view rectangle snapped with a 1 px inset, its border
// included) with the left button flip the state; a bound parameter takes the new state as 0 or 1
// (one performEdit, no gesture), the listener hears valueChanged. A momentary button falls back to
// off on release without writing its parameter.
//
// Threads: main thread; a notification of the bound parameter from another thread only posts a
// redraw, and the state is read back on the main thread.
class CSweeplingButton : public Meruv::CControl
{
public:
    struct BUTTON_INFO
    {
        Meruv::CRect rect;
        std::string label;
        long tag = 0;   // -1 or 0 when none is needed
        Tarsis::ParameterProperty* property = nullptr;
        bool momentary = false;
        Meruv::CControlListener* listener = nullptr;
        std::string readoutText;   // shown on hover when there is no parameter
    };

    CSweeplingButton(const BUTTON_INFO& info, CFXSweeplingEditor* editor);
    // Same record, state and geometry; not registered with the parameter.
    CSweeplingButton(const CSweeplingButton& other);
    ~CSweeplingButton() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CSweeplingButton"; }
    // On means a value above 0.5.
    void setValue(float value) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    bool getState() const { return mState; }
    bool isHovered() const { return mHover; }
    const Meruv::CRect& getInnerRect() const { return mInnerRect; }
    const BUTTON_INFO& getInfo() const { return mInfo; }

protected:
    void applyPostedChanges() override;

private:
    void showHoverReadout();

    BUTTON_INFO mInfo;
    bool mState = false;
    bool mHover = false;
    bool mListening = false;
    Meruv::CRect mInnerRect;
};

}   // namespace Sweepling
