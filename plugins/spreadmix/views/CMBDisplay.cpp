// CMBDisplay: the frequency and level mappings, the bands' geometry, drawing and dragging.
#include "CMBDisplay.h"

#include "CDrawContext.h"
#include "CFXSpreadmix.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"
#include "SpreadmixParameters.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

namespace {

// Turns split frequencies and band gains into bars on a strip, and pointer movements back into
// parameter values. Parameter notifications only store numbers in atomics and post a redraw;
// drawing and mouse handling then rebuild the rectangles from those numbers through updateGeometry
// before using them. A drag begins in onMouseDown, which picks the parameter and opens the host
// edit, runs through dragTo for each movement, and ends in onMouseUp. The drag itself never writes
// the stored values: they change when the parameter notifies the display.
constexpr float kLowestHz = 25.0f;
constexpr float kHighestHz = 22050.0f;

// Only the red, green and blue parts show on the strip, since draw replaces the alpha through
// withAlpha.
const CColor kBandColours[CMBDisplay::kMaxBands] = {
    {194, 161, 161, 130}, {162, 194, 161, 130}, {194, 192, 161, 130}, {255, 255, 255, 130}};
const CColor kMutedColour = {0, 0, 0, 130};

CColor withAlpha(CColor colour, uint8_t alpha)
{
    colour.alpha = alpha;
    return colour;
}

}   // namespace

// Looks up the parameters by their regular spacing: the splits are consecutive, the gains lie
// kBandStride apart (8, 11, 14, 17). Without an effect all pointers stay null and the strip shows
// the default member values. Half the height is measured once here and used by levelY and dragTo
// as the distance from 0 dB to either end.
CMBDisplay::CMBDisplay(const CRect& size, Spreadmix::CFXSpreadmix* effect)
    : CView(size), mEffect(effect), mHalfHeight(float(size.getHeight() / 2.0))
{
    if (mEffect) {
        mBandCountProperty = mEffect->getParameterProperty(Spreadmix::kBandCount);
        for (int i = 0; i < 3; ++i) {
            mSplitProperties[i] = mEffect->getParameterProperty(Spreadmix::kSplitFreq1 + i);
        }
        for (int b = 0; b < kMaxBands; ++b) {
            mGainProperties[b] =
                mEffect->getParameterProperty(Spreadmix::kGain1 + b * Spreadmix::kBandStride);
        }
    }
    if (mBandCountProperty) {
        mBandCountProperty->AddListener(this, true);
    }
    for (Tarsis::ParameterProperty* split : mSplitProperties) {
        if (split) {
            split->AddListener(this, true);
        }
    }
    for (Tarsis::ParameterProperty* gain : mGainProperties) {
        if (gain) {
            gain->AddListener(this, true);
        }
    }
    updateGeometry();
}

CMBDisplay::~CMBDisplay()
{
    // The parameters hold a pointer to this view, so each registration made in the constructor has
    // to be withdrawn here.
    if (mBandCountProperty) {
        mBandCountProperty->ForgetListener(this);
    }
    for (Tarsis::ParameterProperty* split : mSplitProperties) {
        if (split) {
            split->ForgetListener(this);
        }
    }
    for (Tarsis::ParameterProperty* gain : mGainProperties) {
        if (gain) {
            gain->ForgetListener(this);
        }
    }
}

// The logarithm counts steps of 2 % (the divisor is ln 1.02); 25 Hz lies at step 162.548 and the
// range spans about 342.49 steps, so q runs from 0 to 1. q / (2 - q) then gives the lower octaves
// less width: about 742 Hz, the middle in octaves, has q = 0.5 and lands at 0.5 / 1.5 = 1/3.
float CMBDisplay::positionOf(float hz)
{
    const float limited = std::clamp(hz, kLowestHz, kHighestHz);
    const float steps = float(std::log(double(limited)) / 0.01980260859668314);
    const float q = (steps - 162.548065f) * 0.00291979476f;
    return q / (2.0f - q);
}

// Inverse of positionOf, and the two sets of constants have to change together, or a dragged
// border would not stay under the pointer. q = 2c / (1 + c) undoes the warp: c = 1/3 gives 0.5,
// half of the 342.49 steps, about 742 Hz.
float CMBDisplay::frequencyAt(float fraction)
{
    const double c = std::clamp(double(fraction), 0.0, 1.0);
    return float(25.0 * std::pow(1.0199999809265137, (2.0 * c / (1.0 + c)) * 342.489838));
}

void CMBDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr) {
        return;
    }
    const float value = parameter->getCurrentValue();
    // The parameter holds an index, mBandCount a number of bands: value 1 becomes 2. The clamp
    // keeps it within 1 to 4, the bounds of the arrays it is used to walk.
    if (parameter == mBandCountProperty) {
        mBandCount.store(std::clamp(int(value + 0.02f), 0, kMaxBands - 1) + 1, std::memory_order_relaxed);
    }
    for (int i = 0; i < 3; ++i) {
        // Unset array entries are null and cannot match, because a null parameter has been turned
        // away above.
        if (parameter == mSplitProperties[i]) {
            mSplits[i].store(value, std::memory_order_relaxed);
        }
    }
    for (int b = 0; b < kMaxBands; ++b) {
        if (parameter == mGainProperties[b]) {
            mGains[b].store(value, std::memory_order_relaxed);
        }
    }
    // Relaxed stores are enough, as each value stands on its own. The rectangles are left alone
    // here because they are plain data belonging to the main thread.
    postDirty();
}

// Maps +24 dB to the top edge, 0 dB to the middle and -24 dB to the bottom. In the editor's strip
// (top 113, height 121), +12 dB gives 113 + 60.5 - 0.5 * 60.5 = 143.25.
float CMBDisplay::levelY(float gainDb) const
{
    const float g = gainDb > 0.0f ? gainDb / kMaxLevelDb : gainDb / -kMinLevelDb;
    return float(mSize.top) + mHalfHeight - g * mHalfHeight;
}

void CMBDisplay::updateGeometry()
{
    for (int b = 0; b < getBandCount(); ++b) {
        updateBand(b);
    }
}

// Neighbours share a border: the first band starts at the strip's left edge, the last ends at its
// right. With two bands and a split at 200 Hz, positionOf gives about 0.181, so in a strip 417
// pixels wide band 0 ends and band 1 begins about 75.5 pixels in.
void CMBDisplay::updateBand(int band)
{
    if (band < 0 || band >= kMaxBands) {
        return;
    }
    const double width = mSize.getWidth();
    double left =
        band == 0 ? mSize.left : mSize.left + double(float(width) * positionOf(mSplits[band - 1].load()));
    double right = band < getBandCount() - 1
                       ? mSize.left + double(float(width) * positionOf(mSplits[band].load()))
                       : mSize.right;
    double top = levelY(mGains[band].load());
    double bottom = mSize.bottom;
    // Splits are independent and may cross, for example 4000 Hz below band 1 and 200 Hz above it.
    // Swapping keeps the rectangle ordered, which the hit tests with left and right rely on.
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    mBandRects[band] = CRect(left, top, right, bottom);
    mHandleRects[band] = CRect(left, top - 2, right, top + 2);
}

// Only bands in use are recalculated. A valid index beyond them returns whatever rectangle was
// last computed, or the initial one.
CRect CMBDisplay::getBandRect(int band)
{
    updateGeometry();
    return band >= 0 && band < kMaxBands ? mBandRects[band] : CRect();
}

CRect CMBDisplay::getHandleRect(int band)
{
    updateGeometry();
    return band >= 0 && band < kMaxBands ? mHandleRects[band] : CRect();
}

