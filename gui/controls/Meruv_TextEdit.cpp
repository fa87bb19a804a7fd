// The value box: construction, the text parameter's string, and the platform text field's answers.
#include "Meruv_TextEdit.h"

#include <algorithm>
#include <cstring>

#include "CFrame.h"
#include "CViewHold.h"
#include "IOSTextEdit.h"
#include "ParameterProperty.h"

namespace Meruv {

Meruv_TextEdit::Meruv_TextEdit(const CRect& size, long tag, const char* text, CBitmap* background, long style,
                               Tarsis::ParameterProperty* parameter)
    : CTextEdit(size, nullptr, tag, background, style)
{
    setText(text);
    setWantsFocus(true);
    mMaxTextLen = 255;
    mAttachedProperty = parameter;
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

Meruv_TextEdit::Meruv_TextEdit(const Meruv_TextEdit& other)
    : CTextEdit(other), ITextEditCallback(other), mEditFontSize(other.mEditFontSize)
{
    std::memcpy(mText, other.mText, sizeof(mText));
    mMaxTextLen = other.mMaxTextLen;
    mAttachedProperty = other.mAttachedProperty;
    if (mAttachedProperty != nullptr)
        mAttachedProperty->AddListener(this, true);
}

Meruv_TextEdit::~Meruv_TextEdit()
{
    delete mPlatformTextEdit;
    mPlatformTextEdit = nullptr;
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
}

bool Meruv_TextEdit::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "Meruv_TextEdit") == 0) || CTextEdit::isTypeOf(name);
}

CView* Meruv_TextEdit::newCopy() const
{
    return new Meruv_TextEdit(*this);
}

void Meruv_TextEdit::prepareText()
{
    if (mAttachedProperty == nullptr || mAttachedProperty->getUnitType() != Tarsis::kUnitText)
        return;
    const char* text = static_cast<const char*>(mAttachedProperty->getDataPointer());
    if (text == nullptr)
        return;
    const size_t limit = mMaxTextLen < 0 ? 0 : std::min<size_t>(size_t(mMaxTextLen), sizeof(mText) - 1);
    const size_t length = strnlen(text, limit);
    std::memcpy(mText, text, length);
    mText[length] = 0;
}

CColor Meruv_TextEdit::textEditGetBackColor() const
{
    return mBackColor;
}

CColor Meruv_TextEdit::textEditGetFontColor() const
{
    return convertCColorNoAlpha(mFontColor);
}

float Meruv_TextEdit::textEditGetEditFontSize() const
{
    return float(mEditFontSize);
}

CHoriTxtAlign Meruv_TextEdit::textEditGetHoriTxtAlign() const
{
    return mHoriTxtAlign;
}

const char* Meruv_TextEdit::textEditGetText() const
{
    return mText;
}

CPoint Meruv_TextEdit::frameOrigin() const
{
    CPoint origin(0.0, 0.0);
    localToFrame(origin);
    return origin;
}

CRect Meruv_TextEdit::textEditGetSize() const
{
    CRect size = mSize;
    size.offset(frameOrigin());
    return size;
}

CRect Meruv_TextEdit::textEditGetVisibleSize() const
{
    CRect visible = getVisibleSize();
    visible.offset(frameOrigin());
    return visible;
}

CPoint Meruv_TextEdit::textEditGetTextInset() const
{
    return CPoint(0.0, 0.0);
}

void Meruv_TextEdit::textEditLooseFocus(bool commit)
{
    // Losing the focus may end in the box's release; keep it alive until this call is done.
    CObjectHold hold(this);
    mCommit = commit;
    if (mFrame != nullptr)
        mFrame->setFocusView(nullptr);
}

bool Meruv_TextEdit::textEditOnKeyDown(const MeruvKeyCode& keyCode)
{
    if (mFrame == nullptr)
        return false;
    MeruvKeyCode key = keyCode;
    return mFrame->onKeyDown(key) == 1;
}

void Meruv_TextEdit::convertPluginToWorld(CRect& rect)
{
    if (mFrame != nullptr)
        mFrame->convertPluginToWorld(rect);
}

}   // namespace Meruv
