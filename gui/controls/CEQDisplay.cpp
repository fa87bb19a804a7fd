// The EQ display: construction, parameter binding, ghost and audio feeding, and drawing.
#include "CEQDisplay.h"

#include "AggColor.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFFTRenderer.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Meruv {

// Draws an equaliser curve over a spectrum and a grid, with one handle per band, and keeps it in
// step with the parameters. parameterChanged and updateGhost put new band values in mValues and
// ask for a redraw. draw then passes what changed to the two plots, places the handles and paints
// spectrum, grid, ghost curve, main curve, handles and readout in that order. Listeners registered
// at construction are removed in the destructor. The table holds the grid's frequencies; its
// closing 0 ends the loop that draws them.
const float freqTableSmall[] = {16, 32, 64, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 0};

namespace {

// The spectrum and both plots get these frequency limits, and handles and grid are placed through
// frequencyToX. Its ends, kLowStep and kTopStep, must move with them, or the handles leave the
// curve.
constexpr float kHighestHz = 22050.0f;
constexpr float kLowestHz = 16.0f;
constexpr float kRangeDb = 20.0f;
// A frequency of 0 or below (or not a number) is placed as this, still left of the plot.
constexpr float kSmallestPlacedHz = 1.0f;

const CColor kHandleColour = {displayR, displayG, displayB, 255};

// Works on a copy, so the shared colour constants keep their own alpha.
CColor withAlpha(CColor colour, uint8_t alpha)
{
    colour.alpha = alpha;
    return colour;
}

// A band without a modulation pointer counts as modulated by 0.
float modulation(const float* amount)
{
    return amount ? *amount : 0.0f;
}

// A band's Q as the plots take it.
float plotQ(float q)
{
    return 4.0f * q + 0.1f;
}

}   // namespace

CView* CEQDisplay::CInfo::createObject()
{
    mCreatedObject = new CEQDisplay(this);
    return mCreatedObject;
}

// Geometry, spectrum, bands and plots are set up before the first AddListener, so a
// parameterChanged that arrives from then on finds them ready. A null info gives an empty
// rectangle.
CEQDisplay::CEQDisplay(CInfo* info) : CControl(info ? info->getRect() : CRect(), nullptr, 0, nullptr)
{
    const CRect& size = getViewSize();
    // setViewSize repeats these insets, so both places must change together.
    mPlotRect = CRect(size.left + 5.0, size.top + 5.0, size.right - 5.0, size.bottom - 2.0);

    mSpectrum = new CFFTRenderer(int(kLowestHz), int(kHighestHz));
    mSpectrum->setFFTSize(4096);
    CColor lineColour = kDisplayColor3;
    CColor fillColour = kDisplayColor2;
    mSpectrum->setLineColor(lineColour);
    mSpectrum->setFillColor(fillColour);
    mSpectrumRect = CRect(mPlotRect.left, mPlotRect.top, mPlotRect.right - 1.0, mPlotRect.bottom - 1.0);

    if (info) {
        // The display holds at most two bands; a larger count in the record is cut to that.
        mBandCount = std::clamp(int(info->mBandCount), 0, kMaxBands);
        for (int i = 0; i < mBandCount; ++i)
            mBands[i] = info->mBands[i];
        mStateProperty = info->mStateProperty;
    }
    for (Meruv_EQPlot* plot : {&mMainPlot, &mGhostPlot}) {
        plot->setNumBands(mBandCount);
        plot->setMaxDB(kRangeDb);
        plot->setMinFreq(kLowestHz);
        plot->setMaxFreq(kHighestHz);
        plot->setClosePlot(false);
    }
    for (int i = 0; i < mBandCount; ++i)
        mMainPlot.setBandType(i, Meruv_EQPlot::kPeak);

    // Kept apart from mBandCount, which setBandCount may change later. The destructor must
    // unregister exactly the bands registered here, or a parameter would keep a pointer to a
    // deleted view.
    mListenedBands = mBandCount;
    for (int i = 0; i < mListenedBands; ++i) {
        // A band may lack some of its parameters; null ones are skipped here and in the destructor
        // alike.
        for (Tarsis::ParameterProperty* p :
             {mBands[i].frequency, mBands[i].gain, mBands[i].q, mBands[i].type, mBands[i].enabled}) {
            if (p)
                p->AddListener(this, true);
        }
    }
    if (mStateProperty)
        mStateProperty->AddListener(this, true);
    setDirty(true);
}

