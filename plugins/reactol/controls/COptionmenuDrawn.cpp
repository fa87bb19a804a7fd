// Drawn option menu: geometry, caption and button drawing, the button's press.
#include "COptionmenuDrawn.h"

#include <cstring>

#include "CFontDesc.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "ParameterProperty.h"
#include "ReactolPixelSnap.h"

namespace Reactol {

using Meruv::CRect;

// Splits the control's rectangle into a caption and a button, and leaves the menu itself to
// COptionMenu. The constructor fixes both rectangles once; draw() paints into them, and
// onMouseDown() tests presses against the same button rectangle. The label is taken from the
// menu's current item at each draw.
COptionmenuDrawn::COptionmenuDrawn(const CRect& size, Tarsis::ParameterProperty* parameter,
                                   const char* caption, const char** names, int count)
    : COptionMenu(size, parameter, names, count)
{
    // At most 63 characters are copied; the last byte stays zero from the member's initialiser and
    // ends the text.
    std::strncpy(mCaption, caption != nullptr ? caption : "", kCaptionCapacity - 1);
    // The check style is added to the bits the base class has already set.
    setStyle(getStyle() | Meruv::kCheckStyle);
    if (parameter != nullptr)
        setValue(parameter->getCurrentValue());
    const float captionWidth = 0.6f * float(size.width());
    mCaptionRect = snappedRect(CRect(size.left, size.top, size.left + captionWidth, size.bottom));
    // Before snapping, a 200 x 20 control at the origin has its button from (120, 3) to (200, 17).
    mButtonRect = snappedRect(CRect(size.left + captionWidth, size.top + 0.15 * size.height(), size.right,
                                    size.top + 0.85 * size.height()));
}

void COptionmenuDrawn::draw(Meruv::CDrawContext* context)
{
    setDirty(false);
    if (context == nullptr)
        return;
    context->setFont(Meruv::kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor3);
    context->drawString(mCaption, mCaptionRect, true, Meruv::kCenterText);
    // Without a current item the button is drawn with an empty label.
    const Meruv::CMenuItem* current = getCurrent();
    drawRoundLabelButton(context, mButtonRect, current != nullptr ? current->getTitle() : "", false, false,
                         true);
}

int64_t COptionmenuDrawn::onMouseDown(const Meruv::CPoint& where, int64_t buttons)
{
    const bool onButton = where.x >= mButtonRect.left && where.x <= mButtonRect.right &&
                          where.y >= mButtonRect.top && where.y <= mButtonRect.bottom;
    if (!onButton)
        return Meruv::kMouseDownNoTarget;
    return COptionMenu::onMouseDown(where, buttons);
}

}   // namespace Reactol
