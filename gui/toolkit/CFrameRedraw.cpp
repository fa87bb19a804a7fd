// The frame's dirty-rectangle list and the redraw of the listed areas into the back buffer.
#include "AutoLock.h"
#include "CDirtyRectHelper.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "IFrame.h"
#include "wuRzAGG.h"

namespace Meruv {

using Core::Threads::AutoLock;

bool CFrame::isDirty() const
{
    AutoLock lock(&mListsLock);
    return mDirty;
}

void CFrame::setDirty(bool flag)
{
    AutoLock lock(&mListsLock);
    mDirty = flag;
}

void CFrame::addDirtyRect(const CRect& rect, CView*)
{
    AutoLock lock(&mListsLock);
    if (mDirtyList == nullptr)
        return;
    if (mDirtyList->size() >= CDirtyRectHelper::kInitialCapacity) {
        mDirty = true;   // too many areas: the next redraw draws the whole frame
        return;
    }
    for (int32_t index = 0; index < mDirtyList->size(); ++index) {
        const CRect listed = (*mDirtyList)[index];
        if (listed.left <= rect.left && listed.top <= rect.top && listed.right >= rect.right &&
            listed.bottom >= rect.bottom)
            return;
    }
    mDirtyList->push_back(rect);
}

int32_t CFrame::getDirtyRectCount() const
{
    AutoLock lock(&mListsLock);
    return mDirtyList != nullptr ? mDirtyList->size() : 0;
}

CRect CFrame::localRectToFrameRect(const CView* view, const CRect& rect) const
{
    CRect result = rect;
    for (const CView* parent = view != nullptr ? view->getParentView() : nullptr;
         parent != nullptr && parent != static_cast<const CView*>(this); parent = parent->getParentView()) {
        const CRect& size = parent->getViewSize();
        result.offset(size.left, size.top);
    }
    return result;
}

void CFrame::drawArea(CDrawContext* context, const CRect& area)
{
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = area;
    clip.bound(oldClip);
    context->setClipRect(clip);
    if (area.width() > 0.0 && area.height() > 0.0)
        CViewContainer::drawRect(context, area);
    context->setClipRect(oldClip);
}

void CFrame::drawRect(CDrawContext* context, const CRect& rect)
{
    if (context != nullptr)
        drawArea(context, rect);
}

void CFrame::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    bool drawn = false;
    {
        AutoLock frameLock(&mFrameLock);
        if (mRenderer != nullptr)
            mRenderer->masterAlpha(1.0);

        bool whole = false;
        {
            // Only the hand-over is locked, so other threads wait for at most one copy, never a redraw.
            AutoLock listsLock(&mListsLock);
            if (mDirty) {
                mDirty = false;
                mDirtyList->clear();
                mHandOverList->clear();
                whole = true;
            } else {
                mHandOverList->copyFrom(*mDirtyList);
                mDirtyList->clear();
            }
        }

        if (whole) {
            drawArea(context, mSize);
            drawn = true;
        } else {
            for (int32_t index = 0; index < mHandOverList->size(); ++index)
                drawArea(context, (*mHandOverList)[index]);
            drawn = mHandOverList->size() > 0;
        }
        context->resetClipRect();
    }
    if (drawn)
        invalidRect(mSize);
}

void CFrame::invalidRect(const CRect& rect)
{
    if (mPlatformFrame != nullptr)
        mPlatformFrame->invalidRect(rect);
}

bool CFrame::invalid()
{
    // Shows the back buffer again. A whole-frame redraw still pending (the dirty list overflowed,
    // or the frame was marked) is kept: only the redraw itself clears that flag.
    invalidRect(mSize);
    return true;
}

}   // namespace Meruv
