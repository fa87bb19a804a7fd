// Text label: the owned text buffer and its drawing.
#include "CTextLabel.h"

#include <cstring>

namespace Meruv {
namespace {

constexpr long kInitialCapacity = 255;

char* newZeroedText(long capacity)
{
    return new char[size_t(capacity) + 1]();
}

}   // namespace

CTextLabel::CTextLabel(const CRect& size, const char* text, CBitmap* background, long style)
    : CParamDisplay(size, background, style), mText(newZeroedText(kInitialCapacity)),
      mCapacity(kInitialCapacity)
{
    setText(text);
}

CTextLabel::CTextLabel(const CTextLabel& other) : CParamDisplay(other)
{
    // The text as the source shows it (a subclass may answer another text than the stored one).
    const char* text = other.getText() != nullptr ? other.getText() : "";
    const long length = long(std::strlen(text));
    mCapacity = 2 * length;
    mText = newZeroedText(mCapacity);
    std::memcpy(mText, text, size_t(length));
    setDirty(true);
}

CTextLabel::~CTextLabel()
{
    delete[] mText;
}

bool CTextLabel::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CTextLabel") == 0 || CParamDisplay::isTypeOf(name));
}

CView* CTextLabel::newCopy() const
{
    return new CTextLabel(*this);
}

void CTextLabel::setText(const char* text)
{
    if (text != nullptr) {
        const long length = long(std::strlen(text));
        if (length > mCapacity) {
            delete[] mText;
            mCapacity = 2 * length;
            mText = newZeroedText(mCapacity);
        }
        // The old text may be longer than the new one: copy the terminator too.
        std::memcpy(mText, text, size_t(length) + 1);
    }
    setDirty(true);
}

void CTextLabel::draw(CDrawContext* context)
{
    drawText(context, mText, nullptr);
    setDirty(false);
}

}   // namespace Meruv
