// Label: construction from arguments or a record, the attached parameter's long name, drawing.
#include "Meruv_Label.h"

#include <cstring>

#include "ParameterProperty.h"

namespace Meruv {
namespace {

// Lets only left and right through. Any other number in a record, for example 7, becomes centred
// text instead of an invalid enum value.
CHoriTxtAlign alignmentFromRecord(int alignment)
{
    if (alignment == kLeftText || alignment == kRightText)
        return CHoriTxtAlign(alignment);
    return kCenterText;
}

}   // namespace

CView* Meruv_Label::CInfo::createObject()
{
    mCreatedObject = new Meruv_Label(this);
    return mCreatedObject;
}

Meruv_Label::Meruv_Label(const CRect& size, const char* text, CBitmap* background, long style,
                         Tarsis::ParameterProperty* parameter)
    : CTextLabel(size, text, background, style), mLabelFont(kNormalFont), mLabelFontSize(10)
{
    CTextLabel::setFont(kNormalFont, 10);
    setHoriAlign(kLeftText);
    setDirty(true);
    // Attached last because the immediate notification runs parameterChanged, which replaces the
    // text on a label that must already be set up.
    if (parameter != nullptr)
        setAttachedProperty(parameter);
}

Meruv_Label::Meruv_Label(CInfo* info)
    : CTextLabel(info->getRect(), info->mText, info->mBitmap, info->mStyle),
      mLabelFont(info->mFont != nullptr ? info->mFont : kNormalFont), mLabelFontSize(info->mFontSize)
{
    setTransparency(info->mTransparent);
    CTextLabel::setFont(mLabelFont, mLabelFontSize);
    setFontColor(info->mTextColor);
    setHoriAlign(alignmentFromRecord(info->mAlignment));
    if (!info->mMouseEnabled)
        setMouseEnabled(false);
    // The record's parameter, listened to with immediate notification: its long name replaces
    // the record's text.
    if (info->mAttachedProperty != nullptr)
        setAttachedProperty(info->mAttachedProperty);
}

Meruv_Label::Meruv_Label(const Meruv_Label& other)
    : CTextLabel(other), mInfo(other.mInfo), mLabelFont(other.mLabelFont),
      mLabelFontSize(other.mLabelFontSize)
{
    // The copied record would otherwise still name the label made from the source's record as its
    // created object.
    mInfo.mCreatedObject = nullptr;
}

Meruv_Label::~Meruv_Label()
{
    // Unregisters first, so the parameter cannot notify a destroyed label.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    mAttachedProperty = nullptr;
}

bool Meruv_Label::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "Meruv_Label") == 0 || CTextLabel::isTypeOf(name));
}

CView* Meruv_Label::newCopy() const
{
    return new Meruv_Label(*this);
}

void Meruv_Label::setFont(CFontDesc* font, int size)
{
    CTextLabel::setFont(font, size);
    mLabelFont = font;
    mLabelFontSize = size;
}

// Leaves the old parameter before joining the new one, so the label listens to one at a time
// through this path. Null only detaches and leaves the current text showing.
void Meruv_Label::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    mAttachedProperty = parameter;
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

void Meruv_Label::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    // Off the owner thread nothing of the label is touched. The change is only posted, and
    // applyPostedChanges later reads the name afresh.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    // Only the attached parameter supplies the text; a notification from another one, or null,
    // goes to the base class.
    if (parameter != nullptr && parameter == mAttachedProperty)
        takeLongName();
    else
        CTextLabel::parameterChanged(parameter);
    setDirty(true);
}

void Meruv_Label::applyPostedChanges()
{
    CTextLabel::applyPostedChanges();
    // Runs after the base class, so the long name has the last word on the text.
    takeLongName();
}

void Meruv_Label::takeLongName()
{
    if (mAttachedProperty == nullptr)
        return;
    // Zeroed, so a parameter that writes no name gives an empty text rather than stray bytes.
    char name[128] = {};
    mAttachedProperty->getParamLongName(name);
    setText(name);
}

void Meruv_Label::draw(CDrawContext* context)
{
    drawText(context, getText(), nullptr);
    setDirty(false);
}

}   // namespace Meruv
