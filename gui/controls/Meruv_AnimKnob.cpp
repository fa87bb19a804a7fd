// The editors' rotary control: construction, parameter bindings, drawing and the knob's picture.
#include "Meruv_AnimKnob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "ParameterProperty.h"

namespace Meruv {

// Shared by all knobs and applied per redraw, not per millisecond, so the glide's duration follows
// the redraw rate. At 0.5 a gap of 1.0 falls below the 0.001 threshold after ten redraws. At 0 a
// gliding knob would stay dirty without end.
float gFadetime = 0.5f;

namespace {

// Below this distance the shown value counts as arrived and smoothing stops redrawing.
constexpr float kSmoothingEpsilon = 0.001f;

}   // namespace

Meruv_AnimKnob::Meruv_AnimKnob(CInfo* info)
    : CAnimKnob(info->getRect(), nullptr, info->mTag, info->mFrameCount, info->mFrameHeight, info->mBitmap),
      mSnapPoint(info->mSnapPoint), mSnapSize(info->mSnapSize), mUseSnap(info->mSnapOn),
      mCircular(info->mCircular), mReturnToDefault(info->mReturnToDefault),
      mSecondaryProperty(info->mSecondaryProperty), mStepped(info->mStepped), mNumSteps(info->mSteps),
      mSmoothing(info->mSmoothing)
{
    mZoomFactor = info->mZoomFactor;
    // Truncated to whole pixels: a view 41 wide gives a radius of 20.
    mHitRadius = info->mHitRadius == 0.0f ? int(mSize.width() / 2.0) : int(info->mHitRadius);
    // The canvas must exist before allocateImage, which attaches the new picture to it.
    mCanvas = std::make_unique<wuRzAGG>();
    allocateImage();
    mAttachedProperty = info->mAttachedProperty;
    if (mAttachedProperty != nullptr) {
        // With a parameter bound, the record's snap point also becomes the knob's default value.
        mDefaultValue = mSnapPoint;
        mValue = mAttachedProperty->getCurrentValue_normalized();
        mTag = long(mAttachedProperty->getNumericID());
        mAttachedProperty->AddListener(this, true);
    }
    // The immediate notification fills the secondary value through parameterChanged.
    if (mSecondaryProperty != nullptr)
        mSecondaryProperty->AddListener(this, true);
    mEnableProperty = info->mEnableProperty;
    if (mEnableProperty != nullptr)
        mEnableProperty->AddListener(this, true);
    // Set last, once the parameter's value is known, so that a new knob does not glide up from 0.
    mShownValue = float(mValue);
}

// Snapping, stepping and smoothing keep their defaults here, which are off; callers switch them on
// with the setters.
Meruv_AnimKnob::Meruv_AnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                               double heightOfOneImage, CBitmap* background, const CPoint& offset,
                               Tarsis::ParameterProperty* parameter)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset)
{
    mHitRadius = int(mSize.width() / 2.0);
    mCanvas = std::make_unique<wuRzAGG>();
    allocateImage();
    mAttachedProperty = parameter;
    if (parameter != nullptr) {
        mValue = parameter->getCurrentValue_normalized();
        mTag = long(parameter->getNumericID());
        parameter->AddListener(this, true);
    }
    mShownValue = float(mValue);
}

Meruv_AnimKnob::Meruv_AnimKnob(const Meruv_AnimKnob& other)
    : CAnimKnob(other), mSnapPoint(other.mSnapPoint), mSnapSize(other.mSnapSize), mUseSnap(other.mUseSnap),
      mDragFirstPoint(other.mDragFirstPoint), mDragLastPoint(other.mDragLastPoint),
      mDragOldValue(other.mDragOldValue), mDragStartValue(other.mDragStartValue),
      mPixelRange(other.mPixelRange), mCurrentRange(other.mCurrentRange),
      mValuePerPixel(other.mValuePerPixel), mDragButtons(other.mDragButtons), mFineMode(other.mFineMode),
      mHitRadius(other.mHitRadius), mCircular(other.mCircular), mReturnToDefault(other.mReturnToDefault),
      mDragging(other.mDragging), mMouseOverBitmap(other.mMouseOverBitmap),
      mSecondaryProperty(other.mSecondaryProperty), mSecondaryValue(other.mSecondaryValue),
      mShownValue(other.mShownValue), mStepped(other.mStepped), mNumSteps(other.mNumSteps),
      mSmoothing(other.mSmoothing)
{
    // Both knobs point to the same bitmap, and each destructor gives up one reference, so the copy
    // needs its own.
    if (mMouseOverBitmap != nullptr)
        mMouseOverBitmap->remember();
    // The image is not copied, because it points into the other knob's pixel buffer and would
    // dangle once that knob is destroyed or resized.
    mCanvas = std::make_unique<wuRzAGG>();
    allocateImage();
    // The copy follows the same parameters; its state is already the original's.
    mAttachedProperty = other.mAttachedProperty;
    if (mAttachedProperty != nullptr)
        mAttachedProperty->AddListener(this, false);
    if (mSecondaryProperty != nullptr)
        mSecondaryProperty->AddListener(this, false);
    mEnableProperty = other.mEnableProperty;
    if (mEnableProperty != nullptr)
        mEnableProperty->AddListener(this, false);
}

