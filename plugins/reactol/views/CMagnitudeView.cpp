// The magnitude view: axes, column reduction, smoothing, the scaled delta and the drawing.
#include "CMagnitudeView.h"

#include "CDrawContext.h"
#include "CDrawPath.h"
#include "CFXReactol.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "ParameterProperty.h"
#include "ReactolParameters.h"
#include "ReactolPixelSnap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Meruv {

namespace {

// The frequency axis counts in steps of 2 %: each unit along it multiplies the frequency by 1.02.
// Dividing a natural logarithm by this constant turns it into such steps.
constexpr double kLn102 = 0.01980260859668314;   // ln 1.02 as a float
// xForFrequency takes the logarithm of a tenth of the frequency, so the axis origin of 25 Hz sits
// at 2.5 here. This offset must change together with kLowHz and that factor of 0.1.
constexpr double kLogOffset = 46.271214;         // ln(2.5) / ln 1.02
// 882 is kHighHz / kLowHz, 22050 / 25, so the span has to be recomputed when either limit moves.
constexpr double kAxisSpan = 342.48984;          // log of 882 to the base 1.02
constexpr double kLowHz = 25.0;
constexpr double kHighHz = 22050.0;

// A line one unit wide centred on a half coordinate fills one pixel row or column instead of
// straddling two: 10.2 and 10.9 both become 10.5.
double pixelCentre(double v)
{
    return std::floor(v) + 0.5;
}

// The value is in dB in the gain table and in Hz in the frequency table.
struct GridLine
{
    double value;
    const char* label;
};
constexpr GridLine kGainGrid[] = {{72, "72"},   {48, "48"},   {24, "24"},   {12, "12"},  {0, "0"},
                                  {-12, "-12"}, {-24, "-24"}, {-48, "-48"}, {-72, "-72"}};
constexpr GridLine kFrequencyGrid[] = {{31, "31"},   {62, "62"},    {125, "125"}, {250, "250"},
                                       {500, "500"}, {1000, "1k"},  {2000, "2k"}, {4000, "4k"},
                                       {8000, "8k"}, {16000, "16k"}};

}   // namespace

CMagnitudeView::CMagnitudeView(const CRect& size, Reactol::CFXReactol* effect) : CView(size), mEffect(effect)
{
    // The 16 units on the left and the 10 at the bottom are kept free for the grid labels.
    mPlot = Reactol::snappedRect(CRect(size.left + 16.0, size.top, size.right, size.bottom - 10.0));
    // The spectra and the unscaled delta arrive in mIncoming; mDisplay holds the smoothed spectra
    // and the delta after the mix. The unscaled delta is kept so that each mix change scales from
    // the original and not from an already scaled curve. The lock of mIncoming also guards channel
    // 2 of mDisplay and mAppliedGain.
    mDisplay.alloc(kBins, 3);
    mIncoming.alloc(kBins, 3);
    mAppliedGain.alloc(kBins, 1);
    if (mEffect != nullptr) {
        // The property pointers are stored before AddListener because that call reports the
        // current value at once, and parameterChanged recognises a parameter only by comparing it
        // with these pointers. Registering first would lose the initial mix and range.
        mMixProperty = mEffect->getParameterProperty(Reactol::kFingerprintMix);
        mRangeProperty = mEffect->getParameterProperty(Reactol::kBoostRange);
        if (mMixProperty != nullptr)
            mMixProperty->AddListener(this, true);
        if (mRangeProperty != nullptr)
            mRangeProperty->AddListener(this, true);
    }
    RegisterTimerObject(this, kTimerMs, true);
}

CMagnitudeView::~CMagnitudeView()
{
    // The properties are reached through the effect, so the effect has to outlive this view.
    if (mMixProperty != nullptr)
        mMixProperty->ForgetListener(this);
    if (mRangeProperty != nullptr)
        mRangeProperty->ForgetListener(this);
    RemoveTimerObject(this);
}

// The three switches affect drawing only. onTimer goes on smoothing hidden spectra, so a curve
// that is switched on shows its current level at once.
void CMagnitudeView::setShowInput(bool show)
{
    mShowInput = show;
    setDirty(true);
}

void CMagnitudeView::setShowOutput(bool show)
{
    mShowOutput = show;
    setDirty(true);
}

