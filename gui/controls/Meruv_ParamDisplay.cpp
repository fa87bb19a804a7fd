// Parameter readout: follows the attached parameter and draws its value text.
#include "Meruv_ParamDisplay.h"

#include <cmath>
#include <cstring>

#include "ParameterProperty.h"
#include "ParameterValueText.h"

namespace Meruv {

// Starts with an empty text and no parameter. After construction the text changes only in
// renderText(), reached directly from parameterChanged() on the owner thread, or through
// postChange() and applyPostedChanges() from another one.
Meruv_ParamDisplay::Meruv_ParamDisplay(const CRect& size, CBitmap* background, long style)
    : CParamDisplay(size, background, style)
{}

Meruv_ParamDisplay::Meruv_ParamDisplay(const Meruv_ParamDisplay& other)
    : CParamDisplay(other), mPrecise(other.mPrecise), mUnitsInSecondLine(other.mUnitsInSecondLine),
      mRenderUnits(other.mRenderUnits)
{
    std::memcpy(mText, other.mText, sizeof(mText));
}

Meruv_ParamDisplay::~Meruv_ParamDisplay()
{
    // Without this the parameter would go on notifying a destroyed display.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    // The base destructor runs after this one and then finds no parameter left.
    mAttachedProperty = nullptr;
}

bool Meruv_ParamDisplay::isTypeOf(const char* name) const
{
    // The null test comes first because strcmp needs a valid string.
    return name != nullptr && (std::strcmp(name, "Meruv_ParamDisplay") == 0 || CParamDisplay::isTypeOf(name));
}

CView* Meruv_ParamDisplay::newCopy() const
{
    return new Meruv_ParamDisplay(*this);
}

void Meruv_ParamDisplay::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    // Has to be set before AddListener(), whose immediate notification reaches parameterChanged();
    // with the old pointer still in place the new parameter would be treated as a foreign one.
    mAttachedProperty = parameter;
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

void Meruv_ParamDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mAttachedProperty) {
        CParamDisplay::parameterChanged(parameter);
        return;
    }
    if (isOwnerThread())
        renderText();
    else
        postChange();
}

void Meruv_ParamDisplay::applyPostedChanges()
{
    CParamDisplay::applyPostedChanges();
    // The parameter may have been detached between the post and this tick.
    if (mAttachedProperty != nullptr)
        renderText();
}

void Meruv_ParamDisplay::renderText()
{
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (parameter == nullptr)
        return;
    if (parameter->getUnitType() == Tarsis::kUnitText) {
        // A text parameter shows its string as it is; a parameter without one shows nothing.
        const char* text = static_cast<const char*>(parameter->getDataPointer());
        // At most 255 bytes are taken, which leaves room for the terminator; a null string counts
        // as length 0 and is never passed to memcpy.
        const size_t length = text != nullptr ? strnlen(text, kTextSize - 1) : 0;
        if (length > 0)
            std::memcpy(mText, text, length);
        mText[length] = 0;
    } else {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        // The unit is left out here when it has its own line, since draw() then writes it below
        // the value.
        Tarsis::renderPropertyText(parameter, text, true, mRenderUnits && !mUnitsInSecondLine, mPrecise);
        const size_t length = strnlen(text, kTextSize - 1);
        std::memcpy(mText, text, length);
        mText[length] = 0;
    }
    setDirty(true);
}

void Meruv_ParamDisplay::draw(CDrawContext* context)
{
    setDirty(false);
    if (!getTransparency()) {
        // Edges on pixel centres, as the outline and fill of the toolkit's boxes are drawn.
        const CRect box(std::floor(mSize.left) + 0.5, std::floor(mSize.top) + 0.5,
                        std::floor(mSize.right) + 0.5, std::floor(mSize.bottom) + 0.5);
        context->setFillColor(mBackColor);
        context->drawRect(box, kDrawFilled);
    }
    context->setFont(mFontId, double(mFontSize), long(mTxtFace));
    context->setFontColor(mFontColor);
    if (!mUnitsInSecondLine) {
        context->drawString(mText, mSize, true, mHoriTxtAlign);
        return;
    }
    // Rounded down to whole pixels: a font size of 11 moves the value up by 5 and the unit down by
    // 5.
    const int halfLine = mFontSize / 2;
    CRect valueRect(mSize);
    valueRect.offset(0, -halfLine);
    context->drawString(mText, valueRect, true, mHoriTxtAlign);
    CRect unitRect(mSize);
    unitRect.offset(0, halfLine);
    const char* unit = mAttachedProperty != nullptr ? mAttachedProperty->getUnitName() : "";
    context->drawString(unit != nullptr ? unit : "", unitRect, true, mHoriTxtAlign);
}

}   // namespace Meruv
