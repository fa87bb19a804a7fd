// A two-state bitmap button, toggle or momentary, bound to a parameter or to a listener and tag.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace Tarsis {
class ParameterProperty;
}

// The bitmap holds two frames one above the other: off on top, on below, starting at the bitmap
// offset. Only the frame rectangle (the view's top-left, the bitmap's width, one frame's height)
// is drawn and takes presses. With fade on, the on frame cross-fades in and out over the off frame:
// each drawing moves the fade level by the time since the last one (a full fade takes 360 ms at
// fade speed 1, whatever the redraw rate), and the button stays dirty until the fade is complete.
//
// Presses with the left or right button act; a momentary button is on while pressed (and starts
// half-lit), a toggle flips on each press. With an attached parameter the press and release write
// 1.0 or 0.0 to it inside one host edit gesture.
//
// Threads: made, drawn and pressed on the main thread. A notification of the attached parameter on
// another thread (automation on the audio thread) only posts a change; the main thread's idle tick
// takes the parameter's state before the redraw. Times come from the toolkit's clock.
class Meruv_ActionButton : public Meruv::CControl
{
public:
    // Pressing: 0 momentary (on while pressed), 1 toggle; any other value makes presses change nothing.
    enum ActionStyle : long
    {
        kMomentary = 0,
        kToggle = 1
    };

    // Bound to a parameter (null allowed), which it listens to with immediate notification, so the
    // state takes its value; the fade starts complete for that state. frameHeight 0 means half the
    // bitmap's height.
    Meruv_ActionButton(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter, Meruv::CBitmap* bitmap,
                       int frameHeight, bool fade, float fadeSpeed);
    // Reporting to a listener under a tag, without parameter; the fade level starts at 255.
    Meruv_ActionButton(const Meruv::CRect& size, Meruv::CControlListener* listener, long tag,
                       Meruv::CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed);
    // Every field of the button; no parameter binding (as every control copy).
    Meruv_ActionButton(const Meruv_ActionButton& other);
    // Stops listening to the attached parameter.
    ~Meruv_ActionButton() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    // Also recomputes the frame rectangle.
    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_ActionButton"; }
    // The value, and the state (value above 0.5); marks the button dirty. The fade level stays, so
    // a fading button fades to the new state.
    void setValue(float value) override;
    // The host gesture of the attached parameter only (when the button is in a frame).
    void beginEdit() override;
    void endEdit() override;
    void setAttachedProperty(Tarsis::ParameterProperty* parameter) override;
    // Any thread (see the class comment). Other parameters go to the control's own bindings.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    // Where in the bitmap the off frame begins.
    virtual void setOffset(const Meruv::CPoint& offset) { mBitmapOffset = offset; }

    void setKnobActionStyle(long style) { mActionStyle = style; }
    long getKnobActionStyle() const { return mActionStyle; }
    bool getState() const { return mState; }
    float getFadeLevel() const { return mFadeLevel; }
    int getFrameHeight() const { return mFrameHeight; }
    const Meruv::CRect& getFrameRect() const { return mFrameRect; }
    const Meruv::CPoint& getOffset() const { return mBitmapOffset; }
    bool getFade() const { return mFade; }
    float getFadeSpeed() const { return mFadeSpeed; }

protected:
    void applyPostedChanges() override;
    // The view's rectangle, narrowed to the bitmap's width and one frame's height.
    void updateFrameRect();
    // Main thread: the toolkit's clock in milliseconds.
    static int64_t now();

    Meruv::CRect mFrameRect;
    bool mState = false;
    long mActionStyle = kToggle;
    int mFrameHeight = 0;
    float mFadeLevel = 0.0f;
    int64_t mLastTick = 0;
    bool mFade = false;
    float mFadeSpeed = 1.0f;
    Meruv::CPoint mBitmapOffset;

private:
    bool mGestureOpen = false;   // a press began an edit gesture that its release must end
};