CEQDisplay::~CEQDisplay()
{
    // Every band listened to at construction, whatever setBandCount left.
    for (int i = 0; i < mListenedBands; ++i) {
        for (Tarsis::ParameterProperty* p :
             {mBands[i].frequency, mBands[i].gain, mBands[i].q, mBands[i].type, mBands[i].enabled}) {
            if (p)
                p->ForgetListener(this);
        }
    }
    if (mStateProperty)
        mStateProperty->ForgetListener(this);
    delete mSpectrum;
    // The bitmap is reference counted, so this view gives up its reference instead of deleting it.
    if (mGridBitmap)
        mGridBitmap->forget();
}

bool CEQDisplay::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CEQDisplay") == 0 || CControl::isTypeOf(name));
}

// Builds the copy from a record of the current state, so the copy's constructor registers it as a
// listener of the same parameters in its own right. Bands dropped by setBandCount are not carried
// over, and the copy counts as not shown until it is attached.
CView* CEQDisplay::newCopy() const
{
    CInfo info;
    info.setRect(getViewSize());
    info.mStateProperty = mStateProperty;
    info.mBandCount = mBandCount;
    for (int i = 0; i < mBandCount; ++i)
        info.mBands[i] = mBands[i];
    CEQDisplay* copy = new CEQDisplay(&info);
    copy->mSpectrum->mSampleRate = mSpectrum->mSampleRate;
    copy->mShown.store(false);
    return copy;
}

// The shown flag lets updateGhost work. It is set after the base class has attached the view, and
// removed() clears it before the base class detaches it.
bool CEQDisplay::attached(CView* parent)
{
    const bool result = CControl::attached(parent);
    setShown(true);
    return result;
}

bool CEQDisplay::removed(CView* parent)
{
    setShown(false);
    return CControl::removed(parent);
}

// Does nothing while the view has no frame. An edit begun here is closed by endEdit with the same
// parameter.
void CEQDisplay::beginEdit(Tarsis::ParameterProperty* parameter)
{
    if (mFrame && parameter)
        mFrame->beginEdit(parameter);
}

void CEQDisplay::endEdit(Tarsis::ParameterProperty* parameter)
{
    if (mFrame && parameter)
        mFrame->endEdit(parameter);
}

// setDirty is called directly on the owner thread only; on another thread the request goes through
// postDirty.
void CEQDisplay::markDirtyFromAnyThread()
{
    if (isOwnerThread())
        setDirty(true);
    else
        postDirty();
}

// Finds the band that holds the parameter and stores the new value, with its modulated twin for
// the ghost curve in the case of frequency, gain and Q. The plots are left alone, since draw picks
// the values up in applyBandValues. The first match ends the search; a parameter of no counted
// band, such as the state property, goes to the base class.
void CEQDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (!parameter)
        return;
    for (int i = 0; i < mBandCount; ++i) {
        const CBand& band = mBands[i];
        CBandValues& values = mValues[i];
        if (parameter == band.frequency) {
            values.frequency.store(parameter->getCurrentValue());
            values.ghostFrequency.store(
                parameter->getCurrentValueModified(modulation(band.frequencyModulation)));
        } else if (parameter == band.gain) {
            values.gain.store(parameter->getCurrentValue());
            values.ghostGain.store(parameter->getCurrentValueModified(modulation(band.gainModulation)));
        } else if (parameter == band.q) {
            values.q.store(parameter->getCurrentValue());
            values.ghostQ.store(parameter->getCurrentValueModified(modulation(band.qModulation)));
        } else if (parameter == band.type) {
            values.type.store(parameter->getCurrentValue_asINT());
        } else if (parameter == band.enabled) {
            values.enabled.store(parameter->getCurrentValue_asBOOL());
        } else {
            continue;
        }
        // Comes after the store, so the redraw it asks for reads the new value.
        markDirtyFromAnyThread();
        return;
    }
    CControl::parameterChanged(parameter);
}

