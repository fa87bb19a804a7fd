// The envelope editor's drawing: frame, time or beat grid, level grid, the envelope line with its
// glow and fill, the play dot, the handles, the value box beside the hovered handle, and the
// readout text.
#include "Meruv_NPointEnvelopeDisplay.h"

#include "AggColor.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Meruv {

namespace {

// A thirty-second note in display time at 128 bpm: eight of them make one beat.
constexpr float kBeatUnit = 58.59375f;
// Time steps of the plain grid, tried in turn until one is at least 25 pixels wide; then doubled.
constexpr float kTimeSteps[] = {1, 3, 6, 12, 25, 50, 125, 250, 500};
// Levels of the level grid, ended by -1.
const float displayPitchTalbe[] = {0.0f, 0.75f, 0.5f, 0.25f, -1.0f};
// A grid never draws more lines than this, whatever the scale.
constexpr int kMaxGridLines = 4096;

// Only the alpha changes, and on a copy, so the shared display colours stay intact. The product is
// cut to a whole number: alpha 200 at fade 0.5 gives 100. The fade must lie in 0..1 so that the
// result fits the byte.
CColor fadedBy(CColor colour, float fade)
{
    colour.alpha = uint8_t(float(colour.alpha) * fade);
    return colour;
}

// The first rectangle is taken by value, so bounding it leaves the caller's rectangle unchanged.
CRect intersection(CRect a, const CRect& b)
{
    return a.bound(b);
}

// Edges included.
bool containsWithEdges(const CRect& r, const CPoint& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}   // namespace

// Main thread. Drawing only try-locks the point list and comes back on a later tick while it is
// rebuilt or edited.
void Meruv_NPointEnvelopeDisplay::draw(CDrawContext* context)
{
    if (!context)
        return;
    // The list may be changing while the lock is taken, so nothing is read from it here. Staying
    // dirty is what asks for another drawing.
    if (!mDisplayLock.tryEnter()) {
        setDirty(true);
        return;
    }
    drawGrid(context, mInnerRect);
    drawEnvelopeLines(context, mInnerRect);
    // The value box comes last so that it lies over the line and the handles. The hovered point is
    // an entry of the point list, so it must be used before the lock is released.
    if (mHoverPoint)
        drawMouseOver(context, mHoverPoint);
    // Everything above reads the point list. A new early exit between tryEnter and this line would
    // have to leave the lock as well.
    mDisplayLock.leave();
    setDirty(false);
}

CPoint Meruv_NPointEnvelopeDisplay::viewPoint(const CEnvelopePoint& point) const
{
    // Entries store x and y relative to the inner rectangle, whereas their handle and curve
    // rectangles are already in view coordinates and must not be shifted again.
    return CPoint(mInnerRect.left + point.x, mInnerRect.top + point.y);
}

void Meruv_NPointEnvelopeDisplay::drawGrid(CDrawContext* context, CRect& r)
{
    context->setLineWidth(0.3);
    context->setFrameColor(kDisplayColor5);
    context->drawRect(mInnerRect, kDrawStroked);
    drawGridX(context, r);
    drawGridY(context, r);
}

void Meruv_NPointEnvelopeDisplay::drawGridX(CDrawContext* context, CRect& r)
{
    CRect savedClip;
    context->getClipRect(savedClip);
    // The clip reaches 12 pixels below the grid because the time labels stand there. Intersecting
    // with the saved clip keeps the drawing inside what the caller allowed.
    context->setClipRect(intersection(CRect(r.left, r.top, r.right, r.bottom + 12.0), savedClip));
    context->setFont(kNormalFont, 9.0, 0);
    // Line positions are converted from time 0 and then reduced by x0, the pixel position of the
    // scroll time. Scrolling therefore moves lines and labels left without changing the times they
    // stand for.
    const float x0 = convertTimeToX(nullptr, mScrollTime);
    wuRzAGG* renderer = context->getAGGRenderer();
    const double width = r.width();
    char text[32];

    if (mTempoSync) {
        // The line spacing, counted in thirty-second notes. It stays 1 only if one such note is at
        // least 60 pixels wide; otherwise it becomes a power of two from 2 upward.
        int units = 1;
        int pixels = int(convertTimeToX(nullptr, kBeatUnit));
        float fade;
        if (pixels >= 60) {
            fade = std::min(1.0f, float(pixels - 60) / 60.0f);
        } else {
            // Doubles the spacing until the lines are at least 15 pixels apart. With 5 pixels per
            // unit, 2 units give 10 and 4 units give 20, which ends the loop. The cap on units
            // ends it when the scale never gets that wide.
            do {
                units *= 2;
                pixels = int(convertTimeToX(nullptr, float(units) * kBeatUnit));
            } while (pixels < 15 && units < (1 << 24));
            // Fades in the lines that a finer spacing adds: invisible at 15 pixels, full from 30
            // pixels on. A spacing of 20 pixels gives a fade of 1/3.
            fade = std::min(1.0f, float(pixels - 15) / 15.0f);
        }
        context->setLineWidth(1.0);
        context->setFrameColor(kDisplayColor3);
        context->setFontColor(kDisplayTextColorDARK);
        // Lines that do not advance would never reach the right edge.
        if (width >= 0.0 && pixels > 0) {
            // Counting starts at 1, as time 0 gets no line of its own. Lines scrolled off to the
            // left are still stepped through, and the clip hides them.
            for (int k = 1; k <= kMaxGridLines; ++k) {
                const int n = k * units;
                const double x =
                    r.left + double(int(std::floor(convertTimeToX(nullptr, float(n) * kBeatUnit) - x0)));
                // Since n is k times units, this thickens every fourth line.
                context->setLineWidth(n % (4 * units) == 0 ? 1.5 : 0.5);
                // The odd lines are those that vanish when the spacing doubles, while the even
                // ones remain. Fading just the odd ones lets the grid change density without a
                // visible jump when zooming.
                const float alpha = (k % 2) ? fade : 1.0f;
                context->setFrameColor(fadedBy(kDisplayColor3, alpha));
                context->setFontColor(fadedBy(kDisplayTextColorDARK, alpha));
                context->line(x, r.top + 1.0, x, r.bottom - 1.0);
                // Eight units make a whole number, so n = 16 is labelled "2". Other lines show
                // just the part beyond the last whole number: with units = 4, n = 12 leaves 4,
                // giving q = 1 and d = 8, hence "1/8".
                if (n % 8 == 0) {
                    std::snprintf(text, sizeof(text), "%i", n / 8);
                } else {
                    // A remainder is possible only with units of 1, 2 or 4, because larger powers
                    // of two are multiples of 8. Both divisions are therefore exact and d is 32,
                    // 16 or 8.
                    const int q = (n % 8) / units;
                    const int d = 32 / units;
                    if (q == 2 && d == 16)
                        std::snprintf(text, sizeof(text), "1/8");
                    else
                        std::snprintf(text, sizeof(text), "%i/%i", q, d);
                }
                const double half = (context->getStringWidth(text) + 10.0) / 2.0;
                context->drawString(text,
                                    CRect(x - half, mInnerRect.bottom, x + half, mInnerRect.bottom + 12.0),
                                    true, kCenterText);
                if (renderer)
                    renderer->masterAlpha(1.0);
                // Tested after drawing, so the first line beyond the right edge is still drawn and
                // the visible half of its label can show.
                if (x - r.left > width)
                    break;
            }
        }
        if (renderer)
            renderer->masterAlpha(1.0);
    } else {
        float step = 1.0f;
        int pixels = int(convertTimeToX(nullptr, step));
        // Runs through the step table and then doubles: 500 is followed by 1000 and 2000. At 0.1
        // pixel per time unit, 125 gives 12 pixels and 250 gives 25, so 250 is taken. The loop
        // does not run when a step of 1 is already wide enough.
        for (size_t i = 0; pixels < 25; ++i) {
            step = i < std::size(kTimeSteps) ? kTimeSteps[i] : step * 2.0f;
            pixels = int(convertTimeToX(nullptr, step));
            // Ends the search when the conversion never reaches 25 pixels, for instance at a scale
            // of zero.
            if (!std::isfinite(step) || step > 1.0e9f)
                break;
        }
        // Odd lines are invisible at a spacing of 25 pixels and full from 50 on.
        const float fade = std::min(1.0f, float(pixels - 25) / 25.0f);
        context->setLineWidth(0.5);
        if (width > 0.0 && pixels > 0) {
            // Labels are cut to this area, which ends 5 pixels before the right edge. The text is
            // then centred in what is left of its rectangle, so it can sit off its line near the
            // edges.
            const CRect labelArea(r.left, r.top, r.right - 5.0, r.bottom + 12.0);
            for (int k = 1; k <= kMaxGridLines; ++k) {
                const float t = float(k) * step;
                const float d = float(int(convertTimeToX(nullptr, t))) - x0;
                // Rounding down and adding 0.5 puts the line on a pixel centre, where a thin
                // vertical line stays sharp.
                const double x = std::floor(r.left + d) + 0.5;
                const float alpha = (k % 2) ? fade : 1.0f;
                context->setFrameColor(fadedBy(kDisplayColor3, alpha));
                context->setFontColor(fadedBy(kDisplayTextColorDARK, alpha));
                // The line is left out on or beyond the frame's edges, but its label is still
                // tried, since part of it may be in view.
                if (x > r.left && x < r.right)
                    context->line(x, r.top + 1.0, x, r.bottom - 1.0);
                std::snprintf(text, sizeof(text), "%i", int(t));
                const double half = context->getStringWidth(text) / 2.0;
                const CRect label = intersection(
                    CRect(x - half, mInnerRect.bottom, x + half, mInnerRect.bottom + 12.0), labelArea);
                if (!label.isEmpty())
                    context->drawString(text, label, true, kCenterText);
                // Written as a negated comparison so that a d that is not a number also ends the
                // loop.
                if (!(width > d))
                    break;
            }
        }
    }
    context->setClipRect(savedClip);
}

void Meruv_NPointEnvelopeDisplay::drawGridY(CDrawContext* context, CRect& r)
{
    CRect savedClip;
    context->getClipRect(savedClip);
    context->setClipRect(intersection(r, savedClip));
    context->setFont(kNormalFont, 9.0, 0);
    context->setFontColor(kDisplayTextColorDARK);
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor1);
    const double height = r.height();
    char text[16];
    // The table's order does not matter, but its last entry must be -1, which ends the loop. That
    // value is exact in a float, so the comparison is reliable.
    for (const float* level = displayPitchTalbe; *level != -1.0f; ++level) {
        // Levels grow upward while y grows downward: level 0.75 in a height of 200 gives y = 50.
        const double y = (1.0 - *level) * height;
        // A level on the top or bottom edge gets no line, because the frame is already there; its
        // label is still drawn.
        if (y > 0.0 && y < height) {
            const double lineY = std::floor(r.top + y) + 0.5;
            context->line(std::floor(r.left + 1.0) + 0.5, lineY, std::floor(r.right - 1.0) + 0.5, lineY);
        }
        std::snprintf(text, sizeof(text), "%i%%", int(*level * 100.0f));
        // The label stands in the 8 pixels above its line and is pushed down to the top edge when
        // there is less room than that.
        const double top = std::max(r.top, r.top + y - 8.0);
        context->drawString(text, CRect(r.left + 3.0, top, r.left + 43.0, top + 8.0), true, kLeftText);
    }
    context->setClipRect(savedClip);
}

