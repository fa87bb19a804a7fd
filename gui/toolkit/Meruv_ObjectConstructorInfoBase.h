// Construction records: the settings a control is built from, filled in by an editor's layout code.
#pragma once

#include "CRect.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CBitmap;
class CView;

// The common part of every construction record. Each control class that is built from a record
// derives its own record with a createObject() that makes the control, stores it in mCreatedObject
// and answers it. The record owns nothing: bitmaps and parameters belong to the caller, and the
// created object's one reference goes to whoever adds it to a container. Main thread.
class Meruv_ObjectConstructorInfoBase
{
public:
    virtual ~Meruv_ObjectConstructorInfoBase() = default;

    // The base record describes no particular control: answers null.
    virtual CView* createObject() { return nullptr; }

    CRect getRect() const { return CRect(mLeft, mTop, mRight, mBottom); }
    void setRect(const CRect& rect)
    {
        mLeft = rect.left;
        mTop = rect.top;
        mRight = rect.right;
        mBottom = rect.bottom;
    }

    double mLeft = 0.0;
    double mTop = 0.0;
    double mRight = 0.0;
    double mBottom = 0.0;
    long mTag = 0;
    CView* mCreatedObject = nullptr;
    Tarsis::ParameterProperty* mAttachedProperty = nullptr;   // the value the control edits
    Tarsis::ParameterProperty* mReadoutProperty = nullptr;    // shown in the readout line
    Tarsis::ParameterProperty* mVisibleProperty = nullptr;    // shows or hides the control
    Tarsis::ParameterProperty* mEnableProperty = nullptr;     // enables or disables the control
};

}   // namespace Meruv
