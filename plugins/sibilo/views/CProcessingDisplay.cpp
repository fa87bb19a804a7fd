// The processing display: layout, the curves, meter, grids, scope and threshold, and its mouse.
#include "CProcessingDisplay.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFXSibilo.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "IOSBitmap.h"
#include "MouseEvents.h"
#include "ScopeTint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Sibilo {
namespace {

// Pulls each edge half a unit inside the whole pixel it falls on, so a stroke of width 1 covers
// one row or column instead of straddling two. A rectangle from 10 to 110 gives an outline from
// 10.5 to 109.5.
CRect alignedOutline(const CRect& r)
{
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

CColor withAlphaScaled(CColor color, double factor)
{
    // The product is truncated, so 255 at 0.85 becomes 216. The factor must lie between 0 and 1,
    // because a result outside 0 to 255 doesn't fit the byte.
    color.alpha = uint8_t(double(color.alpha) * factor);
    return color;
}

// The intersection of a clip with the context's current one.
CRect boundedClip(CDrawContext* context, CRect clip)
{
    // Callers save the old clip first and set it again when they finish; the intersection keeps
    // them from painting outside the area they were given.
    CRect current;
    context->getClipRect(current);
    clip.bound(current);
    return clip;
}

}   // namespace

CProcessingDisplay::CProcessingDisplay(const CRect& size, CFXSibilo* effect) : CView(size), mEffect(effect)
{
    setMouseEnabled(true);
    computeLayout();
    // Both plots share one peak band and the same axes, so the two curves can be compared
    // directly. Their Q and the Range gain come from applyPlotSettings below, the live gain from
    // onTimer.
    for (CEQPlot* plot : {&mRangePlot, &mLivePlot}) {
        plot->setClosePlot(false);
        plot->setNumBands(1);
        plot->setBandEnabled(0, true);
        plot->setMaxDB(kRangeLimitDb);
        plot->setMinFreq(5000.0f);
        plot->setMaxFreq(20000.0f);
        plot->setBandFreq(0, 10000.0f);
        plot->setBandGain(0, 0.0f);
        plot->setBandType(0, Meruv_EQPlot::kPeak);
    }
    // Only the live curve is closed, since drawCurves fills it; the Range curve stays a bare line.
    mLivePlot.setClosePlot(true);

    mRenderer.setFillColor(kDisplayColor3, CAllInOneRenderer::kTrace0);
    mRenderer.setLineColor(kDisplayColor4, CAllInOneRenderer::kTrace0);
    mRenderer.setFillColor(kDisplayColorBand, CAllInOneRenderer::kTrace1);
    mRenderer.setLineColor(kDisplayColorBand, CAllInOneRenderer::kTrace1);
    mRenderer.setUsePowScale(false, CAllInOneRenderer::kTrace0);
    mRenderer.setUsePowScale(false, CAllInOneRenderer::kTrace1);
    mRenderer.setLineWidth(1.5f, CAllInOneRenderer::kTrace1);
    mRenderer.setRenderMode(CAllInOneRenderer::kScroll);
    mRenderer.setVisibleTime(kInitialVisibleMs);
    // Trace 1 carries the reduction. It isn't shown as a curve of its own: betweenRenderFunction
    // reads its maxima and tints the waveform with them.
    mRenderer.setVisible(false, CAllInOneRenderer::kTrace1);
    mRenderer.setRenderTarget(this);

    // Without an effect the three pointers stay null, hasProperties is false, and the view draws
    // just its curves and frame and takes no drags.
    if (mEffect != nullptr) {
        mThreshold = mEffect->getParameterProperty(kThreshold);
        mWidth = mEffect->getParameterProperty(kProcessWidth);
        mRange = mEffect->getParameterProperty(kRange);
        // The false asks for no immediate notification; applyPlotSettings reads the current values
        // itself once the listeners are in place.
        for (Tarsis::ParameterProperty* property : {mThreshold, mWidth, mRange})
            if (property != nullptr)
                property->AddListener(this, false);
    }
    applyPlotSettings();
}

CProcessingDisplay::~CProcessingDisplay()
{
    // The timer and the parameters hold pointers to this view and can outlast it, so both must let
    // go before its members are destroyed.
    RemoveTimerObject(this);
    for (Tarsis::ParameterProperty* property : {mThreshold, mWidth, mRange})
        if (property != nullptr)
            property->ForgetListener(this);
}

void CProcessingDisplay::computeLayout()
{
    const CRect& v = mSize;
    // The meter column is 30 wide and centred on the position, counted from the view's left edge.
    // With left at 0 and a position of 100 its borders are 85.5 and 115.5; the half keeps these
    // one-pixel lines sharp.
    mXA = std::floor(v.left - 15.0 + mGainReductionPosition) + 0.5;
    mXB = std::floor(v.left + 15.0 + mGainReductionPosition) + 0.5;
    mPlotRect = CRect(v.left, v.top + 5.0, mXA, v.bottom - 5.0);
    mMeterRect = CRect(mXA, v.top, mXB, v.bottom);
    mScopeAreaRect = CRect(mXB, v.top + 1.0, v.right - 20.0, v.bottom);
    // The margins hold the labels: 20 on the right for the levels, 17 below for the times.
    mScopeRect = CRect(mXB, v.top + 18.0, v.right - 20.0, v.bottom - 17.0);
}

void CProcessingDisplay::setGainReductionPosition(int position)
{
    mGainReductionPosition = position;
    computeLayout();
}

double CProcessingDisplay::rangeDb() const
{
    // Range is a linear factor: 0.5 gives about -6.02 dB and 1 gives 0. Zero has no finite
    // logarithm, so it is shown at the lower limit of -24 dB, and a missing parameter counts as 1.
    const float range = mRange != nullptr ? mRange->getCurrentValue() : 1.0f;
    return range > 0.0f ? 20.0 * std::log10(double(range)) : -double(kRangeLimitDb);
}

void CProcessingDisplay::applyPlotSettings()
{
    // Runs before every paint, which is why parameterChanged can leave the plots alone and just
    // ask for a redraw.
    if (mWidth != nullptr) {
        mRangePlot.setBandQ(0, mWidth->getCurrentValue());
        mLivePlot.setBandQ(0, mWidth->getCurrentValue());
    }
    if (mRange != nullptr)
        mRangePlot.setBandGain(0, float(rangeDb()));
}

void CProcessingDisplay::copyBuffer(float** audio, float* reduction, long frames)
{
    if (audio != nullptr && frames > 0)
        mRenderer.copyBuffer(audio, reduction, frames, -1);
}

void CProcessingDisplay::setVisibleScopeTime(float milliseconds)
{
    // The view keeps its own copy because drawTimeGrid divides by it. It must be above zero and
    // equal to the renderer's value, or the time labels no longer match the waveform.
    mVisibleMs = milliseconds;
    mRenderer.setVisibleTime(milliseconds);
    setDirty(true);
}

void CProcessingDisplay::setYZoom(float zoom)
{
    // The threshold drag divides by this copy, so a zero or negative zoom leaves the previous one
    // in place.
    if (zoom > 0.0f)
        mYZoom = zoom;
    mRenderer.setYZoom(zoom);
    setDirty(true);
}

bool CProcessingDisplay::attached(CView* parent)
{
    const bool done = CView::attached(parent);
    RegisterTimerObject(this, 25);
    return done;
}

bool CProcessingDisplay::removed(CView* parent)
{
    RemoveTimerObject(this);
    return CView::removed(parent);
}

void CProcessingDisplay::parameterChanged(Tarsis::ParameterProperty* property)
{
    if (property == mThreshold || property == mWidth || property == mRange)
        postDirty();
}

void CProcessingDisplay::onTimer(int32_t)
{
    if (mEffect == nullptr)
        return;
    mEQGainDb = mEffect->getEQGain();
    mLivePlot.setBandGain(0, mEQGainDb);
    // The meter jumps at once to a gain of larger magnitude and otherwise closes 3.5% of the gap
    // per tick. From -12 dB with the gain back at 0 it reads -11.58, then about -11.17, and is
    // halved after some 20 ticks, half a second. The tiny constant keeps the decay out of denormal
    // numbers.
    if (std::fabs(mEQGainDb) > std::fabs(mMeterDb))
        mMeterDb = mEQGainDb;
    else
        mMeterDb += (mEQGainDb - mMeterDb) * 0.035f + 1e-19f;
}

void CProcessingDisplay::betweenRenderFunction(CAllInOneRenderer* renderer)
{
    CBitmap* bitmap = renderer->getBitmap();
    IOSBitmap* pixels = bitmap != nullptr ? bitmap->getPixelBuffer() : nullptr;
    const float* reduction = renderer->getDrawnMaxima(CAllInOneRenderer::kTrace1);
    if (pixels == nullptr || pixels->getPixelPtr() == nullptr || reduction == nullptr)
        return;
    // The column count is bounded by the render points as well as the scope, so the reading of the
    // maxima stays inside their array; the row count is bounded by the bitmap's height.
    const int columns = std::min(int(mScopeRect.width()), int(renderer->getNumRenderPoints()));
    const int rows = std::min(int(mScopeRect.height()), int(bitmap->getHeight()));
    for (int x = 0; x < columns; ++x) {
        const float amount = std::clamp(reduction[x], 0.0f, 1.0f);
        if (amount <= 0.0f)
            continue;
        // Rows are stepped by the buffer's own byte count, as a row may be longer than its visible
        // pixels; each pixel takes four bytes.
        for (int y = 0; y < rows; ++y)
            ScopeTint::tintPixel(pixels->getPixelPtr() + size_t(y) * pixels->getBytesPerRow() + size_t(x) * 4,
                                 amount);
    }
}

// Drawing

void CProcessingDisplay::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    // Comes first, so the curves show the parameter values of this moment.
    applyPlotSettings();
    drawCurves(context);
    if (hasProperties()) {
        drawMeter(context);
        // The order is the stacking: grids lie under the waveform and the threshold lines over it.
        // drawThreshold also stores the rectangles the mouse code tests, so the threshold can't be
        // grabbed before the first paint.
        drawTimeGrid(context);
        drawLevelGrid(context);
        mRenderer.renderScope(context, mScopeRect);
        drawThreshold(context);
        context->setLineWidth(0.5);
        context->setFrameColor(kDisplayColor3);
        context->drawRect(alignedOutline(mScopeRect), kDrawStroked);
    }
    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor5);
    context->drawRect(alignedOutline(mSize), kDrawStroked);
    context->line(mXA, mSize.top + 1.0, mXA, mSize.bottom - 1.0);
    context->line(mXB, mSize.top + 1.0, mXB, mSize.bottom - 1.0);
    setDirty(false);
}

