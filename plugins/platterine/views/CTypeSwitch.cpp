// CTypeSwitch: the selected frame, presses on the segments and the parameter's notifications.
#include "CTypeSwitch.h"

#include "CBitmap.h"
#include "CFrame.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Meruv {

// Shows one of four stacked image frames and lets a press choose among four segments side by side.
// mIndex links the paths: presses and parameter notifications store it, and draw picks the frame
// from it. The view listens to the parameter from construction to destruction, so the parameter
// must outlive it. Segment and frame sizes are quarters of the image, cut to whole pixels, and
// stay 0 without an image, which turns off presses and drawing.
CTypeSwitch::CTypeSwitch(const CRect& size, Tarsis::ParameterProperty* parameter, CBitmap* image)
    : CView(size), mParameter(parameter), mImage(image)
{
    if (mImage) {
        mSegmentWidth = int(mImage->getWidth() * 0.25);
        mFrameHeight = int(mImage->getHeight() * 0.25);
    }
    if (mParameter) {
        mParameter->AddListener(this, true);
    }
}

CTypeSwitch::CTypeSwitch(const CTypeSwitch& other)
    : CView(other), mParameter(other.mParameter), mImage(other.mImage), mSegmentWidth(other.mSegmentWidth),
      mFrameHeight(other.mFrameHeight), mIndex(other.getIndex())
{
    // The copy registers itself, since the original's registration covers only the original.
    if (mParameter) {
        mParameter->AddListener(this, true);
    }
}

CTypeSwitch::~CTypeSwitch()
{
    if (mParameter) {
        mParameter->ForgetListener(this);
    }
}

int CTypeSwitch::indexOf(float value)
{
    // Converting NaN to int is undefined, and clamping does not remove it.
    if (!std::isfinite(value)) {
        return 0;
    }
    // The 0.05 lifts values just under a whole number: 1.96 becomes 2.01 and gives 2, while 1.9
    // gives 1. A value of 4 passes the inner clamp and the outer one makes it 3.
    return std::clamp(int(std::clamp(value + 0.05f, 0.0f, float(kSegments))), 0, kSegments - 1);
}

void CTypeSwitch::draw(CDrawContext* context)
{
    if (mImage && mFrameHeight > 0) {
        // Frames are stacked downwards: index 2 with frames 18 high starts at y 36.
        mImage->drawAlphaBlend(context, mSize, CPoint(0, double(getIndex()) * mFrameHeight), 255);
    }
    setDirty(false);
}

int64_t CTypeSwitch::onMouseDown(const CPoint& where, int64_t buttons)
{
    if ((buttons & kLButton) == 0 || mSegmentWidth <= 0) {
        return 1;
    }
    // The last segment takes the pixels the quarters leave over.
    const int index = std::clamp(int((where.x - mSize.left) / mSegmentWidth), 0, kSegments - 1);
    // Pressing the selected segment starts no edit and sends no value.
    if (index == getIndex()) {
        return 1;
    }
    mIndex.store(index, std::memory_order_relaxed);
    if (mParameter) {
        if (mFrame) {
            // The value is set inside a begin and end pair, so the frame sees one complete edit
            // per press.
            mFrame->beginEdit(mParameter);
        }
        mParameter->setValue(this, float(index));
        if (mFrame) {
            mFrame->performEdit(mParameter);
            mFrame->endEdit(mParameter);
        }
    }
    setDirty(true);
    return 1;
}

bool CTypeSwitch::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CTypeSwitch") == 0 || CView::isTypeOf(name));
}

CView* CTypeSwitch::newCopy() const
{
    return new CTypeSwitch(*this);
}

void CTypeSwitch::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mParameter) {
        return;
    }
    // The index stands alone and guards no other data, so relaxed order is enough.
    mIndex.store(indexOf(parameter->getCurrentValue()), std::memory_order_relaxed);
    postDirty();
}

}   // namespace Meruv
