// Level meter: readings, scale and drawing from the bottom up.
#include "CLEDVUMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "IFrame.h"

using Meruv::CBitmap;
using Meruv::CDrawContext;
using Meruv::CPoint;
using Meruv::CRect;

// The channel count is limited to 0 to 2. Without a right bitmap the left one serves both sides;
// it is then remembered twice here and forgotten twice in the destructor, which keeps the count
// balanced.
CLEDVUMeter::CLEDVUMeter(const CRect& rect, int channels, int ledPitch, int startMargin, int endMargin,
                         CBitmap* leftBitmap, CBitmap* rightBitmap)
    : CView(rect), mLeftBitmap(leftBitmap), mRightBitmap(rightBitmap != nullptr ? rightBitmap : leftBitmap),
      mNumChannels(std::clamp(channels, 0, 2)), mStartMargin(startMargin), mEndMargin(endMargin),
      mLedPitch(float(ledPitch))
{
    if (mLeftBitmap != nullptr)
        mLeftBitmap->remember();
    if (mRightBitmap != nullptr)
        mRightBitmap->remember();
    // A pitch below one pixel would divide by zero or show nothing sensible: no LEDs then.
    if (ledPitch > 0)
        mLedCount = std::max(0, int((rect.getHeight() - double(startMargin + endMargin)) / double(ledPitch)));

    const double leftWidth = mLeftBitmap != nullptr ? mLeftBitmap->getWidth() : 0.0;
    const double leftHeight = mLeftBitmap != nullptr ? mLeftBitmap->getHeight() : 0.0;
    for (int i = 0; i < mNumChannels; ++i) {
        VU_INFO& info = mChannels[i];
        // These rectangles are relative to the meter's own corner; drawVU_Vert adds the view's
        // position when it draws.
        info.rect = CRect(0.0, 0.0, leftWidth, leftHeight);
        info.bitmap = i == 0 ? mLeftBitmap : mRightBitmap;
    }
    if (mNumChannels == 2 && mRightBitmap != nullptr) {
        // The right channel sits at the meter's right edge.
        const double shift = rect.getWidth() - mRightBitmap->getWidth();
        mChannels[1].rect.offset(CPoint(shift, 0.0));
    }
}

// The copy shares the bitmaps, so it takes references of its own for its destructor to give back.
// Levels, peaks and the reading time are copied too, so it carries on from the same display.
CLEDVUMeter::CLEDVUMeter(const CLEDVUMeter& other)
    : CView(other), release(other.release), range(other.range), headroom(other.headroom), knee(other.knee),
      mLeftBitmap(other.mLeftBitmap), mRightBitmap(other.mRightBitmap), mLedCount(other.mLedCount),
      mNumChannels(other.mNumChannels), mNextTick(other.mNextTick), mStartMargin(other.mStartMargin),
      mEndMargin(other.mEndMargin), mLedPitch(other.mLedPitch)
{
    for (int i = 0; i < 2; ++i)
        mChannels[i] = other.mChannels[i];
    if (mLeftBitmap != nullptr)
        mLeftBitmap->remember();
    if (mRightBitmap != nullptr)
        mRightBitmap->remember();
}

CLEDVUMeter::~CLEDVUMeter()
{
    if (mLeftBitmap != nullptr)
        mLeftBitmap->forget();
    if (mRightBitmap != nullptr)
        mRightBitmap->forget();
}

int64_t CLEDVUMeter::readingTime() const
{
    return int64_t(Meruv::IFrame::getTicks());
}

// Gives the distance in dB that a peak marker falls in this reading. mNextTick is the last reading
// plus kReadingMs, so the sum below is the time since that reading: 40 ms at a range of 60 give
// 0.04 * 0.5 * 60 = 1.2. The very first reading has no predecessor and uses 1.
float CLEDVUMeter::fallStep(int64_t now) const
{
    if (mNextTick == 0 && now > 0)
        return 1.0f;
    // Seconds since the previous reading times half the range. A clock that stepped back (the
    // toolkit clock wraps after many hours) counts as no time.
    const int elapsed = std::max(0, int(now - mNextTick + kReadingMs));
    return float(double(elapsed) * 0.001 * 0.5 * double(range));
}

// A rise is taken over at once; a fall covers the fraction release of the remaining distance per
// call. With release 0.25 and silence, 1.0 goes to 0.75 and then to 0.5625. The final snap lets
// the level arrive exactly at its target, which for silence is 0.
void CLEDVUMeter::smoothLevel(VU_INFO& info, float v) const
{
    if (v > info.level) {
        info.level = v;
    } else {
        // The tiny bias keeps the decay out of denormal numbers.
        info.level = float(double(info.level) + 1e-19 + (double(v) - double(info.level)) * double(release));
    }
    if (std::fabs(v - info.level) < 0.0001f)
        info.level = v;
}

