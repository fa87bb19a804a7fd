// The filter display's spectrum layer: magnitudes refreshed from the effect, and its drawing.
#include "CFFTBackgroundDraw.h"

#include "AutoLock.h"
#include "AutoTryLock.h"
#include "CDrawContext.h"
#include "CDrawPath.h"
#include "CFXFEQ1.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "PrismelDisplayAxes.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Prismel {

namespace {

// Keeps a smoothed copy of the effect's spectrum and draws it beneath a frequency grid and a dB
// grid. setFFTSize provides the buffers, updateFFTData copies a spectrum into them and moves the
// shown magnitudes a step towards it, and draw reads only those magnitudes. The first two use the
// same lock, so buffers are not replaced in the middle of a refresh. The plot rectangle follows
// the view's size and is relative to the view, so the drawing helpers need the context offset that
// draw sets up.
constexpr float kFloorDb = -90.0f;
constexpr double kPlotTop = 12.0;
constexpr double kSpectrumBottomMargin = 10.0;
// The filter views keep this much more at the bottom than the background: their 0 dB line and
// their +24 dB top are where the dB grid must put them.
constexpr double kCurvePlotBottomMargin = 12.0;
// Shares of the remaining distance covered per refresh, so the speed of the motion depends on how
// often updateFFTData runs.
constexpr float kRise = 0.19f;
constexpr float kFall = 0.13f;

// The frequency labels; the last is not drawn.
constexpr float oct_table[] = {55, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 22000};
const char* const txt[] = {"55", "125", "250", "500", "1k", "2k", "4k", "8k", "16k", "20k"};
constexpr int kDrawnFrequencyLabels = 9;
// The dB lines of the filter curves.
constexpr float dbVal[] = {18, 12, 6, 0, -12, -24, -36};
const char* const dbStrings[] = {"+18", "+12", "+6", "0", "-12", "-24", "-36"};

CColor withAlpha(CColor colour, uint8_t alpha)
{
    colour.alpha = alpha;
    return colour;
}

}   // namespace

CFFTBackgroundDraw::CFFTBackgroundDraw(const CRect& size, CFXFEQ1* effect) : CView(size), mEffect(effect)
{
    // The base constructor cannot reach this class's override, so this call is what sets mPlotRect
    // at first.
    setViewSize(size, false);
    setMouseEnabled(false);
}

void CFFTBackgroundDraw::setViewSize(const CRect& rect, bool invalid)
{
    CView::setViewSize(rect, invalid);
    // Relative to the view's own corner, with the first 12 pixels left out: a view 200 high gets a
    // plot from 12 to 200.
    mPlotRect = CRect(0.0, kPlotTop, rect.width(), rect.height());
}

void CFFTBackgroundDraw::parentSizeChanged()
{
    if (mParent == nullptr) {
        return;
    }
    const CRect& parent = mParent->getViewSize();
    // Kept because the view itself is placed at 0, 0 of the parent and so no longer shows the
    // scroll position; the dB labels need it.
    mParentLeft = float(parent.left);
    setViewSize(CRect(0.0, 0.0, parent.width(), parent.height()), true);
}

void CFFTBackgroundDraw::setFFTSize(int n)
{
    Core::Threads::AutoLock lock(&mLock);
    if (n != mFFTSize && n > 0) {
        libFX::libFXAutoBuffer<Ipp32fc> first, second;
        libFX::libFXAutoBuffer<float> magnitudes;
        const long count = long(n) + 20;
        // The new buffers are built in locals and moved in only when all three exist, so the size
        // and the buffers change together or not at all.
        if (first.tryAllocate(count) && second.tryAllocate(count) && magnitudes.tryAllocate(count)) {
            mSpectrum = std::move(first);
            mSecondSpectrum = std::move(second);
            mMagnitudes = std::move(magnitudes);
            mFFTSize = n;
        }
    }
    setDirty(true);
}

bool CFFTBackgroundDraw::updateFFTData()
{
    // Skipping a turn costs one smoothing step; the magnitudes stay as they were.
    Core::Threads::AutoTryLock lock(&mLock);
    if (!lock.isEntered() || mEffect == nullptr) {
        return false;
    }
    const int n = mFFTSize;
    if (mSpectrum.size() > 0 && mSecondSpectrum.size() > 0) {
        Ipp32fc* spectra[2] = {mSpectrum.get(), mSecondSpectrum.get()};
        // Both spectra are fetched, but the magnitudes below come from the first alone.
        mEffect->copyFFTData(spectra, n);
    }
    if (mMagnitudes.size() > 0 && mSpectrum.size() > 0) {
        const long count = std::min({long(n) + 2, mMagnitudes.size(), mSpectrum.size()});
        for (long i = 0; i < count; ++i) {
            const Ipp32fc bin = mSpectrum[i];
            float m = std::sqrt(bin.re * bin.re + bin.im * bin.im);
            // A spectrum that is not finite shows as silence; the shown value never stays stuck.
            if (!std::isfinite(m)) {
                m = 0.0f;
            }
            float& shown = mMagnitudes[i];
            if (!std::isfinite(shown)) {
                shown = 0.0f;
            }
            // From 0 towards 1 the value goes 0.19, 0.34 and so on; from 1 towards 0 it goes 0.87,
            // 0.76.
            shown += (m - shown) * (m > shown ? kRise : kFall);
        }
    }
    setDirty(true);
    return true;
}

