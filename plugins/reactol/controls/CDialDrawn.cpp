// Drawn dial: geometry, the track and value arcs with the caption, the circular hit area.
#include "CDialDrawn.h"

#include <algorithm>
#include <cmath>

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "Meruv_HitCircular.h"
#include "ParameterProperty.h"

namespace Reactol {

using Meruv::CRect;

namespace {

// Angles of the context's arcs: degrees, clockwise on screen, 270 straight up.
constexpr float kTrackStartDegrees = 125.0f;
// From 125 degrees the track runs to 415, which is 55 past a full turn. The 70 degrees left open
// are centred on 90, straight down.
constexpr float kTrackSweepDegrees = 290.0f;
constexpr float kTopDegrees = 270.0f;
// Half the track sweep, so a full bipolar deflection ends exactly at a track end: 270 - 145 = 125.
constexpr float kHalfTrackDegrees = 145.0f;

}   // namespace

// The base knob gets no bitmap, since draw() paints everything. A 100 x 40 rectangle at the origin
// gives a caption from x 0 to 60 and a 32-pixel knob square from (60, 3) to (92, 35).
CDialDrawn::CDialDrawn(const CRect& size, const char* caption, Meruv::CControlListener* listener, long tag,
                       Tarsis::ParameterProperty* parameter, bool bipolar, bool snap)
    : Meruv_AnimKnob(size, listener, tag, 0, 0.0, nullptr, Meruv::CPoint(0.0, 0.0), parameter),
      mCaption(caption != nullptr ? caption : ""), mBipolar(bipolar)
{
    setUseSnap(snap);
    setSnapPoint(0.5f);
    setSnapSize(0.05f);
    const float captionWidth = 0.6f * float(size.width());
    const double side = 0.8 * size.height();
    mCaptionRect = CRect(size.left, size.top, size.left + captionWidth, size.bottom);
    mKnobRect = CRect(size.left + captionWidth, size.top + 3.0, size.left + captionWidth + side,
                      size.top + side + 3.0);
}

void CDialDrawn::draw(Meruv::CDrawContext* context)
{
    setDirty(false);
    if (context == nullptr)
        return;
    // Finiteness is tested first because std::clamp would let a NaN through into the arc angles.
    const float value = std::isfinite(getValue()) ? std::clamp(getValue(), 0.0f, 1.0f) : 0.0f;
    // The inset of 2 is half the track's line width, which keeps the stroke inside the knob's
    // square.
    const CRect arc(mKnobRect.left + 2.0, mKnobRect.top + 2.0, mKnobRect.right - 2.0, mKnobRect.bottom - 2.0);

    context->setFrameColor(kDisplayColor2);
    context->setLineWidth(4.0);
    context->drawArc(arc, kTrackStartDegrees, kTrackSweepDegrees, Meruv::kDrawStroked);

    context->setFrameColor(kDisplayColor3);
    // One pixel thinner than the track, so the track still shows along the value arc.
    context->setLineWidth(3.0);
    if (!mBipolar) {
        context->drawArc(arc, kTrackStartDegrees, kTrackSweepDegrees * value, Meruv::kDrawStroked);
    } else {
        // Value 0.75 gives +72.5 degrees, clockwise from the top; 0.25 gives -72.5, the other way.
        const float sweep = (2.0f * value - 1.0f) * kHalfTrackDegrees;
        // Within about 0.0017 of the centre the arc would be too short to see, so a tick from
        // 269.5 to 270.5 replaces it.
        if (std::fabs(sweep) < 0.5f)
            context->drawArc(arc, kTopDegrees - 0.5f, 1.0f, Meruv::kDrawStroked);
        else
            context->drawArc(arc, kTopDegrees, sweep, Meruv::kDrawStroked);
    }

    context->setFont(Meruv::kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor3);
    context->drawString(mCaption, mCaptionRect, true, Meruv::kCenterText);
}

bool CDialDrawn::hitTest(const Meruv::CPoint& where, int64_t)
{
    return Meruv::hitCircular(where, mKnobRect);
}

int64_t CDialDrawn::onMouseDown(const Meruv::CPoint& where, int64_t buttons)
{
    const int64_t result = Meruv_AnimKnob::onMouseDown(where, buttons);
    // Read back after the inherited press, which may have changed the parameter. The normalized
    // value is needed because draw() works in 0 to 1.
    if (mAttachedProperty != nullptr)
        setValue(mAttachedProperty->getCurrentValue_normalized());
    setDirty(true);
    return result;
}

}   // namespace Reactol