void CLEDVUMeter::setVUValue(float* values, int count)
{
    // The clock is read once, and the fall step is computed before finishReading moves mNextTick,
    // so both channels use the same elapsed time.
    const int64_t now = readingTime();
    const float step = fallStep(now);
    // Channels for which no value is supplied keep their level and peak.
    const int used = values != nullptr ? std::min(mNumChannels, count) : 0;
    for (int i = 0; i < used; ++i) {
        VU_INFO& info = mChannels[i];
        float v = values[i];
        // A NaN must not reach smoothLevel: it would enter the level and stay there, since every
        // later comparison with it is false.
        v = std::isnan(v) ? 0.0f : std::fabs(v);
        smoothLevel(info, v);
        // Adding range puts full scale at range and the bottom at 0: with a range of 60, a level
        // of 1.0 gives 60 and 0.001 gives 0. The next line limits the result to 0 up to range +
        // headroom.
        const float dB = 20.0f * std::log10(info.level) + range;   // -inf for silence
        info.value = dB < 0.0f ? 0.0f : std::min(dB, range + headroom);
        // An equal value also restarts the hold time, so the marker stays put under a steady
        // level.
        if (info.value >= info.peak) {
            info.peak = info.value;
            info.holdTime = now;
        } else if (info.holdTime + kHoldMs < now) {
            // The marker rests at the bottom of the scale rather than sinking below it.
            info.peak = std::max(0.0f, info.peak - step);
        }
    }
    finishReading(now);
}

void CLEDVUMeter::finishReading(int64_t now)
{
    mNextTick = now + kReadingMs;
    setDirty(true);
}

// Maps a scale value to an LED position, or -1 for nothing lit. Values up to range fill the knee
// part of the LEDs and the headroom fills the rest. With 41 LEDs, range 60, headroom 6 and knee
// 0.75, 30 gives 15, 63 gives 35 and 66 gives 40.
float CLEDVUMeter::ledPosition(float x) const
{
    if (!(x > 0.0f) || mLedCount < 1)
        return -1.0f;
    const float top = float(mLedCount - 1);
    // Testing this first also keeps a range of 0 away from the division below.
    if (x > range) {
        const float above = headroom > 0.0f ? std::min(1.0f, (x - range) / headroom) : 1.0f;
        return (knee + above * (1.0f - knee)) * top;
    }
    return top * knee * x / range;
}

// Turns positions into pixel rows counted from the bottom. At position 15.5 with pitch 6 and start
// margin 4, LEDs 0 to 15 are lit up to height 16 * 6 + 4 = 100, and the next LED covers rows 100
// to 105 with alpha 127. The peak fields are cleared before the early return, so no old marker
// remains.
void CLEDVUMeter::layoutChannel(VU_INFO& info, float position, float peakPosition) const
{
    const int idx = position >= 0.0f ? int(position) : -1;
    info.partialAlpha = position >= 0.0f ? int((position - float(idx)) * 255.0f) : 0;
    info.litHeight = idx >= 0 ? int(float(idx + 1) * mLedPitch + float(mStartMargin)) : 0;
    info.partialLow = 0;
    info.partialHigh = 0;
    if (info.partialAlpha > 0) {
        info.partialLow = int(float(mStartMargin) + float(idx + 1) * mLedPitch);
        info.partialHigh = int(float(info.partialLow) - 1.0f + mLedPitch);
    }

    info.peakVisible = false;
    info.peakLow = 0;
    info.peakHigh = 0;
    if (peakPosition < 0.0f)
        return;
    // The LED at the peak, or the one just above it when the peak lies inside a step.
    int w = int(peakPosition);
    // The fraction is tested in the same 255 steps as partialAlpha, so a peak equal to the level
    // marks the LED that is partly lit.
    if (int((peakPosition - float(w)) * 255.0f) != 0)
        ++w;
    w = std::min(w, mLedCount - 1);
    info.peakVisible = true;
    info.peakLow = int(float(mStartMargin) + float(w) * mLedPitch);
    info.peakHigh = int(float(info.peakLow) - 1.0f + mLedPitch);
}

void CLEDVUMeter::draw(CDrawContext* context)
{
    CView::draw(context);   // own background, if any; clears the dirty flag
    if (context == nullptr)
        return;
    // The previous mode is put back after the channels, so later drawing in this context is not
    // blended additively.
    const Meruv::CDrawMode previous = context->getDrawMode();
    context->setDrawMode(Meruv::kAdditiveMode);
    for (int i = 0; i < mNumChannels; ++i)
        drawVU_Vert(context, &mChannels[i]);
    context->setDrawMode(previous);
}

void CLEDVUMeter::drawVU_Vert(CDrawContext* context, VU_INFO* info)
{
    if (context == nullptr || info == nullptr)
        return;
    layoutChannel(*info, ledPosition(info->value), info->peak > 0.0f ? ledPosition(info->peak) : -1.0f);
    if (info->bitmap == nullptr)
        return;
    CRect area(info->rect);
    area.offset(mSize.left, mSize.top);
    const double t = area.top;
    const double b = area.bottom;
    // Rows counted from the bottom edge; image row y is drawn at area row y.
    auto blendRows = [&](int low, int high, unsigned char alpha) {
        // Both low and high are included: in an area from 0 to 200, rows 100 to 105 become top 94
        // and bottom 100, six rows. The top is held inside the area, and a range that lies wholly
        // above it is dropped by the test below.
        const double top = std::max(t, b - 1.0 - high);
        const double bottom = b - low;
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

bool CLEDVUMeter::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CLEDVUMeter") == 0 || CView::isTypeOf(name));
}

Meruv::CView* CLEDVUMeter::newCopy() const
{
    return new CLEDVUMeter(*this);
}
