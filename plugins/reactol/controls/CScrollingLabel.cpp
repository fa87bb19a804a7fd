// Scrolling label: the file name, the refresh rate on the toolkit timer, the offset and the drawing.
#include "CScrollingLabel.h"

#include <algorithm>
#include <cstring>

#include "CDrawContext.h"
#include "FilePaths.h"
#include "ReactolPixelSnap.h"

namespace Reactol {

using Meruv::CRect;

// Elapsed time drives the scrolling: setRefreshRate registers the label with the toolkit timer,
// onTimer turns the summed milliseconds into a pixel offset, and draw places the text by that
// offset. A width of -1 marks a text not yet measured. setText sets that mark and the next draw
// replaces it, because measuring needs a drawing context with the font selected.
CScrollingLabel::CScrollingLabel(const CRect& size, const char* text, Meruv::CBitmap* background, long style,
                                 Tarsis::ParameterProperty* parameter)
    : Meruv_Label(size, text, background, style, parameter)
{
    // Copies at most 255 characters; the zeroed last byte of the array stays as the terminator.
    std::strncpy(mScrollText, text != nullptr ? text : "", kTextCapacity - 1);
}

CScrollingLabel::CScrollingLabel(const CScrollingLabel& other)
    : Meruv_Label(other), Meruv::CTimerObject(other), mRefreshRate(other.mRefreshRate),
      mElapsedMs(other.mElapsedMs), mOffset(other.mOffset), mTextWidth(other.mTextWidth)
{
    std::memcpy(mScrollText, other.mScrollText, sizeof(mScrollText));
}

CScrollingLabel::~CScrollingLabel()
{
    // Taken off the timer first, so that no later tick reaches a destroyed label.
    Meruv::RemoveTimerObject(this);
}

bool CScrollingLabel::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CScrollingLabel") == 0 || Meruv_Label::isTypeOf(name));
}

Meruv::CView* CScrollingLabel::newCopy() const
{
    return new CScrollingLabel(*this);
}

void CScrollingLabel::setText(const char* path)
{
    if (path == nullptr)
        return;
    Core::File::getFileName(path, mScrollText, sizeof(mScrollText));
    // The old width belongs to the old name, so it goes back to unmeasured along with the time and
    // the offset.
    mElapsedMs = 0;
    mOffset = 0.0f;
    mTextWidth = -1.0f;
    setDirty(true);
}

void CScrollingLabel::setRefreshRate(int ms)
{
    if (ms <= 0 || ms == mRefreshRate)
        return;
    mRefreshRate = std::clamp(ms, kMinRefreshMs, kMaxRefreshMs);
    // The old registration goes first, so the label does not tick at two rates.
    Meruv::RemoveTimerObject(this);
    Meruv::RegisterTimerObject(this, mRefreshRate, true);
}

void CScrollingLabel::onTimer(int32_t elapsedMs)
{
    const int elapsed = mElapsedMs + std::max(elapsedMs, 0);
    // Computed from the total time rather than added up per tick, so rounding does not build up:
    // 400 ms gives 10 pixels.
    mOffset = float(elapsed) * kPixelsPerMs;
    // One block further the picture is the starting one again: start counting anew.
    mElapsedMs = mOffset > mTextWidth + kGapPixels ? 0 : elapsed;
    // A text that fits stands still: only an unmeasured or a wider one needs drawing again.
    if (mTextWidth < 0.0f || double(mTextWidth) > mSize.width())
        setDirty(true);
}

void CScrollingLabel::draw(Meruv::CDrawContext* context)
{
    setDirty(false);
    if (context == nullptr)
        return;
    context->setFontColor(getFontColor());
    context->setFont(getLabelFont(), double(getLabelFontSize()), 0);
    if (mTextWidth < 0.0f)
        mTextWidth = float(context->getStringWidth(mScrollText));

    if (double(mTextWidth) <= mSize.width()) {
        context->drawString(mScrollText, snappedRect(mSize), true, Meruv::kCenterText);
        return;
    }

    // Two copies one block apart, kept inside the label.
    CRect keptClip;
    context->getClipRect(keptClip);
    CRect clip(mSize);
    context->setClipRect(clip.bound(keptClip));
    const double block = double(mTextWidth) + kGapPixels;
    // With a label from 0 to 100, a 185 pixel text and offset 50, the block is 200, the first copy
    // spans -150 to 50 and the second 50 to 250. At offset 200 the second copy stands where the
    // first one began.
    const double right = mSize.right - double(mOffset);
    CRect first(right - block, mSize.top, right, mSize.bottom);
    CRect second(first);
    second.offset(block, 0.0);
    context->drawString(mScrollText, snappedRect(first), true, Meruv::kRightText);
    context->drawString(mScrollText, snappedRect(second), true, Meruv::kRightText);
    context->setClipRect(keptClip);
}

}   // namespace Reactol
