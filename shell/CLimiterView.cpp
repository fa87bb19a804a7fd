// CLimiterView: the limiter row's layout, drawing and the dial it hands the mouse to.
#include "CLimiterView.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

// Lays out and draws the limiter row and passes mouse presses, moves and releases to a dial that
// it owns but draws itself. The constructor fixes the text, bar and dial rectangles once, in the
// same coordinates as the view's own rectangle, so mouse points reach the dial unconverted.
// setGain stores a linear gain and marks the view dirty; the next draw turns it into decibels and
// a bar width. The dial's look depends on the parameter's value, so each forwarded mouse event
// also marks the view dirty.
CLimiterView::CLimiterView(const CRect& rect, Tarsis::ParameterProperty* releaseParameter)
    : CView(rect), mReleaseParameter(releaseParameter)
{
    const double left = rect.left;
    const double top = rect.top;
    mTitleRect = CRect(left, top, rect.right, top + 12);
    mLabelRect = CRect(left + 3, top + 19, left + 83, top + 34);
    mBarRect = CRect(left + 120, top + 14, left + 270, top + 34);
    mDial = new CCircDial(CRect(left + 90, top + 15, left + 106, top + 31), nullptr, 0, 0, 0.0, nullptr,
                          CPoint(), mReleaseParameter);
}

CLimiterView::~CLimiterView()
{
    // The view gives up its reference to the dial here; nothing else in the class releases it.
    mDial->forget();
}

void CLimiterView::setFrame(CFrame* frame)
{
    CView::setFrame(frame);
    // The dial is a plain member and no child of a container, so it learns of a new or cleared
    // frame only through this call.
    mDial->setFrame(frame);
}

void CLimiterView::setGain(float gain)
{
    mGain = gain;
    setDirty(true);
}

void CLimiterView::draw(CDrawContext* context)
{
    context->setFont(kNormalFont, 12, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Output Limiter", mTitleRect, true, kCenterText);
    context->drawString("Release Time", mLabelRect, true, kLeftText);

    mDial->draw(context);

    // The scale: 0 dB at the bar's right end, -24 dB at its left end.
    context->setFont(kNormalFont, 8, 0);
    const struct
    {
        float db;
        const char* label;
    } marks[] = {{0.0f, "0"}, {-6.0f, "-6"}, {-12.0f, "-12"}, {-18.0f, "-18"}, {-24.0f, "-24"}};
    const double span = mBarRect.right - 2 - mBarRect.left;
    for (const auto& mark : marks) {
        // A bar from 120 to 270 has a span of 148, so -6 dB lands at 120 + 148 * 0.75 = 231, 0 dB
        // at 268 and -24 dB at 120.
        const int x = int(span * (1.0 - mark.db / -kScaleDb) + mBarRect.left);
        context->drawString(mark.label, CRect(x - 5, mBarRect.bottom + 2, x + 5, mBarRect.bottom + 11), true,
                            kCenterText);
    }

    context->setLineWidth(0.5);
    const CRect outline(std::floor(mBarRect.left) + 0.5, std::floor(mBarRect.top) + 0.5,
                        std::floor(mBarRect.right) - 0.5, std::floor(mBarRect.bottom) - 0.5);
    context->drawRect(outline, kDrawStroked);

    // The reduction grows from the right end leftwards, up to 24 dB.
    const double right = std::floor(mBarRect.right) - 0.5;
    // The floor of 1e-30 keeps log10 away from 0, and the outer limit then holds the result at -24
    // dB. A gain of 0.5 gives about -6.02 dB and, with a span of 148, a width of about 37; a gain
    // above 1 gives a negative width and no bar.
    const double reductionDb = std::max(-double(kScaleDb), 20.0 * std::log10(std::max(double(mGain), 1e-30)));
    const double width = reductionDb / -kScaleDb * span;
    if (width > 0.5) {
        context->setFillColor(kDisplayColor4);
        context->drawRect(CRect(right - width, std::floor(mBarRect.top) + 0.5 + 3, right,
                                std::floor(mBarRect.bottom) - 0.5 - 3),
                          kDrawFilled);
    }

    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor3);
    context->line(mSize.left, mSize.bottom - 0.5, mSize.right, mSize.bottom - 0.5);
    setDirty(false);
}

int64_t CLimiterView::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The dial's answer goes back unchanged, so the dial decides how the press is handled, even
    // one outside its circle.
    const int64_t answer = mDial->onMouseDown(where, buttons);
    setDirty(true);
    return answer;
}

int64_t CLimiterView::onMouseUp(const CPoint& where, int64_t buttons)
{
    const int64_t answer = mDial->onMouseUp(where, buttons);
    setDirty(true);
    return answer;
}

int64_t CLimiterView::onMouseMoved(const CPoint& where, int64_t buttons)
{
    const int64_t answer = mDial->onMouseMoved(where, buttons);
    setDirty(true);
    return answer;
}

int64_t CLimiterView::onMouseExited(const CPoint&, int64_t)
{
    if (mFrame) {
        mFrame->setDataReadOutText("");
    }
    return 1;
}

void CLimiterView::CCircDial::draw(CDrawContext* context)
{
    CRect ring = mSize;
    ring.left -= 3;
    ring.top -= 3;
    ring.right += 3;
    ring.bottom += 3;
    context->setLineWidth(6);
    context->setFrameColor(kDisplayColor2);
    context->drawArc(ring, float(kDialStartDegrees), float(kDialSweepDegrees), kDrawStroked);
    float sweep = float(kDialSweepDegrees * getValue());
    if (sweep < 0.0f) {
        sweep += 360.0f;
    }
    // The value arc is narrower than the track on the same ring, so one unit of track stays
    // visible on either side. A value of 0.5 sweeps 145 of the 290 degrees.
    context->setLineWidth(4);
    context->setFrameColor(kDisplayColor5);
    context->drawArc(ring, float(kDialStartDegrees), sweep, kDrawStroked);
    setDirty(false);
}

}   // namespace Meruv
