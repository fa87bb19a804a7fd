// The Quietor editor: shared images, the layout of its controls, the zoom and the system-page row.
#include "CFXQuietorEditor.h"

#include "CAdditionalSystemPageView.h"
#include "CBitmap.h"
#include "CFXQuietor.h"
#include "CQuietorDisplay.h"
#include "CorvaneDial.h"
#include "EditorImages.h"
#include "Meruv_ActionButton.h"
#include "ZoomDial.h"

#include <cstring>

using namespace Meruv;

namespace Quietor {

// Builds the gate's editor in one pass from the constructor: images first, then the dials, the
// side-chain button, the scope and its zoom knob. The dials and the button work on the effect's
// parameters, while the zoom is a property of the editor and returns through parameterChanged to
// set the scope's time span. Audio takes its own route, from the effect through copyBuffer into
// the scope.
CBitmap* gOnOffButton = nullptr;
CBitmap* gCorvaneDial = nullptr;

namespace {

const EditorImages::Image kImages[] = {
    {&gOnOffButton, "OnOff_Button.png"},
    {&gCorvaneDial, "DialFilmstrip.png"},
};

// The scope's zoom: a view setting of the editor, outside the effect's parameters.
const Tarsis::ParameterPropertySetup kZoomSetup = {"ZOOM",
                                                   "Zoom Scope",
                                                   "Zoom",
                                                   0.0f,
                                                   1.0f,
                                                   0.65f,
                                                   0.65f,
                                                   false,
                                                   -10.0f,
                                                   Tarsis::kUnitNumber,
                                                   EditorImages::fourCharacterId("ZOOM")};

}   // namespace

CFXQuietorEditor::CFXQuietorEditor(CFXQuietor* effect) : CFXGenericEditor(effect), mQuietor(effect)
{
    setMouseEnabled(true);
    // Has to precede prepareControls, which hands these bitmaps to the controls and leaves out the
    // side-chain button if its image is null.
    EditorImages::take(kImages);
    prepareControls();
}

CFXQuietorEditor::~CFXQuietorEditor()
{
    mZoom.ForgetListener(this);
    // The views go while the things they use still exist: the bitmaps, released next, and mZoom, a
    // member destroyed after this body.
    removeAll(true);
    EditorImages::release(kImages);
}

bool CFXQuietorEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXQuietorEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

void CFXQuietorEditor::prepareControls()
{
    // Without an effect the controls are still laid out, with null parameters.
    auto parameter = [this](int row) {
        return mQuietor != nullptr ? mQuietor->getParameterProperty(row) : nullptr;
    };

    createDial(302, 84, 358, 97, parameter(kThreshold), false, true);
    createDial(294, 356, 285, 321, parameter(kMix), false, false);
    createDial(229, 326, 165, 321, parameter(kAttack), false, true);
    createDial(429, 326, 475, 321, parameter(kRelease), false, true);
    CorvaneDial::add(this, gCorvaneDial, 138, 317, parameter(kAttackShape), true);
    CorvaneDial::add(this, gCorvaneDial, 541, 317, parameter(kReleaseShape), true);
    createDial(364, 356, 355, 321, parameter(kHold), false, true);

    if (gOnOffButton != nullptr) {
        const CRect size(268, 90, 300, 119);
        auto* sideChain =
            new Meruv_ActionButton(size, parameter(kSidechain), gOnOffButton, kOnOffFrameHeight, true, 1.0f);
        addView(sideChain, CRect(size.left + 8, size.top + 8, size.right - 8, size.bottom - 8));
    }

    mDisplay = new CQuietorDisplay(CRect(141, 140, 559, 302), mQuietor);
    addView(mDisplay);

    // The value is set before the editor listens, so the scope keeps its own 2000 ms until the
    // knob moves.
    mZoom.setup(&kZoomSetup);
    // Passing false leaves out the immediate notification, which would set the scope to the 2690
    // ms that belong to the knob's default of 0.65.
    mZoom.AddListener(this, false);
    ZoomDial::add(this, CRect(513, 140, 613, 160), &mZoom, "Zoom", kWhiteCColor, 30.0);
}

CView* CFXQuietorEditor::getSyspageView(int index)
{
    // The editor offers a single row, at index 0; each call for it makes a new view, which the
    // caller takes over.
    if (index != 0)
        return nullptr;
    return new CAdditionalSystemPageView(CRect(175, 146, 240, 168), mQuietor);
}

void CFXQuietorEditor::copyBuffer(float** stereo, float* gain, long frames)
{
    // Runs on the audio thread, called from the effect's feedEditor, so the redraw is posted and
    // not done here.
    if (mDisplay == nullptr)
        return;
    mDisplay->copyBuffer(stereo, gain, frames);
    mDisplay->postDirty();
}

void CFXQuietorEditor::parameterChanged(Tarsis::ParameterProperty* property)
{
    // Turning the knob up narrows the time shown: 0 gives 7500 ms, 0.65 gives 2690 ms and 1 gives
    // 100 ms. The added 100 keeps the span above zero.
    if (property == &mZoom && mDisplay != nullptr)
        mDisplay->setVisibleTime((1.0f - property->getCurrentValue()) * 7400.0f + 100.0f);
}

}   // namespace Quietor
