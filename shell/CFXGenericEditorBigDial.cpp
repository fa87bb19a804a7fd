// CFXGenericEditor::createBIGDial: the large knob of the shared big filmstrip with its value box.
#include "CBitmap.h"
#include "CFXGenericEditor.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_TextEdit.h"

namespace Meruv {

namespace {

constexpr long kBigDialTag = 110;
constexpr long kBigDialBoxTag = 109;
constexpr float kBigDialHitRadius = 60.0f;

}   // namespace

// The dial is added only when the shared strip gBigDial exists; the value box is added in either
// case. Both work on the same parameter, and without one nothing is created.
void CFXGenericEditor::createBIGDial(int x, int y, int valueX, int valueY,
                                     Tarsis::ParameterProperty* parameter, bool useSnap)
{
    if (!parameter) {
        return;
    }
    if (gBigDial) {
        // The strip stacks its frames vertically, so one frame's height is the whole height
        // divided by the frame count. The knob's rectangle covers that one frame, not the strip.
        const double frameHeight = gBigDial->getHeight() / kBigDialFrames;
        Meruv_AnimKnob::CInfo knob;
        knob.setRect(CRect(x, y, x + gBigDial->getWidth(), y + frameHeight));
        knob.mTag = kBigDialTag;
        knob.mAttachedProperty = parameter;
        knob.mBitmap = gBigDial;
        knob.mFrameCount = kBigDialFrames;
        knob.mFrameHeight = frameHeight;
        knob.mSnapOn = useSnap;
        knob.mSnapPoint = 0.5f;
        knob.mSnapSize = 0.1f;
        knob.mZoomFactor = 10.0f;
        knob.mCircular = true;
        knob.mHitRadius = kBigDialHitRadius;
        knob.mSmoothing = true;
        knob.mStepped = parameter->getUnitType() == Tarsis::kUnitInteger;
        // An integer parameter gets one step for each whole value with both ends counted: a range
        // of 0 to 4 gives 1 + 4 - 0 = 5 steps. Otherwise mStepped is false and the count is a
        // fixed 10.
        knob.mSteps = knob.mStepped ? 1 + int(parameter->getMax()) - int(parameter->getMin()) : 10;
        addView(knob.createObject());
    }
    auto* box = new Meruv_TextEdit(CRect(valueX, valueY, valueX + kValueBoxWidth, valueY + kValueBoxHeight),
                                   kBigDialBoxTag, "", nullptr, 0, parameter);
    box->setFont(kNormalFont, 12);
    box->setFontColor(kDisplayTextColor);
    box->setRenderDigits(true);
    box->setTransparency(true);
    box->setTextTransparency(true);
    box->setEditFontSize(12);
    addView(box);
}

}   // namespace Meruv
