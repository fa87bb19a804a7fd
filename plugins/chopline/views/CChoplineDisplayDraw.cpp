// CChoplineDisplay's drawing: column backgrounds, bars, level and link handles, the play position,
// the level line of a drag and the gate curve of the private engine.
#include "AggColor.h"
#include "CChoplineDisplay.h"
#include "CDrawContext.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Chopline {

namespace {

// Paints the pattern display from the tick records, whose bar and handle rectangles are already
// laid out when drawing starts. draw() works from back to front: column backgrounds, then bars and
// handles through drawTick(), then the curve from drawGateCurve() and the line of a level drag.
// The curve is sampled from mDisplayEngine, whose position is restarted for it at each draw.
// Master alpha, draw mode and the renderer's translation are state shared by these steps, so each
// one that changes them puts them back.
constexpr CColor kLavender = {227, 231, 255, 255};
constexpr CColor kDarkBlue = {42, 45, 71, 255};
constexpr CColor kOutline = {1, 1, 1, 255};

// The clamp comes before the narrowing cast, which would otherwise wrap: 300 would turn into 44.
// The colour is a copy, so the constants stay as they are.
CColor withAlpha(CColor color, int alpha)
{
    color.alpha = uint8_t(std::clamp(alpha, 0, 255));
    return color;
}

// The link arrow, as fractions of the handle: pointing right while open, left once linked.
constexpr CPoint kOpenArrow[7] = {{0, 0.3}, {0.5, 0.3}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0.5, 0.7}, {0, 0.7}};
constexpr CPoint kLinkedArrow[7] = {{1, 0.3}, {0.5, 0.3}, {0.5, 0}, {0, 0.5}, {0.5, 1}, {0.5, 0.7}, {1, 0.7}};

// Speeds from "1/1" to "1/4T" count in threes, the others in fours.
int emphasisStep(int speedIndex)
{
    return speedIndex >= 7 && speedIndex <= 13 ? 3 : 4;
}

}   // namespace

// The curve fades in as Decay leaves 0 or Contour falls below 1, and draw() skips it at 0. With a
// decay of 0.025 and a contour of 0.875 the parts are 0.25 and 0.625, which gives 87 after
// truncation; the sum is capped, so 100 is the maximum.
int CChoplineDisplay::gateCurveAlpha() const
{
    if (mDecay <= 0.0f && mContour >= 1.0f) {
        return 0;
    }
    const float decayPart = std::clamp(10.0f * mDecay, 0.0f, 1.0f);
    const float contourPart = std::clamp(5.0f * (1.0f - mContour), 0.0f, 1.0f);
    return int(100.0f * std::min(1.0f, decayPart + contourPart));
}

