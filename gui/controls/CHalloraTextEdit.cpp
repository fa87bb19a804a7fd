// CHalloraTextEdit: the text-only drawing.
#include "CHalloraTextEdit.h"

#include "ParamDisplayText.h"

#include <cstring>

namespace Meruv {

// Draws the box's text through drawParamDisplayText() and clears the dirty flag afterwards; type
// queries are matched here first, then passed to the base class.
bool CHalloraTextEdit::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CHalloraTextEdit") == 0 || Meruv_TextEdit::isTypeOf(name));
}

void CHalloraTextEdit::draw(CDrawContext* context)
{
    drawParamDisplayText(context, *this, getText());
    setDirty(false);
}

}   // namespace Meruv
