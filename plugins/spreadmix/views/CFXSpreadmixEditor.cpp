// CFXSpreadmixEditor: the shared images, the layout, band enabling and the solo/mute round trip.
#include "CFXSpreadmixEditor.h"

#include "CBitmap.h"
#include "CFXSpreadmix.h"
#include "CFontDesc.h"
#include "CMBDisplay.h"
#include "CSoloMuteControl.h"
#include "CSpreadmixTextControls.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"
#include "SpreadmixParameters.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace Meruv {

namespace {

using namespace Spreadmix;

// Builds the Spreadmix's panel and keeps its controls matched to the number of bands in use. The
// constructor takes the shared images, creates the controls with them and then listens to the band
// count; the destructor undoes this in reverse. A new band count arrives through the menu
// (valueChanged) or the parameter (parameterChanged, deferred to onIdle when off the owner
// thread), and updateBandCount applies it. Solo and mute presses go to the effect first;
// updateSoloMute then copies the effect's answer back into the buttons.
CBitmap* gMiniDial = nullptr;
CBitmap* gSoloBtn = nullptr;
CBitmap* gMuteBtn = nullptr;

const EditorImages::Image kSharedImages[] = {
    {&gMiniDial, "MiniDial.png"}, {&gSoloBtn, "Solo.png"}, {&gMuteBtn, "Mute.png"}};

// The position in the list is the parameter's index: value 2 belongs to "3 Bands".
const char* kBandCountNames[] = {"1 Band", "2 Bands", "3 Bands", "4 Bands"};

// The layout is mirrored: bands 0 and 1 have the side knob left of the mid knob (151 and 184),
// bands 2 and 3 have it on the right (400 and 367).
constexpr int kSideKnobX[4] = {151, 259, 400, 508};
constexpr int kSideBoxX[4] = {142, 250, 391, 499};
constexpr int kMidKnobX[4] = {184, 292, 367, 475};
constexpr int kMidBoxX[4] = {173, 283, 358, 466};
constexpr int kSoloMuteX[4] = {180, 288, 362, 470};

}   // namespace

CFXSpreadmixEditor::CFXSpreadmixEditor(CFXSpreadmix* effect) : CFXGenericEditor(effect), mSpreadmix(effect)
{
    // Has to precede prepareControls, which passes the loaded bitmaps to the mix knob and the
    // buttons as plain pointers.
    EditorImages::take(kSharedImages);
    setMouseEnabled(true);
    prepareControls();
    mBandCountProperty = mSpreadmix ? mSpreadmix->getParameterProperty(kBandCount) : nullptr;
    if (mBandCountProperty) {
        mBandCountProperty->AddListener(this, true);
    }
}

CFXSpreadmixEditor::~CFXSpreadmixEditor()
{
    // Unregistered first, so that no band count change reaches the editor while its controls are
    // being removed.
    if (mBandCountProperty) {
        mBandCountProperty->ForgetListener(this);
    }
    // The controls hold the images without a reference of their own: they go first.
    removeAll(true);
    EditorImages::release(kSharedImages);
}

bool CFXSpreadmixEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXSpreadmixEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

// A null property creates nothing and leaves the caller's pointers as they were, null in the
// editor's arrays. Without the dial image only the value box is made, so a band can have a box but
// no knob, and code that walks the arrays has to test each pointer.
void CFXSpreadmixEditor::__create_dial(CView** knob, CView** box, int x, int y, int textX, int textY,
                                       Tarsis::ParameterProperty* property, bool snap, bool beatTime)
{
    if (!property) {
        return;
    }
    if (gNormalDial) {
        Meruv_AnimKnob::CInfo record;
        fillKnobInfo(record, x, y, property, gNormalDial, kNormalDialFrames, snap);
        CView* created = record.createObject();
        addView(created);
        if (knob) {
            *knob = created;
        }
    }
    Meruv_TextEdit* valueBox = nullptr;
    if (beatTime) {
        valueBox = addValueBox(textX, textY, property, true);
    } else {
        valueBox =
            new CSpreadmixTextEdit(CRect(textX, textY, textX + kValueBoxWidth, textY + kValueBoxHeight), 0,
                                   "", nullptr, 0, property);
        styleValueBox(valueBox);
        addView(valueBox);
    }
    if (box) {
        *box = valueBox;
    }
}