void CChoplineDisplay::draw(CDrawContext* context)
{
    // exchange() reads and clears the flag in one step, so a change flagged after it is kept for
    // the next draw. It runs first because the length, speed and row settings are read below.
    if (mSettingsStale.exchange(false)) {
        readParametersAgain();
    }
    // Both are loaded once, so every column of this draw sees the same position even if it moves
    // meanwhile.
    const bool highlight = mHighlightActive.load();
    const int highlightTick = mHighlightTick.load();
    // The dimming covers everything drawn until master alpha returns to 1 at the end.
    if (!mEngineEnabled.load()) {
        context->setMasterAlpha_32f(0.3f);
    }
    // At least one column is drawn, and the loops stay inside the records of one row.
    const int length = std::clamp(mLength, 1, kRowRecords);
    const int step = emphasisStep(mSpeedIndex);
    for (int row = 0; row < (mTwoRows ? 2 : 1); ++row) {
        const double rowTop = row == 0 ? mArea.top : mArea.top + mColumnHeight + 1.0;
        CRect column(mArea.left, rowTop, mArea.left + mTickWidth, rowTop + mColumnHeight);
        const PATTERN_TICK* records = &mTicks[row * kRowRecords];
        for (int i = 0; i < length; ++i) {
            const PATTERN_TICK& record = records[i];
            // A tick inside a chain takes the shade of the chain's first tick, so linked columns
            // look like one block. With a step of 4, tick 5 in a chain begun at tick 4 uses 4 and
            // gets the stronger alpha of 30. The modulo reduces the record's index to a column of
            // its row.
            int shade = i;
            if (record.values.on && record.chainStart && record.chainStart != &record) {
                shade = record.chainStart->index % kRowRecords;
            }
            context->setFillColor(withAlpha(kLavender, shade % step == 0 ? 30 : 10));
            context->drawRoundRect(column, 2.0f, kDrawFilled);
            if (record.barStart && record.values.on) {
                context->setFillColor(withAlpha(kLavender, 10));
                context->drawRect(CRect(record.bar.left, column.top, record.bar.right, column.bottom),
                                  kDrawFilled);
            }
            if (highlight && i == highlightTick) {
                context->setFillColor(withAlpha(kWhiteCColor, 40));
                context->drawRoundRect(column, 2.0f, kDrawFilled);
            }
            column.offset(mPitch, 0.0);
        }
        // One gradient spans the whole row, so a bar's colour at a given height does not depend on
        // how tall that bar is.
        const CRect gradient(mArea.left - 5.0, rowTop, mArea.left - 5.0 + mSize.width(),
                             rowTop + mSize.height());
        // A second pass, because a bar can reach over several columns and later backgrounds would
        // otherwise paint over it.
        for (int i = 0; i < length; ++i) {
            if (records[i].barStart || records[i].linkHandleShown) {
                drawTick(context, records[i], gradient);
            }
        }
    }
    if (gateCurveAlpha() > 0) {
        drawGateCurve(context);
    }
    if (mDragMode == kModeLevelLine) {
        context->setLineWidth(2.0);
        context->setFrameColor(kDisplayTextColor);
        context->line(mDragStart.x, mDragStart.y, mLineEnd.x, mLineEnd.y);
    }
    context->setMasterAlpha_32f(1.0f);
    setDirty(false);
}

// The bar needs the renderer and is left out without one, while the handles use only the context.
// The hovered tick is recognised by address, so the record must be passed by reference from
// mTicks, not as a copy.
void CChoplineDisplay::drawTick(CDrawContext* context, const PATTERN_TICK& record, const CRect& gradient)
{
    wuRzAGG* renderer = context->getAGGRenderer();
    if (record.barStart && renderer) {
        const int alpha = record.index % 4 == 0 ? 200 : 120;
        // The gradient goes straight to the renderer, so the context's offset is added by hand;
        // the round rectangle goes through the context and is passed without it.
        const CPoint offset = context->getOffset();
        renderer->fillLinearGradient(gradient.left + offset.x, gradient.top + offset.y,
                                     gradient.left + offset.x, gradient.bottom + offset.y,
                                     aggColorFromCColor(withAlpha(kLavender, alpha)),
                                     aggColorFromCColor(withAlpha(kDarkBlue, alpha)), 1.0);
        renderer->lineColor(aggColorFromCColor(withAlpha(kOutline, alpha)));
        context->setLineWidth(1.4);
        context->drawRoundRect(record.bar, 2.0f, kDrawWithRendererPaint);
    }
    if (&record == mHoverTick && mHoverMode == kModeLevelHandle) {
        const CColor opaque = kDisplayTextColor.getColorNoAlpha();
        context->setFillColor(opaque);
        context->drawRoundRect(record.levelHandle, 2.0f, kDrawFilled);
        context->setDrawMode(kAdditiveMode);
        context->setLineWidth(0.2);
        context->setFrameColor(opaque);
        // Centres the thin line on a pixel row: 40.7 becomes 40.5.
        const double y = std::floor(record.levelHandle.center().y) + 0.5;
        context->line(mArea.left + 1.0, y, mArea.right - 1.0, y);
        context->setDrawMode(kCopyMode);
    }
    // Set again because the hover line above may have left the width at 0.2.
    context->setLineWidth(1.4);
    if (record.linkHandleShown) {
        const bool linked = record.values.link != 0;
        const CPoint* arrow = linked ? kLinkedArrow : kOpenArrow;
        if (&record == mHoverTick && mHoverMode == kModeLink) {
            const CColor colour = linked ? kRedCColor : kGreenCColor;
            context->setFillColor(colour);
            context->setFrameColor(colour);
            context->drawVectorShape(arrow, 7, record.linkHandle, kDrawFilledAndStroked);
        } else {
            context->setFillColor(kDisplayColor3);
            context->setFrameColor(kDisplayColor3);
            context->drawVectorShape(arrow, 7, record.linkHandle,
                                     linked ? kDrawFilledAndStroked : kDrawStroked);
        }
    }
}