void CFFTBackgroundDraw::draw(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    const CPoint origin = context->getOffset();
    context->setOffset(CPoint(origin.x + mSize.left, origin.y + mSize.top));
    drawSpectrum(context);
    drawFrequencyGrid(context);
    // Must follow the frequency grid, which sets the font and font colour that the dB labels also
    // use.
    drawGainGrid(context);
    context->setOffset(origin);
    setDirty(false);
}

void CFFTBackgroundDraw::drawSpectrum(CDrawContext* context)
{
    const int n = mFFTSize;
    // Fewer than 2 points would make n / 2 zero and the bin width below a division by zero.
    if (n < 2 || mMagnitudes.size() == 0) {
        return;
    }
    const CRect& plot = mPlotRect;
    const CRect area(plot.left, plot.top, plot.right, plot.bottom - kSpectrumBottomMargin);
    const float areaHeight = float(area.height());
    const float width = float(plot.width());
    const int bins = std::min<long>(n / 2 + 1, mMagnitudes.size());
    // For n = 1024 a bin is 22050 / 512, about 43 Hz, so 440 Hz reads near bin 10.2.
    const float binWidth = 22050.0f / float(n / 2);

    int first = 0, last = 0;
    visibleColumns(context, plot, first, last);

    CDrawPath path(context);
    path.moveTo(float(plot.left), float(area.bottom));
    for (int x = first; x < last; ++x) {
        const float value =
            binValueAt(mMagnitudes.get(), bins, frequencyAt(float(x), width) / binWidth, kFloorDb);
        // The logarithm has no finite value at 0, so an empty bin takes the floor directly.
        const float level = value > 0.0f ? 20.0f * std::log10(value) : kFloorDb;
        // Magnitude 0.1 is -20 dB and fills 70 / 90 of the height. There is no upper limit: a
        // value above 1 goes past the top of the area.
        const float height = (std::max(level, kFloorDb) - kFloorDb) / -kFloorDb * areaHeight;
        // At the floor the half-pixel shift would put the line below the area's bottom; the
        // minimum holds it there.
        const float y = std::min(std::floor(float(area.bottom) - height) + 0.5f, float(area.bottom));
        path.lineTo(std::floor(float(plot.left) + float(x)) + 0.5f, y);
    }
    // Leads the outline down to both bottom corners so that the fill has a flat base.
    path.lineTo(float(plot.right), float(area.bottom));
    path.lineTo(float(plot.left), float(area.bottom));
    path.closePath();
    const CPoint centre = area.center();
    path.setFillColorLinearGradient(centre, CPoint(centre.x, area.bottom), kDisplayColor3,
                                    withAlpha(kDisplayTextColor, 20), 1.0f);
    path.finish(kDrawFilled, false);
}

void CFFTBackgroundDraw::drawFrequencyGrid(CDrawContext* context)
{
    const CRect& plot = mPlotRect;
    const float width = float(plot.width());
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor3);
    context->setFont(kNormalFont, 9.0, 1);
    context->setFontColor(kDisplayColor4);
    // The label row takes the 12 pixels that the plot's top margin left over: with a view 200 high
    // it starts at 188.5.
    const double labelTop = std::floor(plot.bottom - plot.top) + 0.5;
    const CRect labelBounds(plot.left, plot.top, plot.right, plot.bottom + 12.0);
    for (int i = 0; i < kDrawnFrequencyLabels; ++i) {
        const float hz = std::clamp(oct_table[i], minEQFreq, maxEQFreq);
        // Scaled to the width less one, so the highest frequency still falls on the last pixel
        // column.
        const float position = float(int(positionOfFrequency(hz, width - 1.0f)));
        const int x = int(position + float(int(plot.left)) + 0.5f);
        context->line(x + 0.5, plot.top, x + 0.5, plot.bottom - kSpectrumBottomMargin);
        const int half = int(context->getStringWidth(txt[i]) + 1.0) / 2;
        CRect label(x - half, labelTop, x + half, labelTop + 12.0);
        // Moves a label that would stick out at an edge back inside, so it may not be centred on
        // its line.
        label.bounce(labelBounds);
        context->drawString(txt[i], label, true, kCenterText);
    }
}

void CFFTBackgroundDraw::drawGainGrid(CDrawContext* context)
{
    const CRect& plot = mPlotRect;
    // The filter views' plot: its middle is 0 dB and its top +24 dB.
    const double middle = plot.bottom * 0.5;
    // With a view 200 high the middle is 100 and half the height is (188 - 12) / 2 = 88, which
    // puts the top of the scale at 12, the plot's top, and its lower end at 188.
    const double halfHeight = (plot.bottom - plot.top - kCurvePlotBottomMargin) * 0.5;
    // A parent scrolled to left = -150 shows the content from x = 150 on, so the labels start
    // there.
    const double visibleLeft = -mParentLeft;
    context->setLineWidth(0.5);
    for (size_t i = 0; i < std::size(dbVal); ++i) {
        const int y = int(middle - double(gainPosition(dbVal[i])) * halfHeight);
        context->setFrameColor(dbVal[i] == 0.0f ? kDisplayColor3 : withAlpha(kDisplayColor2, 50));
        context->line(plot.left, y + 0.5, plot.right, y + 0.5);
        CRect label(visibleLeft, y - 10.0, visibleLeft + 22.0, y - 1.0);
        label.bounce(plot);
        context->drawString(dbStrings[i], label, true, kCenterText);
    }
}

}   // namespace Prismel
