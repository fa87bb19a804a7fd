// The split spectrum: soft level mapping and the curve in two colour pairs.
#include "CFXTessivarFFTRenderer.h"

#include "AggColor.h"
#include "CDrawContext.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Velumbra {

namespace {

// Draws a spectrum curve over a logarithmic frequency axis, in one colour pair left of the split
// frequency and another right of it. Analysis frames pass through softLevel on their way into the
// stored levels; drawing turns the split into a column and calls drawPart for the columns on
// either side. The split reaches the drawing code through an atomic, since its listener callback
// may run on another thread. This constant, the natural logarithm of 1.02, converts frequencies to
// exponents of 1.02 for that axis.
constexpr double kLn1_02 = 0.01980260859668314;
// Above this level the soft mapping passes 100 (and nears its pole at 401): such bins show 100.
constexpr double kHighestInputLevel = 81.0;

}   // namespace

CFXTessivarFFTRenderer::CFXTessivarFFTRenderer(int lowestHz, int highestHz, Tarsis::ParameterProperty* split)
    : CFFTRenderer(lowestHz, highestHz), mSplit(split), mSplitHz(static_cast<float>(lowestHz))
{
    const CColor white{255, 255, 255, 255};
    for (int i = 0; i < 2; ++i) {
        mFillColors[i] = white;
        mFrameColors[i] = white;
    }
    if (mSplit != nullptr)
        mSplit->AddListener(this, true);
}

CFXTessivarFFTRenderer::~CFXTessivarFFTRenderer()
{
    if (mSplit != nullptr)
        mSplit->ForgetListener(this);
}

void CFXTessivarFFTRenderer::setFillColor(CColor& below, CColor& above)
{
    mFillColors[0] = below;
    mFillColors[1] = above;
}

void CFXTessivarFFTRenderer::setFrameColor(CColor& below, CColor& above)
{
    mFrameColors[0] = below;
    mFrameColors[1] = above;
}

void CFXTessivarFFTRenderer::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mSplit)
        return;
    const float v = parameter->getCurrentValue();
    // The negated comparison also sends NaN to the lowest frequency, so the stored split stays
    // within the displayed range.
    mSplitHz.store(!(v > mLowestHz) ? mLowestHz : std::min(mHighestHz, v), std::memory_order_relaxed);
    setNeedsUpdate();
}

// Bends the level scale while keeping 0 at 0 and 1 at 1. An input of -99 gives t = 100 and y = 1 -
// 100.25 / 1.25 = -79.2, so quiet bins are lifted.
float CFXTessivarFFTRenderer::softLevel(double d)
{
    // A silent or non-finite bin sits at the lowest level; a huge one at the top.
    if (!(d > kLowestLevel))
        d = kLowestLevel;
    d = std::min(d, kHighestInputLevel);
    const double t = 1.0 - d;
    const double y = 1.0 - 1.0025 * t / (1.0 + 0.0025 * t);
    return static_cast<float>(std::min<double>(kHighestLevel, y));
}

bool CFXTessivarFFTRenderer::updateFFT()
{
    // The floor is a positive number whose negative is the lowest level kept: with a floor of 60,
    // a bin mapped to -79.2 is stored as -60.
    return analyseWaitingFrame([](double level, float floor) { return std::max(-floor, softLevel(level)); });
}

void CFXTessivarFFTRenderer::drawDataAsLine(CDrawContext* context, float* levels, long count, long size,
                                            CRect& rect, bool fill, CColor& /*lineColor*/,
                                            CColor& /*fillColor*/)
{
    const long width = static_cast<long>(rect.right - rect.left);
    if (context == nullptr || context->getAGGRenderer() == nullptr || levels == nullptr || width <= 0 ||
        size <= 0)
        return;
    const float split = getPointFromFreq(mSplitHz.load(std::memory_order_relaxed), static_cast<float>(width));
    // A non-finite position is replaced before the cast, which would be undefined for it. The
    // clamp lets either part be empty, and drawPart returns at once for an empty range.
    const long splitColumn = std::clamp<long>(std::isfinite(split) ? static_cast<long>(split) : 0, 0, width);
    drawPart(context, levels, count, size, rect, fill, 0, 0, splitColumn);
    drawPart(context, levels, count, size, rect, fill, 1, splitColumn, width);
}

