// Band curves from the shared cookbook design, their sum in decibels and the path that draws it.
#include "Meruv_EQPlot.h"

#include "CDrawContext.h"
#include "CRect.h"
#include "CookbookBiquadDesign.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn102 = 0.01980260859668314;   // ln(1.02): the axis counts 2 % steps
constexpr double kAnchorDistance = 10.0;
// Levels within this of 0 dB are drawn as exactly 0 dB, so a neutral band is a straight line.
constexpr double kZeroDbSnap = 0.01;
// Floor of a band's level: the zero of a low-pass or high-pass (or rounding below it) must not
// reach the path as an infinity.
constexpr double kLevelFloorDb = -400.0;
// Points further than this from the middle line are held there: far outside any clip, but safe for
// the rasteriser's fixed-point coordinates.
constexpr double kMaxPointDistance = 100000.0;

DSP::Filter::CookbookSettings designSettings(int type, const Meruv_EQPlot::CEQData& band)
{
    DSP::Filter::CookbookSettings settings;
    settings.sampleRate = Meruv_EQPlot::kDesignRate;
    // std::max keeps the 10 Hz floor also for a NaN frequency; the ceiling keeps the design below
    // the Nyquist frequency of the design rate.
    settings.designHz = std::min(std::max(Meruv_EQPlot::kMinDesignHz, static_cast<double>(band.frequency)),
                                 DSP::Filter::kMaxDesignRatio * Meruv_EQPlot::kDesignRate);
    settings.q = band.q;
    settings.gainDb = band.gain;
    switch (type) {
    case Meruv_EQPlot::kPeak:
        settings.type = DSP::Filter::kPeaking;
        settings.qIsBandwidth = true;
        break;
    case Meruv_EQPlot::kLowShelf:
        settings.type = DSP::Filter::kLowShelf;
        break;
    case Meruv_EQPlot::kHighShelf:
        settings.type = DSP::Filter::kHighShelf;
        break;
    case Meruv_EQPlot::kLowPass:
        settings.type = DSP::Filter::kLowPass;
        break;
    case Meruv_EQPlot::kHighPass:
        settings.type = DSP::Filter::kHighPass;
        break;
    default:
        settings.type = -1;
        break;
    }
    return settings;
}

}   // namespace

Meruv_EQPlot::Meruv_EQPlot()
{
    std::fill(std::begin(mBandEnabled), std::end(mBandEnabled), true);
}

Meruv_EQPlot::~Meruv_EQPlot() = default;

void Meruv_EQPlot::setNumBands(int n)
{
    n = std::clamp(n, 0, kMaxBands);
    if (n == mNumBands) {
        return;
    }
    mNumBands = n;
    mBands.resize(static_cast<size_t>(n));
    mBandTypes.resize(static_cast<size_t>(n), 0);
    mPlotChanged = true;
}

void Meruv_EQPlot::setBandType(int band, int type)
{
    if (band < 0 || band >= mNumBands) {
        return;
    }
    mBandTypes[static_cast<size_t>(band)] = type;
    mBands[static_cast<size_t>(band)].changed = true;
}

void Meruv_EQPlot::setBandFreq(int band, float hz)
{
    if (band < 0 || band >= mNumBands) {
        return;
    }
    mBands[static_cast<size_t>(band)].frequency = hz;
    mBands[static_cast<size_t>(band)].changed = true;
}

void Meruv_EQPlot::setBandGain(int band, float db)
{
    if (band < 0 || band >= mNumBands) {
        return;
    }
    mBands[static_cast<size_t>(band)].gain = db;
    mBands[static_cast<size_t>(band)].changed = true;
}

void Meruv_EQPlot::setBandQ(int band, float q)
{
    if (band < 0 || band >= mNumBands) {
        return;
    }
    mBands[static_cast<size_t>(band)].q = q;
    mBands[static_cast<size_t>(band)].changed = true;
}

void Meruv_EQPlot::setBandEnabled(int band, bool on)
{
    if (band < 0 || band >= kMaxBands) {
        return;
    }
    mBandEnabled[band] = on;
    mPlotChanged = true;
}

bool Meruv_EQPlot::isBandEnabled(int band) const
{
    return band >= 0 && band < kMaxBands && mBandEnabled[band];
}

void Meruv_EQPlot::setMaxDB(float db)
{
    mMaxDB = db;
    mPlotChanged = true;
}

void Meruv_EQPlot::setMinFreq(float hz)
{
    mMinFreq = hz;
}

void Meruv_EQPlot::setMaxFreq(float hz)
{
    mMaxFreq = hz;
    mTopStep = static_cast<float>(std::log(static_cast<double>(hz) * 0.1) / kLn102);
}

void Meruv_EQPlot::setClosePlot(bool closed)
{
    mClosePlot = closed;
    mPlotChanged = true;
}

float Meruv_EQPlot::x2Freq(float x, float width)
{
    const double lowStep = std::log(static_cast<double>(mMinFreq) * 0.1) / kLn102;
    return static_cast<float>(mMinFreq * std::pow(1.02, x * (mTopStep - lowStep) / width));
}

float Meruv_EQPlot::convertQ(float)
{
    return 0.0f;
}

