// The veiling value box and button.
#include "VelumbraControls.h"

#include "CDrawContext.h"

#include <cmath>

using namespace Meruv;

namespace Velumbra {

namespace {

// Both controls call this after their base has drawn, so the black lies over the finished picture.
void drawVeil(CDrawContext* context, const CRect& rect, float radius)
{
    context->setLineWidth(0.0);
    context->setFillColor(CColor{0, 0, 0, kVeilAlpha});
    context->drawRoundRect(rect, radius, kDrawFilled);
}

}   // namespace

CFXTessivarTextEdit::CFXTessivarTextEdit(const CRect& size, long tag, const char* text, CBitmap* background,
                                         long style, Tarsis::ParameterProperty* parameter)
    : Meruv_TextEdit(size, tag, text, background, style, parameter)
{}

// The base paints first, as it would otherwise cover the veil. The rectangle is read at each draw,
// so the veil follows the current view size.
void CFXTessivarTextEdit::draw(CDrawContext* context)
{
    Meruv_TextEdit::draw(context);
    if (context != nullptr && !getEnabled())
        drawVeil(context, getViewSize(), 2.0f);
}

// The veil is worked out once, from the size given here. Flooring, then moving half a unit
// inwards, puts each edge on a half coordinate: left 10.3 with inset 2 gives 12.5, right 50 gives
// 47.5.
CFXTessivarActionButton::CFXTessivarActionButton(const CRect& size, Tarsis::ParameterProperty* parameter,
                                                 CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed,
                                                 CPoint inset)
    : Meruv_ActionButton(size, parameter, bitmap, frameHeight, fade, fadeSpeed),
      mVeil(std::floor(size.left + inset.x) + 0.5, std::floor(size.top + inset.y) + 0.5,
            std::floor(size.right - inset.x) - 0.5, std::floor(size.bottom - inset.y) - 0.5)
{}

void CFXTessivarActionButton::draw(CDrawContext* context)
{
    Meruv_ActionButton::draw(context);
    if (context != nullptr && !getEnabled())
        drawVeil(context, mVeil, 4.0f);
}

}   // namespace Velumbra
