// The Holdwane envelope display's grids: the time grid in musical steps of the envelope's length
// and the pitch envelope's percent grid.
#include "CEnvelopeDisplay.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Holdwane {

namespace {

// A grid never draws more lines than this, whatever the scale.
constexpr int kMaxGridLines = 4096;

CColor fadedBy(CColor colour, float fade)
{
    colour.alpha = uint8_t(float(colour.alpha) * fade);
    return colour;
}

// Sets the clip to rect within the current one; gives the clip to put back.
CRect clipTo(CDrawContext* context, const CRect& rect)
{
    CRect saved;
    context->getClipRect(saved);
    context->setClipRect(CRect(rect).bound(saved));
    return saved;
}

}   // namespace

void CEnvelopeDisplay::drawGridX(CDrawContext* context, CRect& r)
{
    const CRect saved = clipTo(context, CRect(r.left, r.top, r.right, r.bottom + 12.0));
    const float x0 = convertTimeToX(nullptr, mScrollTime);

    // The spacing: one unit when it is at least 60 pixels wide, else doubled until 15 pixels; every
    // other line fades in as the spacing grows.
    int spacing = 1;
    int pixels = int(convertTimeToX(nullptr, kGridUnit));
    float fade;
    if (pixels >= 60) {
        fade = std::min(1.0f, float(pixels - 60) / 60.0f);
    } else {
        do {
            spacing *= 2;
            pixels = int(convertTimeToX(nullptr, float(spacing) * kGridUnit));
        } while (pixels < 15 && spacing < (1 << 24));
        fade = std::min(1.0f, float(pixels - 15) / 15.0f);
    }
    context->setFont(kNormalFont, 9.0, 0);
    wuRzAGG* renderer = context->getAGGRenderer();
    const double width = r.width();
    // A drawing area without width shows no time, so no line would ever pass its right edge.
    if (width > 0.0 && pixels > 0) {
        char text[32];
        for (int i = 1; i <= kMaxGridLines; ++i) {
            const float x = convertTimeToX(nullptr, float(i * spacing) * kGridUnit);
            const double offset = std::floor(double(x - x0));
            const float alpha = i % 2 != 0 ? fade : 1.0f;
            const double lineX = r.left + offset;
            context->setLineWidth(i % 4 == 0 ? 1.5 : 0.5);
            context->setFrameColor(fadedBy(kDisplayColor3, alpha));
            context->setFontColor(fadedBy(kDisplayTextColorDARK, alpha));
            context->line(lineX, r.top + 1.0, lineX, r.bottom - 1.0);
            beatGridLabel(i, mLengthInQuarters, text);
            const double half = (context->getStringWidth(text) + 10.0) / 2.0;
            // Centred under its line; the last one moves in to stay whole inside the view.
            CRect label(lineX - half, mInnerRect.bottom, lineX + half, mInnerRect.bottom + 12.0);
            if (label.right > mSize.right)
                label.offset(mSize.right - label.right, 0.0);
            context->drawString(text, label, true, kCenterText);
            if (renderer != nullptr)
                renderer->masterAlpha(1.0);
            if (offset > width)
                break;
        }
    }
    context->setClipRect(saved);
}

void CEnvelopeDisplay::drawGridY(CDrawContext* context, CRect& r)
{
    if (mEnvelopeIndex != 1) {
        Meruv_NPointEnvelopeDisplay::drawGridY(context, r);
        return;
    }
    const CRect saved = clipTo(context, r);
    context->setFont(kNormalFont, 9.0, 0);
    context->setFontColor(kDisplayTextColorDARK);
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor1);
    const struct
    {
        float level;
        const char* label;
    } levels[] = {{1.0f, "100%"}, {0.75f, "50%"}, {0.5f, "0%"}, {0.25f, "-50%"}, {0.0f, "-100%"}};
    const double height = r.height();
    for (const auto& level : levels) {
        const double y = (1.0 - double(level.level)) * height;
        if (y > 0.0 && y < height) {
            const double lineY = std::floor(r.top + y) + 0.5;
            context->line(std::floor(r.left + 1.0) + 0.5, lineY, std::floor(r.right - 1.0) + 0.5, lineY);
        }
        CRect box(r.left + 3.0, r.top + y - 8.0, r.left + 43.0, r.top + y + 2.0);
        if (box.top < r.top)
            box.moveTo(CPoint(box.left, r.top));
        box.bounce(r);
        context->drawString(level.label, box, true, kLeftText);
    }
    context->setClipRect(saved);
}

}   // namespace Holdwane