void CProcessingDisplay::drawCurves(CDrawContext* context)
{
    CRect kept;
    context->getClipRect(kept);
    context->setClipRect(boundedClip(context, mPlotRect));
    const double centre = std::floor((mPlotRect.top + mPlotRect.bottom) * 0.5) + 0.5;
    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor4);
    context->line(mPlotRect.left, centre, mPlotRect.right, centre);

    context->setLineWidth(mRangeHovered ? 3.0 : 2.0);
    // A fully transparent fill leaves only the line of the Range curve; the live curve then goes
    // over it at a third of full opacity, so the line still shows through.
    context->setFillColor(CColor{0, 0, 0, 0});
    context->setFrameColor(mRangeHovered ? kDisplayColorBand_glow : kDisplayColorBand);
    mRangePlot.draw(context, mPlotRect);
    context->setLineWidth(2.0);
    CColor live = kDisplayColorBand;
    live.alpha = 85;
    context->setFrameColor(live);
    context->setFillColor(live);
    mLivePlot.draw(context, mPlotRect);
    context->setClipRect(kept);
}

void CProcessingDisplay::drawMeter(CDrawContext* context)
{
    const double range = rangeDb();
    // A Range above 0 dB turns the scale round: marks count up from the bottom with positive
    // labels, and the bar grows upwards. Exactly 0 dB uses the reduction layout.
    const bool boost = range > 0.0;
    const double height = mSize.height();
    char text[32];
    context->setLineWidth(1.0);
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(kDisplayColor3);
    for (int db = -3; db >= -21; db -= 3) {
        // The full height stands for 24 dB, so in a view 240 high the 6 dB mark lies 60 from the
        // edge where the scale starts.
        const double d = std::fabs(double(db)) / 24.0 * height;
        const double y = boost ? mSize.bottom - d : mSize.top + d;
        context->setFrameColor(kDisplayColor2);
        context->line(mXA + 18.0, std::floor(y) + 0.5, mXB, std::floor(y) + 0.5);
        std::snprintf(text, sizeof(text), "%.0f", boost ? -double(db) : double(db));
        context->drawString(text, CRect(mXA, y - 5.0, mXA + 16.0, y + 5.0), true, kRightText);
    }
    // The bar counts only reduction of the Range's own sign.
    double meter = double(mMeterDb);
    if ((boost && meter < 0.0) || (!boost && meter > 0.0))
        meter = 0.0;
    // Gain beyond 24 dB fills the column without running over it.
    const double bar = std::min(std::fabs(meter), 24.0) / 24.0 * height;
    context->setFrameColor(kDisplayColor4);
    if (!boost) {
        // The bar is a stack of thin lines two apart with a margin of 2 at both ends, so a bar
        // shorter than 4 draws nothing. At 12 dB in a height of 240 the bar is 120 long and has 59
        // lines.
        for (double y = mSize.top + 2.0; y <= mSize.top + bar - 2.0; y += 2.0)
            context->line(mXB - 10.0, std::floor(y) + 0.5, mXB - 3.0, std::floor(y) + 0.5);
    } else {
        for (double y = mSize.bottom - 2.0; y >= mSize.bottom - bar + 2.0; y -= 2.0)
            context->line(mXB - 10.0, std::floor(y) + 0.5, mXB - 3.0, std::floor(y) + 0.5);
    }
}

