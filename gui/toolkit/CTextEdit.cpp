// Text edit: stored and shown text, converters and the click that starts editing.
#include "CTextEdit.h"

#include <cstring>

#include "CFrame.h"

namespace Meruv {
namespace {

// Copies at most 255 characters and always terminates the 256-byte destination.
void copyText(char* destination, const char* source)
{
    // The count stops at 255, so the NUL lands at index 255 at the latest: a 300-character source
    // is cut to 255 characters plus the terminator.
    const size_t length = strnlen(source, 255);
    // memmove, because without a converter setText may be given a pointer into mText itself, and
    // source and destination then overlap.
    std::memmove(destination, source, length);
    destination[length] = 0;
}

}   // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, CBitmap* background, long style)
    : CParamDisplay(size, background, style)
{
    mListener = listener;
    mTag = tag;
}

CTextEdit::CTextEdit(const CTextEdit& other)
    : CParamDisplay(other), mEditConvert(other.mEditConvert), mEditConvertWithData(other.mEditConvertWithData)
{
    setText(other.mText);
    mMaxTextLen = 255;
}

CTextEdit::~CTextEdit() = default;

bool CTextEdit::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CTextEdit") == 0 || CParamDisplay::isTypeOf(name));
}

CView* CTextEdit::newCopy() const
{
    return new CTextEdit(*this);
}

void CTextEdit::setText(const char* text)
{
    if (text == nullptr) {
        mText[0] = 0;
    } else {
        char converted[256] = {};
        if (mEditConvert != nullptr) {
            char input[256];
            // The converter takes a writable pointer, so it gets a copy, cut to 255 characters,
            // and the caller's text stays untouched.
            copyText(input, text);
            mEditConvert(input, converted);
            converted[255] = 0;
            text = converted;
        }
        if (std::strcmp(text, mText) != 0)
            copyText(mText, text);
    }
    setDirty(true);
}

void CTextEdit::getText(char* out) const
{
    if (out != nullptr)
        std::memcpy(out, mText, sizeof(mText));
}

void CTextEdit::setTextEditConvert(EditConvertWithData convert, void* userData)
{
    mEditConvertWithData = convert;
    // draw passes this same pointer to mStringConvertWithData, so setting it here changes what
    // that converter receives too.
    mUserData = userData;
}

void CTextEdit::setMaxTextLen(int length)
{
    mMaxTextLen = length > 254 ? 254 : length;
}

void CTextEdit::setViewSize(const CRect& rect, bool invalid)
{
    // Calls the CView version directly, so a resize does only what the base view does.
    CView::setViewSize(rect, invalid);
}

void CTextEdit::draw(CDrawContext* context)
{
    char shown[256] = {};
    // The first converter set wins, in this order: edit with data, edit, value with data, value.
    // The edit converters read mText and leave the result in shown only.
    if (mEditConvertWithData != nullptr) {
        mEditConvertWithData(mText, shown, mUserData);
    } else if (mEditConvert != nullptr) {
        mEditConvert(mText, shown);
    } else if (mStringConvertWithData != nullptr) {
        mStringConvertWithData(float(mValue), shown, mUserData);
        shown[255] = 0;
        // Written back so that getText answers the text last drawn from the value.
        copyText(mText, shown);
    } else if (mStringConvert != nullptr) {
        mStringConvert(float(mValue), shown);
        shown[255] = 0;
        copyText(mText, shown);
    } else {
        copyText(shown, mText);
    }
    shown[255] = 0;
    drawText(context, shown, nullptr);
    setDirty(false);
}

int64_t CTextEdit::onMouseDown(const CPoint&, int64_t buttons)
{
    if ((buttons & kLButton) == 0)
        return kMouseDownNoTarget;
    // A click while this view already has the focus must not begin a second edit gesture.
    if (mFrame != nullptr && mFrame->getFocusView() == this)
        return kMouseDownNoTarget;
    if ((mStyle & kDoubleClickStyle) != 0 && (buttons & kDoubleClick) == 0)
        return kMouseDownNoTarget;
    // The gesture begins before takeFocus, so a field opened there already finds the edit under
    // way.
    beginEdit();
    takeFocus();
    return kMouseDownTakenNoCapture;
}

}   // namespace Meruv
