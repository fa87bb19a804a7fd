// Button bar: selection by click or parameter, and the cross-faded filmstrip drawing.
#include "Meruv_ButtonBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "IFrame.h"
#include "MeruvClock.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

using namespace Meruv;

namespace {

// How far the fade moves per unit of getFPSCoeff (per 60 ms): about 150 ms in all.
constexpr float kFadeStep = 100.0f;

}   // namespace

CView* Meruv_ButtonBar::CInfo::createObject()
{
    mCreatedObject = new Meruv_ButtonBar(this);
    return mCreatedObject;
}

Meruv_ButtonBar::Meruv_ButtonBar(CInfo* info)
    : CControl(info), mItemCount(info->mCount), mItemHeight(int(info->mFrameHeight)), mFade(info->mFlag)
{
    setBackground(info->mBitmap);
    if (info->mAttachedProperty != nullptr) {
        mAttachedProperty = info->mAttachedProperty;
        // The attached property has to be set before this call, because parameterChanged passes
        // any other parameter to the base class. Taking the value before registering also means
        // the bar is selected before the first notification can arrive.
        parameterChanged(mAttachedProperty);
        mAttachedProperty->AddListener(this, false);
    }
}

Meruv_ButtonBar::Meruv_ButtonBar(const Meruv_ButtonBar& other)
    : CControl(other), mItemCount(other.mItemCount), mItemHeight(other.mItemHeight), mIndex(other.mIndex),
      mFade(other.mFade), mLastTick(other.mLastTick), mPreviousValue(other.mPreviousValue),
      mFadeAlpha(other.mFadeAlpha)
{}

Meruv_ButtonBar::~Meruv_ButtonBar()
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    mAttachedProperty = nullptr;
}

bool Meruv_ButtonBar::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "Meruv_ButtonBar") == 0 || CControl::isTypeOf(name));
}

CView* Meruv_ButtonBar::newCopy() const
{
    return new Meruv_ButtonBar(*this);
}

// Item k is stored as k / count, and (count + 1) x k / count is k + k / count, so truncation gives
// k back with room for rounding. With 4 items, 0.75 gives 3.75 and item 3, while 1.0 gives 5 and
// is held at 3. Zero, negative and NaN values select item 0.
int Meruv_ButtonBar::itemOfValue(float value) const
{
    if (!(value > 0.0f) || mItemCount < 1)
        return 0;
    // (count + 1) x value reaches count for values of count / (count + 1) and more: the last item.
    const float position = float(mItemCount + 1) * std::min(value, 1.0f);
    return std::min(int(position), mItemCount - 1);
}

// Leaves the fade state alone: only a click restarts the fade.
void Meruv_ButtonBar::setValue(float value)
{
    mIndex = itemOfValue(value);
    CControl::setValue(value);
    setDirty(true);
}

void Meruv_ButtonBar::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mAttachedProperty) {
        CControl::parameterChanged(parameter);
        return;
    }
    if (!isOwnerThread()) {
        // Only the fact of a change is posted, not the value, so applyPostedChanges takes whatever
        // value is current by then.
        postChange();
        return;
    }
    setValue(parameter->getCurrentValue_normalized());
}

void Meruv_ButtonBar::applyPostedChanges()
{
    CControl::applyPostedChanges();
    if (mAttachedProperty != nullptr)
        setValue(mAttachedProperty->getCurrentValue_normalized());
}

int64_t Meruv_ButtonBar::onMouseDown(const CPoint& where, int64_t)
{
    // Must be read before setValue below replaces it, since draw fades out from the item of this
    // value.
    mPreviousValue = getValue();
    mFadeAlpha = 0.0f;
    if (mItemCount > 0) {
        // The right edge counts as a pixel, hence the 1. An area from 0 to 99 with 4 items has
        // cells of 25, so x = 60 gives 2.4 and item 2. Positions outside the area go to the
        // nearest end item.
        const double cell = (1.0 + mMouseableArea.right - mMouseableArea.left) / double(mItemCount);
        const int item =
            std::clamp(int(std::floor(double(int(where.x - mMouseableArea.left)) / cell)), 0, mItemCount - 1);
        if (item != mIndex) {
            setValue(float(item) / float(mItemCount));
            mIndex = item;
            if (mAttachedProperty != nullptr) {
                beginEdit();
                // For a range of 0 to 4, item 3 is sent as 3.01, which normalises to 0.7525 and
                // maps back to item 3 (3.76 truncated).
                mAttachedProperty->setValue(this, float(item) + 0.01f);
                performEdit();
                endEdit();
            }
            if (mListener != nullptr)
                mListener->valueChanged(this);
        } else {
            // Pressing the lit item starts no edit and calls no listener.
            mIndex = item;
        }
    }
    // Counts the fade from the press, not from the last redraw.
    mLastTick = mFrame != nullptr ? int64_t(mFrame->getTicks()) : int64_t(IFrame::getTicks());
    setDirty(true);
    return kMouseDownCaptured;
}

void Meruv_ButtonBar::drawItemFrame(CDrawContext* context, int item, int alpha)
{
    const CRect destination(mSize.left, mSize.top, mSize.right, mSize.top + mItemHeight);
    const CPoint source(0.0, double(item) * mItemHeight);
    if (alpha > 0)
        mBackground->drawAlphaBlend(context, destination, source,
                                    static_cast<unsigned char>(std::min(alpha, 255)));
}

void Meruv_ButtonBar::draw(CDrawContext* context)
{
    if (mBackground == nullptr || context == nullptr) {
        setDirty(false);
        return;
    }
    if (!mFade) {
        drawItemFrame(context, mIndex, 255);
        setDirty(false);
        return;
    }
    const float before = mFadeAlpha;
    // The minimum step of 1 lets the fade finish even when redraws follow each other with almost
    // no time between them.
    if (mFadeAlpha < 255.0f)
        mFadeAlpha = std::min(255.0f, mFadeAlpha + std::max(1.0f, kFadeStep * getFPSCoeff(mLastTick)));
    context->setDrawMode(kAdditiveMode);
    // The two weights add up to about 255: at a fade of 100 the old frame gets 155 and the new one
    // 100.
    drawItemFrame(context, itemOfValue(mPreviousValue), int(255.0f - mFadeAlpha));
    if (mFadeAlpha != 0.0f)
        drawItemFrame(context, mIndex, int(mFadeAlpha));
    context->setDrawMode(kCopyMode);
    const auto fading = [](float alpha) { return alpha > 0.0f && alpha < 255.0f; };
    // Testing the earlier alpha too requests one more redraw after a running fade reaches 255.
    setDirty(fading(before) || fading(mFadeAlpha));
}