void Meruv_NPointEnvelopeDisplay::addSegmentPath(CDrawContext* context, CPoint a, CPoint b, float curve,
                                                 bool moveToStart)
{
    // The renderer is used without a check, so callers must have tested it. Path vertices also
    // need the context's offset added by hand, unlike the coordinates passed to the context's own
    // drawing calls.
    wuRzAGG* renderer = context->getAGGRenderer();
    const CPoint& offset = context->getOffset();
    int n = int(b.x - a.x);
    // Swapping the ends keeps the vertex count non-negative and the walk from left to right when b
    // lies left of a.
    if (n < 0) {
        std::swap(a, b);
        n = -n;
    }
    // Ends less than a pixel apart are joined by a straight line; the loop below would divide by
    // zero.
    if (n == 0) {
        if (moveToStart)
            renderer->moveTo(a.x + offset.x, a.y + offset.y);
        else
            renderer->lineTo(a.x + offset.x, a.y + offset.y);
        renderer->lineTo(b.x + offset.x, b.y + offset.y);
        return;
    }
    // Both ends are included, so a segment 40 pixels wide gets 41 vertices and the last fraction
    // is exactly 1.
    for (int i = 0; i <= n; ++i) {
        const CPoint c = mCurveCoordFunc(a, b, curve, float(i) / float(n));
        if (i == 0 && moveToStart)
            renderer->moveTo(c.x + offset.x, c.y + offset.y);
        else
            renderer->lineTo(c.x + offset.x, c.y + offset.y);
    }
}

