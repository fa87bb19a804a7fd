// A fixed-capacity list of rectangles: the frame's areas to repaint.
#pragma once

#include <cstdint>

#include "CRect.h"

namespace Meruv {

// Capacity 64 from construction; push_back drops rectangles beyond it without notice (the frame
// never gets there: it switches to a whole-frame redraw first). Not locked: the frame guards it.
class CDirtyRectHelper
{
public:
    static constexpr int32_t kInitialCapacity = 64;

    CDirtyRectHelper();
    virtual ~CDirtyRectHelper();
    CDirtyRectHelper(const CDirtyRectHelper&) = delete;
    CDirtyRectHelper& operator=(const CDirtyRectHelper&) = delete;

    void push_back(const CRect& rect);
    void clear() { mCount = 0; }
    int32_t size() const { return mCount; }
    int32_t capacity() const { return mCapacity; }
    // Takes other's rectangles; grows to other's capacity when that is larger.
    void copyFrom(const CDirtyRectHelper& other);
    // The rectangle at index, or a zero rectangle outside 0..size()-1.
    CRect operator[](int32_t index) const;

private:
    CRect* mRects;
    int32_t mCapacity;
    int32_t mCount = 0;
};

}   // namespace Meruv
