// CFXVocorraLabel: one centred text.
#include "CFXVocorraLabel.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"

namespace Vocorra {

// Draws one fixed string centred over the whole view rectangle and takes no mouse input; a null
// text becomes an empty string, so drawing has a string to work with.
CFXVocorraLabel::CFXVocorraLabel(const Meruv::CRect& rect, const char* text)
    : Meruv::CView(rect), mText(text ? text : "")
{
    setTransparency(true);
    setMouseEnabled(false);
}

void CFXVocorraLabel::draw(Meruv::CDrawContext* context)
{
    context->setFont(Meruv::kNormalFont, 10.0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mText.c_str(), mSize, true, Meruv::kCenterText);
    setDirty(false);
}

}   // namespace Vocorra
