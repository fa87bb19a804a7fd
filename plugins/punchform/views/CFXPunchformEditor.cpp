// CFXPunchformEditor: the shared images, the layout, the band-count enabling and the meters' feed.
#include "CFXPunchformEditor.h"

#include "CBitmap.h"
#include "CFXPunchform.h"
#include "CFontDesc.h"
#include "CLEDGainRing.h"
#include "CPunchformControls.h"
#include "CPunchformDisplay.h"
#include "CPunchformSenseSlider.h"
#include "DisplayColors.h"
#include "IdleList.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"
#include "PunchformParameters.h"

#include <cstring>

namespace Meruv {

namespace {

using namespace Punchform;

// Filled by the editor's constructor and given back by its destructor. An image may be null;
// prepareControls and createDial then leave out the knob, and addButton makes a switch that takes
// no presses.
CBitmap* gSoloButton = nullptr;
CBitmap* gBypassButton = nullptr;
CBitmap* gCorvaneDial = nullptr;
CBitmap* gLinkButton = nullptr;
CBitmap* gSliderLED = nullptr;
CBitmap* gSliderHandle = nullptr;
CBitmap* gSliderHandleGtreyscale = nullptr;
CBitmap* gSingleLED = nullptr;
CBitmap* gDialLED = nullptr;
CBitmap* gDialLEDGreyscale = nullptr;

// Ties a global pointer to its file name, so the constructor and the destructor walk the same list
// and each image taken is also released.
struct SharedImage
{
    CBitmap** global;
    const char* name;
};

// The greyed copies are images of their own, loaded under the same names.
const SharedImage kSharedImages[] = {
    {&gSoloButton, "Solo.png"},
    {&gBypassButton, "ButtonOnOffSmall.png"},
    {&gCorvaneDial, "DialFilmstrip.png"},
    {&gLinkButton, "ButtonLink.png"},
    {&gSliderLED, "SliderLED.png"},
    {&gSliderHandle, "SliderHandle.png"},
    {&gSliderHandleGtreyscale, "SliderHandle.png"},
    {&gSingleLED, "SingleLED.png"},
    {&gDialLED, "DialLED.png"},
    {&gDialLEDGreyscale, "DialLED.png"},
};

// The same 18 pixels as the height of the switch rectangles in prepareControls.
constexpr int kButtonFrameHeight = 18;
constexpr float kButtonFadeSpeed = 1.0f;
// The second band's controls sit this far below the first's: its enable switch is at 230 + 102 =
// 332.
constexpr int kBandStep = 102;

// The parameter rows of one band, which let prepareControls build both bands in a single loop.
struct BandRows
{
    int enable;
    int solo;
    int sense;
    int attackBoost;
    int sustainBoost;
};
constexpr BandRows kBandRows[2] = {{kB1Enabled, kB1Solo, kB1Sense, kB1AttackBoost, kB1SusBoost},
                                   {kB2Enabled, kB2Solo, kB2Sense, kB2AttackBoost, kB2SusBoost}};

// Moves each side inward by its own amount. The first enable switch, (136, 230, 168, 248), inset
// by 6, 2, 9 and 4 becomes (142, 232, 159, 244).
CRect inset(const CRect& r, double left, double top, double right, double bottom)
{
    return CRect(r.left + left, r.top + top, r.right - right, r.bottom - bottom);
}

}   // namespace

// The images are taken before prepareControls, which hands their pointers to the controls. Without
// an effect the editor is still built, but its properties stay null and nothing is listened to.
CFXPunchformEditor::CFXPunchformEditor(CFXPunchform* effect) : CFXGenericEditor(effect), mPunchform(effect)
{
    Tarsis::idleList.setTimerInterval(kIdleIntervalMs);
    setMouseEnabled(true);
    openResources();
    for (const SharedImage& image : kSharedImages) {
        takeGlobalBitmap(image.global, image.name);
    }
    closeResources();
    prepareControls();
    if (mPunchform != nullptr) {
        mSplitFreq = mPunchform->getParameterProperty(kSplitFreq);
        mBandEnabled[0] = mPunchform->getParameterProperty(kB1Enabled);
        mBandEnabled[1] = mPunchform->getParameterProperty(kB2Enabled);
    }
    for (Tarsis::ParameterProperty* property : {mSplitFreq, mBandEnabled[0], mBandEnabled[1]}) {
        if (property != nullptr) {
            property->AddListener(this, true);
        }
    }
}

CFXPunchformEditor::~CFXPunchformEditor()
{
    // Listening ends before the controls go, because a change of the split reaches them through
    // updateBandCount.
    for (Tarsis::ParameterProperty* property : {mSplitFreq, mBandEnabled[0], mBandEnabled[1]}) {
        if (property != nullptr) {
            property->ForgetListener(this);
        }
    }
    // The controls hold the images without a reference of their own: they go first.
    removeAll(true);
    for (const SharedImage& image : kSharedImages) {
        releaseGlobalBitmap(image.global);
    }
}

bool CFXPunchformEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXPunchformEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

// Returns null for a band or slot out of range, and also for a slot that was not filled: the link
// slots, for instance, are stored for the second band alone.
CView* CFXPunchformEditor::getControl(int band, int slot) const
{
    return band >= 0 && band < 2 && slot >= 0 && slot < kSlots ? mControls[band][slot] : nullptr;
}

CView* CFXPunchformEditor::getValueBox(int band, int slot) const
{
    return band >= 0 && band < 2 && slot >= 0 && slot < kSlots ? mValueBoxes[band][slot] : nullptr;
}

// Falls back to 44100 Hz without an effect or with a rate that is not positive, so callers always
// get a usable divisor.
float CFXPunchformEditor::getMeterSampleRate() const
{
    const float rate = mPunchform != nullptr ? mPunchform->getSampleRate() : 0.0f;
    return rate > 0.0f ? rate : 44100.0f;
}

// Builds a knob and a value box on the same property. Either output pointer may be null, and one
// whose view is not made keeps its old value; without a property neither is made. Dials in beat
// time are left wholly to the base class.
void CFXPunchformEditor::createDial(CView** knob, CView** box, int x, int y, int textX, int textY,
                                    Tarsis::ParameterProperty* property, bool snap, bool beatTime)
{
    if (property == nullptr) {
        return;
    }
    if (beatTime) {
        CFXGenericEditor::createDial(knob, box, x, y, textX, textY, property, snap, true);
        return;
    }
    // A missing dial image costs just the knob; the value box below is still made, so the
    // parameter stays editable.
    if (gNormalDial != nullptr) {
        Meruv_AnimKnob::CInfo record;
        fillKnobInfo(record, x, y, property, gNormalDial, kNormalDialFrames, snap);
        CView* created = record.createObject();
        addView(created);
        if (knob != nullptr) {
            *knob = created;
        }
    }
    auto* valueBox = new CPunchformTextEdit(
        CRect(textX, textY, textX + kValueBoxWidth, textY + kValueBoxHeight), 0, "", nullptr, 0, property);
    styleValueBox(valueBox);
    addView(valueBox);
    if (box != nullptr) {
        *box = valueBox;
    }
}

// Returns a button even when the image or the property is missing, so callers set its areas
// without a null check.
CPunchformActionButton* CFXPunchformEditor::addButton(const CRect& rect, Tarsis::ParameterProperty* property,
                                                      CBitmap* bitmap)
{
    auto* button =
        new CPunchformActionButton(rect, property, bitmap, kButtonFrameHeight, true, kButtonFadeSpeed);
    // A switch whose image is missing draws nothing, so it takes no presses either.
    button->setMouseEnabled(bitmap != nullptr);
    addView(button);
    return button;
}

// Creates each control at fixed coordinates and files it under its band and slot in mControls and
// mValueBoxes. updateBandCount and copyBuffer find the controls there, so a control left out of
// these arrays is neither greyed with its band nor fed with meter data. The split knob and box are
// kept outside them and stay usable in one-band mode.
void CFXPunchformEditor::prepareControls()
{
    // Gives null when there is no effect. The display, switches, sliders and rings are created
    // even then, while the split controls and the dials are skipped.
    auto parameter = [this](int row) { return mPunchform ? mPunchform->getParameterProperty(row) : nullptr; };

    mDisplay = new CPunchformDisplay(CRect(140, 94, 140 + 418, 94 + 120), parameter(kSplitFreq), mPunchform);
    addView(mDisplay);

    // The knob needs both the property and its image, the value box the property alone.
    if (Tarsis::ParameterProperty* split = parameter(kSplitFreq)) {
        // The big dial's settings on the small filmstrip, without snapping and with the default hit area.
        if (gCorvaneDial != nullptr) {
            Meruv_AnimKnob::CInfo knob;
            fillKnobInfo(knob, 340, 270, split, gCorvaneDial, kFilmstripFrames, false);
            knob.mTag = kBigDialTag;
            mSplitKnob = knob.createObject();
            addView(mSplitKnob);
        }
        auto* box = new CPunchformTextEdit(CRect(320, 297, 380, 311), 0, "", nullptr, 0, split);
        styleValueBox(box);
        addView(box);
        mSplitBox = box;
    }

    for (int b = 0; b < 2; ++b) {
        const int e = kBandStep * b;
        const BandRows& rows = kBandRows[b];
        CView** controls = mControls[b];

        const CRect enableRect(136, 230 + e, 136 + 32, 230 + e + 18);
        CPunchformActionButton* enable = addButton(enableRect, parameter(rows.enable), gBypassButton);
        enable->setMouseableArea(inset(enableRect, 6, 2, 9, 4));
        enable->setShadingRect(inset(enableRect, 6, 2, 9, 4), true);
        controls[kEnableSlot] = enable;

        const CRect soloRect(529, 230 + e, 529 + 32, 230 + e + 18);
        CPunchformActionButton* solo = addButton(soloRect, parameter(rows.solo), gSoloButton);
        solo->setMouseableArea(soloRect);
        controls[kSoloSlot] = solo;

        // The slider's rectangle runs from x = 154 to 531 and overlaps the switches at 136 to 168
        // and 529 to 561. Its mouse area is therefore cut to 160 to 529, which starts just right
        // of the enable switch's own area, ending at 159.
        CPunchformSenseSlider::SliderInfo info;
        info.rect = CRect(154, 221 + e, 154 + 377, 221 + e + 39);
        info.levelBarOffset = CPoint(10, 2);
        info.lampOffset = CPoint(356, 4);
        info.handleOffset = CPoint(0, 0);
        info.handleTravel = kHandleTravel;
        info.property = parameter(rows.sense);
        info.levelBar = gSliderLED;
        info.handle = gSliderHandle;
        info.greyHandle = gSliderHandleGtreyscale;
        info.lamp = gSingleLED;
        auto* slider = new CPunchformSenseSlider(info, this);
        // The switches at either end keep their own presses.
        slider->setMouseableArea(CRect(enableRect.right - 8, info.rect.top, soloRect.left, info.rect.bottom));
        addView(slider);
        controls[kSliderSlot] = slider;

        // The ring's rectangle encloses the position of the attack knob at (254, 259), so the ring
        // is added before createDial puts the knob over it. The sustain pair below follows the
        // same order.
        auto* attackRing = new CLEDGainRing(CRect(245, 249 + e, 245 + 60, 249 + e + 55), this, gDialLED,
                                            gDialLEDGreyscale, kDialLEDFrames, parameter(rows.attackBoost));
        addView(attackRing);
        controls[kAttackRingSlot] = attackRing;
        auto* sustainRing = new CLEDGainRing(CRect(395, 249 + e, 395 + 60, 249 + e + 55), this, gDialLED,
                                             gDialLEDGreyscale, kDialLEDFrames, parameter(rows.sustainBoost));
        // Sets this ring apart from the attack ring, which is otherwise built the same way.
        sustainRing->setSustainBallistics(true);
        addView(sustainRing);
        controls[kSustainRingSlot] = sustainRing;

        createDial(&controls[kAttackKnobSlot], &mValueBoxes[b][kAttackBoxSlot], 254, 259 + e, 183, 266 + e,
                   parameter(rows.attackBoost), false, false);
        createDial(&controls[kSustainKnobSlot], &mValueBoxes[b][kSustainBoxSlot], 404, 259 + e, 457, 266 + e,
                   parameter(rows.sustainBoost), false, false);
    }

    // The link switches are looked up by link row, not by their negative IDs.
    const struct
    {
        int x;
        int link;
        int slot;
    } links[] = {{301, kLinkAttackBoost, kAttackLinkSlot}, {369, kLinkSustainBoost, kSustainLinkSlot}};
    for (const auto& l : links) {
        const CRect rect(l.x, 355, l.x + 29, 355 + 18);
        CPunchformActionButton* button =
            addButton(rect, mPunchform ? mPunchform->getLinkPP(l.link) : nullptr, gLinkButton);
        button->setMouseableArea(inset(rect, 2, 3, 2, 3));
        button->setShadingRect(inset(rect, 2, 3, 2, 3), true);
        // Stored with the second band, so both link switches are disabled together with it when
        // there is nothing to link.
        mControls[1][l.slot] = button;
    }
}

// Greys out the second band when the split is at or above the one-band limit; a missing split
// property counts as one band. It touches views, so parameterChanged calls it directly on the
// owner thread alone.
void CFXPunchformEditor::updateBandCount()
{
    const bool oneBand =
        mSplitFreq == nullptr || mSplitFreq->getCurrentValue() >= CPunchformDisplay::kOneBandSplitHz;
    for (int b = 0; b < 2; ++b) {
        const bool enabled = b == 0 || !oneBand;
        for (int slot = 0; slot < kSlots; ++slot) {
            for (CView* view : {mControls[b][slot], mValueBoxes[b][slot]}) {
                if (view != nullptr) {
                    view->setEnabled(enabled);
                }
            }
        }
    }
    // This must follow the loop, which has just enabled all of the first band's controls. With one
    // band there is nothing to solo against, so its solo switch is disabled again.
    if (mControls[0][kSoloSlot] != nullptr) {
        mControls[0][kSoloSlot]->setEnabled(!oneBand);
    }
}

// Views are not touched from a foreign thread: there the change is only flagged, and onIdle
// carries it out. The flag holds no value, since updateBandCount reads the split itself.
void CFXPunchformEditor::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mSplitFreq) {
        return;
    }
    if (std::this_thread::get_id() == mOwnerThread) {
        updateBandCount();
    } else {
        mBandCountPosted.store(true, std::memory_order_release);
    }
}

