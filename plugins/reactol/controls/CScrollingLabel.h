// The fingerprint label: a file's name that scrolls sideways, wrapping round, when it is too wide.
#pragma once

#include <cstdint>

#include "CTimerObject.h"
#include "Meruv_Label.h"

namespace Reactol {

// Shows the name of a file (without folder and extension) in the label's font. A name narrower
// than the label is centred and still. A wider one moves left at 25 pixels per second while the
// label is registered with the toolkit timer (from its first setRefreshRate until it is destroyed);
// a second copy follows 15 pixels behind the first, so after (width + 15) / 25 seconds the picture
// is the starting one again. The movement comes from the elapsed time each tick reports, so it
// keeps its speed whatever the timer's real period. Drawing stays inside the label's rectangle.
//
// Threads: main thread (the label's parameter notifications as Meruv_Label).
class CScrollingLabel : public Meruv::Meruv_Label, public Meruv::CTimerObject
{
public:
    static constexpr int kTextCapacity = 256;   // at most 255 characters
    static constexpr float kPixelsPerMs = 0.025f;
    static constexpr float kGapPixels = 15.0f;
    static constexpr int kMinRefreshMs = 16;
    static constexpr int kMaxRefreshMs = 1000;

    // The label's constructor; the text is also the first scroll text (as it stands). No timer yet.
    CScrollingLabel(const Meruv::CRect& size, const char* text, Meruv::CBitmap* background, long style,
                    Tarsis::ParameterProperty* parameter = nullptr);
    // Label part, scroll text, rate, elapsed time, offset and width; not registered with the timer.
    CScrollingLabel(const CScrollingLabel& other);
    // Leaves the toolkit timer.
    ~CScrollingLabel() override;

    // The file name of the path becomes the scroll text (at most 255 characters) and the scroll
    // starts again from its start position. Null is ignored.
    void setText(const char* path) override;
    // Ignored for ms <= 0 or ms equal to the stored rate (compared before the limits); otherwise
    // the rate becomes ms within 16..1000 and the label registers again with it, ticking at once.
    void setRefreshRate(int ms);
    void onTimer(int32_t elapsedMs) override;
    void draw(Meruv::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CScrollingLabel"; }

    const char* getScrollText() const { return mScrollText; }
    int getRefreshRate() const { return mRefreshRate; }
    int getElapsedMs() const { return mElapsedMs; }
    float getOffset() const { return mOffset; }
    // -1 until the next drawing measures it.
    float getTextWidth() const { return mTextWidth; }

private:
    char mScrollText[kTextCapacity] = {};
    int mRefreshRate = 0;
    int mElapsedMs = 0;
    float mOffset = 0.0f;
    float mTextWidth = -1.0f;
};

}   // namespace Reactol
