// CFXGrizzleEditor: the shared filmstrip and the six knobs.
#include "CFXGrizzleEditor.h"

#include "CFXGrizzle.h"
#include "GrizzleParameters.h"

#include <cstring>

namespace Meruv {

namespace {

CBitmap* gCorvaneDial = nullptr;
constexpr int kCorvaneDialFrames = 128;

}   // namespace

CFXGrizzleEditor::CFXGrizzleEditor(Grizzle::CFXGrizzle* effect) : CFXGenericEditor(effect), mGrizzle(effect)
{
    setMouseEnabled(true);
    openResources();
    takeGlobalBitmap(&gCorvaneDial, "DialFilmstrip.png");
    closeResources();

    auto parameter = [this](int row) { return mGrizzle ? mGrizzle->getParameterProperty(row) : nullptr; };
    createBIGDial(280, 155, 320, 280, parameter(Grizzle::kFuzz), false);
    if (Tarsis::ParameterProperty* mix = parameter(Grizzle::kMix)) {
        // The big dial's settings on the small filmstrip, without snapping and with the default hit area.
        if (gCorvaneDial) {
            Meruv_AnimKnob::CInfo knob;
            fillKnobInfo(knob, 302, 315, mix, gCorvaneDial, kCorvaneDialFrames, false);
            knob.mTag = kBigDialTag;
            addView(knob.createObject());
        }
        addValueBox(332, 319, mix, false);
    }
    createDial(193, 119, 238, 163, parameter(Grizzle::kEQ1Freq), false, false);
    createDial(166, 256, 218, 250, parameter(Grizzle::kEQ1Gain), false, false);
    createDial(465, 119, 402, 163, parameter(Grizzle::kEQ2Freq), false, false);
    createDial(492, 256, 422, 250, parameter(Grizzle::kEQ2Gain), false, false);
}

CFXGrizzleEditor::~CFXGrizzleEditor()
{
    // The knob holds the filmstrip without a reference of its own: it goes first.
    removeAll(true);
    releaseGlobalBitmap(&gCorvaneDial);
}

bool CFXGrizzleEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXGrizzleEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

}   // namespace Meruv