// Plays the pattern through the display engine one sample at a time, stores a point per row for
// each sample, then strokes the points. The negated comparison also turns away a width that is not
// a number.
void CChoplineDisplay::drawGateCurve(CDrawContext* context)
{
    wuRzAGG* renderer = context->getAGGRenderer();
    const int length = std::clamp(mLength, 1, kRowRecords);
    const double width = mArea.width();
    if (!renderer || !(width > 0.0)) {
        return;
    }
    const double pixelsPerTick = width / length;
    // The pattern played once over 500 samples: the rate follows the tick length at the tempo.
    mDisplayEngine.setEnabled(true);
    mDisplayEngine.stop();
    mDisplayEngine.restart(0);
    mDisplayEngine.setSampleRate(float(width));
    const double tickSamples = mDisplayEngine.getSingleTickSampleLen();
    if (!(tickSamples > 0.0)) {
        return;
    }
    // The first rate was a probe for the tick length. With a width of 400, 16 ticks and 50 samples
    // per tick, the new rate is 250; a tick then lasts 31.25 samples and the pattern 500.
    mDisplayEngine.setSampleRate(float(width * 500.0 / (length * tickSamples)));
    int count = 0;
    bool leftFirstTick = false;
    for (int step = 0; step < kCurveSteps; ++step) {
        // With a constant input of 1, each output is the gain itself.
        float left = 1.0f;
        float right = 1.0f;
        float* buffers[2] = {&left, &right};
        mDisplayEngine.process(buffers, 1);
        bool active = false;
        int tick = 0;
        float phase = 0.0f;
        mDisplayEngine.getCurrentPostion(active, tick, phase);
        const double x = mArea.left + (tick + phase) * pixelsPerTick;
        const double top = mArea.top + mRowHeight;
        // A gain of 1 reaches the top of the row and 0 its bottom, as y grows downwards.
        mCurve[0][count] = CPoint(x, top - left * mRowHeight);
        mCurve[1][count] = CPoint(x, top + 1.0 + mRowHeight - right * mRowHeight);
        ++count;
        // Tells the start on tick 0 from the return to it, which ends the pass. A pattern of one
        // tick never leaves 0, so kCurveSteps ends the loop there.
        if (tick != 0) {
            leftFirstTick = true;
        } else if (leftFirstTick && phase < 1.0f) {
            break;
        }
    }
    CColor colour = kDisplayTextColor.getColorNoAlpha();
    colour.alpha = uint8_t(gateCurveAlpha());
    const CPoint offset = context->getOffset();
    context->setDrawMode(kAdditiveMode);
    context->setLineWidth(2.0);
    renderer->noFill();
    renderer->lineColor(aggColorFromCColor(colour));
    renderer->translate(offset.x, offset.y);
    for (int row = 0; row < (mTwoRows ? 2 : 1); ++row) {
        renderer->resetPath();
        renderer->moveTo(mCurve[row][0].x, mCurve[row][0].y);
        for (int i = 1; i < count; ++i) {
            renderer->lineTo(mCurve[row][i].x, mCurve[row][i].y);
        }
        renderer->drawPath(wuRzAGG::StrokeOnly);
    }
    renderer->resetPath();
    renderer->translate(-offset.x, -offset.y);
    context->setDrawMode(kCopyMode);
}

}   // namespace Chopline
