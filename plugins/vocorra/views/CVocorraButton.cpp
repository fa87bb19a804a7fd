// CVocorraButton: pressing, hovering and drawing.
#include "CVocorraButton.h"

#include "CControlListener.h"
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Vocorra {

namespace {

// Keeps a two-state button in step with the mouse, an optional parameter and an optional listener.
// A press flips the state, writes it to the parameter and then calls the listener; changes of the
// parameter come back through parameterChanged. mOn and mValue are updated together, so the
// drawing and the control value agree. The parameter must outlive the button, whose destructor
// unregisters from it.
constexpr CColor kOnTextColor = {34, 37, 59, 255};

}   // namespace

// The inner rectangle lies on half pixels inside the given one: a left edge of 10.3 gives 11.5, a
// right edge of 50 gives 48.5. Hit test and drawing both use it.
CVocorraButton::CVocorraButton(const BUTTON_INFO& info)
    : CControl(info.rect, nullptr, info.tag), mText(info.text ? info.text : ""),
      mReadoutText(info.readoutText ? info.readoutText : ""), mParameter(info.parameter),
      mMomentary(info.momentary),
      mInner(std::floor(info.rect.left) + 1.5, std::floor(info.rect.top) + 1.5,
             std::floor(info.rect.right) - 1.5, std::floor(info.rect.bottom) - 1.5)
{
    setTransparency(true);
    if (mParameter) {
        mParameter->AddListener(this, true);
    }
}

CVocorraButton::~CVocorraButton()
{
    if (mParameter) {
        mParameter->ForgetListener(this);
    }
}

bool CVocorraButton::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CVocorraButton") == 0 || CControl::isTypeOf(name));
}

bool CVocorraButton::takesPress(const CPoint& where, int64_t buttons) const
{
    return getEnabled() && (buttons & kLButton) && where.x >= mInner.left && where.x <= mInner.right &&
           where.y >= mInner.top && where.y <= mInner.bottom;
}

int64_t CVocorraButton::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (!takesPress(where, buttons)) {
        return kMouseDownNotHandled;
    }
    // The state changes before the parameter and the listener are called, so a listener that reads
    // the button sees the new state.
    mOn = !mOn;
    mValue = mOn ? 1.0f : 0.0f;
    if (mParameter) {
        mParameter->setValue(mOn ? 1.0f : 0.0f);
    }
    if (mListener) {
        mListener->valueChanged(this);
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CVocorraButton::onMouseUp(const CPoint&, int64_t)
{
    // Only the button's own state goes off; neither the parameter nor the listener is told of the
    // release.
    if (mMomentary) {
        mOn = false;
        mValue = 0.0f;
    }
    setDirty(true);
    return kMouseDownCaptured;
}

// Tells neither parameter nor listener, so the page switch can light its buttons without setting
// off another page change. Exactly 0.5 counts as off.
void CVocorraButton::setValue(float value)
{
    mValue = value;
    mOn = value > 0.5f;
    setDirty(true);
}

void CVocorraButton::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter && parameter == mParameter) {
        mOn = parameter->getCurrentValue_asBOOL();
        mValue = mOn ? 1.0f : 0.0f;
        postDirty();
    }
}

void CVocorraButton::showReadout()
{
    if (!mFrame) {
        return;
    }
    if (mParameter) {
        char text[256] = {};
        mParameter->getStringFromValue(mParameter->getCurrentValue(), text, 3);
        mFrame->setDataReadOutText(text);
    } else {
        mFrame->setDataReadOutText(mReadoutText.c_str());
    }
}

int64_t CVocorraButton::onMouseEntered(const CPoint&, int64_t buttons)
{
    // Entering with a mouse button held, as during a drag, does not count as hovering.
    if (getEnabled() && (buttons & (kLButton | kRButton | kMButton)) == 0) {
        mHovered = true;
        showReadout();
        setDirty(true);
    }
    return 1;
}

int64_t CVocorraButton::onMouseMoved(const CPoint&, int64_t)
{
    if (mHovered) {
        showReadout();
    }
    return 1;
}

int64_t CVocorraButton::onMouseExited(const CPoint&, int64_t)
{
    // Without a hover this button wrote no readout, so the line is left alone.
    if (mHovered && mFrame) {
        mFrame->setDataReadOutText("");
    }
    mHovered = false;
    setDirty(true);
    return 1;
}

void CVocorraButton::draw(CDrawContext* context)
{
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor3);
    context->setFillColor(mOn ? kDisplayColor3 : kDisplayColor1);
    context->drawRoundRect(mInner, 2.0f, mOn || mHovered ? kDrawFilledAndStroked : kDrawStroked);
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(mOn ? kOnTextColor : kDisplayColor3);
    context->drawString(mText.c_str(), mInner, true, kCenterText);
    setDirty(false);
}

}   // namespace Vocorra
