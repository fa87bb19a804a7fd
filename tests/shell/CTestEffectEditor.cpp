// CTestEffectEditor: the test effect's knobs.
#include "CTestEffectEditor.h"

#include "CFontDesc.h"
#include "CTestEffect.h"
#include "CTextLabel.h"
#include "DisplayColors.h"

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

Meruv::CView* CTestEffectEditor::getSyspageView(int index)
{
    if (index != 0) {
        return nullptr;
    }
    // Below the limiter row, in the page's own coordinates.
    auto* row = new Meruv::CTextLabel(Meruv::CRect(175, 160, 525, 180), kSysPageText);
    row->setFont(Meruv::kNormalFont, 11);
    row->setFontColor(kDisplayColor5);
    row->setTransparency(true);
    return row;
}

}   // namespace ShellTest
