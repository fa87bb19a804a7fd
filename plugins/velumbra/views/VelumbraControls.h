// The value box and button of the Velumbra editor that veil themselves while disabled.
#pragma once

#include "Meruv_ActionButton.h"
#include "Meruv_TextEdit.h"

namespace Velumbra {

// The veil laid over a disabled control: black at alpha 120.
constexpr uint8_t kVeilAlpha = 120;

// A value box that draws a dark rounded veil (radius 2) over its whole rectangle while disabled.
class CFXTessivarTextEdit : public Meruv::Meruv_TextEdit
{
public:
    CFXTessivarTextEdit(const Meruv::CRect& size, long tag, const char* text, Meruv::CBitmap* background,
                        long style, Tarsis::ParameterProperty* parameter);
    void draw(Meruv::CDrawContext* context) override;
};

// A button that draws a dark rounded veil (radius 4) while disabled, inset from its rectangle by
// inset.x left and right and inset.y top and bottom, on pixel centres.
class CFXTessivarActionButton : public Meruv_ActionButton
{
public:
    CFXTessivarActionButton(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter,
                            Meruv::CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed,
                            Meruv::CPoint inset);
    void draw(Meruv::CDrawContext* context) override;

    const Meruv::CRect& getVeilRect() const { return mVeil; }

private:
    Meruv::CRect mVeil;
};

}   // namespace Velumbra