void CFXPunchformEditor::onIdle()
{
    // The exchange reads and clears the flag in one step, so a change posted during the update is
    // kept for the next idle call. Several posts before an idle call lead to one update with the
    // latest split.
    if (mBandCountPosted.exchange(false, std::memory_order_acq_rel)) {
        updateBandCount();
    }
    if (mDisplay != nullptr && mDisplay->takeRedrawRequest()) {
        mDisplay->setDirty(true);
    }
}

// Hands the engine's display channels to the views that draw them. The array must reach at least
// channel 11, the second band's sustain envelope.
void CFXPunchformEditor::copyBuffer(float** channels, long frames)
{
    if (channels == nullptr || frames <= 0) {
        return;
    }
    // Limits the count to 16777216 before the cast, so a large long cannot overflow the int.
    const int n = static_cast<int>(std::min(frames, 1L << 24));
    if (mDisplay != nullptr) {
        mDisplay->copy_envelope_data(channels, n);
    }
    // Ratio, attack envelope and sustain envelope of each band (7 channels per band).
    constexpr int kFirstChannel[2] = {2, 9};
    // The second band's channels start 7 later, so its ratio is at 2 + 7 = 9 and its envelopes are
    // at 10 and 11.
    for (int b = 0; b < 2; ++b) {
        const int first = kFirstChannel[b];
        // The casts here and below are unchecked and rely on prepareControls putting exactly these
        // types into the slider and ring slots; change both places together.
        if (auto* slider = static_cast<CPunchformSenseSlider*>(mControls[b][kSliderSlot])) {
            slider->copy_data(channels[first], n);
        }
        if (auto* ring = static_cast<CLEDGainRing*>(mControls[b][kAttackRingSlot])) {
            ring->copy_data(channels[first + 1], n);
        }
        if (auto* ring = static_cast<CLEDGainRing*>(mControls[b][kSustainRingSlot])) {
            ring->copy_data(channels[first + 2], n);
        }
    }
}

}   // namespace Meruv