void Meruv_NPointEnvelopeDisplay::drawEnvelopeLines(CDrawContext* context, CRect& r)
{
    wuRzAGG* renderer = context->getAGGRenderer();
    CRect savedClip;
    context->getClipRect(savedClip);
    // The clip grows by the line width so that a line running along an edge is not cut to half its
    // thickness. If the saved clip does not span the whole width, it stays as it is.
    if (savedClip.left <= r.left && r.right <= savedClip.right) {
        const double grow = mLineWidth;
        context->setClipRect(
            intersection(CRect(r.left - grow, r.top - grow, r.right + grow, r.bottom + grow), savedClip));
    }
    // Cleared for each drawing, so that a dot from an earlier one is not reported when no segment
    // matches the play position.
    mPlayDot = CPoint();
    const size_t count = mPoints.size();

    // Drawn before the fill and the line so that it lies beneath both. With a line width of 2 and
    // a shadow width of 1, the stroke is 3 wide and shows half a pixel on each side.
    if (renderer && mShadowWidth > 0.0f && count > 1) {
        context->setLineWidth(mLineWidth + mShadowWidth);
        context->setFrameColor(mShadowColor);
        renderer->noFill();
        for (size_t i = 0; i + 1 < count; ++i) {
            renderer->resetPath();
            addSegmentPath(context, viewPoint(mPoints[i]), viewPoint(mPoints[i + 1]), mPoints[i + 1].curve,
                           true);
            renderer->drawPath(wuRzAGG::StrokeOnly);
        }
        renderer->resetPath();
    }

    // The entries that are joined by segments.
    std::vector<const CEnvelopePoint*> placed;
    // Holds pointers into the point list, which are valid as long as the list is not changed
    // during the drawing.
    placed.reserve(count);
    for (const CEnvelopePoint& point : mPoints)
        if (point.kind != kPointUnused)
            placed.push_back(&point);

    if (renderer && mFillUnderCurve && !placed.empty()) {
        const double baseline =
            mCentreBaseline ? mInnerRect.top + mInnerRect.height() / 2.0 : mInnerRect.bottom;
        const CPoint& offset = context->getOffset();
        renderer->resetPath();
        renderer->moveTo(mInnerRect.left - 2.0 + offset.x, baseline + offset.y);
        renderer->lineTo(mInnerRect.left + offset.x, baseline + offset.y);
        CPoint last = viewPoint(*placed.front());
        if (placed.size() == 1)
            renderer->lineTo(last.x + offset.x, last.y + offset.y);
        for (size_t i = 0; i + 1 < placed.size(); ++i) {
            const CPoint a = viewPoint(*placed[i]);
            const CPoint b = viewPoint(*placed[i + 1]);
            // No new start here: the segments must continue the outline begun at the baseline, or
            // the polygon would break into pieces.
            addSegmentPath(context, a, b, placed[i + 1]->curve, false);
            last = b;
        }
        renderer->lineTo(last.x + 2.0 + offset.x, last.y + offset.y);
        renderer->lineTo(mInnerRect.right + 2.0 + offset.x, baseline + offset.y);
        renderer->closePolygon();
        CColor top = kDisplayColorBand;
        CColor bottom = kDisplayColorBand;
        top.alpha = 110;
        bottom.alpha = 50;
        // The fill has no outline of its own, as the envelope line is stroked separately further
        // down.
        renderer->noLine();
        renderer->fillLinearGradient(mInnerRect.left + offset.x, mInnerRect.top + offset.y,
                                     mInnerRect.left + offset.x, mInnerRect.bottom + offset.y,
                                     aggColorFromCColor(top), aggColorFromCColor(bottom), 1.0);
        renderer->drawPath(wuRzAGG::FillOnly);
        renderer->resetPath();
    }

    if (renderer) {
        context->setLineWidth(mLineWidth);
        renderer->noFill();
        // Read once, because the audio thread may change it during the loop; a single value marks
        // at most one segment.
        const int playIndex = getPositionIndex();
        for (size_t k = 0; k + 1 < placed.size(); ++k) {
            const CEnvelopePoint& later = *placed[k + 1];
            const CPoint a = viewPoint(*placed[k]);
            const CPoint b = viewPoint(later);
            const bool curveHovered = &later == mHoverPoint && mHoverKind == kHitCurve;
            context->setFrameColor(curveHovered ? kDisplayColorBand_glow : mLineColor);
            renderer->noFill();
            renderer->resetPath();
            addSegmentPath(context, a, b, later.curve, true);
            renderer->drawPath(wuRzAGG::StrokeOnly);
            renderer->resetPath();
            // The position counts the segments between placed entries, so 0 is the one leaving the
            // first of them. Unused entries do not count.
            if (int(k) == playIndex) {
                const int m = int(b.x - a.x);
                // A segment narrower than a pixel, or one running backward, keeps the dot at its
                // first point.
                const float t = m <= 0 ? 0.0f : getPositionFraction();
                const CPoint dot = mCurveCoordFunc(a, b, later.curve, t);
                context->setFillColor(CColor{255, 0, 0, 255});
                context->drawEllipse(CRect(dot.x - 3.0, dot.y - 3.0, dot.x + 3.0, dot.y + 3.0), kDrawFilled);
                // The handles use this position to decide which of them lights up, so they must be
                // drawn after this loop.
                mPlayDot = dot;
            }
        }
    }
    // Restored before the handles are drawn, so that one centred on an edge is not cut by the
    // narrower clip of the line.
    context->setClipRect(savedClip);
    drawEnvelopeHandles(context, r);
}