void CMagnitudeView::setShowDifference(bool show)
{
    mShowDifference = show;
    setDirty(true);
}

// Data

void CMagnitudeView::recomputeGain()
{
    const float* delta = mIncoming.getChannel(2);
    float* scaled = mDisplay.getChannel(2);
    float* applied = mAppliedGain.getChannel(0);
    if (delta == nullptr || scaled == nullptr)
        return;
    // Mix and range are read once, so one pass uses the same values for all bins even if a
    // parameter changes meanwhile. A delta of 10 dB at a mix of 0.5 is scaled to 5 dB; with a
    // range of 3 the applied gain is then 3 dB, and a delta of -10 dB gives -3 dB.
    const float mix = getMix();
    const float range = getRange();
    for (int i = 0; i < kBins; ++i)
        scaled[i] = delta[i] * mix;
    if (applied != nullptr)
        for (int i = 0; i < kBins; ++i)
            applied[i] = scaled[i] <= -range ? -range : std::min(range, scaled[i]);
}

void CMagnitudeView::copyMagnitudeData(const float* input, const float* output, const float* delta,
                                       const float*)
{
    const float* sources[3] = {input, output, delta};
    // The per-frame spectra are dropped while the display reads; the delta is waited for.
    if (delta != nullptr)
        mIncoming.lockBuffer();
    else if (!mIncoming.tryLock())
        return;
    // A null source leaves its channel as it was, so spectra and delta can arrive in separate
    // calls.
    for (int c = 0; c < 3; ++c) {
        float* target = mIncoming.getChannel(c);
        if (sources[c] != nullptr && target != nullptr)
            std::memcpy(target, sources[c], sizeof(float) * kBins);
    }
    // Runs while the lock is still held, so draw cannot pair a new scaled delta with an old
    // applied gain.
    recomputeGain();
    mIncoming.unlockBuffer();
    postDirty();
}

void CMagnitudeView::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    // The value is stored before the lock is tried, so a failed attempt loses only the
    // recomputation and not the value itself.
    if (parameter == mMixProperty)
        mMix.store(parameter->getCurrentValue(), std::memory_order_relaxed);
    else if (parameter == mRangeProperty)
        mRange.store(parameter->getCurrentValue(), std::memory_order_relaxed);
    else
        return;
    if (mIncoming.tryLock()) {
        recomputeGain();
        mIncoming.unlockBuffer();
    } else {
        // The release here pairs with the acquire in onTimer: a tick that sees the flag also sees
        // the mix or range stored before it.
        mGainPending.store(true, std::memory_order_release);
    }
    postDirty();
}

void CMagnitudeView::onTimer(int32_t)
{
    if (!mIncoming.tryLock())
        return;   // the analysis is writing: the next tick shows its frame
    // The flag is taken only once the lock is held. Clearing it before a failed attempt would drop
    // the postponed recomputation.
    if (mGainPending.exchange(false, std::memory_order_acquire))
        recomputeGain();
    for (int c = 0; c < 2; ++c) {
        const float* incoming = mIncoming.getChannel(c);
        float* shown = mDisplay.getChannel(c);
        if (incoming == nullptr || shown == nullptr)
            continue;
        // Rises at once, falls by 6 % of the gap per tick.
        for (int i = 0; i < kBins; ++i) {
            const float n = incoming[i];
            const float d = shown[i];
            // With -20 dB shown and -60 dB incoming, the next value is -22.4 dB. About 11 ticks,
            // some 280 ms, halve the gap.
            shown[i] = n > d ? n : float(double(d) + 1e-19 + (double(n) - double(d)) * 0.06);
        }
    }
    mIncoming.unlockBuffer();
    setDirty(true);
}

// Axes

double CMagnitudeView::xForFrequency(double hz) const
{
    // Clamping keeps zero and negative frequencies away from the logarithm. 25 Hz falls on the
    // left edge, 22050 Hz on the right, and 250 Hz about 34 % of the way across.
    const double f = std::clamp(hz, kLowHz, kHighHz);
    return mPlot.left + (std::log(0.1 * f) / kLn102 - kLogOffset) * (mPlot.width() / kAxisSpan);
}