void Meruv_EQPlot::computeBandCurve(CEQData& band, int type, double width)
{
    const size_t entries = static_cast<size_t>(width + 1.0);
    band.curve.assign(entries, 0.0f);
    const DSP::Filter::CookbookSettings settings = designSettings(type, band);
    if (settings.type < 0) {
        // A type this plot does not know contributes nothing: a flat 0 dB curve.
        return;
    }
    const DSP::Filter::CookbookCoefficients c = DSP::Filter::designCookbookBiquad(settings);
    mCoefficients[0] = c.b0;
    mCoefficients[1] = c.b1;
    mCoefficients[2] = c.b2;
    mCoefficients[3] = c.a1;
    mCoefficients[4] = c.a2;
    const double b0 = mCoefficients[0], b1 = mCoefficients[1], b2 = mCoefficients[2];
    const double a1 = mCoefficients[3], a2 = mCoefficients[4];
    const double numeratorDc = (b0 + b1 + b2) * (b0 + b1 + b2);
    const double denominatorDc = (1.0 + a1 + a2) * (1.0 + a1 + a2);
    constexpr double kTiny = 1e-300;
    for (size_t x = 0; static_cast<double>(x) < width && x < entries; ++x) {
        const double f = x2Freq(static_cast<float>(x), static_cast<float>(width));
        const double s = std::sin(2.0 * kPi * f / kDesignRate * 0.5);
        const double phi = 4.0 * s * s;
        // |H|^2 at the column's frequency, written with phi = 4 sin^2(w / 2).
        const double numerator = numeratorDc + (b0 * b2 * (phi - 4.0) - b1 * (b0 + b2)) * phi;
        const double denominator = denominatorDc + phi * ((phi - 4.0) * a2 - a1 * (a2 + 1.0));
        double level =
            10.0 * (std::log10(std::max(numerator, kTiny)) - std::log10(std::max(denominator, kTiny)));
        if (!(level > kLevelFloorDb)) {
            level = kLevelFloorDb;
        }
        if (level > -kZeroDbSnap && level < kZeroDbSnap) {
            level = 0.0;
        }
        band.curve[x] = static_cast<float>(level);
    }
}

void Meruv_EQPlot::sumBands(const CRect& rect, int columns)
{
    const double height = rect.bottom - rect.top;
    const double middle = rect.top + height / 2.0;
    for (int i = 0; i < columns; ++i) {
        // Added in decibels rather than multiplied as gains, so many loud bands cannot overflow.
        double level = 0.0;
        for (int b = 0; b < mNumBands; ++b) {
            const std::vector<float>& curve = mBands[static_cast<size_t>(b)].curve;
            if (mBandEnabled[b] && static_cast<size_t>(i) < curve.size()) {
                level += curve[static_cast<size_t>(i)];
            }
        }
        double y = rect.top + height * (level - mMaxDB) / (-2.0 * mMaxDB);
        if (!std::isfinite(y)) {
            y = middle;   // a range of 0 dB (or a NaN) has no scale
        }
        y = std::clamp(y, middle - kMaxPointDistance, middle + kMaxPointDistance);
        mPoints[static_cast<size_t>(i)] = CPoint(rect.left + i, y);
    }
    mSummedLeft = rect.left;
    mSummedTop = rect.top;
    mSummedHeight = height;
    mPlotChanged = false;
}

void Meruv_EQPlot::draw(CDrawContext* context, CRect& rect)
{
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    if (!(width >= 0.0) || !(height >= 0.0) || width > kMaxPointDistance) {
        return;
    }
    const size_t pointCount = static_cast<size_t>(width + 1.0);
    if (mPoints.size() < pointCount) {
        mPoints.resize(pointCount);
        mPlotChanged = true;
    }
    const int columns = static_cast<int>(width);

    for (int b = 0; b < mNumBands; ++b) {
        CEQData& band = mBands[static_cast<size_t>(b)];
        // A curve made for another width has no level for some columns: evaluate it again.
        if (band.changed || band.curve.size() != pointCount) {
            computeBandCurve(band, mBandTypes[static_cast<size_t>(b)], width);
            band.changed = false;
            mPlotChanged = true;
        }
    }
    if (rect.left != mSummedLeft || rect.top != mSummedTop || height != mSummedHeight) {
        mPlotChanged = true;
    }
    if (mPlotChanged) {
        sumBands(rect, columns);
    }

    const double middle = rect.top + height / 2.0;
    mPoints[static_cast<size_t>(columns)] = CPoint(rect.right + kAnchorDistance, middle);
    mPoints[0] = CPoint(rect.left - kAnchorDistance, middle);

    wuRzAGG* renderer = context != nullptr ? context->getAGGRenderer() : nullptr;
    if (renderer == nullptr) {
        return;
    }
    const CPoint& offset = context->getOffset();
    renderer->resetPath();
    renderer->moveTo(mPoints[0].x + offset.x, mPoints[0].y + offset.y);
    for (int i = 0; i <= columns; ++i) {
        renderer->lineTo(mPoints[static_cast<size_t>(i)].x + offset.x,
                         mPoints[static_cast<size_t>(i)].y + offset.y);
    }
    if (mClosePlot) {
        renderer->closePolygon();
    }
    renderer->drawPath(wuRzAGG::FillAndStroke);
    renderer->resetPath();
}

}   // namespace Meruv
