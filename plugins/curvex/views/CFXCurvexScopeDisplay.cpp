// The scope strip's frame, grid, labels and band.
#include "CFXCurvexScopeDisplay.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Curvex {

namespace {

// Draws a time grid whose spacing adapts to the visible window, then lets the renderer paint the
// signal band over it. The step is chosen anew at each draw from the scope's width and the visible
// time, and its fade value blends the odd lines and labels in as they move apart. setVisibleTime
// gives the same window to grid and provider, which keeps the labels in step with the band.
const float kSteps[] = {1.0f, 3.0f, 6.0f, 12.0f, 25.0f, 50.0f, 125.0f, 250.0f, 500.0f};
constexpr int kMinSpacing = 25;

const CNewScopeRenderer::layer_style_t kBandStyle = {
    kDisplayColor4, kDisplayColor3, kDisplayColor1, kDisplayColor3, kDisplayColor1, 0.4f, 2, 0.0f};

CRect snapped(const CRect& r)
{
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

// fade has to lie in 0..1, as gridStep delivers it; beyond that the product may not fit the 8-bit
// alpha.
CColor faded(CColor colour, float fade)
{
    colour.alpha = static_cast<uint8_t>(float(colour.alpha) * fade);
    return colour;
}

}   // namespace

// Tries coarser steps until the lines are far enough apart. For 500 pixels and 100 ms, 1 ms gives
// 5 pixels, 3 ms gives 15 and 6 ms gives 30, so the step is 6 and the fade (30 - 25) / 25 = 0.2.
CFXCurvexScopeDisplay::GridStep CFXCurvexScopeDisplay::gridStep(double width, float visibleMs)
{
    // In whole pixels; a window of no length (or one that is not finite) spaces nothing.
    const auto spacing = [&](float step) {
        const double pixels = double(step) / double(visibleMs) * width;
        // The clamp keeps the conversion to int in range.
        return std::isfinite(pixels) ? int(std::clamp(pixels, -1.0e6, 1.0e6)) : 0;
    };
    float step = 1.0f;
    int next = 0;
    // Bounded: a zero or non-finite window leaves the 1 ms step.
    while (spacing(step) < kMinSpacing && std::isfinite(visibleMs) && visibleMs > 0.0f && step < 1.0e9f) {
        step = next < int(std::size(kSteps)) ? kSteps[next] : step * 2.0f;
        ++next;
    }
    // 0 at 25 pixels, 1 from 50 pixels on.
    const float fade = std::clamp(float(spacing(step) - kMinSpacing) / float(kMinSpacing), 0.0f, 1.0f);
    return {step, fade};
}

CFXCurvexScopeDisplay::CFXCurvexScopeDisplay(const CRect& size, CMultiLayerScopeDataProvider* provider)
    : CView(size), mProvider(provider), mScopeRect(size.left, size.top, size.right, size.bottom - kLabelStrip)
{
    mRenderer.initialize(provider, int(mScopeRect.getWidth()), &kBandStyle);
}

void CFXCurvexScopeDisplay::setVisibleTime(float ms)
{
    mVisibleTime = ms;
    if (mProvider != nullptr)
        mProvider->setVisibleTime(ms);
}

void CFXCurvexScopeDisplay::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const CRect view = getViewSize();
    const CRect frameRect = snapped(mScopeRect);
    context->setLineWidth(0.3);
    context->setFrameColor(kDisplayColor5);
    context->drawRect(frameRect, kDrawStroked);

    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip(view.left, view.top, view.right, view.bottom + kLabelStrip);
    // Keeps the grid inside whatever clip the caller had set.
    clip.bound(oldClip);
    context->setClipRect(clip);

    const double w = mScopeRect.getWidth();
    const GridStep grid = gridStep(w, mVisibleTime);
    context->setLineWidth(0.5);
    context->setFont(kNormalFont, 9.0, 0);
    char label[24];
    // Has no upper count: the break at the right edge ends it, and the conditions keep out windows
    // for which no edge would be reached.
    for (int k = 1; grid.step > 0.0f && std::isfinite(mVisibleTime) && mVisibleTime > 0.0f; ++k) {
        const double time = double(k) * double(grid.step);
        const int offset = int(w * time / double(mVisibleTime));
        const double x = std::floor(mScopeRect.left + offset) + 0.5;
        const float fade = (k % 2) == 1 ? grid.fade : 1.0f;
        context->setFrameColor(faded(kDisplayColor3, fade));
        context->setFontColor(faded(kDisplayTextColorDARK, fade));
        if (x > mScopeRect.left && x < mScopeRect.right) {
            context->line(x, mScopeRect.top + 1.0, x, view.bottom - 13.0);
            std::snprintf(label, sizeof(label), "%i", int(time));
            const double textWidth = context->getStringWidth(label) + 2.0;
            CRect box(x - textWidth / 2.0, view.bottom - 13.0, x + textWidth / 2.0, view.bottom - 1.0);
            // Pushes a label near an edge back inside the scope's width.
            box.bound(CRect(mScopeRect.left, mScopeRect.top, mScopeRect.right - 1.0, view.bottom));
            context->drawString(label, box, true, box.getWidth() >= w ? kCenterText : kLeftText);
        }
        if (offset >= int(w))
            break;
    }
    // Restored before the band is drawn, so the renderer works under the caller's clip.
    context->setClipRect(oldClip);
    mRenderer.renderScope(context, frameRect);
    setDirty(false);
}

}   // namespace Curvex
