// A value box drawn as text alone, dimmed while it is disabled.
#pragma once

#include "Meruv_TextEdit.h"

namespace Meruv {

// No background and no frame: the text as drawParamDisplayText draws it, dimmed while the box is
// disabled.
class CHalloraTextEdit : public Meruv_TextEdit
{
public:
    using Meruv_TextEdit::Meruv_TextEdit;

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CHalloraTextEdit(*this); }
    const char* getClassName() const override { return "CHalloraTextEdit"; }
    bool isTypeOf(const char* name) const override;
};

}   // namespace Meruv
