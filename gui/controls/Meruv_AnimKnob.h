// The rotary control of the editors: a filmstrip knob bound to one parameter, dragged vertically.
#pragma once

#include <cstdint>
#include <memory>

#include "CAnimKnob.h"
#include "CMultiBMPControlInfo.h"
#include "wuRzAGG.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

// How much of the remaining distance the shown value covers on each smoothed redraw.
extern float gFadetime;

// On top of the filmstrip knob: a vertical drag (range pixels for the whole range, range × zoom in
// fine mode: right button or shift), an optional snap point with a dead zone, a stepped mode for
// integer parameters, a circular hit area, the wheel, the default on a middle or command click, an
// optional return to the default on release, and a shown value that glides toward values arriving
// from outside. Two neighbouring frames are cross-faded for the fraction of the shown position.
//
// The knob renders its frame into a picture of its own (a canvas on its own pixel buffer) and
// copies that picture into the drawing context at alpha 255, or 60 while disabled.
//
// Threads: made, drawn and handled on the main thread. Parameter notifications from other threads
// (host automation) only post a redraw; the parameter's value is read back on the main thread.
class Meruv_AnimKnob : public CAnimKnob
{
public:
    // The construction record filled in by an editor's layout code.
    class CInfo : public CMultiBMPControlInfo
    {
    public:
        // Builds a knob from the record and stores it in the created-object field.
        CView* createObject() override;

        float mHitRadius = 0.0f;   // 0: half the view width
        bool mCircular = true;
        bool mReturnToDefault = false;
        bool mSmoothing = false;
        Tarsis::ParameterProperty* mSecondaryProperty = nullptr;
    };

    static constexpr float kDefaultRange = 200.0f;
    static constexpr uint8_t kDisabledAlpha = 60;

    // The sub-image count is recomputed from the bitmap when the height is given. The parameter's
    // numeric id becomes the tag; the knob listens to it (and to the record's secondary and enable
    // parameters) from now until it is destroyed.
    explicit Meruv_AnimKnob(CInfo* info);
    Meruv_AnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                   double heightOfOneImage, CBitmap* background, const CPoint& offset,
                   Tarsis::ParameterProperty* parameter);
    // The same settings and state with a picture of its own; listens to the same parameters.
    Meruv_AnimKnob(const Meruv_AnimKnob& other);
    ~Meruv_AnimKnob() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    void setVisible(bool flag) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    bool hitTest(const CPoint& where, int64_t buttons = -1) override;
    using CKnob::onWheel;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_AnimKnob"; }
    void setValue(float value) override;
    void setAttachedProperty(Tarsis::ParameterProperty* parameter) override;
    // Any thread; see the class comment.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    virtual void setSnapPoint(float point) { mSnapPoint = point; }
    virtual void setSnapSize(float size) { mSnapSize = size; }
    virtual void setUseSnap(bool flag) { mUseSnap = flag; }
    // Pixels for the whole range; 0 means the default 200.
    virtual void setRange(float range) { mPixelRange = range; }
    // Keeps a reference to the bitmap; null is ignored.
    virtual void setMouseOverBitmap(CBitmap* bitmap);
    // Both forms resize the view (the one-argument form invalidates) and give the picture a new
    // buffer of the new size.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    virtual void setViewSize(CRect& rect) { setViewSize(rect, true); }
    virtual void setUseSteps(bool flag);
    virtual void setNumSteps(int steps) { mNumSteps = steps; }
    // Moving up is positive.
    virtual double getMouseMoveDelta(const CPoint& from, const CPoint& to) const { return from.y - to.y; }

    float getSnapPoint() const { return mSnapPoint; }
    float getSnapSize() const { return mSnapSize; }
    bool getUseSnap() const { return mUseSnap; }
    float getRange() const { return mPixelRange; }
    bool getUseSteps() const { return mStepped; }
    int getNumSteps() const { return mNumSteps; }
    void setHitRadius(int radius) { mHitRadius = radius; }
    int getHitRadius() const { return mHitRadius; }
    void setCircular(bool flag) { mCircular = flag; }
    void setReturnToDefault(bool flag) { mReturnToDefault = flag; }
    void setSmoothing(bool flag) { mSmoothing = flag; }
    bool isDragging() const { return mDragging; }
    float getShownValue() const { return mShownValue; }
    float getSecondaryValue() const { return mSecondaryValue; }
    CBitmap* getMouseOverBitmap() const { return mMouseOverBitmap; }
    // The knob's own picture, as the last draw left it.
    const wuRzAGG::Image& getImage() const { return mImage; }

protected:
    // Main thread: reads back the values of the parameters that changed on another thread.
    void applyPostedChanges() override;
    // Main thread: takes the parameter's value (or the secondary value) and marks the knob.
    void applyParameter(Tarsis::ParameterProperty* parameter);
    // A new pixel buffer of the view's size, the canvas attached to it.
    void allocateImage();
    // Stepped mode needs at least two positions to divide by.
    bool isStepping() const { return mStepped && mNumSteps > 1; }
    // current range and value per pixel for the buttons (fine with right or shift).
    void computeDragScale(int64_t buttons);
    // The frame and its successor, cross-faded by the shown value, into the picture.
    void renderImage();

    float mSnapPoint = 0.5f;
    float mSnapSize = 0.03f;
    bool mUseSnap = false;
    CPoint mDragFirstPoint;
    CPoint mDragLastPoint{-1.0, -1.0};
    float mDragOldValue = 0.0f;
    float mDragStartValue = 0.0f;
    float mPixelRange = kDefaultRange;
    float mCurrentRange = kDefaultRange;
    float mValuePerPixel = 0.0f;
    int64_t mDragButtons = 0;
    bool mFineMode = false;
    int mHitRadius = 0;
    bool mCircular = true;
    bool mReturnToDefault = false;
    bool mDragging = false;
    CBitmap* mMouseOverBitmap = nullptr;
    Tarsis::ParameterProperty* mSecondaryProperty = nullptr;
    float mSecondaryValue = 0.0f;
    wuRzAGG::Image mImage;
    std::unique_ptr<wuRzAGG> mCanvas;
    std::unique_ptr<unsigned char[]> mPixels;
    float mShownValue = 0.0f;
    bool mStepped = false;
    int mNumSteps = 0;
    bool mSmoothing = false;
};

}   // namespace Meruv
