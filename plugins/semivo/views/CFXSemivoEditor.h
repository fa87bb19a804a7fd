// The Semivo's editor view: five knobs with value boxes, the whole-steps button and the
// anti-alias row of the system page.
#pragma once

#include "CFXGenericEditor.h"

namespace Semivo {

class CFXSemivo;

// The shared on/off image of the Semivo editors of the process (the whole-steps button).
extern Meruv::CBitmap* gOnOffButton;

// Made once by the effect (getEditor, main thread) and kept for its life. "PitchMod" has no
// control. Main thread.
class CFXSemivoEditor : public Meruv::CFXGenericEditor
{
public:
    static constexpr int kTransposeStepCount = 49;   // whole semitones over -24..24

    explicit CFXSemivoEditor(CFXSemivo* effect);
    ~CFXSemivoEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXSemivoEditor"; }
    int getNumSyspageViews() override { return 1; }
    // Index 0: a new anti-alias row, owned by the page it is added to.
    Meruv::CView* getSyspageView(int index) override;

    Meruv::CView* getTransposeDial() const { return mTransposeDial; }
    Meruv::CView* getStepsButton() const { return mStepsButton; }

protected:
    // createDial with the transpose knob's class; the knob and the box come back through the
    // pointers when they are not null. Nothing for a null parameter.
    void __create_dial(Meruv::CView** dial, Meruv::CView** valueBox, int x, int y, int textX, int textY,
                       Tarsis::ParameterProperty* parameter, bool snap, bool beatTime);

private:
    CFXSemivo* mSemivo;
    Meruv::CView* mTransposeDial = nullptr;
    Meruv::CView* mStepsButton = nullptr;
};

}   // namespace Semivo