void CProcessingDisplay::drawTimeGrid(CDrawContext* context)
{
    CRect kept;
    context->getClipRect(kept);
    context->setClipRect(
        boundedClip(context, CRect(mXB, mSize.top + 1.0, mSize.right - 20.0, mSize.bottom + 12.0)));
    const double width = mScopeRect.width();
    const double visible = double(mVisibleMs);
    double step = 1.0;
    // Looks for the smallest step whose lines are at least 25 pixels apart, doubling once the
    // table runs out. With a width of 400 and 1000 ms visible, 50 ms gives 20 pixels and is
    // refused; 125 ms gives 50 and is taken.
    if (int(width / visible) < 25) {
        static const double kSteps[] = {1, 3, 6, 12, 25, 50, 125, 250, 500};
        size_t index = 0;
        step = kSteps[0];
        while (int(step / visible * width) < 25) {
            if (++index < std::size(kSteps))
                step = kSteps[index];
            else
                step *= 2.0;
        }
    }
    const int spacing = int(step / visible * width);
    // Odd lines fade as the spacing shrinks from 50 to 25 pixels, so they are gone by the time a
    // coarser step takes over. A spacing of 31 gives 0.24. The search above guarantees at least
    // 25, which keeps the factor from going negative.
    const double fade = std::min(1.0, (spacing - 25) / 25.0);
    const CRect labelBounds(mXB, mSize.top + 18.0, mSize.right - 21.0, mSize.bottom);
    context->setFont(kNormalFont, 9.0);
    char text[32];
    for (int k = 1;; ++k) {
        const double offset = std::trunc(width * k * step / visible);
        const double x = std::floor(mXB + offset) + 0.5;
        const double alphaFactor = k % 2 == 1 ? fade : 1.0;
        if (x > mXB && x < mSize.right - 20.0) {
            context->setLineWidth(0.5);
            context->setFrameColor(withAlphaScaled(kDisplayColor3, alphaFactor));
            context->line(x, mSize.top + 19.0, x, mSize.bottom - 13.0);
        }
        std::snprintf(text, sizeof(text), "%i", int(k * step));
        const double half = context->getStringWidth(text) / 2.0 + 1.0;
        CRect box(x - half, mSize.bottom - 13.0, x + half, mSize.bottom - 1.0);
        // A label near the border is cut to the part that fits, and one that lies wholly outside
        // ends up empty and is skipped.
        box.bound(labelBounds);
        context->setFontColor(withAlphaScaled(kDisplayTextColorDARK, alphaFactor));
        if (!box.isEmpty())
            context->drawString(text, box, true, kLeftText);
        // Tested after drawing, so the first mark at or past the right edge still shows the part
        // of its label that fits, though its line is left out.
        if (!(offset < width))
            break;
    }
    context->setClipRect(kept);
}