// The modulation amounts are read through pointers, so a change in them brings no
// parameterChanged; this method must be called to fetch them. It does nothing while the view is
// not shown.
void CEQDisplay::updateGhost()
{
    if (!isShown())
        return;
    bool moved = false;
    for (int i = 0; i < mBandCount; ++i) {
        const CBand& band = mBands[i];
        // A band without all three parameters and their modulation has no ghost to follow.
        if (!band.frequency || !band.gain || !band.q || !band.frequencyModulation || !band.gainModulation ||
            !band.qModulation)
            continue;
        const float frequency = band.frequency->getCurrentValueModified(*band.frequencyModulation);
        const float gain = band.gain->getCurrentValueModified(*band.gainModulation);
        const float q = band.q->getCurrentValueModified(*band.qModulation);
        // All three are tested before one is stored, so a single bad value leaves the band's
        // previous ghost whole.
        if (!std::isfinite(frequency) || !std::isfinite(gain) || !std::isfinite(q))
            continue;
        CBandValues& values = mValues[i];
        values.ghostFrequency.store(frequency);
        values.ghostGain.store(gain);
        values.ghostQ.store(q);
        if (std::fabs(frequency - values.frequency.load()) > 0.001f ||
            std::fabs(gain - values.gain.load()) > 0.001f || std::fabs(q - values.q.load()) > 0.001f)
            moved = true;
    }
    if (moved)
        markDirtyFromAnyThread();
}

// channels must hold two pointers, since both entries are read. The block goes to the spectrum
// only, and no redraw is requested here.
void CEQDisplay::copyData(float** channels, long count)
{
    if (!mSpectrum || !channels || count <= 0)
        return;
    mSpectrum->copyData(channels[0], channels[1], count, false, nullptr);
}

// A rate that is zero, negative, infinite or not a number is ignored, and the spectrum keeps its
// last one.
void CEQDisplay::setSampleRate(float rate)
{
    if (mSpectrum && std::isfinite(rate) && rate > 0.0f)
        mSpectrum->mSampleRate = rate;
}

// Writes to the parameters and not to mValues: a gain of 6 dB is set to -6 dB.
void CEQDisplay::flipEQGain()
{
    for (int i = 0; i < mBandCount; ++i) {
        if (mBands[i].gain)
            mBands[i].gain->setValue(-mBands[i].gain->getCurrentValue());
    }
}

// Frequency, gain and Q go back to their defaults; type and enabled stay as they are.
void CEQDisplay::resetEQ()
{
    for (int i = 0; i < mBandCount; ++i) {
        for (Tarsis::ParameterProperty* p : {mBands[i].frequency, mBands[i].gain, mBands[i].q}) {
            if (p)
                p->setValueToDefault();
        }
    }
}

// Clears the rectangles, hover and readout of dropped bands, so no index past the new count
// survives. Going from 2 bands to 1, a hover on band index 1 becomes -1. Listeners stay
// registered, as the destructor goes by mListenedBands.
void CEQDisplay::setBandCount(int n)
{
    const int count = std::clamp(n, 0, kMaxBands);
    for (int i = count; i < kMaxBands; ++i) {
        mHandleRects[i] = CRect();
        mLabelRects[i] = CRect();
    }
    mBandCount = count;
    if (mHoverBand >= count) {
        mHoverBand = -1;
        mHoverKind = kHoverNone;
    }
    if (mReadoutBand >= count)
        mReadoutBand = -1;
}

void CEQDisplay::setViewSize(const CRect& rect, bool invalid)
{
    CControl::setViewSize(rect, invalid);
    mPlotRect = CRect(rect.left + 5.0, rect.top + 5.0, rect.right - 5.0, rect.bottom - 2.0);
    mSpectrumRect = CRect(mPlotRect.left, mPlotRect.top, mPlotRect.right - 1.0, mPlotRect.bottom - 1.0);
    // The bitmap still has the old pixel size; the next draw renders it anew.
    mGridStale = true;
}

