// The rotary control: a value on an arc, turned by the mouse, the wheel and the arrow keys.
#pragma once

#include "CColor.h"
#include "CControl.h"

namespace Meruv {

// Angles are in radians in the mathematical sense: 0 points right, positive turns counter-clockwise
// (the screen's y axis points down). The value maps linearly onto the arc that starts at the start
// angle and spans the range angle (negative: clockwise); the rest of the circle is the dead zone.
// The coefficients of that map (value = a * angle + b) are computed by setStartAngle and
// setRangeAngle only, so after setMin or setMax one of them must be called again.
//
// Mouse: circular mode follows the pointer's angle around the centre; with option held the drag is
// linear (right or up increases, 200 pixels for the whole range), with shift also held it is fine
// (200 * zoom factor pixels). A click with the middle button, or command with the left button,
// resets to the default. The knob never writes the attached parameter itself: its listener does,
// in valueChanged. Main thread.
class CKnob : public CControl
{
public:
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
          const CPoint& offset = CPoint());
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    using CControl::onWheel;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    int64_t onKeyDown(MeruvKeyCode& keyCode) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CKnob"; }

    virtual void setStartAngle(float angle);
    virtual float getStartAngle() const { return mStartAngle; }
    virtual void setRangeAngle(float angle);
    virtual float getRangeAngle() const { return mRangeAngle; }
    // The handle point for the current value, relative to the knob's top-left, not rounded.
    virtual void valueToPoint(CPoint& point) const;
    // The value for a point relative to the knob's top-left; the nearer half of the dead zone maps
    // to the nearer end of the range.
    virtual float valueFromPoint(CPoint& point) const;
    virtual long getInsetValue() const { return mInset; }
    virtual void setInsetValue(long inset) { mInset = inset; }
    virtual CColor getColorShadowHandle() const { return mColorShadowHandle; }
    virtual void setColorShadowHandle(CColor color);
    virtual CColor getColorHandle() const { return mColorHandle; }
    virtual void setColorHandle(CColor color);
    virtual CBitmap* getHandleBitmap() const { return mHandleBitmap; }
    // Takes a reference and sets the inset to half the bitmap's width plus 2.5; null only releases.
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual void setZoomFactor(float factor) { mZoomFactor = factor; }
    virtual float getZoomFactor() const { return mZoomFactor; }
    virtual void drawHandle(CDrawContext* context);

protected:
    void computeCoefficients();
    // Tells the listener of a value change from the wheel or a key, inside one edit gesture.
    void reportStep();

    CPoint mOffset;
    CColor mColorHandle = kWhiteCColor;
    CColor mColorShadowHandle = kGreyCColor;
    CBitmap* mHandleBitmap = nullptr;
    long mInset = 3;
    float mStartAngle = 0.0f;
    float mRangeAngle = 0.0f;
    float mHalfAngle = 0.0f;
    float mACoef = 0.0f;
    float mBCoef = 0.0f;
    float mRadius = 0.0f;
    float mZoomFactor = 10.0f;
    CPoint mFirstPoint;
    CPoint mLastPoint;
    float mStartValue = 0.0f;
    float mEntryValue = 0.0f;
    float mRange = 0.0f;
    float mCoef = 0.0f;
    long mOldButton = 0;
    bool mModeLinear = false;
};

}   // namespace Meruv