void Meruv_NPointEnvelopeDisplay::drawEnvelopeHandles(CDrawContext* context, CRect& r)
{
    wuRzAGG* renderer = context->getAGGRenderer();
    const unsigned char alpha = mEnvelopeEnabled ? 200 : 50;
    int flashIndex = 0;
    for (size_t i = 0; i < mPoints.size(); ++i) {
        CEnvelopePoint& point = mPoints[i];
        bool lit = false;
        if (i > 0 && point.kind == kPointFree) {
            // A handle under the play dot is set to 3 and each drawing takes one off. It is lit in
            // that drawing and, once the dot has moved on, in the next two, with counts 2 and 1.
            int c = containsWithEdges(point.handleRect, mPlayDot) ? 3 : getFlashCount(flashIndex);
            if (flashIndex < kFlashCountSize)
                mFlashCount[flashIndex].store(std::max(0, c - 1), std::memory_order_relaxed);
            lit = c > 0;
            // Counts free points only, so it differs from i when other kinds are in the list. It
            // advances before the checks below, so the flash of a handle outside the area also
            // runs down.
            ++flashIndex;
        }
        if (point.kind == kPointFixed || point.kind == kPointUnused)
            continue;
        if (!containsWithEdges(r, point.handleRect.center()))
            continue;
        if (mHandleBitmap) {
            mHandleBitmap->drawAlphaBlend(context, point.handleRect, CPoint(), alpha);
            if (&point == mHoverPoint && renderer) {
                renderer->blendMode(wuRzAGG::BlendColorDodge);
                mHandleBitmap->drawAlphaBlend(context, point.handleRect, CPoint(), 200);
                // Back to normal blending, or everything drawn afterwards would use the dodge mode
                // too.
                renderer->blendMode(wuRzAGG::BlendAlpha);
            }
            // A two-frame bitmap has no lit frame: nothing of it is drawn.
            if (lit && mHandleBitmap->getHeight() >= 3.0 * mHandleHeight)
                mHandleBitmap->drawAlphaBlend(context, point.handleRect, CPoint(0.0, 2.0 * mHandleHeight),
                                              alpha);
        } else {
            context->setFillColor(mPointColor);
            context->drawEllipse(point.handleRect, kDrawFilled);
        }
    }
}

