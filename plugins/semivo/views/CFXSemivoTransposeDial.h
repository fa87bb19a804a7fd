// The Semivo's transpose knob: whole semitones while the whole-steps switch is on.
#pragma once

#include "Meruv_AnimKnob.h"

namespace Semivo {

// A knob of the normal filmstrip that also listens to a whole-steps parameter: while it is on the
// knob moves in steps (49 over -24..24: whole semitones), and switching it on rounds the stored
// transpose to the nearest whole semitone, halves away from zero. Switching it off keeps the value.
// Threads: as the knob's (the steps parameter may change on the audio thread under automation).
class CFXSemivoTransposeDial : public Meruv::Meruv_AnimKnob
{
public:
    explicit CFXSemivoTransposeDial(Meruv::Meruv_AnimKnob::CInfo* info);
    ~CFXSemivoTransposeDial() override;
    CFXSemivoTransposeDial(const CFXSemivoTransposeDial&) = delete;
    CFXSemivoTransposeDial& operator=(const CFXSemivoTransposeDial&) = delete;

    Meruv::CView* newCopy() const override { return nullptr; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Nothing for a null parameter. The knob takes the switch's present state without changing the
    // stored transpose; later changes of the switch round it as described above.
    void setUseStepsParameter(Tarsis::ParameterProperty* steps, int count);

    // The nearest whole number, halves away from zero.
    static float wholeSemitones(float value);

private:
    Tarsis::ParameterProperty* mStepsParameter = nullptr;
};

}   // namespace Semivo
