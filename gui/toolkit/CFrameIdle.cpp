// The frame's idle tick: posted dirty requests become dirty marks, then the platform paints.
#include "CFrame.h"
#include "CViewHold.h"
#include "IFrame.h"

namespace Meruv {

bool CFrame::idle()
{
    CObjectHold holdFrame(this);
    // Views posted from other threads only set their own flags; turn them into dirty marks here,
    // on the main thread, and skip the walk when nothing was posted since the last tick.
    const uint64_t sequence = CView::getPostedDirtySequence();
    if (sequence != mPostedDirtySeen) {
        mPostedDirtySeen = sequence;
        if (takePostedDirty())
            setDirty(true);
        applyPostedDirty();
    }
    if (mPlatformFrame == nullptr)
        return false;
    mPlatformFrame->paint();
    return true;
}

}   // namespace Meruv
