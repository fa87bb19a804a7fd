// CTestEffectEditor: the test effect's knobs.
#include "CTestEffectEditor.h"

#include "CTestEffect.h"

namespace ShellTest {

CTestEffectEditor::CTestEffectEditor(CTestEffect* effect) : CFXGenericEditor(effect)
{
    // Each value box centred under its 42-pixel knob.
    createDial(kGainKnobLeft, kKnobTop, kGainKnobLeft - 9, kBoxTop, effect->getParameterProperty(kGain), true,
               false);
    createDial(kMixKnobLeft, kKnobTop, kMixKnobLeft - 9, kBoxTop, effect->getParameterProperty(kMix), false,
               false);
    createDial(kModeKnobLeft, kKnobTop, kModeKnobLeft - 9, kBoxTop, effect->getParameterProperty(kMode),
               false, false);
}

}   // namespace ShellTest
