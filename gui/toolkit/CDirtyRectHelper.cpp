// The frame's list of areas to repaint.
#include "CDirtyRectHelper.h"

namespace Meruv {

// Keeps rectangles in one heap array that the list owns, with the first mCount entries in use.
// push_back fills the next slot, and only copyFrom swaps the array for a larger one.
CDirtyRectHelper::CDirtyRectHelper() : mRects(new CRect[kInitialCapacity]), mCapacity(kInitialCapacity)
{}

CDirtyRectHelper::~CDirtyRectHelper()
{
    delete[] mRects;
}

void CDirtyRectHelper::push_back(const CRect& rect)
{
    if (mCount < mCapacity)
        mRects[mCount++] = rect;
}

void CDirtyRectHelper::copyFrom(const CDirtyRectHelper& other)
{
    // Makes room before the copy; the old entries need no saving, since the new count covers only
    // copied ones.
    if (other.mCapacity > mCapacity) {
        delete[] mRects;
        mRects = new CRect[other.mCapacity];
        mCapacity = other.mCapacity;
    }
    for (int32_t index = 0; index < other.mCount; ++index)
        mRects[index] = other.mRects[index];
    mCount = other.mCount;
}

CRect CDirtyRectHelper::operator[](int32_t index) const
{
    if (index < 0 || index >= mCount)
        return CRect();
    return mRects[index];
}

}   // namespace Meruv