void CProcessingDisplay::drawLevelGrid(CDrawContext* context)
{
    CRect kept;
    context->getClipRect(kept);
    // Reaches to the view's right edge, beyond the scope, because the level labels stand in the
    // strip there.
    context->setClipRect(boundedClip(context, CRect(mXB, mScopeRect.top, mSize.right, mScopeRect.bottom)));
    const double centre = (mScopeRect.top + mScopeRect.bottom) * 0.5;
    const double half = mScopeRect.height() / 2.0;
    double lastUpper = -1e9;
    char text[32];
    context->setLineWidth(0.5);
    context->setFont(kNormalFont, 9.0);
    context->setFrameColor(kDisplayColor3);
    context->setFontColor(kDisplayTextColorDARK);
    for (int db : {-3, -6, -12, -24, -36, -48, -54, -60, -66, -72}) {
        const double h = half * double(mRenderer.getNormalizedYPosition(float(db), true));
        const double upper = std::floor(centre - h) + 0.5;
        const double lower = std::floor(centre + h) - 0.5;
        // Levels run from loud to quiet, so the upper line moves down towards the centre. One is
        // skipped if it is less than 10 below the last drawn line, if its pair is closer than 8,
        // or if it lies within 5 of the top. Skipped levels don't update lastUpper and so don't
        // block the next.
        if (upper < lastUpper + 10.0 || lower - upper < 8.0 || !(upper > mScopeRect.top + 5.0))
            continue;
        lastUpper = upper;
        std::snprintf(text, sizeof(text), "%.0f", double(db));
        for (double y : {upper, lower}) {
            context->line(mXB, y, mSize.right - 20.0, y);
            context->drawString(text, CRect(mSize.right - 17.0, y - 5.0, mSize.right, y + 5.0), true,
                                kLeftText);
        }
    }
    context->setClipRect(kept);
}

