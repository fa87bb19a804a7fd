// The band views: band levels, bar layout, hint text and the lock of the current fingerprint.
#include "CFFTBandView.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFXReactol.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "ReactolParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Meruv {

namespace {
// Indexed by the whole-number value of the band parameter: value 3 gives 24 bands. The six entries
// match the clamp to 0..5 in parameterChanged, and no entry may exceed kMaxBars, the length of the
// bar arrays.
constexpr int kBandCounts[] = {4, 8, 16, 24, 32, 64};
constexpr CColor kLockedBarColor = {150, 150, 150, 150};
}   // namespace

CFFTBandView::CFFTBandView(const CRect& size, Reactol::CFXReactol* effect, bool showOverlay)
    : CView(size), mEffect(effect), mOverlayShown(showOverlay), mScratch(new Reactol::fingerprint_t())
{
    mSpectra.alloc(kBins, 2);
    // A band-count change can compute bars before the first copy arrives, so channel 0 starts at
    // the empty level; a level of 0 would mean a full-height bar.
    if (float* shown = mSpectra.getChannel(0))
        std::fill(shown, shown + kBins, kEmptyDb);
    if (mEffect != nullptr) {
        mBandProperty = mEffect->getParameterProperty(Reactol::kNumBands);
        if (mBandProperty != nullptr)
            mBandProperty->AddListener(this, true);
    }
}

CFFTBandView::~CFFTBandView()
{
    // The property holds a pointer to this view, so the registration must end before the view
    // does.
    if (mBandProperty != nullptr)
        mBandProperty->ForgetListener(this);
}

void CFFTBandView::setHintText(const char* text)
{
    // The text goes in as an argument, so a percent sign in it is shown as it stands; null becomes
    // an empty hint.
    std::snprintf(mHint, sizeof(mHint), "%s", text != nullptr ? text : "");
}

CRect CFFTBandView::getBarRect(int channel, int band) const
{
    return mBars[channel][band];
}

void CFFTBandView::computeBars(int channel)
{
    const float* levels = mSpectra.getChannel(channel);
    if (levels == nullptr)
        return;
    Reactol::fingerprint_t& fp = *mScratch;
    // The reduction works on a copy, so the channel keeps its full-resolution levels and a later
    // band count can be computed from them again.
    std::memcpy(fp.storedMagnitudes, levels, sizeof(float) * kBins);
    fp.bandCount = mBandCount;
    fp.hasData = true;
    Reactol::CFXReactol::__process_resolution_filter(&fp, mBandCount);
    const CRect& size = getViewSize();
    const float pitch = float(size.width()) / float(mBandCount);
    // In a view 128 wide at left 146 with 16 bands the pitch is 8: band 0 runs from 146.5 to 152.5
    // and band 1 starts at 154.5. The half-pixel edges let the 1-wide outline fill whole pixels. A
    // level of -36 dB is half the height: with top 274 and height 53 the bar starts at 300.5.
    for (int j = 0; j < mBandCount; ++j) {
        const double level = fp.bandValues[j];
        mBars[channel][j] = CRect(std::floor(size.left + j * pitch) + 0.5,
                                  std::floor(size.top + (level / kEmptyDb) * size.height()) + 0.5,
                                  std::floor(size.left - 1.0 + (j + 1) * pitch) - 0.5,
                                  std::floor(size.top + size.height()) - 0.5);
    }
}

void CFFTBandView::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mBandProperty)
        return;
    // The small addition keeps a value just under a whole number from dropping an entry: 2.99
    // becomes 3.01 and selects index 3.
    const int index = std::clamp(int(std::trunc(parameter->getCurrentValue() + 0.02f)), 0, 5);
    // The count and both channels' bars change under one lock, so drawing does not pair the new
    // count with old bars.
    mSpectra.lockBuffer();
    mBandCount = kBandCounts[index];
    computeBars(0);
    computeBars(1);
    mSpectra.unlockBuffer();
    postDirty();
}

void CFFTBandView::copyMagnitudeData(const float* spectrum, int index)
{
    if (spectrum == nullptr || (index != 0 && index != 1))
        return;
    mSpectra.lockBuffer();
    if (float* channel = mSpectra.getChannel(index)) {
        std::memcpy(channel, spectrum, sizeof(float) * kBins);
        computeBars(index);
    }
    mSpectra.unlockBuffer();
    postDirty();
    mOverlayShown = index == 1;
    // Only channel 0 ends the hint text. An overlay copied while the view is empty leaves the hint
    // showing, as drawBands tests mEmpty before either channel.
    if (index == 0)
        mEmpty = false;
}

