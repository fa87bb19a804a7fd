// A knob drawn as one sub-image of a vertical filmstrip, chosen by the value.
#pragma once

#include "CKnob.h"
#include "IMultiBitmapControl.h"

namespace Meruv {

// The background is the filmstrip: sub-image k sits at y = k * height of one image. Value 0 shows
// the first sub-image and value 1 the last (the other way round with the inverse flag). A value
// change too small to move the handle point does not redraw. Main thread.
class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
              double heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint());
    CAnimKnob(const CAnimKnob& other);
    ~CAnimKnob() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CAnimKnob"; }
    // Stores the height and, with a background, recomputes the sub-image count from it.
    void setHeightOfOneImage(const double& height) override;

    long getSubPixmaps() const { return mSubPixmaps; }
    void setInverseBitmap(bool inverse) { mInverseBitmap = inverse; }
    bool isInverseBitmap() const { return mInverseBitmap; }
    // The filmstrip offset (top of the sub-image) draw uses for the current value.
    double getFrameOffset() const;

protected:
    // The count is the bitmap's height over the height of one image, cut to 16 bits.
    void computeSubPixmaps();

    long mSubPixmaps = 0;
    bool mInverseBitmap = false;
    CPoint mLastDrawnPoint;
};

}   // namespace Meruv
