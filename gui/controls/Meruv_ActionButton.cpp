// Action button: presses, parameter and listener reports, and the cross-faded two-frame drawing.
#include "Meruv_ActionButton.h"

#include <algorithm>
#include <cstring>

#include "CBitmap.h"
#include "CFrame.h"
#include "IFrame.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

using namespace Meruv;

namespace {

// A full fade (255 levels at speed 1) takes this long.
constexpr float kFullFadeMilliseconds = 360.0f;

}   // namespace

// The state starts off and is corrected by the parameter's first notification, so the fade level
// can only be set after the listener is added. Without a parameter the button starts off and dark.
Meruv_ActionButton::Meruv_ActionButton(const CRect& size, Tarsis::ParameterProperty* parameter,
                                       CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed)
    : CControl(size, nullptr, 0), mFrameHeight(frameHeight), mFade(fade), mFadeSpeed(fadeSpeed)
{
    mLastTick = now();
    if (parameter != nullptr) {
        // Stored before AddListener, because the immediate notification arrives in
        // parameterChanged, which takes the state only from the attached parameter.
        mAttachedProperty = parameter;
        parameter->AddListener(this, true);
    }
    mFadeLevel = mState ? 255.0f : 0.0f;
    setBackground(bitmap);
    updateFrameRect();
}

Meruv_ActionButton::Meruv_ActionButton(const CRect& size, CControlListener* listener, long tag,
                                       CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed)
    : CControl(size, listener, tag), mFrameHeight(frameHeight), mFadeLevel(255.0f), mFade(fade),
      mFadeSpeed(fadeSpeed)
{
    // The last tick is still 0 here. With fade on and the clock past 360 ms, a first drawing in
    // the off state takes a full step, which at fade speed 1 brings the level from 255 to 0 at
    // once.
    setBackground(bitmap);
    updateFrameRect();
}

// The open-gesture flag is left out on purpose: a copy made during a press starts with it false
// and so does not end a gesture that the original began.
Meruv_ActionButton::Meruv_ActionButton(const Meruv_ActionButton& other)
    : CControl(other), mFrameRect(other.mFrameRect), mState(other.mState), mActionStyle(other.mActionStyle),
      mFrameHeight(other.mFrameHeight), mFadeLevel(other.mFadeLevel), mLastTick(other.mLastTick),
      mFade(other.mFade), mFadeSpeed(other.mFadeSpeed), mBitmapOffset(other.mBitmapOffset)
{}

Meruv_ActionButton::~Meruv_ActionButton()
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    mAttachedProperty = nullptr;
}

int64_t Meruv_ActionButton::now()
{
    return int64_t(IFrame::getTicks());
}

void Meruv_ActionButton::updateFrameRect()
{
    // Without a bitmap the whole view stays the frame rectangle, so it still takes presses
    // although nothing is drawn.
    mFrameRect = mSize;
    if (mBackground == nullptr)
        return;
    // A bitmap 64 pixels high gives frames of 32. The result is stored, so later calls keep this
    // height even if the background has changed by then.
    if (mFrameHeight == 0)
        mFrameHeight = int(mBackground->getHeight() / 2.0);
    mFrameRect.right = mFrameRect.left + mBackground->getWidth();
    mFrameRect.bottom = mFrameRect.top + mFrameHeight;
}

void Meruv_ActionButton::setViewSize(const CRect& rect, bool invalid)
{
    CControl::setViewSize(rect, invalid);
    updateFrameRect();
}

bool Meruv_ActionButton::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "Meruv_ActionButton") == 0 || CControl::isTypeOf(name));
}

CView* Meruv_ActionButton::newCopy() const
{
    return new Meruv_ActionButton(*this);
}

void Meruv_ActionButton::setValue(float value)
{
    CControl::setValue(value);
    mState = value > 0.5f;
    // Restarts the fade clock. Otherwise the idle time since the last drawing would count as
    // fading, and a button untouched for ten seconds would jump to its new state.
    mLastTick = now();
    setDirty(true);
}

void Meruv_ActionButton::beginEdit()
{
    if (mFrame != nullptr && mAttachedProperty != nullptr)
        mFrame->beginEdit(mAttachedProperty);
}

void Meruv_ActionButton::endEdit()
{
    if (mFrame != nullptr && mAttachedProperty != nullptr)
        mFrame->endEdit(mAttachedProperty);
}

void Meruv_ActionButton::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    // Null detaches the button, which then keeps its last state.
    mAttachedProperty = parameter;
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

