// The Vocorra's text button: the page switch's buttons and Play.
#pragma once

#include "CControl.h"
#include "ParameterChangeListener.h"

#include <string>

namespace Vocorra {

// A rounded box with a centred text, filled while on or under the mouse. A left press inside the
// inner rectangle toggles it, writes 0 or 1 to its parameter (when it has one) and tells its
// listener; a momentary button goes off on release. While hovered, the frame's readout line shows
// the parameter's value with unit and name, or the button's own readout text.
// Threads: main thread; parameter notifications from elsewhere only post a redraw. (The control
// base is already a parameter listener: the button listens through it.)
class CVocorraButton : public Meruv::CControl
{
public:
    struct BUTTON_INFO
    {
        Meruv::CRect rect;
        const char* text = "";
        const char* readoutText = "";
        long tag = 0;
        Tarsis::ParameterProperty* parameter = nullptr;
        bool momentary = false;
    };

    explicit CVocorraButton(const BUTTON_INFO& info);
    ~CVocorraButton() override;
    CVocorraButton(const CVocorraButton&) = delete;
    CVocorraButton& operator=(const CVocorraButton&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    void setValue(float value) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CVocorraButton"; }

    bool isOn() const { return mOn; }
    bool isHovered() const { return mHovered; }
    const Meruv::CRect& getInnerRect() const { return mInner; }
    // Whether a press at the point with these buttons would be taken.
    bool takesPress(const Meruv::CPoint& where, int64_t buttons) const;

private:
    void showReadout();

    std::string mText;
    std::string mReadoutText;
    Tarsis::ParameterProperty* mParameter;
    bool mMomentary;
    bool mOn = false;
    bool mHovered = false;
    Meruv::CRect mInner;
};

}   // namespace Vocorra
