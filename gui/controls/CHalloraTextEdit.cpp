// CHalloraTextEdit: the text-only drawing.
#include "CHalloraTextEdit.h"

#include "CDrawContext.h"

#include <cstring>

namespace Meruv {

bool CHalloraTextEdit::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CHalloraTextEdit") == 0 || Meruv_TextEdit::isTypeOf(name));
}

void CHalloraTextEdit::draw(CDrawContext* context)
{
    if (context != nullptr) {
        context->setFont(getFont(), double(getFontSize()), getStyle() == 1 ? 1L : 0L);
        CColor colour = getFontColor();
        if (!getEnabled())
            colour.alpha = kDisabledAlpha;
        context->setFontColor(colour);
        context->drawString(getText(), mSize, true, getHoriAlign());
    }
    setDirty(false);
}

}   // namespace Meruv
