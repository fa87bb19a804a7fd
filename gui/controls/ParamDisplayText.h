// The plain drawing of value boxes and menus that show nothing but their text.
#pragma once

namespace Meruv {

class CDrawContext;
class CParamDisplay;

// The text in the control's font, size and style (bold or not), in its font colour with the alpha
// replaced by 85 while the control is disabled, aligned as the control is set, within its
// rectangle. No background, frame or pressed-state bitmap. A null text draws the empty text.
void drawParamDisplayText(CDrawContext* context, const CParamDisplay& control, const char* text);

}   // namespace Meruv
