// A readout that shows one parameter's current value as display text, with or without its unit.
#pragma once

#include "CParamDisplay.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

// A CParamDisplay that listens to its attached parameter and re-renders its text whenever the
// parameter notifies. The unit goes on the same line (render units) or, with units in second line,
// under the value, half a font size below the centre line while the value moves up by as much.
//
// Threads: made, drawn and attached on the main thread. A notification of the attached parameter
// on another thread (host automation on the audio thread) renders nothing there: it only posts a
// change, and the main thread's idle tick renders the text before the display is redrawn, so the
// text buffer is never written while it is being drawn.
class Meruv_ParamDisplay : public CParamDisplay
{
public:
    static constexpr int kTextSize = 256;

    // The display's defaults, no parameter until setAttachedProperty.
    Meruv_ParamDisplay(const CRect& size, CBitmap* background, long style);
    // The display's settings, the text and the three flags; no parameter binding.
    Meruv_ParamDisplay(const Meruv_ParamDisplay& other);
    // Stops listening to the attached parameter.
    ~Meruv_ParamDisplay() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_ParamDisplay"; }
    // Stops listening to the previous parameter and listens to this one (null allowed) with
    // immediate notification, so the text is rendered at once. A null parameter keeps the last text.
    void setAttachedProperty(Tarsis::ParameterProperty* parameter) override;
    // Any thread (see the class comment). Other parameters go to the control's own bindings.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Both take effect at the next notification and drawing.
    virtual void setRenderUnitsInSecondLine(bool flag) { mUnitsInSecondLine = flag; }
    virtual void setRenderUnits(bool flag) { mRenderUnits = flag; }

    const char* getText() const { return mText; }
    bool getRenderUnitsInSecondLine() const { return mUnitsInSecondLine; }
    bool getRenderUnits() const { return mRenderUnits; }
    bool getPrecise() const { return mPrecise; }

protected:
    void applyPostedChanges() override;
    // Main thread: renders the attached parameter's value into the text and marks the display dirty.
    void renderText();

    char mText[kTextSize] = {};
    bool mPrecise = true;
    bool mUnitsInSecondLine = false;
    bool mRenderUnits = true;
};

}   // namespace Meruv
