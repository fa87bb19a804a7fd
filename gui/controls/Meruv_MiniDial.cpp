// Mini knob: construction, parameter binding, drawing of the name, face and value text.
#include "Meruv_MiniDial.h"

#include <cmath>
#include <cstring>

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

namespace Meruv {
namespace {

// The pointer's angle in radians for a normalised value: 225 degrees at 0, -45 degrees at 1.
constexpr double kPointerValueAtZeroAngle = 0.8333333;
// One over minus 270 degrees in radians. Dividing by it gives 3.927 rad at value 0 and -0.785 rad
// at 1; the minus sign makes the pointer turn clockwise as the value grows.
constexpr double kPointerValuePerRadian = -0.21220659;

}   // namespace

CView* Meruv_MiniDial::CInfo::createObject()
{
    mCreatedObject = new Meruv_MiniDial(this);
    return mCreatedObject;
}

Meruv_MiniDial::Meruv_MiniDial(CInfo* info)
    : CControl(info->getRect(), nullptr, 0, nullptr), mFlags(info->mFlags), mFontSize(info->mFontSize),
      mKnobOffsetX(info->mKnobOffsetX), mKnobOffsetY(info->mKnobOffsetY), mKnobRect(info->mKnobRect),
      mTextColor(info->mTextColor), mLabel(info->mLabel), mSnapOn(info->mSnapOn),
      mSnapPoint(info->mSnapPoint), mSnapHalfWidth(info->mSnapHalfWidth), mStepped(info->mStepped),
      mSteps(info->mSteps)
{
    setReadoutProperty(info->mReadoutProperty);
    placeKnobRect();
    // Bound last: the listener is registered with immediate notification, so parameterChanged may
    // run from here on and should find the other fields set.
    setAttachedProperty(info->mAttachedProperty);
}

// The knob rectangle is taken over as the other knob has placed it, so placeKnobRect is not run
// here.
Meruv_MiniDial::Meruv_MiniDial(const Meruv_MiniDial& other)
    : CControl(other), mFlags(other.mFlags), mFontSize(other.mFontSize), mKnobOffsetX(other.mKnobOffsetX),
      mKnobOffsetY(other.mKnobOffsetY), mKnobRect(other.mKnobRect), mTextColor(other.mTextColor),
      mLabel(other.mLabel), mSnapOn(other.mSnapOn), mSnapPoint(other.mSnapPoint),
      mSnapHalfWidth(other.mSnapHalfWidth), mStepped(other.mStepped), mSteps(other.mSteps),
      mDragPixels(other.mDragPixels), mFineFactor(other.mFineFactor), mEditing(other.mEditing),
      mDragStart(other.mDragStart), mDragLast(other.mDragLast), mPressValue(other.mPressValue),
      mPixelRange(other.mPixelRange), mValuePerPixel(other.mValuePerPixel), mAnchor(other.mAnchor),
      mDragButtons(other.mDragButtons)
{
    setReadoutProperty(other.mReadoutProperty);
    // A registration belongs to one object, so the copy has to add itself to the parameter.
    setAttachedProperty(other.mAttachedProperty);
}

Meruv_MiniDial::~Meruv_MiniDial()
{
    // The parameter would otherwise keep a pointer to a destroyed knob and notify it.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    // The base destructor runs after this one and no longer finds a parameter the knob has left.
    mAttachedProperty = nullptr;
}

void Meruv_MiniDial::placeKnobRect()
{
    // Both sizes are read before left and top move, since they are differences of the edges. With
    // the control at 100, offset 4 and width 20, the knob spans 104 to 124.
    const double width = mKnobRect.width();
    const double height = mKnobRect.height();
    mKnobRect.left = mSize.left + mKnobOffsetX;
    mKnobRect.top = mSize.top + mKnobOffsetY;
    mKnobRect.right = mKnobRect.left + width;
    mKnobRect.bottom = mKnobRect.top + height;
}

bool Meruv_MiniDial::isTypeOf(const char* name) const
{
    // The base names are listed here instead of asking CControl, so a class inserted in between
    // has to be added by hand.
    return name != nullptr && (std::strcmp(name, "Meruv_MiniDial") == 0 ||
                               std::strcmp(name, "CControl") == 0 || std::strcmp(name, "CView") == 0);
}

CView* Meruv_MiniDial::newCopy() const
{
    return new Meruv_MiniDial(*this);
}

bool Meruv_MiniDial::isDirty() const
{
    // Goes straight to CView, past any CControl override; code that changes the look therefore has
    // to call setDirty itself.
    return CView::isDirty();
}

void Meruv_MiniDial::setEnabled(bool flag)
{
    CControl::setEnabled(flag);
    setDirty(true);
}

void Meruv_MiniDial::setViewSize(const CRect& rect, bool invalid)
{
    CControl::setViewSize(rect, invalid);
    // Must follow the base call, because placeKnobRect works from mSize.
    placeKnobRect();
}

void Meruv_MiniDial::beginEdit()
{
    CControl::beginEdit(mAttachedProperty);
}

void Meruv_MiniDial::endEdit()
{
    CControl::endEdit(mAttachedProperty);
}

void Meruv_MiniDial::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    // Leaving the old parameter first also keeps the knob from being registered twice when the
    // same one is set again.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    mAttachedProperty = parameter;
    // Null is allowed and leaves the knob unbound; draw then paints nothing.
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

void Meruv_MiniDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    // Notifications about another parameter are left to the base class.
    if (parameter == nullptr || parameter != mAttachedProperty) {
        CControl::parameterChanged(parameter);
        return;
    }
    // The dirty flag is set directly on the owner thread only; other threads go through postDirty.
    if (isOwnerThread())
        setDirty(true);
    else
        postDirty();
}

