// Gain-reduction meter: the limiter's gain in dB, drawn from the top down.
#include "CLimiterGainReductionVU.h"

#include <algorithm>
#include <cmath>

#include "CBitmap.h"
#include "CDrawContext.h"

using Meruv::CDrawContext;
using Meruv::CPoint;
using Meruv::CRect;

void CLimiterGainReductionVU::setVUValue(float* values, int count)
{
    const int64_t now = readingTime();
    const float step = fallStep(now);
    const int used = values != nullptr ? std::min(mNumChannels, count) : 0;
    for (int i = 0; i < used; ++i) {
        VU_INFO& info = mChannels[i];
        float v = values[i];
        v = std::isnan(v) ? 1.0f : std::fabs(v);
        smoothLevel(info, v);
        const float dB = 20.0f * std::log10(info.level);   // -inf for a gain of 0
        info.value = dB > headroom ? headroom : std::max(dB, -range);
        if (info.peak >= info.value) {
            // The marker follows the deepest reduction.
            info.peak = info.value;
            info.holdTime = now;
        } else if (info.holdTime + kHoldMs < now) {
            // Back towards no reduction, and no further.
            info.peak = std::min(info.value, info.peak + step);
        }
    }
    finishReading(now);
}

void CLimiterGainReductionVU::drawVU_Vert(CDrawContext* context, VU_INFO* info)
{
    if (context == nullptr || info == nullptr)
        return;
    // Positions count dB of reduction: the display value's negation.
    layoutChannel(*info, ledPosition(-info->value), info->peak < 0.0f ? ledPosition(-info->peak) : -1.0f);
    if (info->bitmap == nullptr)
        return;
    CRect area(info->rect);
    area.offset(mSize.left, mSize.top);
    const double t = area.top;
    // Rows counted from the top edge; image row y is drawn at area row y.
    auto blendRows = [&](int low, int high, unsigned char alpha) {
        const double top = t + std::max(0, low);
        const double bottom = std::min(area.bottom, t + high + 1.0);
        if (bottom <= top)
            return;
        info->bitmap->drawAlphaBlend(context, CRect(area.left, top, area.right, bottom), CPoint(0.0, top - t),
                                     alpha);
    };
    if (info->litHeight > 0)
        blendRows(0, info->litHeight - 1, 255);
    if (info->partialAlpha > 0)
        blendRows(info->partialLow, info->partialHigh, (unsigned char)std::min(info->partialAlpha, 255));
    if (info->peakVisible)
        blendRows(info->peakLow, info->peakHigh, 128);
}

Meruv::CView* CLimiterGainReductionVU::newCopy() const
{
    return new CLimiterGainReductionVU(*this);
}
