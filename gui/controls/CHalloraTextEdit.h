// A value box drawn as text alone, dimmed while it is disabled.
#pragma once

#include "Meruv_TextEdit.h"

namespace Meruv {

// No background and no frame: the text in the box's font, size and alignment (bold only for style
// 1), in its font colour, or in that colour at alpha kDisabledAlpha while the box is disabled.
class CHalloraTextEdit : public Meruv_TextEdit
{
public:
    static constexpr uint8_t kDisabledAlpha = 85;

    using Meruv_TextEdit::Meruv_TextEdit;

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CHalloraTextEdit(*this); }
    const char* getClassName() const override { return "CHalloraTextEdit"; }
    bool isTypeOf(const char* name) const override;
};

}   // namespace Meruv
