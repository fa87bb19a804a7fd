// The large filmstrip knob built from its creation record.
#include "CorvaneDial.h"

#include "CBitmap.h"
#include "CViewContainer.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"

namespace CorvaneDial {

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
        knob.mSteps = 1 + int(parameter->getMax()) - int(parameter->getMin());
    }
    Meruv::CView* created = knob.createObject();
    if (created != nullptr)
        container->addView(created);
    return created;
}

}   // namespace CorvaneDial