void Meruv_NPointEnvelopeDisplay::drawMouseOver(CDrawContext* context, CEnvelopePoint* point)
{
    if (!point)
        return;
    char text1[DSP::CNPointEnvelope::kValueStringSize] = {};
    char text2[DSP::CNPointEnvelope::kValueStringSize] = {};
    CPoint corner(point->handleRect.right, point->handleRect.top);
    DSP::CNPointEnvelope::ENV_POINT* envPoint = point->envPoint;
    if (mHoverKind == kHitPoint) {
        context->setLineWidth(0.3);
        context->setFrameColor(mCrosshairColor);
        if (envPoint && mEnvelope) {
            const double x = std::floor(mInnerRect.left + point->x) + 0.5;
            context->line(x, mInnerRect.top, x, mInnerRect.bottom - 1.0);
            mEnvelope->getValueString_Time(envPoint, mAbsoluteTimeReadout ? float(point->startTime) : 0.0f,
                                           text1);
            const double y = std::floor(mInnerRect.top + point->y) + 0.5;
            context->line(mInnerRect.left + 1.0, y, mInnerRect.right, y);
            mEnvelope->getValueString_Level(envPoint, text2);
        } else if ((point->isStartPoint & 1) && mEnvelope) {
            // The line's height comes from the envelope's start level, not from the entry: level
            // 0.25 in a height of 100 lies 25 pixels above the bottom.
            const double y =
                std::floor(mInnerRect.bottom - mInnerRect.height() * mEnvelope->getStartLevel()) + 0.5;
            context->line(mInnerRect.left, y, mInnerRect.right, y);
            // The start point has no envelope point, so null is passed for it. The second text
            // stays empty, which makes the box a single line high.
            mEnvelope->getValueString_Level(nullptr, text1);
        }
    } else if (mHoverKind == kHitCurve && envPoint && mEnvelope) {
        corner = CPoint(point->curveRect.right, point->curveRect.top);
        mEnvelope->getValueString_Curve(envPoint, text1);
    } else {
        return;
    }

    context->setFont(kNormalFont, 9.0, 0);
    // The wider text sets the width for both lines. The box adds 2 pixels on each side and is 12
    // high per line, so 24 with two texts.
    const double textWidth =
        std::trunc(std::max(context->getStringWidth(text1), text2[0] ? context->getStringWidth(text2) : 0.0));
    // Moved inside the view near its right or bottom edge; the text moves with it.
    CRect box(corner.x, corner.y, corner.x + textWidth + 4.0, corner.y + (text2[0] ? 24.0 : 12.0));
    box.bounce(getViewSize());
    const CRect textRect(box.left + 2.0, box.top, box.left + 2.0 + textWidth, box.top + 12.0);
    context->setFrameColor(kDisplayTextColor);
    context->setFillColor(CColor{0, 0, 0, 200});
    context->setLineWidth(0.5);
    context->drawRoundRect(box, 2.0f, kDrawFilledAndStroked);
    context->setFontColor(kDisplayTextColor);
    context->drawString(text1, textRect, true, kCenterText);
    if (text2[0])
        context->drawString(text2, CRect(textRect).offset(0.0, textRect.height()), true, kCenterText);
}

