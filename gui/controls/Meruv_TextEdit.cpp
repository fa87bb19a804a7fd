// The value box: construction, the parameter's text, drawing and the platform text field's answers.
#include "Meruv_TextEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CFontDesc.h"
#include "CFrame.h"
#include "CViewHold.h"
#include "IOSTextEdit.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

namespace Meruv {

// Builds the box from this description and also keeps it in mCreatedObject. The box then follows
// its parameter: a notification leads to applyParameterText(), at once on the owner thread or by
// way of a posted change, and that fills the text which draw() and the platform text field read.
CView* Meruv_TextEdit::CInfo::createObject()
{
    mCreatedObject = new Meruv_TextEdit(this);
    return mCreatedObject;
}

// A null info is allowed and gives an empty rectangle, tag 0 and the default settings.
Meruv_TextEdit::Meruv_TextEdit(CInfo* info)
    : CTextEdit(info != nullptr ? info->getRect() : CRect(), nullptr, info != nullptr ? info->mTag : 0,
                nullptr, 0)
{
    setWantsFocus(true);
    if (info == nullptr)
        return;
    mShowUnit = info->mShowUnit;
    mTwoLines = info->mTwoLines;
    mPrecise = info->mPrecise;
    mDraggable = info->mDraggable;
    mEditFontSize = info->mEditFontSize;
    CTextEdit::setMaxTextLen(info->mMaxTextLen);
    setEditable(info->mMouseEnabled);
    setFont(info->mFont != nullptr ? info->mFont : kNormalFont, info->mFontSize);
    setHoriAlign(CHoriTxtAlign(info->mAlignment));
    setFontColor(info->mFontColor);
    setBackColor(info->mBackColor);
    // Attached after the text settings, because AddListener() notifies at once and the first text
    // is already rendered with the unit, precision and length limit set above.
    mAttachedProperty = info->mAttachedProperty;
    if (mAttachedProperty != nullptr)
        mAttachedProperty->AddListener(this, true);
    setVisibleProperty(info->mVisibleProperty);
}

// The given text is set first, so an attached parameter's text replaces it straight away.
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
    : CTextEdit(other), ITextEditCallback(other), mEditFontSize(other.mEditFontSize),
      mDraggable(other.mDraggable), mShowUnit(other.mShowUnit), mTwoLines(other.mTwoLines),
      mPrecise(other.mPrecise), mShowName(other.mShowName), mRange(other.mRange),
      mZoomFactor(other.mZoomFactor)
{
    std::memcpy(mText, other.mText, sizeof(mText));
    mMaxTextLen = other.mMaxTextLen;
    mFontSize = other.mFontSize;
    mMouseEnabled = other.mMouseEnabled;
    mMouseableArea = other.mMouseableArea;
    // The copy follows the same parameter but registers as a listener of its own, matching the
    // ForgetListener() in its own destructor.
    mAttachedProperty = other.mAttachedProperty;
    if (mAttachedProperty != nullptr)
        mAttachedProperty->AddListener(this, true);
}

Meruv_TextEdit::~Meruv_TextEdit()
{
    // The platform field calls back into this box, so it is closed while the box is still whole.
    closeTextField();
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

void Meruv_TextEdit::setEditable(bool editable)
{
    setMouseEnabled(editable);
    // A box that is not editable gets an empty mouse area as well as disabled mouse input.
    setMouseableArea(editable ? mSize : CRect());
}

void Meruv_TextEdit::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    // Sits between forgetting the old parameter and listening to the new one, so the immediate
    // notification arrives after the base class has taken the parameter over.
    CControl::setAttachedProperty(parameter);
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

void Meruv_TextEdit::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    if (parameter == mAttachedProperty) {
        // On another thread the text is not touched; the change is posted and applyPostedChanges()
        // renders it later.
        if (isOwnerThread())
            applyParameterText();
        else
            postChange();
    }
    // The same parameter may also show or enable the box.
    CControl::parameterChanged(parameter);
}

void Meruv_TextEdit::applyPostedChanges()
{
    CControl::applyPostedChanges();
    applyParameterText();
}

// Owner thread only, since it replaces the text that is drawn. Without a parameter it changes
// nothing, so the setters below can call it at any time.
void Meruv_TextEdit::applyParameterText()
{
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (parameter == nullptr)
        return;
    mValue = parameter->getCurrentValue_normalized();
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    if (parameter->getUnitType() == Tarsis::kUnitText) {
        // A text parameter without a string yet leaves the text as it is.
        const char* string = static_cast<const char*>(parameter->getDataPointer());
        if (string == nullptr) {
            setDirty(true);
            return;
        }
        // A negative limit counts as 0, and the last byte of the zeroed buffer is never written,
        // so the text stays terminated.
        const size_t limit = std::min<size_t>(size_t(std::max(mMaxTextLen, 0)), sizeof(text) - 1);
        std::memcpy(text, string, strnlen(string, limit));
    } else {
        // In two-line mode the unit is left out of the text, because draw() puts it on the lower
        // line.
        Tarsis::renderPropertyText(parameter, text, !mShowName, mShowUnit && !mTwoLines, mPrecise);
        text[sizeof(text) - 1] = 0;
    }
    setText(text);   // converts, replaces only a different text, marks the box dirty
}

// This and the three setters after it render again at once, without waiting for the parameter's
// next notification.
void Meruv_TextEdit::setRenderDigits(bool precise)
{
    mPrecise = precise;
    applyParameterText();
}

void Meruv_TextEdit::setShowUnit(bool show)
{
    mShowUnit = show;
    applyParameterText();
}

void Meruv_TextEdit::setTwoLines(bool twoLines)
{
    mTwoLines = twoLines;
    applyParameterText();
}

void Meruv_TextEdit::setShowName(bool show)
{
    mShowName = show;
    applyParameterText();
}

// Copies a text parameter's string straight into mText, past setText(), so this method does not
// mark the box dirty. With a limit of 10, a string of 25 bytes is cut to 10 and the terminator
// goes to index 10.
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

void Meruv_TextEdit::draw(CDrawContext* context)
{
    if (context != nullptr) {
        // Only a face of exactly kBoldFace is passed on; any other face is drawn plain.
        context->setFont(mFontId, double(mFontSize), mTxtFace == kBoldFace ? long(kBoldFace) : 0L);
        context->setFontColor(mFontColor);
        if (!mTwoLines) {
            context->drawString(mText, mSize, true, mHoriTxtAlign);
        } else {
            // A font size of 11 gives 5: the value moves up by 5 and the unit down by 5.
            const double half = std::floor(double(mFontSize) / 2.0);
            CRect upper(mSize);
            upper.offset(0.0, -half);
            context->drawString(mText, upper, true, mHoriTxtAlign);
            if (mAttachedProperty != nullptr) {
                CRect lower(mSize);
                lower.offset(0.0, half);
                context->drawString(mAttachedProperty->getUnitName(), lower, true, mHoriTxtAlign);
            }
        }
    }
    setDirty(false);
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

// Position of the box's local zero point in the frame; both rectangles given to the text field are
// shifted by it and so share one coordinate system.
CPoint Meruv_TextEdit::frameOrigin() const
{
    CPoint origin(0.0, 0.0);
    localToFrame(origin);
    return origin;
}

CRect Meruv_TextEdit::textEditGetSize() const
{
    CRect size = mSize;
    // With an origin of (100, 40), a box at (10, 5) is reported at (110, 45).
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
    // Set before the focus is dropped, because whatever ends the edit runs inside setFocusView()
    // and must already find the decision.
    mCommit = commit;
    if (mFrame != nullptr)
        mFrame->setFocusView(nullptr);
}

bool Meruv_TextEdit::textEditOnKeyDown(const MeruvKeyCode& keyCode)
{
    if (mFrame == nullptr)
        return false;
    // The frame gets a copy, so the caller's key code stays unchanged. Only an answer of 1 counts
    // as handled.
    MeruvKeyCode key = keyCode;
    return mFrame->onKeyDown(key) == 1;
}

void Meruv_TextEdit::convertPluginToWorld(CRect& rect)
{
    // Without a frame the rectangle is left as it came.
    if (mFrame != nullptr)
        mFrame->convertPluginToWorld(rect);
}

}   // namespace Meruv
