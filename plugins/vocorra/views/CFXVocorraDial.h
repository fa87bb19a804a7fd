// The Vocorra's small arc knob without texts (Time Offset).
#pragma once

#include "Meruv_AnimKnob.h"

namespace Vocorra {

// Arcs on the rectangle inset by 4: background 4 pixels wide, value 3. Main thread.
class CFXVocorraDial : public Meruv::Meruv_AnimKnob
{
public:
    CFXVocorraDial(const Meruv::CRect& rect, Meruv::CControlListener* listener, long tag,
                   Tarsis::ParameterProperty* parameter, bool bipolar);

    void draw(Meruv::CDrawContext* context) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXVocorraDial"; }

private:
    Meruv::CRect mInner;
    bool mBipolar;
};

}   // namespace Vocorra
