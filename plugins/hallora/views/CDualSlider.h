// A horizontal range control: two handles on one track for a lower and an upper parameter, with an
// LED strip lit between them.
#pragma once

#include "CControl.h"
#include "ParameterChangeListener.h"

#include <atomic>

namespace Meruv {
class CBitmap;
}

namespace Hallora {

// The handles sit at the two parameters' normalised values across the track. Changes from
// elsewhere (host, presets) glide there, halving the distance each frame; a drag moves the handle
// under the pointer at once, keeping the two handle centres at least kMinimumDistance apart.
//
// The LED strip is segments of `pitch` pixels from `startOffset` in the LED bitmap's row; the
// last segment is `endExtra` pixels longer. The segment under each end position is lit partly.
//
// Threads: main thread, except parameterChanged, which only stores the targets and asks for a
// redraw (a posted one off the main thread).
class CDualSlider : public Meruv::CControl
{
public:
    static constexpr double kMinimumDistance = 15.0;
    static constexpr float kGlideEnd = 0.001f;

    // Bitmaps are referenced, not owned; either property may be null.
    CDualSlider(const Meruv::CRect& size, const Meruv::CRect& ledRect, const Meruv::CRect& trackRect,
                int pitch, int startOffset, int endExtra, Tarsis::ParameterProperty* lower,
                Tarsis::ParameterProperty* upper, Meruv::CBitmap* ledBitmap, Meruv::CBitmap* handleBitmap);
    // Every setting and position; listens to nothing.
    CDualSlider(const CDualSlider& other);
    ~CDualSlider() override;
    CDualSlider& operator=(const CDualSlider&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    bool isDirty() const override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override { return new CDualSlider(*this); }
    const char* getClassName() const override { return "CDualSlider"; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    // "Lower: value unit / Upper: value unit" to the frame's readout.
    void updateReadout() override;

    float getLowerShown() const { return mLowerShown; }
    float getUpperShown() const { return mUpperShown; }
    const Meruv::CRect& getLowerHandle() const { return mLowerHandle; }
    const Meruv::CRect& getUpperHandle() const { return mUpperHandle; }
    int getSegmentCount() const { return mSegmentCount; }

private:
    // The handle rectangle for a normalised position, as drawn.
    Meruv::CRect handleAt(float position) const;
    void drawLeds(Meruv::CDrawContext* context) const;
    void drawLedPart(Meruv::CDrawContext* context, int from, int to, int alpha) const;

    Meruv::CRect mLedRect;
    Meruv::CRect mTrackRect;
    int mPitch;
    int mStartOffset;
    int mEndExtra;
    int mLedLength = 0;
    int mSegmentCount = 0;
    Tarsis::ParameterProperty* mLower;
    Tarsis::ParameterProperty* mUpper;
    Meruv::CBitmap* mLedBitmap;
    Meruv::CBitmap* mHandleBitmap;
    Meruv::CRect mHandleSize;
    float mLowerShown = 0.0f;
    float mUpperShown = 1.0f;
    std::atomic<float> mLowerTarget{0.0f};
    std::atomic<float> mUpperTarget{1.0f};
    Meruv::CRect mLowerHandle;
    Meruv::CRect mUpperHandle;
    Tarsis::ParameterProperty* mDragged = nullptr;
    Meruv::CPoint mPressPoint;
};

}   // namespace Hallora
