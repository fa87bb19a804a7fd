// CFXSemivoEditor: the layout and the shared on/off image.
#include "CFXSemivoEditor.h"

#include "CAdditionalSystemPageView.h"
#include "CFXSemivo.h"
#include "CFXSemivoTransposeDial.h"
#include "Meruv_ActionButton.h"
#include "Meruv_TextEdit.h"
#include "ParameterProperty.h"

#include <cstring>

using namespace Meruv;

namespace Semivo {

// Lays out the knobs, value boxes and whole-steps button, and hands the system page its extra row.
// The constructor takes this shared image before making the button that draws with it, and the
// destructor gives it back after the views are gone. The transpose knob and the button are not
// linked directly: both are given the same whole-steps parameter, and the knob listens to it.
CBitmap* gOnOffButton = nullptr;

namespace {

const CRect kStepsButton(184, 161, 216, 190);
constexpr double kButtonInset = 8.0;   // the button reacts in its inner 16 x 13

}   // namespace

CFXSemivoEditor::CFXSemivoEditor(CFXSemivo* effect) : CFXGenericEditor(effect), mSemivo(effect)
{
    openResources();
    takeGlobalBitmap(&gOnOffButton, "OnOff_Button.png");
    closeResources();
    const auto parameter = [effect](int id) { return effect ? effect->getParameterProperty(id) : nullptr; };

    __create_dial(&mTransposeDial, nullptr, 178, 116, 216, 168, parameter(kTranspose), false, false);
    // Stays null when the effect, the parameter or the knob image is missing. The cast below holds
    // because __create_dial stores a CFXSemivoTransposeDial here and no other class.
    if (mTransposeDial) {
        static_cast<CFXSemivoTransposeDial*>(mTransposeDial)
            ->setUseStepsParameter(parameter(kTransposeSteps), kTransposeStepCount);
    }
    createDial(168, 243, 210, 225, parameter(kFine), false, false);
    createDial(478, 116, 422, 168, parameter(kGrainSize), false, false);
    createDial(488, 243, 428, 225, parameter(kFeedback), false, false);
    createBIGDial(279, 142, 319, 267, parameter(kMix), false);
    if (Tarsis::ParameterProperty* steps = parameter(kTransposeSteps); steps && gOnOffButton) {
        auto* button = new Meruv_ActionButton(kStepsButton, steps, gOnOffButton, 29, true, 1.0f);
        button->setMouseableArea(CRect(kStepsButton.left + kButtonInset, kStepsButton.top + kButtonInset,
                                       kStepsButton.right - kButtonInset,
                                       kStepsButton.bottom - kButtonInset));
        addView(button);
        mStepsButton = button;
    }
}

CFXSemivoEditor::~CFXSemivoEditor()
{
    // The knobs and the button use the image: they go first.
    removeAll(true);
    // Cleared so that the getters hold no pointer to a removed view.
    mTransposeDial = nullptr;
    mStepsButton = nullptr;
    releaseGlobalBitmap(&gOnOffButton);
}

bool CFXSemivoEditor::isTypeOf(const char* name) const
{
    // The null test comes first because strcmp must not get a null; other names go on to the base
    // class.
    return name && (std::strcmp(name, "CFXSemivoEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

CView* CFXSemivoEditor::getSyspageView(int index)
{
    return index == 0 ? new CAdditionalSystemPageView(mSemivo) : nullptr;
}

// Without the knob image the value box is still made, but the dial pointer is left unwritten, so
// the caller must set it to null beforehand.
void CFXSemivoEditor::__create_dial(CView** dial, CView** valueBox, int x, int y, int textX, int textY,
                                    Tarsis::ParameterProperty* parameter, bool snap, bool beatTime)
{
    if (!parameter) {
        return;
    }
    if (gNormalDial) {
        Meruv_AnimKnob::CInfo info;
        fillKnobInfo(info, x, y, parameter, gNormalDial, kNormalDialFrames, snap);
        auto* knob = new CFXSemivoTransposeDial(&info);
        addView(knob);
        if (dial) {
            *dial = knob;
        }
    }
    Meruv_TextEdit* box = addValueBox(textX, textY, parameter, beatTime);
    if (valueBox) {
        *valueBox = box;
    }
}

}   // namespace Semivo