Meruv_AnimKnob::~Meruv_AnimKnob()
{
    // The control base stops listening to the enable parameter.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    if (mSecondaryProperty != nullptr)
        mSecondaryProperty->ForgetListener(this);
    if (mMouseOverBitmap != nullptr)
        mMouseOverBitmap->forget();
}

CView* Meruv_AnimKnob::CInfo::createObject()
{
    mCreatedObject = new Meruv_AnimKnob(this);
    return mCreatedObject;
}

bool Meruv_AnimKnob::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "Meruv_AnimKnob") == 0 || CAnimKnob::isTypeOf(name));
}

CView* Meruv_AnimKnob::newCopy() const
{
    return new Meruv_AnimKnob(*this);
}

// Changes the knob alone: neither the parameter nor the listener is told. The shown value is left
// behind, so a smoothing knob glides to the new value while others jump at the next drawing.
void Meruv_AnimKnob::setValue(float value)
{
    mValue = value;
    setDirty(true);
}

void Meruv_AnimKnob::setVisible(bool flag)
{
    // A knob that reappears shows its value at once instead of gliding from where it was hidden.
    mShownValue = float(mValue);
    CAnimKnob::setVisible(flag);
}

void Meruv_AnimKnob::setUseSteps(bool flag)
{
    mStepped = flag;
    setDirty(true);
}

void Meruv_AnimKnob::setMouseOverBitmap(CBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    // The new reference is taken before the old one is dropped, so that setting the same bitmap
    // again cannot release it in between.
    bitmap->remember();
    if (mMouseOverBitmap != nullptr)
        mMouseOverBitmap->forget();
    mMouseOverBitmap = bitmap;
}

// Null detaches the knob and leaves its value as it was. Unlike the constructors, this does not
// change the tag.
void Meruv_AnimKnob::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    mAttachedProperty = parameter;
    if (parameter == nullptr)
        return;
    parameterChanged(parameter);
    parameter->AddListener(this, true);
}

void Meruv_AnimKnob::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    if (!isOwnerThread()) {
        // Host automation: the values are read back on the main thread's next idle tick.
        postChange();
        return;
    }
    // Other parameters, such as the enable parameter, are left to the base class.
    if (parameter == mAttachedProperty || parameter == mSecondaryProperty)
        applyParameter(parameter);
    else
        CAnimKnob::parameterChanged(parameter);
    setDirty(true);
}

void Meruv_AnimKnob::applyParameter(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    if (parameter == mAttachedProperty) {
        // The shown value stays behind, so that the picture glides toward the new value.
        if (isStepping())
            mValue =
                std::floor(parameter->getCurrentValue() - parameter->getMin() + 0.5) / double(mNumSteps - 1);
        else
            mValue = parameter->getCurrentValue_normalized();
    }
    // Tested separately, not as an else, because one parameter may serve as both the attached and
    // the secondary one.
    if (parameter == mSecondaryProperty)
        mSecondaryValue = parameter->getCurrentValue();
}

// A post does not say which parameter changed, so both are read again. Either may be null, which
// applyParameter ignores.
void Meruv_AnimKnob::applyPostedChanges()
{
    CAnimKnob::applyPostedChanges();
    applyParameter(mAttachedProperty);
    applyParameter(mSecondaryProperty);
}

void Meruv_AnimKnob::setViewSize(const CRect& rect, bool invalid)
{
    // The base class goes first, since allocateImage takes its dimensions from the view's new
    // size.
    CAnimKnob::setViewSize(rect, invalid);
    allocateImage();
}