double CMagnitudeView::yForLevel(double db) const
{
    // 0 dB gives the top edge, -48 dB the middle, and -96 dB or less the bottom.
    return mPlot.bottom - (1.0 - std::clamp(db / -96.0, -1.0, 1.0)) * mPlot.height();
}

double CMagnitudeView::yForGain(double db) const
{
    // The curve 4u / (3u + 1) runs from 0 to 1 but is steepest near 0. 12 dB is u = 0.125 and
    // already lies 36 % of the way from the centre to the edge, 48 dB lies at 80 %, and 96 dB or
    // more at the edge.
    const double u = std::min(std::fabs(db) / 96.0, 1.0);
    const double sign = db > 0.0 ? 1.0 : (db < 0.0 ? -1.0 : 0.0);
    const double centre = (mPlot.top + mPlot.bottom) / 2.0;
    return centre - (mPlot.height() / 2.0) * sign * 4.0 * u / (3.0 * u + 1.0);
}

void CMagnitudeView::columnBins(int column, int width, double sampleRate, int& lo, int& hi)
{
    const double base = double(1.02f);
    // One bin is the sample rate divided by 16384, about 2.69 Hz at 44100 Hz. The upper end of a
    // column is the lower end of the next, so neighbouring columns share no bin in the half-open
    // range.
    const double binHz = sampleRate / kBins;
    const double from = kLowHz * std::pow(base, column * kAxisSpan / width);
    const double to = kLowHz * std::pow(base, (column + 1) * kAxisSpan / width);
    // The cap keeps indexes inside the drawn half when a column reaches beyond half the sample
    // rate.
    lo = int(std::min(std::trunc(from / binHz), double(kDrawnBins - 1)));
    hi = int(std::min(std::trunc(to / binHz), double(kDrawnBins - 1)));
}

void CMagnitudeView::columnValues(const float* bins, int width, double sampleRate, std::vector<float>& out)
{
    out.assign(size_t(std::max(width, 0)), kFloorDb);
    // Written as a negation so that a NaN rate is refused too. The result then stays a full row of
    // floor values, which callers can still index by column.
    if (bins == nullptr || !(sampleRate > 0.0))
        return;
    for (int j = 0; j < width; ++j) {
        int lo = 0, hi = 0;
        columnBins(j, width, sampleRate, lo, hi);
        // At low frequencies a column is narrower than a bin. At 44100 Hz and 342 columns, column
        // 0 runs from 25 to 25.5 Hz, both in bin 9, and the half-open range would be empty. The
        // last column covers bins 8031 to 8190 and takes their maximum, so narrow peaks stay
        // visible.
        if (lo == hi) {
            out[j] = bins[lo];
        } else if (lo < hi) {
            float top = kFloorDb;
            for (int i = lo; i < hi; ++i)
                top = std::max(top, bins[i]);
            out[j] = top;
        }
    }
}

// Drawing

