// CSpreadmixTextEdit and CSpreadmixOptionMenu: their text through the shared plain drawing.
#include "CSpreadmixTextControls.h"

#include "CMenuItem.h"
#include "ParamDisplayText.h"

namespace Meruv {

void CSpreadmixTextEdit::draw(CDrawContext* context)
{
    drawParamDisplayText(context, *this, getText());
    setDirty(false);
}

void CSpreadmixOptionMenu::draw(CDrawContext* context)
{
    const CMenuItem* current = getCurrent();
    drawParamDisplayText(context, *this, current != nullptr ? current->getTitle() : "");
    setDirty(false);
}

}   // namespace Meruv