void CMBDisplay::draw(CDrawContext* context)
{
    updateGeometry();
    const double left = mSize.left;
    const double right = mSize.right;
    const double top = mSize.top;
    const double bottom = mSize.bottom;
    const double width = mSize.getWidth();

    // The frequency grid.
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor2);
    context->setFont(kNormalFont, 8, 0);
    context->setFontColor(kDisplayTextDark);
    const struct
    {
        float hz;
        const char* label;
    } frequencies[] = {{80, "80"},     {160, "160"},   {320, "320"},   {640, "640"},  {1200, "1200"},
                       {2400, "2400"}, {4800, "4800"}, {9600, "9600"}, {18000, "18k"}};
    for (const auto& f : frequencies) {
        // Whole pixel plus one half puts the thin line in the middle of a pixel column instead of
        // across two.
        const double x = std::floor(left + width * positionOf(f.hz));
        context->line(x + 0.5, top, x + 0.5, bottom - 10);
        context->drawString(f.label, CRect(x - 10, bottom - 10, x + 10, bottom - 1), true, kCenterText);
    }
    // The level grid.
    const struct
    {
        float db;
        const char* label;
    } levels[] = {{18, "+18"}, {12, "+12"}, {6, "+6"}, {0, "0"}, {-6, "-6"}, {-12, "-12"}, {-18, "-18"}};
    for (const auto& l : levels) {
        context->setLineWidth(l.db == 0.0f ? 1.0 : 0.5);
        const double y = std::floor(levelY(l.db));
        context->line(left + 15, y + 0.5, right, y + 0.5);
        context->drawString(l.label, CRect(left + 1, y - 4, left + 14, y + 4), true, kCenterText);
    }
    // The bands: a translucent bar each, its gain handle opaque; muted bands dark.
    bool mute[kMaxBands] = {};
    // Needed only because the call fills both arrays; the colour depends on mute alone.
    bool solo[kMaxBands] = {};
    if (mEffect) {
        mEffect->getSoloMuteState(mute, solo);
    }
    const int bands = getBandCount();
    for (int b = 0; b < bands; ++b) {
        const CColor colour = convertCColorNoAlpha(mute[b] ? kMutedColour : kBandColours[b]);
        const CRect& bar = mBandRects[b];
        context->setFillColor(withAlpha(colour, 100));
        context->drawRect(CRect(std::floor(bar.left) + 0.5, std::floor(bar.top) + 0.5,
                                std::floor(bar.right) - 0.5, std::floor(bar.bottom) - 0.5),
                          kDrawFilled);
        // The same colour at full alpha makes the handle stand out from its bar. It is an ellipse
        // as wide as the band and four pixels high, centred on the gain's level.
        context->setFillColor(withAlpha(colour, 255));
        context->drawEllipse(mHandleRects[b], kDrawFilled);
    }
    // The borders.
    context->setLineWidth(0.6);
    context->setFrameColor(kDisplayTextColor);
    for (int b = 0; b < bands; ++b) {
        const double x = std::floor(mBandRects[b].right) + 0.5;
        context->line(x, top, x, bottom);
    }
    setDirty(false);
}

// Looks only at borders in use, one fewer than the bands. The distance is truncated before the
// comparison, so 3.9 pixels still counts and 4.0 does not. Where two borders lie close together,
// the lower index wins.
int CMBDisplay::splitAt(double x)
{
    const double width = mSize.getWidth();
    for (int i = 0; i < getBandCount() - 1; ++i) {
        const double offset = double(float(width) * positionOf(mSplits[i].load()));
        if (int(std::fabs(x - mSize.left - offset)) < kSplitGrab) {
            return i;
        }
    }
    return -1;
}

// Borders are tested before bars, since every point near a border also lies in or beside a band.
// Capture is returned only when a drag has begun, so that onMouseUp can close the edit opened
// here.
int64_t CMBDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (getBandCount() < 1) {
        return kMouseDownNoTarget;
    }
    updateGeometry();
    // Recorded before dragTo so that its first call sees no button change and keeps the anchor set
    // below.
    mLastButtons = buttons;
    const int split = splitAt(where.x);
    if (split >= 0 && mSplitProperties[split]) {
        mDragProperty = mSplitProperties[split];
        mDragMode = 0;
        mAnchor = float(where.x);
        if (mFrame) {
            mFrame->beginEdit(mDragProperty);
        }
        dragTo(where, buttons);
        return kMouseDownCaptured;
    }
    for (int b = 0; b < getBandCount(); ++b) {
        const CRect& bar = mBandRects[b];
        if (!(where.x > bar.left && where.x < bar.right) || !mGainProperties[b]) {
            continue;
        }
        if (buttons & kLButton) {
            mDragProperty = mGainProperties[b];
            mDragMode = 1;
            mAnchor = float(where.y);
            if (mFrame) {
                mFrame->beginEdit(mDragProperty);
            }
            // The value is applied at once, so a click without movement already moves the gain to
            // the pointer's height.
            dragTo(where, buttons);
            return kMouseDownCaptured;
        }
        if ((buttons & (kLButton | kMButton | kRButton)) == kMButton) {
            if (mFrame) {
                // The reset is a whole gesture in itself, as no drag starts and onMouseUp would
                // have nothing to end.
                mFrame->beginEdit(mGainProperties[b]);
            }
            mGainProperties[b]->setValueToDefault();
            if (mFrame) {
                mFrame->performEdit(mGainProperties[b]);
                mFrame->endEdit(mGainProperties[b]);
            }
        }
    }
    return kMouseDownNoTarget;
}

