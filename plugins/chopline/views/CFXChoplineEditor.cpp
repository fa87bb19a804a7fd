// CFXChoplineEditor: the layout, the Offset knob's steps and the play position hand-over.
#include "CFXChoplineEditor.h"

#include "CBitmap.h"
#include "CChoplineDisplay.h"
#include "CFXChopline.h"
#include "CTextEditWithPulldown.h"
#include "EditorImages.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"

#include <cstring>

using namespace Meruv;

namespace Chopline {

// Builds the effect's view at fixed positions and keeps it in step with the parameters. The
// constructor takes the shared bitmaps first, because addKnob() and addSwitch() leave out a
// control whose bitmap or parameter is null, and then adds the controls and the pattern display.
// Later, a change of Offset runs through parameterChanged() to updateOffsetKnob(), while pattern
// and position news goes on to the display. The destructor stops listening, removes the views and
// only then releases the bitmaps.
CBitmap* gCorvaneDial = nullptr;
CBitmap* gHorizDip = nullptr;
CBitmap* gOnOffButton = nullptr;

namespace {

// The table holds the addresses of the pointers, not their values, so the same table serves take()
// in the constructor and release() in the destructor.
const EditorImages::Image kSharedImages[] = {
    {&gCorvaneDial, "DialFilmstrip.png"}, {&gHorizDip, "HorizDip.png"}, {&gOnOffButton, "OnOff_Button.png"}};

const CRect kSpeedBox(145, 135, 205, 149);
const CRect kOffsetBox(295, 135, 355, 149);
// From here on the boxes are written as corner plus size, so the pattern display is 421 by 151
// pixels.
const CRect kFreeRunSwitch(519, 128, 519 + 32, 128 + 29);
const CRect kModeSwitch(222, 339, 222 + 16, 339 + 22);
const CRect kPatternDisplay(140, 170, 140 + 421, 170 + 151);

}   // namespace

// The constructing thread is remembered as the main thread, and updateOffsetKnob() compares
// against it, so construction must happen there.
CFXChoplineEditor::CFXChoplineEditor(CFXChopline* effect)
    : CFXGenericEditor(effect), mChopline(effect),
      mPatternPresets(std::make_unique<CFXChoplinePresetInterface>(effect, getNameProperty())),
      mMainThread(std::this_thread::get_id())
{
    setMouseEnabled(true);
    EditorImages::take(kSharedImages);

    mOffsetParameter = parameter(kOffset);
    if (mOffsetParameter) {
        // No notification is wanted yet, as the Offset knob does not exist; the constructor calls
        // updateOffsetKnob() itself at its end.
        mOffsetParameter->AddListener(this, false);
    }

    addKnob(154, 83, kSpeed, gNormalDial, kNormalDialFrames, false);
    if (Tarsis::ParameterProperty* speed = parameter(kSpeed)) {
        auto* box = new CTextEditWithPulldown(kSpeedBox, 0, "", speed, false);
        styleValueBox(box);
        box->setDraggable(true);
        addView(box);
        mSpeedBox = box;
    }
    createDial(229, 83, 220, 135, parameter(kLength), false, false);
    createDial(379, 83, 370, 135, parameter(kShuffle), false, false);
    // Offset moves in whole steps; their number follows the parameter's range and is set by
    // updateOffsetKnob().
    mOffsetKnob = addKnob(304, 83, kOffset, gNormalDial, kNormalDialFrames, true);
    if (mOffsetKnob) {
        mOffsetKnob->setUseSteps(true);
    }
    if (mOffsetParameter) {
        addView(newValueBox(kOffsetBox, 0, mOffsetParameter));
    }
    addKnob(443, 131, kMix, gCorvaneDial, kMixFrames, false);
    addSwitch(kFreeRunSwitch, kFreeRun, gOnOffButton, 29, true, 8.0);
    mDisplay = new CChoplineDisplay(kPatternDisplay, effect);
    addView(mDisplay);
    addSwitch(kModeSwitch, kMode, gHorizDip, 22, false, 0.0);
    createDial(277, 330, 268, 382, parameter(kWidth), false, false);
    createDial(352, 330, 343, 382, parameter(kGate), false, false);
    createDial(427, 330, 418, 382, parameter(kDecay), false, false);
    createDial(502, 330, 493, 382, parameter(kContour), false, false);

    mDisplay->notifyPatternChanged();
    updateOffsetKnob();
}

CFXChoplineEditor::~CFXChoplineEditor()
{
    if (mOffsetParameter) {
        mOffsetParameter->ForgetListener(this);
    }
    // The display and the knobs listen to the effect's parameters: they go before the bitmaps.
    removeAll(true);
    // These are plain pointers to views just removed. Once they are null, updateDisplay(),
    // notifyProcessedSamples() and updateOffsetKnob() do nothing.
    mDisplay = nullptr;
    mOffsetKnob = nullptr;
    mSpeedBox = nullptr;
    EditorImages::release(kSharedImages);
}

// A null name gives false, and the names of the base classes are accepted through the base's own
// test.
bool CFXChoplineEditor::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CFXChoplineEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

Tarsis::ParameterProperty* CFXChoplineEditor::parameter(int numericID)
{
    return mChopline ? mChopline->getParameterProperty(numericID) : nullptr;
}

// Returns null when the parameter or the bitmap is missing, so callers must test the result.
// Otherwise the knob has already been added to the view.
Meruv_AnimKnob* CFXChoplineEditor::addKnob(int x, int y, int parameterID, CBitmap* bitmap, int frames,
                                           bool snap)
{
    Tarsis::ParameterProperty* attached = parameter(parameterID);
    if (!attached || !bitmap) {
        return nullptr;
    }
    Meruv_AnimKnob::CInfo info;
    fillKnobInfo(info, x, y, attached, bitmap, frames, snap);
    auto* knob = static_cast<Meruv_AnimKnob*>(info.createObject());
    addView(knob);
    return knob;
}

void CFXChoplineEditor::addSwitch(const CRect& rect, int parameterID, CBitmap* bitmap, int frameHeight,
                                  bool fade, double mouseInset)
{
    Tarsis::ParameterProperty* attached = parameter(parameterID);
    if (!attached || !bitmap) {
        return;
    }
    auto* button = new Meruv_ActionButton(rect, attached, bitmap, frameHeight, fade, 1.0f);
    // The inset shrinks the clickable area on all four sides: 8 pixels on the 32 by 29 FreeRun
    // switch leave 16 by 13. An inset of 0 keeps the whole rectangle.
    button->setMouseableArea(CRect(rect.left + mouseInset, rect.top + mouseInset, rect.right - mouseInset,
                                   rect.bottom - mouseInset));
    addView(button);
}

void CFXChoplineEditor::updateDisplay()
{
    if (mDisplay) {
        mDisplay->notifyPatternChanged();
    }
}

void CFXChoplineEditor::notifyProcessedSamples(long)
{
    if (mDisplay) {
        mDisplay->updatePositionHighlight();
    }
}

void CFXChoplineEditor::notifyOpen()
{
    CFXGenericEditor::notifyOpen();
    updateOffsetKnob();
}

void CFXChoplineEditor::parameterChanged(Tarsis::ParameterProperty* changed)
{
    // Without the null test, a null argument would match an Offset parameter that was not found.
    if (changed && changed == mOffsetParameter) {
        updateOffsetKnob();
    }
}

void CFXChoplineEditor::updateOffsetKnob()
{
    if (!mOffsetKnob || !mOffsetParameter) {
        return;
    }
    // Both ends of the range count, so a range of 0 to 15 gives 16 steps.
    const int steps = int(mOffsetParameter->getMax()) - int(mOffsetParameter->getMin()) + 1;
    mOffsetKnob->setNumSteps(steps);
    // Automation on the audio thread: the value's own notification reaches the knob and the box.
    if (std::this_thread::get_id() != mMainThread) {
        mOffsetKnob->postDirty();
        return;
    }
    mOffsetKnob->setDirty(true);
    // The knob and the box show the value in the new range.
    mOffsetParameter->notifyListeners(this);
}

}   // namespace Chopline
