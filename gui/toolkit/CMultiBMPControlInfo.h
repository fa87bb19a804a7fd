// The construction record of controls drawn from multi-frame bitmaps (filmstrip knobs, button bars).
#pragma once

#include "Meruv_ObjectConstructorInfoBase.h"

namespace Meruv {

// Fields after the common ones, in record order. The bitmap is not owned by the record; the control
// made from it takes its own reference. Main thread.
class CMultiBMPControlInfo : public Meruv_ObjectConstructorInfoBase
{
public:
    long mFrameCount = 0;         // sub-images in the bitmap
    double mFrameHeight = 0.0;    // pixels per sub-image
    CBitmap* mBitmap = nullptr;   // background or filmstrip
    bool mSnapOn = false;         // knob snapping
    float mSnapSize = 0.0f;
    float mSnapPoint = 0.0f;
    float mZoomFactor = 10.0f;   // fine-drag factor
    bool mStepped = false;       // stepped knobs
    int mSteps = 0;
    int mCount = 0;       // item count of a button bar
    bool mFlag = false;   // fade flag of a button bar
};

}   // namespace Meruv