// Expects mDragProperty to be set, which both callers ensure. The position is the anchor plus the
// scaled distance from it: at full speed that is the pointer itself, while with Shift an anchor of
// 100 and a pointer at 140 give 100 + 40 * 0.05 = 102.
void CMBDisplay::dragTo(const CPoint& where, int64_t buttons)
{
    const bool isSplit = mDragMode == 0;
    const float along = float(isSplit ? where.x : where.y);
    // Pressing Shift in mid-drag changes the scale, so the anchor moves to the pointer; measured
    // from the old anchor, the value would jump back towards the start of the drag.
    if (buttons != mLastButtons) {
        mAnchor = along;
        mLastButtons = buttons;
    }
    const float scale = (buttons & kShift) ? kFineFactor : 1.0f;
    if (isSplit) {
        if (mFrame) {
            mFrame->setCursor(kCursorHSize);
        }
        const float width = float(mSize.getWidth());
        const float p = std::clamp(mAnchor + (along - mAnchor) * scale - float(mSize.left), 0.0f, width);
        // A strip without width would divide by zero, so it yields the lowest frequency.
        mDragProperty->setValue(frequencyAt(width > 0.0f ? p / width : 0.0f));
    } else {
        if (mFrame) {
            mFrame->setCursor(kCursorVSize);
        }
        const float height = float(mSize.getHeight());
        const float p = std::clamp(mAnchor + (along - mAnchor) * scale - float(mSize.top), 0.0f, height);
        // Distance above the middle, positive for a boost. With a height of 121, p = 50 gives 10.5
        // / 60.5 * 24, about 4.2 dB; p = 57 gives about 1.4 dB, which snaps to 0 unless Shift is
        // held.
        const float d = mHalfHeight - p;
        float gain = std::clamp(d / mHalfHeight * kMaxLevelDb, kMinLevelDb, kMaxLevelDb);
        if (!(buttons & kShift) && std::fabs(gain) < kSnapDb) {
            gain = 0.0f;
        }
        mDragProperty->setValue(gain);
    }
    if (mFrame) {
        // Follows setValue, so the edit is reported once the parameter has been set.
        mFrame->performEdit(mDragProperty);
    }
    showReadout(mDragProperty);
}

void CMBDisplay::showReadout(Tarsis::ParameterProperty* parameter)
{
    if (!mFrame) {
        return;
    }
    char text[256] = {};
    // A null parameter leaves the text empty, which clears the readout.
    if (parameter) {
        Tarsis::renderPropertyText(parameter, text, false, true, true);
    }
    mFrame->setDataReadOutText(text);
}

// During a drag the pointer's place no longer matters: the chosen parameter keeps following it
// even over other bands. Otherwise this only sets cursor and readout. Gains react here on the
// narrow handle alone, although a press anywhere inside the bar can start a gain drag.
int64_t CMBDisplay::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (mDragProperty && mDragMode != -1) {
        dragTo(where, buttons);
        return 1;
    }
    updateGeometry();
    for (int i = 0; i < getBandCount(); ++i) {
        if (i < getBandCount() - 1 && splitAt(where.x) == i) {
            if (mFrame) {
                mFrame->setCursor(kCursorHSize);
            }
            showReadout(mSplitProperties[i]);
            return 1;
        }
        const CRect& handle = mHandleRects[i];
        if (where.x >= handle.left && where.x <= handle.right && where.y >= handle.top &&
            where.y <= handle.bottom) {
            if (mFrame) {
                mFrame->setCursor(kCursorVSize);
            }
            showReadout(mGainProperties[i]);
            return 1;
        }
    }
    if (mFrame) {
        mFrame->setCursor(kCursorDefault);
        mFrame->setDataReadOutText("");
    }
    return 1;
}

// Ends the edit only if a drag had begun it, then clears the drag state even without a frame, so
// that later movements count as hovering again.
int64_t CMBDisplay::onMouseUp(const CPoint&, int64_t)
{
    if (mDragProperty && mFrame) {
        mFrame->endEdit(mDragProperty);
    }
    mDragProperty = nullptr;
    mDragMode = -1;
    return 1;
}

// Leaves the drag state untouched, so a drag that runs outside the strip goes on until the button
// is released.
int64_t CMBDisplay::onMouseExited(const CPoint&, int64_t)
{
    if (mFrame) {
        mFrame->setDataReadOutText("");
    }
    return 1;
}

}   // namespace Meruv