void Meruv_AnimKnob::allocateImage()
{
    const double width = std::floor(mSize.width());
    const double height = std::floor(mSize.height());
    mPixels.reset();
    // Emptied together with the buffer, so that a size refused below does not leave the image
    // pointing at freed pixels. renderImage and draw test the image before using it.
    mImage = wuRzAGG::Image();
    if (width >= 1.0 && height >= 1.0 && width <= wuRzAGG::kMaxImageSide &&
        height <= wuRzAGG::kMaxImageSide) {
        const uint32_t w = uint32_t(width);
        const uint32_t h = uint32_t(height);
        // Four bytes per pixel, set to zero: a view of 40 by 30 takes 4800 bytes in rows of 160.
        // The cast to size_t comes first so that the product is not computed in 32 bits.
        mPixels.reset(new unsigned char[size_t(w) * 4 * h]());
        mImage = wuRzAGG::Image(mPixels.get(), w, h, int32_t(w * 4));
    }
    // Done even for an empty image, because the canvas would otherwise keep the address of the old
    // buffer.
    mCanvas->attach(mImage);
}

bool Meruv_AnimKnob::isDirty() const
{
    // A smoothing knob reports itself dirty for as long as its picture lags behind the value,
    // whatever the stored flag says.
    return CAnimKnob::isDirty() || (mSmoothing && std::fabs(float(mValue) - mShownValue) > kSmoothingEpsilon);
}

void Meruv_AnimKnob::renderImage()
{
    if (mBackground == nullptr || mSubPixmaps <= 0 || !mImage.isUsable())
        return;
    // Values outside 0..1 show the nearest end of the strip rather than rows past it.
    const double last = double(mSubPixmaps - 1);
    // With 64 frames and a shown value of 0.5 the position is 31.5: frame 31, fraction 127. Frame
    // 31 is then drawn at weight 128 and frame 32 at 127, together 255.
    const double position = std::clamp(last * double(mShownValue), 0.0, last);
    const long frame = long(std::floor(position));
    const unsigned fraction = unsigned((position - double(frame)) * 255.0);
    const int width = int(mImage.width);
    const int height = int(mImage.height);
    const int top = int(double(frame) * mHeightOfOneImage);

    // The picture still holds the last drawing, and the frames are blended onto it, so it has to
    // be cleared first.
    mCanvas->clearAll(0, 0, 0, 0);
    mCanvas->blendMode(wuRzAGG::BlendAlpha);
    wuRzAGG::Image& strip = mBackground->getImage();
    mCanvas->blendImage(strip, 0, top, width - 1, top + height - 1, 0.0, 0.0, 255 - fraction);
    if (frame + 1 < mSubPixmaps && fraction != 0) {
        const int nextTop = int(double(frame + 1) * mHeightOfOneImage);
        // Adding lets the two weights sum up to full opacity. Blending the second frame over the
        // first at half and half would leave an opaque pixel only about three quarters opaque.
        mCanvas->blendMode(wuRzAGG::BlendPlus);
        mCanvas->blendImage(strip, 0, nextTop, width - 1, nextTop + height - 1, 0.0, 0.0, fraction);
        mCanvas->blendMode(wuRzAGG::BlendAlpha);
    }
}

void Meruv_AnimKnob::draw(CDrawContext* context)
{
    bool animating = false;
    if (mSmoothing && std::fabs(float(mValue) - mShownValue) > kSmoothingEpsilon) {
        // From 0.2 toward 0.8 the shown value goes to 0.5, then 0.65, and so on. Only the picture
        // lags; mValue already holds the target.
        mShownValue += gFadetime * (float(mValue) - mShownValue) + 1e-19f;
        animating = true;
    } else {
        // Takes the exact value once the rest is within the threshold, and on each drawing when
        // smoothing is off.
        mShownValue = float(mValue);
    }

    renderImage();
    // Without a context or renderer the knob's own picture is still brought up to date, and only
    // the copy to the screen is skipped.
    if (context != nullptr && context->getAGGRenderer() != nullptr && mImage.isUsable()) {
        const CPoint& offset = context->getOffset();
        context->getAGGRenderer()->blendImage(mImage, mSize.left + offset.x, mSize.top + offset.y,
                                              getEnabled() ? 255 : kDisabledAlpha);
    }
    valueToPoint(mLastDrawnPoint);
    // Still on the way: stay in the dirty list so the next idle tick draws the next step.
    setDirty(animating);
}

}   // namespace Meruv
