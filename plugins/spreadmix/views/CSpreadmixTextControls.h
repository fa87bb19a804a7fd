// The Spreadmix's value boxes and slope menu: their text only, dimmed while disabled.
#pragma once

#include "COptionMenu.h"
#include "Meruv_TextEdit.h"

namespace Meruv {

// A value box that draws its text and nothing else (drawParamDisplayText).
class CSpreadmixTextEdit : public Meruv_TextEdit
{
public:
    using Meruv_TextEdit::Meruv_TextEdit;

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CSpreadmixTextEdit(*this); }
};

// A menu that shows the title of its current entry as the value boxes show their text, without
// the pressed-state bitmap.
class CSpreadmixOptionMenu : public COptionMenu
{
public:
    using COptionMenu::COptionMenu;

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CSpreadmixOptionMenu(*this); }
};

}   // namespace Meruv