void CProcessingDisplay::drawThreshold(CDrawContext* context)
{
    const double centre = (mScopeRect.top + mScopeRect.bottom) * 0.5;
    const double h = mScopeRect.height() / 2.0 *
                     double(mRenderer.getNormalizedYPosition(mThreshold->getCurrentValue(), false));
    // When the zoom pushes a line out of the scope it rests at the edge, where it can still be
    // seen and grabbed; neither line crosses the centre.
    const double upper = std::clamp(std::floor(centre - h) + 0.5, mScopeRect.top, centre);
    const double lower = std::clamp(std::floor(centre + h) - 0.5, centre, mScopeRect.bottom - 1.0);
    mThresholdHandles[0] = CRect(mScopeRect.left, upper - 5.0, mScopeRect.right, upper + 5.0);
    mThresholdHandles[1] = CRect(mScopeRect.left, lower - 5.0, mScopeRect.right, lower + 5.0);
    // A drag counts as hovering, because onMouseMoved doesn't refresh the hover flags while one is
    // under way.
    const bool hovered = mThresholdHovered || mDrag == kUpperThreshold || mDrag == kLowerThreshold;
    context->setLineWidth(hovered ? 2.0 : 1.0);
    context->setFrameColor(withAlphaScaled(hovered ? kDisplayColorBand_glow : kDisplayColorBand, 0.85));
    context->line(mScopeRect.left, upper, mScopeRect.right, upper);
    context->line(mScopeRect.left, lower, mScopeRect.right, lower);
}

// Mouse

bool CProcessingDisplay::nearRangeCurve(const CPoint& where) const
{
    if (!mPlotRect.pointInside(where))
        return false;
    const std::vector<CPoint>& points = mRangePlot.getPoints();
    // The plot's points are indexed by whole pixels from the left edge. The lower bound of 0
    // protects the unsigned conversion, and a plot with no points yet simply gives no hit.
    const size_t column = size_t(std::max(0.0, where.x - mSize.left));
    return column < points.size() && std::fabs(points[column].y - where.y) <= 5.0;
}

void CProcessingDisplay::updateHover(const CPoint& where)
{
    // The threshold wins over the Range curve, the same precedence onMouseDown uses.
    mThresholdHovered = mThresholdHandles[0].pointInside(where) || mThresholdHandles[1].pointInside(where);
    mRangeHovered = !mThresholdHovered && nearRangeCurve(where);
    if (getFrame() != nullptr)
        getFrame()->setCursor(mThresholdHovered || mRangeHovered ? kCursorVSize : kCursorDefault);
}