// Places frequencies logarithmically, counted in steps of 2 % above 10 Hz: 16 Hz is ln 1.6 / ln
// 1.02, about step 23.7, and each doubling adds about 35. kLowStep falls on 0 and kTopStep on the
// full width, measured from the plot's left edge. Lower frequencies give a negative x.
float CEQDisplay::frequencyToX(float hz) const
{
    const float width = float(mPlotRect.width());
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced as
    // well.
    if (!(hz >= kSmallestPlacedHz))
        hz = kSmallestPlacedHz;
    const float step = std::log(std::min(kHighestHz, hz) * 0.1f) / std::log(1.02f);
    return (width / (kTopStep - kLowStep)) * (step - kLowStep);
}

// Answers the rectangle of the last placeHandles, so it follows a changed parameter only after the
// next draw. A band out of range gives an empty one.
CRect CEQDisplay::getHandleRect(int band) const
{
    return band >= 0 && band < mBandCount ? mHandleRects[band] : CRect();
}

// Puts 0 dB at mid-height and 20 dB at the top edge. In a plot 200 high, +10 dB gives -10 * 200 /
// 40 = -50, then -50.5 with the half pixel, so the centre lies 49.5 below the top. A gain that is
// not finite is placed as 0 dB.
void CEQDisplay::placeHandles()
{
    const double height = mPlotRect.height();
    for (int i = 0; i < mBandCount; ++i) {
        const float x = frequencyToX(mValues[i].frequency.load());
        float gain = mValues[i].gain.load();
        if (!std::isfinite(gain))
            gain = 0.0f;
        double y = -double(gain) * height / (2.0 * kRangeDb);
        // 0 dB lies half a pixel above the middle line.
        y += y > 0.0 ? 0.5 : -0.5;
        const CPoint centre(mPlotRect.left + x, mPlotRect.top + height / 2.0 + y);
        mHandleRects[i] = CRect(centre.x - 5.0, centre.y - 5.0, centre.x + 5.0, centre.y + 5.0);
        // A copy is moved, because offset changes the rectangle it is called on.
        mLabelRects[i] = CRect(mHandleRects[i]).offset(0.0, 10.0);
    }
}

// Sends the plots only what differs from mApplied. Each shared value is read once into a local, so
// the value compared is also the value applied, even if another thread stores a new one meanwhile.
void CEQDisplay::applyBandValues()
{
    for (int i = 0; i < mBandCount; ++i) {
        CBandValues& values = mValues[i];
        CAppliedValues& applied = mApplied[i];
        const float frequency = values.frequency.load();
        const float gain = values.gain.load();
        const float q = values.q.load();
        const float ghostFrequency = values.ghostFrequency.load();
        const float ghostGain = values.ghostGain.load();
        const float ghostQ = values.ghostQ.load();
        const int type = values.type.load();
        const bool enabled = values.enabled.load();
        if (frequency != applied.frequency)
            mMainPlot.setBandFreq(i, applied.frequency = frequency);
        if (gain != applied.gain)
            mMainPlot.setBandGain(i, applied.gain = gain);
        // mApplied keeps the raw Q for the next comparison while the plot gets the converted one:
        // 0.5 becomes 4 * 0.5 + 0.1 = 2.1.
        if (q != applied.q)
            mMainPlot.setBandQ(i, plotQ(applied.q = q));
        if (ghostFrequency != applied.ghostFrequency)
            mGhostPlot.setBandFreq(i, applied.ghostFrequency = ghostFrequency);
        if (ghostGain != applied.ghostGain)
            mGhostPlot.setBandGain(i, applied.ghostGain = ghostGain);
        if (ghostQ != applied.ghostQ)
            mGhostPlot.setBandQ(i, plotQ(applied.ghostQ = ghostQ));
        if (type != applied.type) {
            mMainPlot.setBandType(i, applied.type = type);
            mGhostPlot.setBandType(i, type);
        }
        if (enabled != applied.enabled)
            mMainPlot.setBandEnabled(i, applied.enabled = enabled);
    }
}

