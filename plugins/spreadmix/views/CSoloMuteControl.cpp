// CSoloMuteControl: halves, presses, readouts, the unmute menu and the faded drawing.
#include "CSoloMuteControl.h"

#include "CBitmap.h"
#include "CControlListener.h"
#include "CDrawContext.h"
#include "CFXSpreadmix.h"
#include "CFrame.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "MouseEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Meruv {

namespace {

// Shows a mute half and a solo half, toggles them on a press and fades between their off and on
// pictures. onMouseDown records which half was hit and its new state, then calls the listener,
// which reads both back and may correct them through setStates. draw advances the fades itself and
// keeps asking for another redraw until they have finished. The click areas built in the
// constructor with this inset serve both presses and readouts.
CRect insetBy(const CRect& rect, double by)
{
    return CRect(rect.left + by, rect.top + by, rect.right - by, rect.bottom - by);
}

}   // namespace

CSoloMuteControl::CSoloMuteControl(const CRect& size, CControlListener* listener, long tag,
                                   Spreadmix::CFXSpreadmix* effect, int band, CBitmap* soloImage,
                                   CBitmap* muteImage)
    : CControl(size, listener, tag), mEffect(effect), mBand(band), mSoloImage(soloImage),
      mMuteImage(muteImage)
{
    // The band indexes arrays of four, so a band outside 0 to 3, like a missing effect, leaves
    // both flags at their initial values.
    if (mEffect && mBand >= 0 && mBand < 4) {
        bool mute[4] = {};
        bool solo[4] = {};
        mEffect->getSoloMuteState(mute, solo);
        mSolo = solo[mBand];
        mMute = mute[mBand];
    }
    // Starting at the final fade value shows an existing solo or mute at once, without fading in.
    mSoloFade = mSolo ? 255 : 0;
    mMuteFade = mMute ? 255 : 0;
    const double half = std::floor(size.getWidth() / 2.0);
    mMuteRect = CRect(size.left, size.top, size.left + half, size.bottom);
    // Moved left by kMargin, so the two pictures overlap by that much. The click areas stay apart:
    // at a width of 55, half is 27, the mute area ends at 27 - kMargin and the solo area starts at
    // 27.
    mSoloRect = CRect(size.left + half - kMargin, size.top, size.left + 2 * half - kMargin, size.bottom);
    mMuteClickArea = insetBy(mMuteRect, kMargin);
    mSoloClickArea = insetBy(mSoloRect, kMargin);
}

bool CSoloMuteControl::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CSoloMuteControl") == 0 || CControl::isTypeOf(name));
}

// Does not call the listener, so the listener can use it from within valueChanged without starting
// a loop. The fades follow in the next draws.
void CSoloMuteControl::setStates(bool solo, bool mute)
{
    mSolo = solo;
    mMute = mute;
    setDirty(true);
}

void CSoloMuteControl::draw(CDrawContext* context)
{
    // Taken before the fades advance: the off picture below is still drawn with the old value, so
    // the step that completes a fade needs one more draw to remove its last trace.
    const bool wasFading = (mMuteFade > 0 && mMuteFade < 255) || (mSoloFade > 0 && mSoloFade < 255);
    if (mMuteImage && !(mMute && mMuteFade == 255)) {
        mMuteImage->drawAlphaBlend(context, mMuteRect, CPoint(), uint8_t(255 - mMuteFade));
    }
    if (mSoloImage && !(mSolo && mSoloFade == 255)) {
        mSoloImage->drawAlphaBlend(context, mSoloRect, CPoint(), uint8_t(255 - mSoloFade));
    }
    // One step per draw, so the speed of the fade depends on how often the control is redrawn. The
    // clamp keeps the value within what the uint8_t casts can hold.
    mMuteFade = std::clamp(mMuteFade + (mMute ? kFadeStep : -kFadeStep), 0, 255);
    mSoloFade = std::clamp(mSoloFade + (mSolo ? kFadeStep : -kFadeStep), 0, 255);
    if (mMuteImage && mMuteFade > 0) {
        // The on picture is the lower half of the same image, drawn over the fading off picture.
        mMuteImage->drawAlphaBlend(context, mMuteRect, CPoint(0, mMuteImage->getHeight() / 2),
                                   uint8_t(mMuteFade));
    }
    if (mSoloImage && mSoloFade > 0) {
        mSoloImage->drawAlphaBlend(context, mSoloRect, CPoint(0, mSoloImage->getHeight() / 2),
                                   uint8_t(mSoloFade));
    }
    if (!getEnabled()) {
        context->setFillColor(CColor{0, 0, 0, 128});
        context->drawRect(CRect(mSize.left + 3, mSize.top + 3, mSize.right - 6, mSize.bottom - 6),
                          kDrawFilled);
    }
    const bool isFading = (mMuteFade > 0 && mMuteFade < 255) || (mSoloFade > 0 && mSoloFade < 255);
    setDirty(wasFading || isFading);
}

int64_t CSoloMuteControl::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The right button opens the menu wherever it is pressed, before either half is considered.
    if (buttons & kRButton) {
        mLastAction = kNone;
        openUnmuteMenu();
        return 1;
    }
    if (mSoloClickArea.pointInside(where)) {
        mLastAction = kSolo;
        // A disabled button can only be switched off, never on; the listener is still told.
        mSolo = getEnabled() ? !mSolo : false;
    } else if (mMuteClickArea.pointInside(where)) {
        mLastAction = kMute;
        mMute = getEnabled() ? !mMute : false;
    } else {
        mLastAction = kNone;
        return 1;
    }
    setDirty(true);
    // Action and state have to be set before this call, because the listener asks for them to
    // learn what was pressed.
    if (mListener) {
        mListener->valueChanged(this);
    }
    showReadout(where);
    return 1;
}

// Acts on the effect directly, without the listener. The menu is a temporary one at the pointer's
// position; its entry is compared before forget gives up the menu, as the pointer may not outlive
// it.
void CSoloMuteControl::openUnmuteMenu()
{
    if (!mEffect || !mFrame) {
        return;
    }
    CRect at;
    at.moveTo(mFrame->getLastMousePosition());
    COptionMenu* menu = new COptionMenu(at, nullptr, 0, nullptr, nullptr, 0);
    menu->setFrame(mFrame);
    CMenuItem* entry = menu->addEntry("Unmute/Unsolo All");
    if (menu->popUp() && entry && menu->getCurrent() == entry) {
        mEffect->unMuteAll();
    }
    mFrame->setFocusView(nullptr);
    menu->forget();
}

void CSoloMuteControl::showReadout(const CPoint& where)
{
    if (!mFrame) {
        return;
    }
    // Tests the same areas as onMouseDown, so the text names the half a left click would toggle;
    // the margins show nothing.
    if (mSoloClickArea.pointInside(where)) {
        mFrame->setDataReadOutText("Solo Band");
    } else if (mMuteClickArea.pointInside(where)) {
        mFrame->setDataReadOutText("Mute Band");
    } else {
        mFrame->setDataReadOutText("");
    }
}

int64_t CSoloMuteControl::onMouseMoved(const CPoint& where, int64_t)
{
    showReadout(where);
    return 1;
}

int64_t CSoloMuteControl::onMouseEntered(const CPoint& where, int64_t)
{
    showReadout(where);
    return 1;
}

int64_t CSoloMuteControl::onMouseExited(const CPoint&, int64_t)
{
    if (mFrame) {
        mFrame->setDataReadOutText("");
    }
    return 1;
}

}   // namespace Meruv