void Meruv_MiniDial::draw(CDrawContext* context)
{
    // Cleared before the parameter is read, so a change arriving during the drawing marks the knob
    // again and is not lost.
    setDirty(false);
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (context == nullptr || parameter == nullptr)
        return;
    context->setFont(kNormalFont, mFontSize, 0);
    context->setFontColor(mTextColor);
    if ((mFlags & kDrawName) != 0) {
        const char* name = mLabel != nullptr ? mLabel : parameter->getParamLongName();
        context->drawString(name, mSize, true, (mFlags & kNameLeftAligned) != 0 ? kLeftText : kCenterText);
    }
    // The empty text keeps drawKnob from writing beside the knob; the value is placed below
    // according to the flags.
    drawKnob(mKnobRect, context, parameter, "", getEnabled());
    if ((mFlags & kDrawValue) != 0) {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        Tarsis::renderPropertyText(parameter, text, true, (mFlags & kValueWithUnit) != 0, true);
        // Set again because drawKnob has changed the font colour, to a faint one when disabled.
        context->setFontColor(kDisplayColor5);
        context->drawString(text, mSize, true, (mFlags & kValueLeftAligned) != 0 ? kLeftText : kCenterText);
    }
}

void drawKnob(CRect knob, CDrawContext* context, Tarsis::ParameterProperty* parameter, const char* text,
              bool enabled)
{
    if (context == nullptr || parameter == nullptr)
        return;
    const CColor colour = enabled ? kDisplayColor5 : kDisplayColor2;
    context->setFontColor(enabled ? kDisplayColor5 : kDisplayColor3);
    context->setFrameColor(colour);
    // Line width and font are put back at the end, but the colours are not, so callers set their
    // own afterwards.
    const double keptLineWidth = context->getLineWidth();
    float value = parameter->getCurrentValue_normalized();
    // A NaN or infinity would pass through the cosine and sine into the line's end point, so it is
    // shown as 0.
    if (!std::isfinite(value))
        value = 0.0f;

    if (parameter->getUnitType() == Tarsis::kUnitOnOff) {
        context->setFillColor(colour);
        // On from 0.5 upwards, the same threshold the mouse toggle uses. The fill is one pixel
        // smaller on each side than the frame.
        if (value >= 0.5f)
            context->drawRect(CRect(knob.left + 1.0, knob.top + 1.0, knob.right - 1.0, knob.bottom - 1.0),
                              kDrawFilled);
        context->setLineWidth(1.0);
        context->drawRect(knob, kDrawStroked);
    } else {
        context->setLineWidth(0.8);
        context->drawEllipse(knob, kDrawStroked);
        // Value 0.5 gives -0.3333 / -0.2122 = 1.571 rad, a pointer straight up.
        const double angle = (double(value) - kPointerValueAtZeroAngle) / kPointerValuePerRadian;
        const double radius = knob.width() / 2.0;
        // The radius comes from the width for both directions, so the pointer matches the outline
        // in a square rectangle.
        const double centreX = knob.left + 0.5 + radius;
        const double centreY = knob.top + 0.5 + radius;
        context->setLineWidth(2.5);
        context->line(centreX, centreY, centreX + radius * std::cos(angle),
                      centreY - radius * std::sin(angle));
    }
    context->setLineWidth(keptLineWidth);

    if (text != nullptr && text[0] != 0) {
        CFontDesc* keptFont = context->getFont();
        const double keptSize = context->getFontSize();
        const long keptStyle = keptFont != nullptr ? keptFont->getStyle() : 0;
        context->setFont(kNormalFont, 10.0, 0);
        // The text box starts 15 pixels from the knob's left edge and allows 12 pixels per
        // character, 36 for three.
        const double left = knob.left + 15.0;
        context->drawString(text, CRect(left, knob.top, left + 12.0 * double(std::strlen(text)), knob.bottom),
                            true, kLeftText);
        // Without an earlier font there is nothing to restore, and the normal font stays set.
        if (keptFont != nullptr)
            context->setFont(keptFont, keptSize, keptStyle);
    }
}

}   // namespace Meruv