// Renders border, lines and labels into a bitmap that draw reuses until the size changes.
// Coordinates start at the bitmap's own corner, which suits frequencyToX, whose result is relative
// to the plot.
void CEQDisplay::drawGridBitmap()
{
    const double width = mPlotRect.width();
    const double height = mPlotRect.height();
    // Keeps the bitmap at least one pixel wide and high when the view is smaller than its insets.
    const int w = std::max(1, int(width));
    const int h = std::max(1, int(height));
    if (!mGridBitmap)
        mGridBitmap = new CBitmap();
    mGridBitmap->setSize(w, h);
    CDrawContext* grid = mGridBitmap->getDrawContext();
    grid->clear(CColor{0, 0, 0, 1});
    grid->setFont(kNormalFont, 9.0);
    grid->setFontColor(kDisplayTextColorDARK);
    grid->setLineWidth(0.5);
    grid->setFrameColor(kDisplayColor3);
    grid->drawRect(CRect(0.5, 0.5, std::floor(width) - 0.5, std::floor(height) - 0.5), kDrawStroked);

    grid->setLineWidth(1.0);
    grid->setFrameColor(kDisplayColor1);
    char text[32];
    for (const float* f = freqTableSmall; *f != 0.0f; ++f) {
        // The half pixel centres the 1-pixel line on a pixel column, so it stays sharp. The line
        // ends 10 above the bottom to leave room for its label.
        const double x = std::floor(frequencyToX(*f)) + 0.5;
        grid->line(x, 0.0, x, h - 10.0);
        std::snprintf(text, sizeof(text), "%d", int(*f));
        const double half = grid->getStringWidth(text) / 2.0 + 4.0;
        CRect label(x - half, h - 9.5, x + half, h);
        // Labels that would stick out are pushed back inside; the left edge is tested last, so it
        // wins if a label is wider than the plot.
        if (label.right > width)
            label.offset(width - label.right, 0.0);
        if (label.left < 0.0)
            label.offset(-label.left, 0.0);
        grid->drawString(text, label, true, kCenterText);
    }

    // Lines at 0, +-5, +-10 and +-15 dB of the +-20 dB range.
    const int middle = int(height * 0.5);
    const double quarter = 0.25 * middle;
    for (int i = 0; i < 4; ++i) {
        const int offset = int(i * quarter);
        const double above = std::floor(double(middle - offset)) + 0.5;
        grid->line(25.0, above, width, above);
        std::snprintf(text, sizeof(text), "+%idB", 5 * i);
        grid->drawString(text, CRect(2.5, above - 6.0, 60.5, above + 6.0), true, kLeftText);
        // 0 dB needs one line only; the others are mirrored below the middle.
        if (i > 0) {
            const double below = std::floor(double(offset + middle)) + 0.5;
            grid->line(25.0, below, width, below);
            std::snprintf(text, sizeof(text), "-%idB", 5 * i);
            grid->drawString(text, CRect(2.5, below - 6.0, 60.5, below + 6.0), true, kLeftText);
        }
    }
    mGridStale = false;
}

// Values and handle positions are brought up to date first, because the curves and handles are
// painted from them. Without a context the view stays dirty.
void CEQDisplay::draw(CDrawContext* context)
{
    if (!context)
        return;
    applyBandValues();
    placeHandles();
    if (mSpectrum)
        mSpectrum->draw(context, &mSpectrumRect);
    // This also creates the bitmap, so it must have run once before the line below uses the
    // pointer.
    if (mGridStale)
        drawGridBitmap();
    mGridBitmap->draw(context, mPlotRect, CPoint());

    CRect savedClip;
    context->getClipRect(savedClip);
    CRect plotClip = mPlotRect;
    // Cutting the plot's rectangle with the saved clip keeps an outer limit in force, while curves
    // and handles are held inside the plot.
    context->setClipRect(plotClip.bound(savedClip));

    CRect plot = mPlotRect;
    context->setFrameColor(withAlpha(kDisplayColorBand, 50));
    context->setFillColor(withAlpha(kDisplayColorBand, 12));
    context->setLineWidth(2.0);
    mGhostPlot.draw(context, plot);

    context->setFrameColor(kDisplayColorBand);
    if (wuRzAGG* renderer = context->getAGGRenderer()) {
        // Strongest far from 0 dB.
        const CPoint& offset = context->getOffset();
        // The renderer is addressed directly here, so the context's offset is added by hand to
        // place the gradient over the plot.
        renderer->fillLinearGradient(plot.left + offset.x, plot.top + offset.y, plot.left + offset.x,
                                     plot.bottom + offset.y,
                                     aggColorFromCColor(withAlpha(kDisplayColorBand, 90)),
                                     aggColorFromCColor(withAlpha(kDisplayColorBand, 9)),
                                     aggColorFromCColor(withAlpha(kDisplayColorBand, 90)));
    }
    context->setLineWidth(2.0);
    mMainPlot.draw(context, plot);

    drawHandles(context);
    drawValueReadout(context);

    // Put back so that whatever is drawn next with this context is not limited to the plot.
    context->setClipRect(savedClip);
    setDirty(false);
}

