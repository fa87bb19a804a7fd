// CFXSemivoTransposeDial: the whole-steps switch on the transpose knob.
#include "CFXSemivoTransposeDial.h"

#include "ParameterProperty.h"

#include <cmath>

namespace Semivo {

// Extends the knob to follow a second parameter beside the one it is attached to.
// setUseStepsParameter registers it as a listener, parameterChanged tells the two apart, and the
// destructor unregisters it so that the parameter keeps no pointer to a dead knob.
CFXSemivoTransposeDial::CFXSemivoTransposeDial(Meruv::Meruv_AnimKnob::CInfo* info)
    : Meruv::Meruv_AnimKnob(info)
{}

CFXSemivoTransposeDial::~CFXSemivoTransposeDial()
{
    if (mStepsParameter) {
        mStepsParameter->ForgetListener(this);
    }
}

float CFXSemivoTransposeDial::wholeSemitones(float value)
{
    // Adding the half before truncating rounds: 2.6 gives trunc(3.1) = 3, where the engine's
    // snapToWholeStep gives 2.
    return value < 0.0f ? std::trunc(value - 0.5f) : std::trunc(value + 0.5f);
}

void CFXSemivoTransposeDial::setUseStepsParameter(Tarsis::ParameterProperty* steps, int count)
{
    if (!steps) {
        return;
    }
    mStepsParameter = steps;
    setNumSteps(count);
    setUseSteps(steps->getCurrentValue() > 0.5f);
    steps->AddListener(this, false);
}

void CFXSemivoTransposeDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (!parameter || parameter != mStepsParameter) {
        Meruv::Meruv_AnimKnob::parameterChanged(parameter);
        return;
    }
    const bool on = parameter->getCurrentValue() > 0.5f;
    setUseSteps(on);
    if (Tarsis::ParameterProperty* transpose = getAttachedProperty()) {
        const float value = transpose->getCurrentValue();
        transpose->setValue(on ? wholeSemitones(value) : value);
    }
}

}   // namespace Semivo
