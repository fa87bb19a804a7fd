// The four-segment selector of the crackle and scratch types.
#pragma once

#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <cstdint>

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CBitmap;

// The image holds four frames stacked vertically, one per selection, each showing the four segments
// side by side; the view draws the frame of the selected index. A press with the left button on a
// segment selects it and sets the parameter's plain value to its index (0 .. 3) inside one host
// edit gesture.
//
// Without an image the selector draws nothing and takes no presses.
//
// Threads: made, drawn and pressed on the main thread. The parameter notifies on the thread that
// changed it (automation on the audio thread): the index is stored atomically and a redraw posted.
class CTypeSwitch : public CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kSegments = 4;

    // Listens to the parameter when one is given and shows its value; neither the parameter nor the
    // image is owned.
    CTypeSwitch(const CRect& size, Tarsis::ParameterProperty* parameter, CBitmap* image);
    // The same parameter (listened to as well), image and index.
    CTypeSwitch(const CTypeSwitch& other);
    ~CTypeSwitch() override;
    CTypeSwitch& operator=(const CTypeSwitch&) = delete;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CTypeSwitch"; }

    // Any thread; see the class comment.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    int getIndex() const { return mIndex.load(std::memory_order_relaxed); }
    int getSegmentWidth() const { return mSegmentWidth; }
    int getFrameHeight() const { return mFrameHeight; }

private:
    // The index of a value, as list parameters round: int(value + 0.05) within 0 .. 3.
    static int indexOf(float value);

    Tarsis::ParameterProperty* mParameter;
    CBitmap* mImage;
    int mSegmentWidth = 0;
    int mFrameHeight = 0;
    std::atomic<int32_t> mIndex{0};
};

}   // namespace Meruv