void CMagnitudeView::drawCurve(CDrawContext*, const std::vector<float>& values, bool gainAxis, bool reverse,
                               bool first, CDrawPath& path) const
{
    const int count = int(values.size());
    for (int k = 0; k < count; ++k) {
        // Reverse walks the columns from right to left. With first false the path is continued
        // rather than restarted, which lets two curves form one outline.
        const int j = reverse ? count - 1 - k : k;
        const double v = values[j];
        const CPoint point(pixelCentre(mPlot.left + j), pixelCentre(gainAxis ? yForGain(v) : yForLevel(v)));
        if (first && k == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
}

void CMagnitudeView::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const double range = getRange();

    // Levels beyond the boost range.
    context->setLineWidth(0.5);
    context->setFillColor(kDisplayColor2);
    // Both limits go through the gain axis, so the shading lines up with the gain curves and the
    // grid. A range of 0 puts both at the centre and shades the whole plot.
    const double upper = pixelCentre(yForGain(range));
    const double lower = pixelCentre(yForGain(-range));
    if (upper > mPlot.top)
        context->drawRect(CRect(mPlot.left, mPlot.top, mPlot.right, upper), kDrawFilled);
    if (lower < mPlot.bottom)
        context->drawRect(CRect(mPlot.left, lower, mPlot.right, mPlot.bottom), kDrawFilled);

    // Frame and grid.
    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor2);
    context->setFontColor(kDisplayColor3);
    context->setFont(kNormalFont, 10.0);
    context->drawRect(mPlot, kDrawStroked);
    const CRect& size = getViewSize();
    for (const GridLine& line : kGainGrid) {
        const double y = pixelCentre(yForGain(line.value));
        context->setFrameColor(line.value == 0.0 ? kDisplayColor3 : kDisplayColor2);
        context->moveTo(CPoint(mPlot.left, y));
        context->lineTo(CPoint(mPlot.right, y));
        context->drawString(line.label, CRect(size.left, y - 6.0, size.left + 14.0, y + 6.0), true,
                            kRightText);
    }
    // These lines set no frame colour and take the one left by the last gain line. A gain table
    // ending in 0 would change their colour.
    for (const GridLine& line : kFrequencyGrid) {
        const double x = pixelCentre(xForFrequency(line.value));
        context->moveTo(CPoint(x, mPlot.top));
        context->lineTo(CPoint(x, mPlot.bottom));
        context->drawString(line.label, CRect(x - 10.0, mPlot.bottom, x + 10.0, mPlot.bottom + 12.0), true,
                            kCenterText);
    }

    // One value per column.
    const int width = std::max(0, int(mPlot.width()));
    // Without a usable rate, columnValues would return only floor values, so a common rate stands
    // in.
    float rate = getSampleRate();
    if (!(rate > 0.0f))
        rate = 44100.0f;
    std::vector<float> input, output, delta, applied;
    // The smoothed spectra need no lock here: onTimer alone writes them, on this same main thread.
    // The reduced copies below let the path drawing run after the lock is released.
    columnValues(mDisplay.getChannel(0), width, rate, input);
    columnValues(mDisplay.getChannel(1), width, rate, output);
    mIncoming.lockBuffer();   // the scaled delta and the gain are written under it
    const float* scaled = mDisplay.getChannel(2);
    const float* gain = mAppliedGain.getChannel(0);
    if (scaled != nullptr)
        columnValues(scaled, width, rate, delta);
    if (gain != nullptr)
        columnValues(gain, width, rate, applied);
    mIncoming.unlockBuffer();
    // A missing channel left its vector empty; zeros draw a flat 0 dB line instead.
    if (scaled == nullptr)
        delta.assign(size_t(width), 0.0f);
    if (gain == nullptr)
        applied.assign(size_t(width), 0.0f);

    CDrawPath path(context);
    auto strokeSpectrum = [&](const std::vector<float>& values) {
        path.reset();
        path.setLineWidth(1.0f);
        path.setLineColor(kDisplayColor3);
        context->setFillColor(kDisplayColor3);
        drawCurve(context, values, false, false, true, path);
        path.finish(kDrawStroked, false);
    };
    if (width > 0) {
        if (mShowInput && mDisplay.getChannel(0) != nullptr)
            strokeSpectrum(input);
        if (mShowOutput && mDisplay.getChannel(1) != nullptr)
            strokeSpectrum(output);
        if (mShowDifference && mDisplay.getChannel(0) != nullptr && mDisplay.getChannel(1) != nullptr) {
            path.reset();
            path.setLineWidth(1.0f);
            path.setLineColor(kDisplayColor2);
            context->setFillColor(kDisplayColor2);
            // The input is followed from left to right and the output back from right to left, so
            // closing the path encloses the area between the two spectra.
            drawCurve(context, input, false, false, true, path);
            drawCurve(context, output, false, true, false, path);
            path.closePath();
            path.finish(kDrawFilledAndStroked, false);
        }
        CColor band = kDisplayColorBand;
        band.alpha = 150;
        path.reset();
        path.setLineWidth(1.0f);
        path.setLineColor(band);
        // The scaled delta goes underneath, thin and translucent, and the applied gain over it.
        // The two part only where the boost range limits the delta.
        drawCurve(context, delta, true, false, true, path);
        path.finish(kDrawStroked, false);
        path.reset();
        path.setLineWidth(2.0f);
        path.setLineColor(kDisplayColorBand);
        drawCurve(context, applied, true, false, true, path);
        path.finish(kDrawStroked, false);
    }
    setDirty(false);
}

}   // namespace Meruv