// Ring and disc light up separately, as the hover state holds both a band and a kind; the part
// under the pointer goes from alpha 128 to 255.
void CEQDisplay::drawHandles(CDrawContext* context)
{
    char text[8];
    for (int i = 0; i < mBandCount; ++i) {
        const CRect& handle = mHandleRects[i];
        const CRect ring(handle.left - 3.0, handle.top - 3.0, handle.right + 3.0, handle.bottom + 3.0);
        const bool ringHovered = mHoverKind == kHoverRing && mHoverBand == i;
        const bool discHovered = mHoverKind == kHoverDisc && mHoverBand == i;

        context->setLineWidth(0.5);
        context->setFrameColor(withAlpha(kHandleColour, ringHovered ? 255 : 128));
        context->drawArc(ring, 125.0f, 290.0f, kDrawStroked);
        // The thick arc grows with the Q.
        float sweep = mValues[i].q.load() * 290.0f;
        if (sweep < 0.0f)
            sweep += 360.0f;
        // A Q of 1 gives 290, the same as the thin arc, and 0.5 gives 145. A Q of 0, or one that
        // is not finite, draws no thick arc.
        if (std::isfinite(sweep) && sweep > 0.0f) {
            context->setLineWidth(3.0);
            context->drawArc(ring, 125.0f, sweep, kDrawStroked);
        }

        context->setFillColor(withAlpha(kHandleColour, discHovered ? 255 : 128));
        context->drawEllipse(handle, kDrawFilled);

        context->setFont(kNormalFont, 8.0);
        context->setFontColor(kDisplayTextColor);
        std::snprintf(text, sizeof(text), "%d", i + 1);
        context->drawString(text, mLabelRects[i], true, kCenterText);
    }
}

void CEQDisplay::drawValueReadout(CDrawContext* context)
{
    if (mReadoutBand < 0 || mReadoutBand >= mBandCount)
        return;
    const double x = mHandleRects[mReadoutBand].left;
    const double y = mHandleRects[mReadoutBand].top;
    context->setFontColor(kDisplayTextColor);
    context->setFont(kNormalFont, 9.0);
    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor2);
    // The handle reaches 5 to each side of its centre, so adding 5 to its left and top finds the
    // centre again. The guide lines run from there to the left and bottom edges.
    const double lineX = std::floor(x + 5.0) + 0.5;
    const double lineY = std::floor(y + 5.0) + 0.5;
    context->line(lineX, lineY, mPlotRect.left, lineY);
    context->line(lineX, lineY, lineX, mPlotRect.bottom);

    // Near the right edge the texts move left.
    const double shift = std::max(0.0, std::trunc(70.0 - mPlotRect.right + x));
    // With the plot's right edge at 400 and the handle's left at 350, the shift is 70 - 400 + 350
    // = 20, so the texts start at 345 instead of 365.
    const double left = x + 15.0 - shift;
    const double right = x + 100.0 - shift;
    const CRect places[3] = {CRect(left, y - 16.0, right, y), CRect(left, y, right, y + 38.0),
                             CRect(left, y, right, y + 54.0)};
    char text[Tarsis::ParameterProperty::kTextBufferSize];
    for (int k = 0; k < 3; ++k) {
        if (!mReadoutProperties[k])
            continue;
        // Emptied on each pass, so the previous property's text cannot show up again.
        text[0] = 0;
        Tarsis::renderPropertyText(mReadoutProperties[k], text, true, true, true);
        context->drawString(text, places[k], true, kLeftText);
    }
}

}   // namespace Meruv