void Meruv_ActionButton::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mAttachedProperty) {
        CControl::parameterChanged(parameter);
        return;
    }
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    mState = parameter->getCurrentValue_asBOOL();
    setDirty(true);
}

void Meruv_ActionButton::applyPostedChanges()
{
    CControl::applyPostedChanges();
    // The value is read now and not carried with the post, so after several notifications the
    // button takes the latest one.
    if (mAttachedProperty != nullptr)
        mState = mAttachedProperty->getCurrentValue_asBOOL();
}

int64_t Meruv_ActionButton::onMouseDown(const CPoint& where, int64_t buttons)
{
    // A press outside the frame rectangle opens no gesture, so its release ends none.
    if (!mFrameRect.pointInside(where) || (buttons & (kLButton | kRButton)) == 0)
        return 1;
    beginEdit();
    mGestureOpen = true;
    if (mActionStyle == kMomentary) {
        mState = true;
        mFadeLevel = 128.0f;
    } else if (mActionStyle == kToggle) {
        mState = !mState;
    }
    mLastTick = now();
    // Kept in a local because writing the parameter can lead back into parameterChanged, which
    // overwrites mState. The value and the report below must match the press.
    const bool on = mState;
    if (mAttachedProperty != nullptr) {
        CControl::performEdit(mAttachedProperty);
        mAttachedProperty->setValue(on ? 1.0f : 0.0f);
        CControl::performEdit(mAttachedProperty);
    }
    // Comes before the listener call, so that the listener reads the new value from the button.
    setValue(on ? 1.0f : 0.0f);
    if (mListener != nullptr)
        mListener->valueChanged(this);
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t Meruv_ActionButton::onMouseMoved(const CPoint&, int64_t)
{
    updateReadout();
    return 1;
}

int64_t Meruv_ActionButton::onMouseUp(const CPoint&, int64_t)
{
    // The release is written before the gesture is closed below, so a host sees both edges of a
    // momentary press inside one edit.
    if (mActionStyle == kMomentary && mState) {
        mState = false;
        mLastTick = now();
        if (mAttachedProperty != nullptr)
            mAttachedProperty->setValue(0.0f);
        setValue(0.0f);
        if (mListener != nullptr)
            mListener->valueChanged(this);
        CControl::performEdit(mAttachedProperty);
        updateReadout();
    }
    // Only a press that began a host gesture ends one: a host must never see an unopened end.
    if (mGestureOpen) {
        mGestureOpen = false;
        endEdit();
    }
    setDirty(true);
    return 1;
}

void Meruv_ActionButton::draw(CDrawContext* context)
{
    if (mBackground == nullptr) {
        setDirty(false);
        return;
    }
    // The on frame lies one frame height lower: with offset (0, 0) and height 32 it starts at y =
    // 32.
    const CPoint onOffset(mBitmapOffset.x, mBitmapOffset.y + mFrameHeight);
    if (!mFade) {
        mBackground->draw(context, mFrameRect, mState ? onOffset : mBitmapOffset);
        setDirty(false);
        return;
    }
    // The toolkit's frame step, on the toolkit's clock: milliseconds since the last step over 360,
    // within 0..1; a clock that went back counts as no time.
    const int64_t time = now();
    const float coefficient = std::clamp(float(time - mLastTick) / kFullFadeMilliseconds, 0.0f, 1.0f);
    mLastTick = time;
    // At speed 1, 36 ms give a coefficient of 0.1 and a step of 25.5 levels.
    const float step = coefficient * 255.0f * mFadeSpeed;
    mFadeLevel = std::clamp(mState ? mFadeLevel + step : mFadeLevel - step, 0.0f, 255.0f);

    mBackground->draw(context, mFrameRect, mBitmapOffset);
    if (mState || mFadeLevel > 0.0f) {
        // The small addition keeps rounding errors of the summed steps from costing a level:
        // 254.995 becomes 255, not 254.
        const int alpha = std::clamp(int(mFadeLevel + 0.01f), 0, 255);
        mBackground->drawAlphaBlend(context, mFrameRect, onOffset, static_cast<unsigned char>(alpha));
    }
    // The clamp lets the level land exactly on 255 or 0, so with a positive fade speed these
    // comparisons turn false and the redraws stop.
    const bool fading = mState ? mFadeLevel < 255.0f : mFadeLevel > 0.0f;
    setDirty(fading);
}