void CFXSpreadmixEditor::prepareControls()
{
    auto parameter = [this](int row) { return mSpreadmix ? mSpreadmix->getParameterProperty(row) : nullptr; };

    mBandCountMenu = new COptionMenu(CRect(270, 86, 330, 100), parameter(kBandCount), kBandCountNames, 4);
    mBandCountMenu->setFont(kNormalFont, 12);
    mBandCountMenu->setFontColor(kDisplayTextColor);
    mBandCountMenu->setTransparency(true);
    // Listener and tag together bring a choice in this menu to valueChanged, which also has to
    // refresh the band controls. The slope menu gets neither here.
    mBandCountMenu->setListener(this);
    mBandCountMenu->setTag(kBandCountTag);
    addView(mBandCountMenu);

    mSlopeMenu = new CSpreadmixOptionMenu(CRect(370, 86, 430, 100), parameter(kSlope),
                                          const_cast<const char**>(gSlopeNameTable), gNum_SlopeNames);
    mSlopeMenu->setFont(kNormalFont, 12);
    mSlopeMenu->setFontColor(kDisplayTextColor);
    mSlopeMenu->setTransparency(true);
    addView(mSlopeMenu);

    auto* mix = new Meruv_AnimKnob(CRect(342, 82, 357, 97), nullptr, 0, 65, 15, gMiniDial, CPoint(0, 0),
                                   parameter(kMix));
    mix->setMouseEnabled(gMiniDial != nullptr);
    addView(mix);

    mBandDisplay = new CMBDisplay(CRect(141, 113, 558, 234), mSpreadmix);
    addView(mBandDisplay);

    for (int b = 0; b < kBands; ++b) {
        // IDs advance by kBandStride per band: for b = 2 this is 6 + 2 * 3 = 12, kSideLevel3.
        __create_dial(&mSideKnob[b], &mSideBox[b], kSideKnobX[b], 265, kSideBoxX[b], 315,
                      parameter(kSideLevel1 + b * kBandStride), true, false);
    }
    for (int b = 0; b < kBands; ++b) {
        __create_dial(&mMidKnob[b], &mMidBox[b], kMidKnobX[b], 342, kMidBoxX[b], 392,
                      parameter(kMidLevel1 + b * kBandStride), true, false);
    }
    for (int b = 0; b < kBands; ++b) {
        // The tag carries the band number, which valueChanged recovers by subtracting
        // kSoloMuteTag.
        mSoloMute[b] = new CSoloMuteControl(CRect(kSoloMuteX[b], 242, kSoloMuteX[b] + 55, 262), this,
                                            kSoloMuteTag + b, mSpreadmix, b, gSoloBtn, gMuteBtn);
        addView(mSoloMute[b]);
    }
    // mBandCountProperty is still null at this point, so this first call works with the fallback
    // index 1.
    updateBandCount();
}

void CFXSpreadmixEditor::updateBandCount()
{
    // Index of the last band in use, not the number of bands. Adding 0.02 keeps a value just below
    // a whole number from being cut to the index before: 1.99 gives int(2.01) = 2, so bands 0 to 2
    // are enabled. Without the property it is 1, two bands.
    const int count =
        mBandCountProperty ? std::clamp(int(mBandCountProperty->getCurrentValue() + 0.02f), 0, 3) : 1;
    for (int b = 0; b < kBands; ++b) {
        const bool inUse = b <= count;
        for (CView* view :
             {mSideKnob[b], mMidKnob[b], mSideBox[b], mMidBox[b], static_cast<CView*>(mSoloMute[b])}) {
            if (view) {
                view->setEnabled(inUse);
            }
        }
    }
    if (mSlopeMenu) {
        mSlopeMenu->setEnabled(count > 0);
    }
}

// Depends on the enabled states, so after a change of band count updateBandCount has to run first;
// otherwise a band just taken out of use would still show its flags.
void CFXSpreadmixEditor::updateSoloMute()
{
    bool mute[kBands] = {};
    bool solo[kBands] = {};
    if (mSpreadmix) {
        mSpreadmix->getSoloMuteState(mute, solo);
    }
    for (int b = 0; b < kBands; ++b) {
        if (mSoloMute[b]) {
            const bool enabled = mSoloMute[b]->getEnabled();
            mSoloMute[b]->setStates(enabled && solo[b], enabled && mute[b]);
        }
    }
    if (mBandDisplay) {
        // The display asks the effect for the mute flags while drawing, so a redraw is all it
        // needs.
        mBandDisplay->setDirty(true);
    }
}

void CFXSpreadmixEditor::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mBandCountProperty) {
        return;
    }
    if (std::this_thread::get_id() == mOwnerThread) {
        updateBandCount();
    } else {
        // Several changes before the next tick collapse into one update, because onIdle clears the
        // flag in the same step as it reads it and updateBandCount fetches the latest value.
        mBandCountPosted.store(true, std::memory_order_release);
    }
}

void CFXSpreadmixEditor::onIdle()
{
    if (mBandCountPosted.exchange(false, std::memory_order_acq_rel)) {
        updateBandCount();
        updateSoloMute();
    }
}

void CFXSpreadmixEditor::valueChanged(CControl* control)
{
    if (control == nullptr || !mSpreadmix) {
        return;
    }
    const long tag = control->getTag();
    if (tag == kBandCountTag) {
        // Comes before the two updates so that the buttons are refreshed from the effect's state
        // after the call.
        mSpreadmix->unMuteAll();
        updateBandCount();
        updateSoloMute();
        return;
    }
    if (tag < kSoloMuteTag || tag >= kSoloMuteTag + kBands) {
        return;
    }
    const int band = int(tag - kSoloMuteTag);
    // The cast relies on the tag range: only the buttons made in prepareControls may carry these
    // tags.
    auto* button = static_cast<CSoloMuteControl*>(control);
    // The button has already toggled itself, so its new state is what gets sent. Index -1 stands
    // for the kind that is not changing: soloing band 2 sends (-1, true, 2, true).
    if (button->getLastAction() == CSoloMuteControl::kSolo) {
        mSpreadmix->handleSoloMutes(-1, true, band, button->getSolo());
    } else if (button->getLastAction() == CSoloMuteControl::kMute) {
        mSpreadmix->handleSoloMutes(band, button->getMute(), -1, true);
    }
    // Sets all the buttons again, not just the pressed one, since the effect's decision may differ
    // from the toggle or touch other bands.
    updateSoloMute();
}

}   // namespace Meruv
