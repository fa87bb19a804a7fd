// The large filmstrip knob built from its creation record.
#include "CorvaneDial.h"

#include "CBitmap.h"
#include "CFontDesc.h"
#include "CViewContainer.h"
#include "DisplayColors.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_BeatTimeEdit.h"
#include "Meruv_TextEdit.h"
#include "ParameterProperty.h"

namespace CorvaneDial {

// Builds the two parts of a large dial, a filmstrip knob and its value box, for one parameter.
// Both functions check their pointers before they create anything, bind the new view to the
// parameter, add it to the container and hand it back, so either can be used alone. The knob is
// made from a creation record; when that yields null, nothing is added.
Meruv::CView* add(Meruv::CViewContainer* container, Meruv::CBitmap* filmstrip, int x, int y,
                  Tarsis::ParameterProperty* parameter, bool snap)
{
    if (container == nullptr || filmstrip == nullptr || parameter == nullptr)
        return nullptr;
    const double frameHeight = filmstrip->getHeight() / kFrames;
    Meruv::Meruv_AnimKnob::CInfo knob;
    knob.setRect(Meruv::CRect(x, y, x + filmstrip->getWidth(), y + frameHeight));
    knob.mAttachedProperty = parameter;
    knob.mBitmap = filmstrip;
    knob.mFrameCount = kFrames;
    knob.mFrameHeight = frameHeight;
    knob.mSnapOn = snap;
    knob.mSnapPoint = 0.5f;
    knob.mSnapSize = 0.1f;
    knob.mZoomFactor = 10.0f;
    if (parameter->getUnitType() == Tarsis::kUnitInteger) {
        knob.mStepped = true;
        // Both ends of the range count as steps: a parameter from 0 to 3 gives 1 + 3 - 0 = 4.
        knob.mSteps = 1 + int(parameter->getMax()) - int(parameter->getMin());
    }
    Meruv::CView* created = knob.createObject();
    if (created != nullptr)
        container->addView(created);
    return created;
}

Meruv::CView* addValueBox(Meruv::CViewContainer* container, int x, int y,
                          Tarsis::ParameterProperty* parameter, bool beatTime)
{
    if (container == nullptr || parameter == nullptr)
        return nullptr;
    const Meruv::CRect size(x, y, x + 60, y + 14);
    // Either kind is handled as a text edit from here on, so the styling below serves both.
    Meruv::Meruv_TextEdit* box = beatTime ? new Meruv::Meruv_BeatTimeEdit(size, nullptr, 0, "", parameter)
                                          : new Meruv::Meruv_TextEdit(size, 0, "", nullptr, 0, parameter);
    box->setFont(Meruv::kNormalFont, 12);
    box->setFontColor(kDisplayTextColor);
    box->setRenderDigits(true);
    box->setTransparency(true);
    box->setTextTransparency(true);
    box->setEditFontSize(12);
    container->addView(box);
    return box;
}

}   // namespace CorvaneDial