void CFFTBandView::drawBands(CDrawContext* context)
{
    if (!mEmpty) {
        CRect bars[2][kMaxBars];
        mSpectra.lockBuffer();
        // Taken together with the bars, so the loop below runs over the count they were computed
        // for.
        const int count = mBandCount;
        std::copy(&mBars[0][0], &mBars[0][0] + 2 * kMaxBars, &bars[0][0]);
        mSpectra.unlockBuffer();
        context->setLineWidth(1.0);
        // The overlay comes second and lies on top; both colours are translucent, so the bars
        // beneath stay visible.
        for (int channel = 0; channel < 2; ++channel) {
            if (channel == 1 && !mOverlayShown)
                break;
            context->setFillColor(mBarColors[channel]);
            context->setFrameColor(mBarColors[channel]);
            for (int j = 0; j < count; ++j)
                context->drawRect(bars[channel][j], kDrawFilledAndStroked);
        }
        return;
    }
    const CRect& size = getViewSize();
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(kDisplayColor3);
    context->drawStringMultiline(mHint, size);
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor5);
    context->moveTo(CPoint(size.left, size.top));
    context->lineTo(CPoint(size.right, size.top));
}

void CFFTBandView::draw(CDrawContext* context)
{
    if (context != nullptr)
        drawBands(context);
    setDirty(false);
}

// With the lock

CFFTBandViewWithLock::CFFTBandViewWithLock(const CRect& size, Reactol::CFXReactol* effect,
                                           CBitmap* lockPicture)
    : CFFTBandView(size, effect, false), mLockPicture(lockPicture), mLockRect(size)
{
    mLocked = mEffect != nullptr && mEffect->getLockCurrent();
    if (mLockPicture != nullptr) {
        const double w = mLockPicture->getWidth();
        const double h = mLockPicture->getHeight();
        // Truncation keeps the picture on whole-pixel steps from the view's edge: a width of 21 in
        // 128 gives an offset of 53, not 53.5.
        const double left = size.left + std::trunc((size.width() - w) * 0.5);
        const double top = size.top + std::trunc(0.5 * (size.height() - h)) + 1.0;
        mLockRect = CRect(left, top, left + w, top + h);
    }
}

void CFFTBandViewWithLock::updateLockState()
{
    if (mEffect != nullptr)
        mLocked = mEffect->getLockCurrent();
}

void CFFTBandViewWithLock::toggleLock()
{
    // Inverts the effect's flag, not mLocked, because the flag can also be changed elsewhere, as
    // by the editor's lock row. The caller has already checked mEffect.
    const bool locked = !mEffect->getLockCurrent();
    mEffect->setLockCurrent(locked);
    mLocked = locked;
    setDirty(true);
}

void CFFTBandViewWithLock::draw(CDrawContext* context)
{
    // Chosen at each draw, so a changed lock state needs only a redraw to show.
    mBarColors[0] = mLocked ? kLockedBarColor : CColor{181, 230, 29, 180};
    mBarColors[1] = mLocked ? kLockedBarColor : CColor{255, 127, 39, 150};
    if (context != nullptr) {
        drawBands(context);
        if (mLocked && mLockPicture != nullptr)
            mLockPicture->drawAlphaBlend(context, mLockRect, CPoint(0, 0), 128);
    }
    setDirty(false);
}

int64_t CFFTBandViewWithLock::onMouseDown(const CPoint&, int64_t buttons)
{
    if (mEffect == nullptr)
        return kMouseDownCaptured;
    // Tested before the left button, so a right double-click opens the menu too.
    if ((buttons & kRButton) != 0) {
        if (mFrame == nullptr)
            return kMouseDownCaptured;
        const CPoint at = mFrame->getLastMousePosition();
        auto* menu = new COptionMenu(CRect(at.x, at.y, at.x, at.y), nullptr, 0);
        menu->setStyle(kCheckStyle);
        menu->addEntry("Lock during Preset change", -1,
                       mEffect->getLockCurrent() ? long(CMenuItem::kChecked) : 0L);
        menu->setFrame(mFrame);
        // Stays -1 when the menu is dismissed; 0 is the menu's single entry.
        long choice = -1;
        if (menu->popUp())
            menu->getLastItemMenu(choice);
        if (choice == 0)
            toggleLock();
        mFrame->setFocusView(nullptr);
        menu->forget();
    } else if ((buttons & kLButton) != 0 && (buttons & kDoubleClick) != 0) {
        toggleLock();
    }
    return kMouseDownCaptured;
}

}   // namespace Meruv
