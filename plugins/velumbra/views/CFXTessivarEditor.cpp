// The Velumbra editor: shared images, the layout, the split rule and the hand-over of audio.
#include "CFXTessivarEditor.h"

#include "CBitmap.h"
#include "CFXTessivar.h"
#include "EditorImages.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"
#include "VelumbraControls.h"
#include "VelumbraEQDisplay.h"

#include <cstring>

using namespace Meruv;

namespace Velumbra {

// Builds the editor's controls and display once, in the constructor, and keeps their enabled state
// in step with the split. Three shared bitmaps are taken first because the dials and buttons are
// created from them, and released last. A split change travels in two steps: the listener callback
// stores the value and raises a flag, and the idle tick takes the flag and enables or disables
// each band's controls. Processed audio and the sample rate are passed straight on to the EQ
// display.
CBitmap* gCorvaneDial = nullptr;
CBitmap* gPrePostButton = nullptr;
CBitmap* gSoloButton = nullptr;

namespace {

const EditorImages::Image kImages[] = {
    {&gCorvaneDial, "DialFilmstrip.png"},
    {&gPrePostButton, "ButtonPrePost.png"},
    {&gSoloButton, "ButtonSolo.png"},
};

constexpr int kButtonWidth = 29;

}   // namespace

// The order matters: the images must be loaded and mSplit looked up before prepareControls, which
// reads the bitmap pointers, hands mSplit to the display and applies the split rule from it. A
// null effect leaves mSplit null, and parameter controls are then skipped one by one.
CFXTessivarEditor::CFXTessivarEditor(CFXTessivar* effect) : CFXGenericEditor(effect), mTessivar(effect)
{
    EditorImages::take(kImages);
    mSplit = mTessivar != nullptr ? mTessivar->getParameterProperty(kSplitFreq) : nullptr;
    if (mSplit != nullptr)
        mSplit->AddListener(this, true);
    setMouseEnabled(true);
    prepareControls();
}

CFXTessivarEditor::~CFXTessivarEditor()
{
    // Unregistering comes first, so that a split change can't call back into an editor whose views
    // are already being taken down.
    if (mSplit != nullptr)
        mSplit->ForgetListener(this);
    // The views go before the images because the dials and buttons draw from the shared bitmaps.
    removeAll(true);
    EditorImages::release(kImages);
}

bool CFXTessivarEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXTessivarEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

// Adds one dial and, if withBox is set, its value box at tx, ty. A null parameter leaves both
// output slots as they were, which is null for the CBandControls members. Callers that don't need
// a view back pass null for its slot.
void CFXTessivarEditor::createBandDial(CView** knob, CView** box, int x, int y, int tx, int ty,
                                       Tarsis::ParameterProperty* parameter, bool snap, bool filmstripDial,
                                       bool withBox)
{
    if (parameter == nullptr)
        return;
    Meruv_AnimKnob::CInfo info;
    if (filmstripDial)
        fillKnobInfo(info, x, y, parameter, gCorvaneDial, kCorvaneFrames, snap);
    else
        fillKnobInfo(info, x, y, parameter, gNormalDial, kNormalDialFrames, snap);
    // Without its bitmap the dial is left out and *knob becomes null, yet the value box below is
    // still made, so the parameter stays editable.
    CView* created = info.mBitmap != nullptr ? info.createObject() : nullptr;
    if (created != nullptr)
        addView(created);
    if (knob != nullptr)
        *knob = created;
    if (!withBox)
        return;
    auto* valueBox = new CFXTessivarTextEdit(CRect(tx, ty, tx + kValueBoxWidth, ty + kValueBoxHeight), 0, "",
                                             nullptr, 0, parameter);
    styleValueBox(valueBox);
    addView(valueBox);
    if (box != nullptr)
        *box = valueBox;
}

// Returns null when the parameter or the image is missing; applySplitRule skips null entries, so
// the caller can store the result unchecked.
CView* CFXTessivarEditor::addSolo(int x, int y, Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || gSoloButton == nullptr)
        return nullptr;
    auto* solo = new CFXTessivarActionButton(CRect(x, y, x + kButtonWidth, y + kButtonFrameHeight), parameter,
                                             gSoloButton, kButtonFrameHeight, true, 1.0f, CPoint(1, 2));
    addView(solo);
    return solo;
}

