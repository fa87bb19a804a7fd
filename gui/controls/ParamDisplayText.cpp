// drawParamDisplayText: font, colour and alignment of the control, the text in its rectangle.
#include "ParamDisplayText.h"

#include "CDrawContext.h"
#include "CParamDisplay.h"

namespace Meruv {

namespace {

constexpr uint8_t kDisabledTextAlpha = 85;

}   // namespace

void drawParamDisplayText(CDrawContext* context, const CParamDisplay& control, const char* text)
{
    if (context == nullptr) {
        return;
    }
    context->setFont(control.getFont(), double(control.getFontSize()),
                     control.getTxtFace() == kBoldFace ? long(kBoldFace) : 0L);
    CColor colour = control.getFontColor();
    if (!control.getEnabled()) {
        colour.alpha = kDisabledTextAlpha;
    }
    context->setFontColor(colour);
    context->drawString(text != nullptr ? text : "", control.getViewSize(), true, control.getHoriAlign());
}

}   // namespace Meruv
