// Filmstrip knob: picks the sub-image for the value and redraws only when the handle point moves.
#include "CAnimKnob.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CBitmap.h"

namespace Meruv {

// Draws the knob by turning its value into an offset in the strip. The sub-image count is derived
// from the bitmap whenever a background and a nonzero image height are known; otherwise the count
// passed in stays. getFrameOffset combines value and count, and draw uses the result and then
// records the handle point. isDirty compares that point with the current one.
CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                     double heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, offset), mSubPixmaps(subPixmaps)
{
    mHeightOfOneImage = heightOfOneImage;
    if (mBackground != nullptr && heightOfOneImage != 0.0)
        computeSubPixmaps();
}

CAnimKnob::CAnimKnob(const CAnimKnob& other)
    : CKnob(other), IMultiBitmapControl(other), mSubPixmaps(other.mSubPixmaps),
      mInverseBitmap(other.mInverseBitmap)
{
    if (mHeightOfOneImage != 0.0)
        computeSubPixmaps();
}

CAnimKnob::~CAnimKnob() = default;

bool CAnimKnob::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CAnimKnob") == 0 || CKnob::isTypeOf(name));
}

CView* CAnimKnob::newCopy() const
{
    return new CAnimKnob(*this);
}

void CAnimKnob::computeSubPixmaps()
{
    if (mBackground == nullptr || mHeightOfOneImage == 0.0)
        return;
    // A remainder is cut off: a strip 650 high with images of 64 gives 10.
    mSubPixmaps = long(long(mBackground->getHeight() / mHeightOfOneImage) & 0xFFFF);
}

void CAnimKnob::setHeightOfOneImage(const double& height)
{
    mHeightOfOneImage = height;
    computeSubPixmaps();
}

double CAnimKnob::getFrameOffset() const
{
    const float value = float(mValue);
    if (value < 0.0f || mHeightOfOneImage <= 0.0)
        return 0.0;
    const float height = float(mHeightOfOneImage);
    const float last = float(mSubPixmaps - 1) * height;
    // Example: 10 images of 64 put the last top at 576. Value 0.5 gives y = 288; the loop stops at
    // k = 5 (320) and steps back to 256, the top of sub-image 4.
    float y = mInverseBitmap ? (1.0f - value) * last : value * last;
    // Down to the top of the sub-image y falls in; a y at or past the last top stays as it is.
    for (long k = 0; float(k) * height <= last; ++k) {
        if (float(k) * height > y) {
            y = std::max(0.0f, float(k - 1) * height);
            break;
        }
    }
    return y;
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (mBackground != nullptr) {
        const CPoint offset(0.0, getFrameOffset());
        if (mTransparent)
            mBackground->drawTransparent(context, mSize, offset);
        else
            mBackground->draw(context, mSize, offset);
    }
    valueToPoint(mLastDrawnPoint);
    setDirty(false);
}

bool CAnimKnob::isDirty() const
{
    // A view marked dirty in its own right skips the comparison, so it is redrawn even when the
    // handle point has not moved.
    if (!CView::isDirty()) {
        CPoint point;
        valueToPoint(point);
        if (point == mLastDrawnPoint)
            return false;
    }
    return CControl::isDirty();
}

}   // namespace Meruv