void CFXTessivarEditor::prepareControls()
{
    auto parameter = [this](int row) {
        return mTessivar != nullptr ? mTessivar->getParameterProperty(row) : nullptr;
    };

    createBandDial(nullptr, nullptr, 322, 102, 319, 129, parameter(kSplitFreq), false, true, true);
    if (gPrePostButton != nullptr && parameter(kSplitMode) != nullptr) {
        addView(new Meruv_ActionButton(CRect(348, 104, 348 + kButtonWidth, 104 + kButtonFrameHeight),
                                       parameter(kSplitMode), gPrePostButton, kButtonFrameHeight, true,
                                       1.0f));
    }

    CBandControls& lower = mBands[0];
    createBandDial(&lower.transposeKnob, &lower.transposeBox, 213, 82, 144, 96, parameter(kB1Transpose),
                   false, false, true);
    createBandDial(&lower.fineKnob, nullptr, 261, 93, 0, 0, parameter(kB1Fine), true, true, false);
    createBandDial(&lower.volumeKnob, nullptr, 141, 135, 0, 0, parameter(kB1Volume), true, true, false);
    lower.solo = addSolo(203, 138, parameter(kB1Solo));

    CBandControls& upper = mBands[1];
    createBandDial(&upper.transposeKnob, &upper.transposeBox, 442, 82, 493, 96, parameter(kB2Transpose),
                   false, false, true);
    createBandDial(&upper.fineKnob, nullptr, 416, 93, 0, 0, parameter(kB2Fine), true, true, false);
    createBandDial(&upper.volumeKnob, nullptr, 535, 135, 0, 0, parameter(kB2Volume), true, true, false);
    upper.solo = addSolo(465, 138, parameter(kB2Solo));

    Meruv::CEQDisplay::CInfo record;
    record.setRect(CRect(135, 160, 135 + 429, 160 + 166));
    record.mBandCount = 2;
    for (int band = 0; band < 2; ++band) {
        // Relies on each EQ's frequency, gain and Q rows being consecutive, with the second EQ
        // straight after the first: band 1 reads kEQ1Frequency + 3, + 4 and + 5. Reordering the
        // parameter rows would bind the display to the wrong ones.
        const int row = kEQ1Frequency + 3 * band;
        Meruv::CEQDisplay::CBand& slots = record.mBands[band];
        slots.frequency = parameter(row);
        slots.gain = parameter(row + 1);
        slots.q = parameter(row + 2);
        if (mTessivar != nullptr) {
            slots.frequencyModulation = mTessivar->getModValuePRT(row);
            slots.gainModulation = mTessivar->getModValuePRT(row + 1);
            slots.qModulation = mTessivar->getModValuePRT(row + 2);
        }
    }
    mEQDisplay = new CEQDisplay(&record, mSplit);
    if (mTessivar != nullptr)
        mEQDisplay->setSampleRate(mTessivar->getSampleRate());
    addView(mEQDisplay);

    createDial(179, 331, 170, 383, parameter(kFFTSize), false, false);
    createDial(249, 331, 240, 383, parameter(kFFTOversample), false, false);
    createDial(328, 331, 319, 383, parameter(kVibratoRate), false, false);
    createDial(398, 331, 389, 383, parameter(kVibratoAmount), false, false);
    createDial(476, 331, 467, 383, parameter(kMix), false, false);

    // The flag is cleared before the current value is read. A change that arrives in between
    // raises it again and is picked up by the next idle tick; in the opposite order it could be
    // lost. Without a split parameter the rule runs with 0, which disables the lower band.
    mSplitPending.store(false);
    applySplitRule(mSplit != nullptr ? mSplit->getCurrentValue() : 0.0f);
}

void CFXTessivarEditor::applySplitRule(float split)
{
    // At 0 Hz only the upper band is enabled, at 22050 Hz only the lower one, and at 1000 Hz both
    // are.
    const bool enabled[2] = {split > 0.0f, split < kHighestSplit};
    for (int band = 0; band < 2; ++band) {
        const CBandControls& c = mBands[band];
        for (CView* view : {c.transposeKnob, c.transposeBox, c.fineKnob, c.volumeKnob, c.solo}) {
            // Views already in the right state are left alone, so dragging the split between its
            // two ends causes no repeated setEnabled calls.
            if (view != nullptr && view->getEnabled() != enabled[band])
                view->setEnabled(enabled[band]);
        }
    }
}

void CFXTessivarEditor::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mSplit)
        return;
    // The value is written before the flag, and the flag's release store pairs with the acquire in
    // onIdle, so a tick that sees the flag also sees this value or a newer one.
    mSplitValue.store(parameter->getCurrentValue(), std::memory_order_relaxed);
    mSplitPending.store(true, std::memory_order_release);
}

void CFXTessivarEditor::onIdle()
{
    // Taking and clearing the flag in one step merges several changes into one update with the
    // latest value. A change landing between the exchange and the load is applied now and once
    // more at the next tick, which then finds nothing to alter.
    if (mSplitPending.exchange(false, std::memory_order_acq_rel))
        applySplitRule(mSplitValue.load(std::memory_order_relaxed));
}

void CFXTessivarEditor::notifyProcessedSamples(float** channels, long frames)
{
    if (mEQDisplay == nullptr || channels == nullptr || frames <= 0)
        return;
    mEQDisplay->copyData(channels, frames);
    mEQDisplay->postDirty();
}

void CFXTessivarEditor::sampleRateChanged(float rate)
{
    if (mEQDisplay != nullptr)
        mEQDisplay->setSampleRate(rate);
}

}   // namespace Velumbra
