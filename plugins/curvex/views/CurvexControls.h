// The drawn controls of the Curvex panel: text buttons, arc dials, the zoom knob and labels, each
// one an object the layout animator can move, resize, fade, enable and relabel.
#pragma once

#include "CAnimator.h"
#include "CControl.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_MiniDial.h"

#include <string>

namespace Curvex {

// A text button: momentary (action, reports each press to its listener) or a toggle bound to a
// two-state parameter. Presses only count inside the inner rectangle (1 pixel in); a disabled
// button lets presses and hovering through. Main thread.
class CFXCurvexButton : public Meruv::CControl, public CAnimationObject
{
public:
    struct BUTTON_INFO
    {
        Meruv::CRect rect;
        const char* label = "";
        long tag = 0;
        Tarsis::ParameterProperty* parameter = nullptr;
        bool action = true;
        Meruv::CControlListener* listener = nullptr;
        const char* readout = "";
    };
    static constexpr size_t kMaxReadout = 250;

    CFXCurvexButton(const BUTTON_INFO& info, Meruv::CView* editor);
    CFXCurvexButton(const CFXCurvexButton& other);
    ~CFXCurvexButton() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void setValue(float value) override;
    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXCurvexButton"; }
    Meruv::CView* newCopy() const override { return new CFXCurvexButton(*this); }

    void ani_setPosition(Meruv::CPoint& topLeft) override;
    void ani_setWidth(float width) override;
    void ani_setHeight(float height) override;
    void ani_setOpacity(float opacity) override;
    void ani_setEnabled(bool enabled) override;
    void ani_setLabel(const char* text) override;
    void ani_update() override { setDirty(true); }

    bool isLit() const { return mState; }
    bool isHovering() const { return mHover; }
    float getOpacity() const { return mOpacity; }
    const Meruv::CRect& getInner() const { return mInner; }
    const char* getLabel() const { return mLabel.c_str(); }

protected:
    virtual double fontSize() const { return 10.0; }

private:
    void showReadout();
    void computeInner();

    BUTTON_INFO mInfo;
    std::string mLabel;
    std::string mReadout;
    Meruv::CView* mEditor;
    bool mState = false;
    bool mHover = false;
    bool mListening = false;
    Meruv::CRect mInner;
    float mOpacity = 1.0f;
};

// The small link buttons: the same button with an 8-point label.
class CFXCurvexMiniButton : public CFXCurvexButton
{
public:
    using CFXCurvexButton::CFXCurvexButton;
    Meruv::CView* newCopy() const override { return new CFXCurvexMiniButton(*this); }

protected:
    double fontSize() const override { return 8.0; }
};

// A knob without bitmap drawn as a 290-degree track with a value arc 4 pixels inside its rectangle.
class CFXCurvexDial : public Meruv::Meruv_AnimKnob, public CAnimationObject
{
public:
    CFXCurvexDial(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter);

    void draw(Meruv::CDrawContext* context) override;
    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    void ani_setPosition(Meruv::CPoint& topLeft) override;
    void ani_setOpacity(float opacity) override;
    void ani_setEnabled(bool enabled) override { setEnabled(enabled); }
    void ani_update() override { setDirty(true); }

    float getOpacity() const { return mOpacity; }

private:
    Meruv::CRect mArcRect;
    float mOpacity = 1.0f;
};

// The zoom knob: a mini knob the animator can move.
class CFXCurvexMiniDial : public Meruv::Meruv_MiniDial, public CAnimationObject
{
public:
    explicit CFXCurvexMiniDial(Meruv::Meruv_MiniDial::CInfo* info) : Meruv_MiniDial(info) {}

    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    void ani_setPosition(Meruv::CPoint& topLeft) override;
    void ani_update() override { setDirty(true); }
};

// A centred 10-point caption (at most 47 characters).
class CFXCurvexLabel : public Meruv::CView, public CAnimationObject
{
public:
    CFXCurvexLabel(const Meruv::CRect& size, const char* text);

    void draw(Meruv::CDrawContext* context) override;
    void ani_setPosition(Meruv::CPoint& topLeft) override;
    void ani_setOpacity(float opacity) override;
    void ani_update() override { setDirty(true); }
    const char* getText() const { return mText; }
    float getOpacity() const { return mOpacity; }

private:
    char mText[48] = {};
    float mOpacity = 1.0f;
};

// Opacity as the controls take it: 0 for zero or less (and NaN), at most 1.
float clampOpacity(float opacity);

}   // namespace Curvex
