// CVocorraEnvelopeFollowerDisplay: the renderer's set-up, the time grid and the frame.
#include "CVocorraEnvelopeFollowerDisplay.h"

#include "CAllInOneRenderer.h"
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Vocorra {

namespace {

// Shows the follower's traces over a time grid. The audio thread passes blocks to the renderer and
// posts a redraw; draw then paints the frame, the grid and the traces, in that order. The visible
// time links the two halves: the renderer scales the traces by it and gridStep derives the line
// distance from it, so both must change together, as setVisibleTime does.
constexpr float kGridSteps[] = {1, 3, 6, 12, 25, 50, 125, 250, 500};

CColor scaledAlpha(CColor colour, float factor)
{
    // Clamping comes before the cast, since a float outside the range of uint8_t has no defined
    // conversion. Alpha 200 at factor 0.5 gives 100.
    colour.alpha = uint8_t(std::clamp(float(colour.alpha) * factor, 0.0f, 255.0f));
    return colour;
}

CAllInOneRenderer::Options followerOptions()
{
    CAllInOneRenderer::Options options;
    options.gradientFill = true;
    options.lockEachPoint = true;
    return options;
}

}   // namespace

CVocorraEnvelopeFollowerDisplay::CVocorraEnvelopeFollowerDisplay(const CRect& rect)
    : CView(rect), mRenderer(std::make_unique<CAllInOneRenderer>(followerOptions())),
      mTraceRect(rect.left, rect.top, rect.right, rect.bottom - kTraceBottomMargin)
{
    setTransparency(true);
    mRenderer->setFillColor(kDisplayColor4, CAllInOneRenderer::kTrace0);
    mRenderer->setLineColor(kDisplayColor3, CAllInOneRenderer::kTrace0);
    mRenderer->setFillColor(kDisplayColorBand, CAllInOneRenderer::kTrace1);
    mRenderer->setLineColor(kDisplayColorBand, CAllInOneRenderer::kTrace1);
}

// Defined here, where the renderer's type is complete, because unique_ptr needs that to delete it.
CVocorraEnvelopeFollowerDisplay::~CVocorraEnvelopeFollowerDisplay() = default;

void CVocorraEnvelopeFollowerDisplay::setVisibleTime(float milliseconds)
{
    // The negated comparison also rejects NaN. A refused value leaves the old time in place, so
    // the grid never divides by zero.
    if (!(milliseconds > 0.0f) || !std::isfinite(milliseconds)) {
        return;
    }
    mVisibleTimeMs = milliseconds;
    mRenderer->setVisibleTime(milliseconds);
    setDirty(true);
}

void CVocorraEnvelopeFollowerDisplay::copyFollowerData(float** inputs, float* level, long frames)
{
    if (!inputs || !inputs[0] || !inputs[1] || !level || frames <= 0) {
        return;
    }
    mRenderer->copyBuffer(inputs, level, frames, -1);
    // Posted instead of set directly, because this runs on the audio thread.
    postDirty();
}

CVocorraEnvelopeFollowerDisplay::GridStep CVocorraEnvelopeFollowerDisplay::gridStep(float visibleMs,
                                                                                    double width)
{
    GridStep step{kGridSteps[0], 0, 0.0f};
    if (!(visibleMs > 0.0f) || !(width > 0.0)) {
        return step;
    }
    size_t next = 0;
    // Doubling beyond the table always ends: each step doubles the spacing.
    for (int guard = 0; guard < 64; ++guard) {
        // For 15000 ms over 300 pixels, 500 ms gives 10 pixels and 1000 ms gives 20, both too
        // narrow; 2000 ms gives 40 and is taken.
        step.spacing = int(std::trunc(step.stepMs / visibleMs * width));
        if (step.spacing >= kMinimumSpacing) {
            break;
        }
        step.stepMs = next + 1 < std::size(kGridSteps) ? kGridSteps[++next] : step.stepMs * 2.0f;
    }
    // The fade runs from 0 at 25 pixels to 1 at 50; a spacing of 40 gives 0.6.
    step.fade = std::clamp(float((step.spacing - kMinimumSpacing) / kMinimumSpacing), 0.0f, 1.0f);
    return step;
}

void CVocorraEnvelopeFollowerDisplay::drawScopeHorizontalGrid(CDrawContext* context)
{
    const double width = mTraceRect.width();
    const GridStep step = gridStep(mVisibleTimeMs, width);
    if (step.spacing <= 0) {
        return;
    }
    context->setFont(kNormalFont, 9.0);
    for (int k = 1;; ++k) {
        // Each offset is computed from k and not by adding the truncated spacing, so rounding
        // errors do not build up across the width.
        const double offset = std::trunc(width * k * step.stepMs / mVisibleTimeMs);
        const double x = std::floor(mSize.left + offset) + 0.5;
        // Odd lines carry the fade and even ones stay at full strength: with a 2000 ms step, the
        // 2000 ms line is faint and the 4000 ms line full.
        const float alpha = k % 2 == 1 ? step.fade : 1.0f;
        if (x > mSize.left && x < mSize.right) {
            context->setLineWidth(0.5);
            context->setFrameColor(scaledAlpha(kDisplayColor3, alpha));
            context->line(x, mSize.top + 1.0, x, mTraceRect.bottom);
            char label[32];
            std::snprintf(label, sizeof(label), "%i", int(float(k) * step.stepMs));
            const double textWidth = context->getStringWidth(label) + 2.0;
            CRect box(x - textWidth / 2.0, mSize.bottom - 13.0, x + textWidth / 2.0, mSize.bottom - 1.0);
            // Keeps labels near the left and right edges within the view.
            box.bound(mSize);
            context->setFontColor(scaledAlpha(kDisplayTextColorDARK, alpha));
            context->drawString(label, box, true, kCenterText);
        }
        if (!(offset < width)) {
            break;
        }
    }
}

void CVocorraEnvelopeFollowerDisplay::draw(CDrawContext* context)
{
    context->setLineWidth(0.3);
    context->setFrameColor(kDisplayColor5);
    const CRect frame(std::floor(mTraceRect.left) + 0.5, std::floor(mTraceRect.top) + 0.5,
                      std::floor(mTraceRect.right) - 0.5, std::floor(mTraceRect.bottom) - 0.5);
    context->drawRect(frame, kDrawStroked);

    CRect previousClip;
    context->getClipRect(previousClip);
    CRect clip(mSize.left, mSize.top, mSize.right, mSize.bottom + 12.0);
    // Limiting the clip to the previous one keeps the grid out of areas the caller had excluded.
    clip.bound(previousClip);
    context->setClipRect(clip);
    drawScopeHorizontalGrid(context);
    // The caller's clip must be back before the traces are drawn and before draw returns.
    context->setClipRect(previousClip);
    mRenderer->renderScope(context, mTraceRect);
    setDirty(false);
}

}   // namespace Vocorra