void CProcessingDisplay::showReadout()
{
    if (!hasProperties() || getFrame() == nullptr)
        return;
    char text[Tarsis::ParameterProperty::kTextBufferSize] = "";
    const bool threshold = mThresholdHovered || mDrag == kUpperThreshold || mDrag == kLowerThreshold;
    const bool range = !threshold && (mRangeHovered || mDrag == kRangeDrag);
    if (threshold)
        mThreshold->getStringFromValue(mThreshold->getCurrentValue(), text, 3);
    else if (range)
        mRange->getStringFromValue(mRange->getCurrentValue(), text, 3);
    // With nothing hovered or dragged the text is still empty, and setting it clears the readout.
    getFrame()->setDataReadOutText(text);
}

int64_t CProcessingDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    if ((buttons & kLButton) != 0 && hasProperties()) {
        mDragStart = where;
        if (mThresholdHandles[0].pointInside(where) || mThresholdHandles[1].pointInside(where)) {
            // Near a threshold of zero the two handles overlap, and the upper one is then chosen.
            mDrag = mThresholdHandles[0].pointInside(where) ? kUpperThreshold : kLowerThreshold;
            mDragStartValue = mThreshold->getCurrentValue();
        } else if (nearRangeCurve(where)) {
            mDrag = kRangeDrag;
            mDragStartValue = mRange->getCurrentValue();
        }
        if (mDrag != kNoDrag && getFrame() != nullptr)
            getFrame()->setCursor(kCursorVSize);
    }
    setDirty(true);
    // The mouse is captured only for a drag, so a click elsewhere is taken but doesn't hold the
    // pointer.
    return mDrag != kNoDrag ? kMouseDownCaptured : kMouseDownTakenNoCapture;
}

int64_t CProcessingDisplay::onMouseMoved(const CPoint& where, int64_t)
{
    if (mDrag == kUpperThreshold || mDrag == kLowerThreshold) {
        const double centre = (mScopeRect.top + mScopeRect.bottom) * 0.5;
        const double half = mScopeRect.height() / 2.0;
        // The threshold follows the pointer's absolute distance from the centre, whichever line is
        // held. With a half height of 100 and a zoom of 2, 50 away sets 0.25; pulling across the
        // centre holds it at 0.
        const double distance =
            std::clamp(mDrag == kUpperThreshold ? centre - where.y : where.y - centre, 0.0, half);
        mThreshold->setValue(float(distance / (half * mYZoom)));
    } else if (mDrag == kRangeDrag) {
        // Range moves relative to the press, half a dB per pixel, upwards for more. From 0.5,
        // about -6.02 dB, 12 pixels up give about -0.02 dB, a factor near 0.998. Starting from the
        // stored value each time keeps rounding from adding up over many moves.
        const double start =
            mDragStartValue > 0.0f ? 20.0 * std::log10(double(mDragStartValue)) : -kRangeLimitDb;
        const double db =
            std::clamp(start + (mDragStart.y - where.y) * 0.5, -double(kRangeLimitDb), double(kRangeLimitDb));
        mRange->setValue(float(std::pow(10.0, db / 20.0)));
    } else {
        updateHover(where);
    }
    showReadout();
    setDirty(true);
    return 1;
}

int64_t CProcessingDisplay::onMouseUp(const CPoint& where, int64_t)
{
    // Cleared first, so the readout and highlight below depend only on what lies under the pointer
    // now.
    mDrag = kNoDrag;
    updateHover(where);
    showReadout();
    setDirty(true);
    return 1;
}

int64_t CProcessingDisplay::onMouseExited(const CPoint&, int64_t)
{
    // During a drag the pointer may leave the view; keeping the flags keeps the Range curve
    // highlighted, since drawCurves looks only at mRangeHovered.
    if (mDrag == kNoDrag)
        mThresholdHovered = mRangeHovered = false;
    showReadout();
    setDirty(true);
    return 1;
}

bool CProcessingDisplay::onWheel(const CPoint& where, float distance, int64_t)
{
    if (!hasProperties() || !mPlotRect.pointInside(where))
        return false;
    // Only the direction counts, not the distance, and a distance of zero steps down. The width
    // stays within 0.1 to 1, so 0.98 goes up to 1.
    const float step = distance > 0.0f ? 0.05f : -0.05f;
    mWidth->setValue(std::clamp(mWidth->getCurrentValue() + step, 0.1f, 1.0f));
    setDirty(true);
    return true;
}

}   // namespace Sibilo
