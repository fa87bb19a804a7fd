// CPunchformTextEdit and CPunchformActionButton.
#include "CPunchformControls.h"

#include "CDrawContext.h"
#include "ParamDisplayText.h"

namespace Meruv {

// Draws value boxes as bare text and darkens disabled switches, each on top of what its base
// control already does.
void CPunchformTextEdit::draw(CDrawContext* context)
{
    drawParamDisplayText(context, *this, getText());
    setDirty(false);
}

void CPunchformTextEdit::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    Meruv_TextEdit::parameterChanged(parameter);
    if (isOwnerThread()) {
        setDirty(true);
    }
}

CRect CPunchformActionButton::getShadedRect() const
{
    if (mUseShadingRect) {
        return mShadingRect;
    }
    // A switch at (10, 10, 40, 30) is shaded over (12, 12, 35, 26).
    return CRect(mSize.left + 2.0, mSize.top + 2.0, mSize.right - 5.0, mSize.bottom - 4.0);
}

void CPunchformActionButton::draw(CDrawContext* context)
{
    Meruv_ActionButton::draw(context);
    // The base has drawn the face by now, so an enabled switch is left as it is.
    if (context == nullptr || getEnabled()) {
        return;
    }
    context->setFillColor(CColor{0, 0, 0, kShadingAlpha});
    context->drawRect(getShadedRect(), kDrawFilled);
}

}   // namespace Meruv