void Meruv_NPointEnvelopeDisplay::updateReadout()
{
    if (!mFrame)
        return;
    // Emptied first, so that a hovered entry without any value shows no text left from the
    // previous one.
    mPointReadoutText[0] = 0;
    if (!mHoverPoint || mHoverKind == kHitNothing) {
        mFrame->setCursor(kCursorDefault);
        mFrame->setDataReadOutText("");
        return;
    }
    char first[DSP::CNPointEnvelope::kValueStringSize] = {};
    char second[DSP::CNPointEnvelope::kValueStringSize] = {};
    DSP::CNPointEnvelope::ENV_POINT* envPoint = mHoverPoint->envPoint;
    if (mHoverKind == kHitCurve) {
        if (envPoint && mEnvelope) {
            mEnvelope->getValueString_Curve(envPoint, first);
            std::snprintf(mPointReadoutText, sizeof(mPointReadoutText), "Curve: %s", first);
        }
        mFrame->setCursor(kCursorVSize);
    } else {
        if (envPoint && mEnvelope) {
            // The time is formatted with a base of 0 here even when the value box uses the
            // absolute time.
            mEnvelope->getValueString_Time(envPoint, 0.0f, first);
            mEnvelope->getValueString_Level(envPoint, second);
            std::snprintf(mPointReadoutText, sizeof(mPointReadoutText), "Time: %s / Level: %s", first,
                          second);
        } else if ((mHoverPoint->isStartPoint & 1) && mEnvelope) {
            mEnvelope->getValueString_Level(nullptr, first);
            std::snprintf(mPointReadoutText, sizeof(mPointReadoutText), "Level: %s", first);
        }
        mFrame->setCursor(kCursorDefault);
    }
    mFrame->setDataReadOutText(mPointReadoutText);
}

}   // namespace Meruv
