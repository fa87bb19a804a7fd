// The base of every view that shows or edits a value, with its bindings to framework parameters.
#pragma once

#include <atomic>
#include <thread>

#include "CControlListener.h"
#include "CView.h"
#include "ParameterChangeListener.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CBitmap;
class Meruv_ObjectConstructorInfoBase;

// A control holds a value with its range, default and the value last drawn (old value), a tag, a
// listener and up to four parameter bindings, none of them owned:
// - the attached parameter, which the control edits and whose host gestures it brackets;
// - the visibility and enable parameters, which show, hide, enable and disable it;
// - the readout parameter (the readout text itself always comes from the attached parameter).
//
// Threads: controls are made, drawn and handled on the main thread (the thread that made them).
// A parameter calls parameterChanged on the thread that changed it, which under automation is the
// audio thread. There the control only records that something changed and posts a dirty request
// (postDirty); the frame's idle tick then calls setDirty(true) on the main thread, which applies
// what was recorded (applyPostedChanges) before marking the control. On the main thread the change
// is applied at once.
//
// Edit gestures: beginEdit/performEdit/endEdit reach the frame (and through the editor the host)
// with the attached parameter, and the listener (controlBeginEdit, controlEndEdit).
class CControl : public CView, public Tarsis::ParameterChangeListener
{
public:
    CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr);
    // From a construction record: its rectangle, tag and readout, visibility and enable parameters
    // (stored as they are, without listening to them); no listener, no attached parameter, no
    // background; old value 1 so that the new control draws.
    explicit CControl(Meruv_ObjectConstructorInfoBase* record);
    // Copies value, range, default, old value, wheel step, listener and tag; no parameter bindings.
    CControl(const CControl& other);
    ~CControl() override;

    bool isDirty() const override;
    void setDirty(bool flag = true) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    bool takesModifierClick(int64_t buttons) override;
    void draw(CDrawContext* context) override = 0;
    CView* newCopy() const override = 0;

    virtual void doIdleStuff() {}
    // Stores without clamping or redrawing.
    virtual void setValue(float value) { mValue = value; }
    virtual float getValue() const { return float(mValue); }
    virtual void setMin(float value) { mMin = value; }
    virtual float getMin() const { return mMin; }
    virtual void setMax(float value) { mMax = value; }
    virtual float getMax() const { return mMax; }
    virtual void setOldValue(float value) { mOldValue = value; }
    virtual float getOldValue() const { return mOldValue; }
    virtual void setDefaultValue(float value) { mDefaultValue = value; }
    // The attached parameter's normalised default when attached, else the stored default.
    virtual float getDefaultValue() const;
    // Clamps the value into min..max.
    virtual void bounceValue();
    // The reset gesture (middle button alone, or command with the left button alone): sets the
    // default inside one edit gesture. False for any other buttons.
    virtual bool checkDefaultValue(long buttons);
    virtual void setTag(long tag) { mTag = tag; }
    virtual long getTag() const { return mTag; }

    virtual void beginEdit();
    virtual void endEdit();
    virtual void performEdit();
    virtual void beginEdit(Tarsis::ParameterProperty* parameter);
    virtual void endEdit(Tarsis::ParameterProperty* parameter);
    virtual void performEdit(Tarsis::ParameterProperty* parameter);

    virtual CControlListener* getListener() const { return mListener; }
    virtual void setListener(CControlListener* listener) { mListener = listener; }
    virtual void setBackOffset(CPoint& offset) { mBackOffset = offset; }
    // The background offset becomes the control's own top-left.
    virtual void copyBackOffset();
    virtual void setWheelInc(float step) { mWheelInc = step; }
    virtual float getWheelInc() const { return mWheelInc; }

    // Stores the parameter and, when not null, calls parameterChanged with it at once; does not
    // listen to it (subclasses that follow it register themselves).
    virtual void setAttachedProperty(Tarsis::ParameterProperty* parameter);
    virtual Tarsis::ParameterProperty* getAttachedProperty() const { return mAttachedProperty; }
    // Any thread (see the class comment). The base follows the visibility and enable parameters.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    virtual void setReadoutProperty(Tarsis::ParameterProperty* parameter) { mReadoutProperty = parameter; }
    // Hands the attached parameter's value text to the frame's readout; nothing while disabled.
    virtual void updateReadout();
    // Listens to the parameter (with immediate notification) instead of the previous one.
    virtual void setVisibleProperty(Tarsis::ParameterProperty* parameter);

    const CPoint& getBackOffset() const { return mBackOffset; }
    Tarsis::ParameterProperty* getReadoutProperty() const { return mReadoutProperty; }
    Tarsis::ParameterProperty* getVisibleProperty() const { return mVisibleProperty; }
    Tarsis::ParameterProperty* getEnableProperty() const { return mEnableProperty; }
    const char* getReadoutText() const { return mReadoutText; }

protected:
    // True on the thread that made the control (the main thread).
    bool isOwnerThread() const { return std::this_thread::get_id() == mOwnerThread; }
    // Any thread: records that a parameter changed and asks the main thread for a redraw.
    void postChange();
    // Main thread, from setDirty(true) after postChange: applies what parameterChanged recorded.
    // The base applies the current states of the visibility and enable parameters.
    virtual void applyPostedChanges();
    // Applies the visibility or enable parameter's current state; false for any other parameter.
    bool applyBindingState(Tarsis::ParameterProperty* parameter);

    CControlListener* mListener = nullptr;
    long mTag = 0;
    float mOldValue = 0.0f;
    float mDefaultValue = 0.5f;
    double mValue = 0.0;
    float mMin = 0.0f;
    float mMax = 1.0f;
    float mWheelInc = 0.1f;
    CPoint mBackOffset;
    char mReadoutText[128] = {};
    Tarsis::ParameterProperty* mReadoutProperty = nullptr;
    Tarsis::ParameterProperty* mVisibleProperty = nullptr;
    Tarsis::ParameterProperty* mEnableProperty = nullptr;   // set and listened to by subclasses
    Tarsis::ParameterProperty* mAttachedProperty = nullptr;

private:
    std::thread::id mOwnerThread;
    std::atomic<bool> mChangesPosted{false};
};

}   // namespace Meruv
