// The rounded text button and the two arc dials of the displays.
#include "DisplayDrawingHelpers.h"

#include "CFontDesc.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace {

// Angles in the context's arc convention: -90 is the top, positive sweeps run clockwise.
constexpr float kTrackStartDegrees = 125.0f;
// The track ends at 125 + 290 = 415, which is 55 degrees, so the gap from 55 to 125 is centred on
// the bottom at 90.
constexpr float kTrackSweepDegrees = 290.0f;
constexpr float kTopDegrees = -90.0f;
// Has to stay half of the track sweep: from the top, -90 + 145 = 55 and -90 - 145 = -235 (the same
// angle as 125) are exactly the track's two ends.
constexpr float kHalfTrackDegrees = 145.0f;

// The arcs lie outside the rect a caller passes, so a view needs free space around it.
CRect dialArcRect(const CRect& rect)
{
    return CRect(rect.left - 3.0, rect.top - 3.0, rect.right + 3.0, rect.bottom + 3.0);
}

// NaN is tested first because std::clamp would hand it back unchanged; infinities are clamped to 0
// or 1.
float unitValue(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void drawTrack(CDrawContext* context, const CRect& arc, float trackWidth)
{
    context->setFrameColor(kDisplayColor2);
    context->setLineWidth(trackWidth);
    context->drawArc(arc, kTrackStartDegrees, kTrackSweepDegrees, kDrawStroked);
}

// Sets its own width and colour because drawTrack leaves the track's in the context. It has to run
// after drawTrack to lie on top.
void drawValueArc(CDrawContext* context, const CRect& arc, float startDegrees, float sweepDegrees,
                  float valueWidth)
{
    context->setLineWidth(valueWidth);
    context->setFrameColor(kDisplayColor5);
    context->drawArc(arc, startDegrees, sweepDegrees, kDrawStroked);
}

}   // namespace

void drawRoundLabelButton(CDrawContext* context, const CRect& rect, const char* text, bool selected,
                          bool hover, bool enabled)
{
    if (context == nullptr)
        return;
    const CColor outline = enabled ? kDisplayColor3 : kDisplayColor1;
    context->setFrameColor(outline);
    // The fill colour is set in every case but matters only when the draw mode below fills.
    context->setFillColor(selected ? outline : kDisplayColor1);
    context->setFontColor(selected ? kDarkBlue : outline);
    context->setFont(kNormalFont, 10.0, 0);
    context->setLineWidth(0.5);
    context->drawRoundRect(rect, 2.0f, selected || hover ? kDrawFilledAndStroked : kDrawStroked);
    // Drawn after the rectangle so that the fill does not cover it; a null text still leaves the
    // button itself.
    if (text != nullptr)
        context->drawString(text, rect, true, kCenterText);
}

void drawDisplayDial_typeNormal(CDrawContext* context, const CRect& rect, float value, float trackWidth,
                                float valueWidth)
{
    if (context == nullptr)
        return;
    const CRect arc = dialArcRect(rect);
    drawTrack(context, arc, trackWidth);
    // A value of 0.25 sweeps 72.5 degrees, from 125 to 197.5.
    drawValueArc(context, arc, kTrackStartDegrees, unitValue(value) * kTrackSweepDegrees, valueWidth);
}

void drawDisplayDial_typeFromCenter(CDrawContext* context, const CRect& rect, float value, float trackWidth,
                                    float valueWidth)
{
    if (context == nullptr)
        return;
    const CRect arc = dialArcRect(rect);
    drawTrack(context, arc, trackWidth);
    float start = kTopDegrees;
    // 0.75 gives +72.5 degrees and 0.25 gives -72.5; a negative sweep runs anticlockwise from the
    // top.
    float sweep = (2.0f * unitValue(value) - 1.0f) * kHalfTrackDegrees;
    // 0.5 yields exactly 0, an arc without length, so a tick from -90.5 to -90 takes its place.
    if (sweep == 0.0f) {
        start = kTopDegrees - 0.5f;
        sweep = 0.5f;
    }
    drawValueArc(context, arc, start, sweep, valueWidth);
}
