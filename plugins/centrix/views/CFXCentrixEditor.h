// The Centrix's editor view: the big mix knob, split frequency, stereo level, slope and listen.
#pragma once

#include "CFXGenericEditor.h"

namespace Centrix {
class CFXCentrix;
}

namespace Meruv {

// Five controls bound to the effect's parameters on the shell's background; they write their
// parameters and follow their notifications without code of the editor. The listen button's
// "OnOff_Button.png" is loaded by the first editor of the process and released by the last; while
// it is missing the button takes no presses and draws nothing.
//
// Main thread.
class CFXCentrixEditor : public CFXGenericEditor
{
public:
    explicit CFXCentrixEditor(Centrix::CFXCentrix* effect);
    ~CFXCentrixEditor() override;

    bool isTypeOf(const char* name) const override;
    // The effect owns one editor view (it holds the preset name): never copied.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXCentrixEditor"; }

private:
    void prepareControls();

    Centrix::CFXCentrix* mCentrix;
};

}   // namespace Meruv
