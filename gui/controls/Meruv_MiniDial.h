// A small vector-drawn knob bound to one parameter, with an optional name and value text.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CControl.h"
#include "Meruv_ObjectConstructorInfoBase.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CDrawContext;

// A thin circle with a pointer (for an on/off parameter a box, filled when on), drawn by drawKnob
// in the knob rectangle, which sits at the control's top-left plus an offset. Name and value text
// are drawn across the whole control rectangle.
//
// Dragged vertically: 200 pixels for the whole range, ten times as many with shift or the right
// button (switching during a drag rebases, so the value does not jump); an optional snap zone
// holds the value at the snap point for twice its half-width of travel; optional steps. A middle
// click or command-click sets the default; a left click toggles an on/off parameter. Every edit
// happens inside one host edit gesture (begin, performs, end).
//
// Threads: made, drawn and handled on the main thread. parameterChanged may come from the thread
// that changes the parameter; it only asks for a redraw (drawing reads the parameter).
class Meruv_MiniDial : public CControl
{
public:
    enum Flags : int
    {
        kDrawName = 1,
        kDrawValue = 2,
        kValueLeftAligned = 4,   // else centred
        kNameLeftAligned = 16,   // else centred
        kValueWithUnit = 64
    };

    // The knob's construction record (rectangle, tag, attached and readout parameter in the base).
    class CInfo : public Meruv_ObjectConstructorInfoBase
    {
    public:
        // Builds a knob from the record and stores it in the created-object field.
        CView* createObject() override;

        double mFontSize = 10.0;
        int mFlags = 0;
        CRect mKnobRect;   // only its size counts
        double mKnobOffsetX = 0.0;
        double mKnobOffsetY = 0.0;
        bool mStepped = false;
        int mSteps = 0;
        bool mSnapOn = false;
        float mSnapPoint = 0.5f;       // normalised
        float mSnapHalfWidth = 0.1f;   // normalised
        CColor mTextColor = kWhiteCColor;
        const char* mLabel = nullptr;   // not copied; null shows the parameter's long name
    };

    static constexpr float kDragPixels = 200.0f;
    static constexpr float kFineFactor = 10.0f;

    explicit Meruv_MiniDial(CInfo* info);
    // All settings and state; listens to the same parameter.
    Meruv_MiniDial(const Meruv_MiniDial& other);
    // Stops listening to the attached parameter.
    ~Meruv_MiniDial() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    // Stores the flag and redraws in the new look.
    void setEnabled(bool flag) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    // The knob rectangle follows the new top-left, keeping its size.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "Meruv_MiniDial"; }
    CView* newCopy() const override;
    // The host's edit gesture on the attached parameter, when in a frame.
    void beginEdit() override;
    void endEdit() override;
    // Stops listening to the old parameter, listens to this one with immediate notification.
    void setAttachedProperty(Tarsis::ParameterProperty* parameter) override;
    // Any thread (see the class comment).
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    const CRect& getKnobRect() const { return mKnobRect; }
    int getFlags() const { return mFlags; }
    bool isEditing() const { return mEditing; }

protected:
    // Pixel range and value per pixel for a button state (fine with right or shift).
    void computeDragScale(int64_t buttons);
    void placeKnobRect();

    int mFlags = 0;
    double mFontSize = 10.0;
    double mKnobOffsetX = 0.0;
    double mKnobOffsetY = 0.0;
    CRect mKnobRect;
    CColor mTextColor = kWhiteCColor;
    const char* mLabel = nullptr;
    bool mSnapOn = false;
    float mSnapPoint = 0.5f;
    float mSnapHalfWidth = 0.1f;
    bool mStepped = false;
    int mSteps = 0;
    float mDragPixels = kDragPixels;
    float mFineFactor = kFineFactor;
    bool mEditing = false;
    CPoint mDragStart;
    CPoint mDragLast{-1.0, -1.0};
    float mPressValue = 0.0f;
    float mPixelRange = kDragPixels;
    float mValuePerPixel = 0.0f;
    float mAnchor = 0.0f;
    int64_t mDragButtons = 0;
};

// The knob face in the knob rectangle: for an on/off parameter a box (filled when the value is on),
// else a circle with a pointer that turns clockwise over 270 degrees from the lower left (0) to the
// lower right (1). Enabled in the strong display colour, disabled faint. A non-empty text goes to
// the right of the knob in the normal font at 10. The context's line width and font come back as
// they were. Nothing without a parameter or a context. Main thread.
void drawKnob(CRect knob, CDrawContext* context, Tarsis::ParameterProperty* parameter, const char* text,
              bool enabled);

}   // namespace Meruv