void CFXTessivarFFTRenderer::drawPart(CDrawContext* context, const float* levels, long count, long size,
                                      const CRect& rect, bool fill, int part, long first, long last)
{
    if (first >= last)
        return;
    wuRzAGG* canvas = context->getAGGRenderer();
    const long width = static_cast<long>(rect.right - rect.left);
    const double height = rect.bottom - rect.top;
    const double ox = context->getOffset().x;
    const double oy = context->getOffset().y;
    const double binWidth = mSampleRate / static_cast<double>(size);
    // The factor 0.1 cancels out, leaving the base-1.02 logarithm of highest over lowest, divided
    // by the width. Column x thus shows lowest * 1.02^(x * step): from 20 to 20000 Hz, the middle
    // column lies at about 632 Hz. A lowest frequency of 0 makes the step infinite, and the check
    // below then draws nothing.
    const double step = (std::log(mHighestHz * 0.1) / kLn1_02 - std::log(mLowestHz * 0.1) / kLn1_02) / width;
    if (!std::isfinite(step) || !(binWidth > 0.0))
        return;
    const float* curve = raisedCosineTable();
    const CRect bounds(rect.left + ox, rect.top + oy, rect.right + ox, rect.bottom + oy);

    canvas->resetPath();
    canvas->moveTo(rect.left + ox + first, rect.bottom + oy);
    for (long x = first; x < last; ++x) {
        const double f = mLowestHz * std::pow(1.02, x * step);
        const double q = f / binWidth;
        const long e = static_cast<long>(q);
        // Columns beyond the last bin fall to the floor, while the last bin itself blends with its
        // own level. At 48000 Hz and size 4096 a bin is 11.72 Hz wide, so 1000 Hz gives q = 85.33
        // and blends bins 85 and 86 at a fraction of 0.33.
        const double a = e >= 0 && e < count ? levels[e] : -mFloor;
        const double b = e + 1 < count ? levels[e + 1] : a;
        // The remainder keeps the index inside the table.
        const long t =
            static_cast<long>((q - e) * CFFTRenderer::kRaisedCosineSize) % CFFTRenderer::kRaisedCosineSize;
        const double v = a + (b - a) * curve[t];
        const double y = getYFromDB(static_cast<float>(v), static_cast<float>(height));
        CPoint point(rect.left + x + ox, rect.bottom - y + oy);
        point.clip(bounds);
        // Snapping to pixel centres, 12.7 to 12.5 for example, comes after clipping.
        canvas->lineTo(std::floor(point.x) + 0.5, std::floor(point.y) + 0.5);
    }
    context->setFrameColor(mFrameColors[part]);
    const CColor& fillColour = mFillColors[part];
    if (fill) {
        // The area closes along the bottom under this part's own columns.
        canvas->lineTo(rect.left + ox + last, rect.bottom + oy);
        canvas->lineTo(rect.left + ox + first, rect.bottom + oy);
        canvas->closePolygon();
        CColor middle = fillColour;
        middle.alpha = static_cast<uint8_t>(fillColour.alpha * 0.4);
        CColor clear = fillColour;
        clear.alpha = 0;
        // The gradient starts 40% of the way down the rectangle and ends at its bottom, going from
        // the full fill colour through 40% of its alpha to transparent.
        const double centreY = (rect.top + rect.bottom) / 2.0;
        canvas->fillLinearGradient(rect.left + ox, centreY - 0.1 * height + oy, rect.left + ox,
                                   rect.bottom + oy, aggColorFromCColor(fillColour),
                                   aggColorFromCColor(middle), aggColorFromCColor(clear));
        canvas->drawPath(wuRzAGG::FillAndStroke);
    } else {
        canvas->drawPath(wuRzAGG::StrokeOnly);
    }
    // The canvas belongs to the context and is used again for the next part, so no path is left
    // behind on it.
    canvas->resetPath();
}

}   // namespace Velumbra
