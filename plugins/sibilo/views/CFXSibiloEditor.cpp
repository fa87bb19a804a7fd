// The Sibilo editor: shared images, the layout of its controls and displays, and the data hand-over.
#include "CFXSibiloEditor.h"

#include "CBitmap.h"
#include "CDetectionDisplay.h"
#include "CFXSibilo.h"
#include "CProcessingDisplay.h"
#include "CorvaneDial.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "ZoomDial.h"

#include <cstring>

using namespace Meruv;

namespace Sibilo {

// Builds the whole editor view in its constructor and afterwards passes data on to the displays.
// Construction has a fixed order: the zoom settings get their values, the shared images are taken,
// and the controls are then made from those images and the effect's parameters. From then on audio
// blocks go through copyBuffer to the two displays, while zoom changes arrive in parameterChanged
// and are turned into the scope's time span and vertical zoom. On destruction the controls go
// before the images they were built with.
CBitmap* gOnOffButton = nullptr;
CBitmap* gCorvaneDial = nullptr;
CBitmap* gMiniDial = nullptr;

namespace {

// Constructor and destructor pass this same table, so the images taken are the ones released. It
// holds the addresses of the pointers above, not their values.
const EditorImages::Image kImages[] = {
    {&gOnOffButton, "OnOff_Button.png"},
    {&gCorvaneDial, "DialFilmstrip.png"},
    {&gMiniDial, "MiniDial.png"},
};

// The scope's zooms: view settings of the editor, outside the effect's parameters.
const Tarsis::ParameterPropertySetup kZoomXSetup = {"ZM_X",
                                                    "Zoom Scope X",
                                                    "Zoom X",
                                                    0.0f,
                                                    1.0f,
                                                    0.85f,
                                                    0.85f,
                                                    false,
                                                    -10.0f,
                                                    Tarsis::kUnitNumber,
                                                    EditorImages::fourCharacterId("ZM_X")};
const Tarsis::ParameterPropertySetup kZoomYSetup = {"ZM_Y",
                                                    "Zoom Scope Y",
                                                    "Zoom Y",
                                                    0.0f,
                                                    1.0f,
                                                    0.0f,
                                                    0.0f,
                                                    false,
                                                    100.0f,
                                                    Tarsis::kUnitNumber,
                                                    EditorImages::fourCharacterId("ZM_Y")};

}   // namespace

CFXSibiloEditor::CFXSibiloEditor(CFXSibilo* effect) : CFXGenericEditor(effect), mSibilo(effect)
{
    setMouseEnabled(true);
    // The values are set before the editor listens, so the scope starts with its own 1000 ms and
    // zoom 1 until a zoom knob moves.
    mZoomX.setup(&kZoomXSetup);
    mZoomY.setup(&kZoomYSetup);
    // Must come before prepareControls, which reads the image pointers: where one is still null,
    // the buttons or knobs that need it are left out.
    EditorImages::take(kImages);
    prepareControls();
}

CFXSibiloEditor::~CFXSibiloEditor()
{
    // The listeners go first, so that no zoom change can reach parameterChanged once removeAll has
    // taken the displays away.
    mZoomX.ForgetListener(this);
    mZoomY.ForgetListener(this);
    removeAll(true);
    EditorImages::release(kImages);
}

bool CFXSibiloEditor::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CFXSibiloEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

void CFXSibiloEditor::createCorvaneDial(int knobX, int knobY, int boxX, int boxY,
                                        Tarsis::ParameterProperty* property)
{
    if (property == nullptr)
        return;
    // The two calls are independent: without the filmstrip no knob is made, but the value box
    // still appears.
    CorvaneDial::add(this, gCorvaneDial, knobX, knobY, property, false);
    CorvaneDial::addValueBox(this, boxX, boxY, property, false);
}

void CFXSibiloEditor::addSoloButton(const CRect& size, Tarsis::ParameterProperty* property)
{
    if (gOnOffButton == nullptr || property == nullptr)
        return;
    auto* button = new Meruv_ActionButton(size, property, gOnOffButton, kOnOffFrameHeight, true, 1.0f);
    // The second rectangle is 8 pixels smaller on each side: a button at (525, 84, 557, 113)
    // passes (533, 92, 549, 105).
    addView(button, CRect(size.left + 8, size.top + 8, size.right - 8, size.bottom - 8));
}

void CFXSibiloEditor::prepareControls()
{
    // Gives null when there is no effect; createCorvaneDial and addSoloButton then add nothing, so
    // the layout below needs no checks around their calls.
    auto parameter = [this](int row) {
        return mSibilo != nullptr ? mSibilo->getParameterProperty(row) : nullptr;
    };

    if (gMiniDial != nullptr && parameter(kDetectionGain) != nullptr) {
        Meruv_AnimKnob::CInfo knob;
        knob.setRect(CRect(285, 91, 300, 106));
        knob.mAttachedProperty = parameter(kDetectionGain);
        knob.mBitmap = gMiniDial;
        knob.mFrameCount = kMiniDialFrames;
        // Must agree with the height of the rectangle above, 106 - 91 = 15, so that the knob shows
        // exactly one frame.
        knob.mFrameHeight = 15;
        knob.mZoomFactor = 10.0f;
        if (CView* created = knob.createObject())
            addView(created);
    }
    createCorvaneDial(323, 88, 350, 91, parameter(kLowFrequency));
    createCorvaneDial(419, 88, 446, 91, parameter(kHighFrequency));

    mDetectionDisplay = new CDetectionDisplay(CRect(139, 125, 559, 164), mSibilo);
    addView(mDetectionDisplay);
    addSoloButton(CRect(525, 84, 557, 113), parameter(kDetectionSolo));

    mProcessingDisplay = new CProcessingDisplay(CRect(139, 178, 559, 317), mSibilo);
    mProcessingDisplay->setGainReductionPosition(105);
    addView(mProcessingDisplay);

    const int rows[] = {kThreshold, kRange, kProcessWidth, kSpeed};
    // The dials stand 72 pixels apart in the order of the rows table, the first at x 287 and the
    // last at 503.
    for (int i = 0; i < 4; ++i)
        createDial(287 + 72 * i, 326, 278 + 72 * i, 378, parameter(rows[i]), false, false);
    addSoloButton(CRect(251, 332, 283, 361), parameter(kProcessingSolo));

    // Listening starts once the processing display exists, since parameterChanged hands the zooms
    // on to it. Both zoom dials lie inside that display's rectangle and are therefore added after
    // it.
    mZoomX.AddListener(this, false);
    mZoomY.AddListener(this, false);
    ZoomDial::add(this, CRect(430, 178, 490, 198), &mZoomX, "Zoom X", kDisplayColor4, 38.0);
    ZoomDial::add(this, CRect(488, 178, 548, 198), &mZoomY, "Zoom Y", kDisplayColor4, 38.0);
}

void CFXSibiloEditor::copyBuffer(float** in, float** out, float** detection, float* reduction, long frames)
{
    if (mDetectionDisplay != nullptr)
        mDetectionDisplay->copyBuffer(detection, frames);
    if (mProcessingDisplay != nullptr) {
        const bool soloed = mSibilo != nullptr && mSibilo->getSoloState();
        mProcessingDisplay->copyBuffer(soloed ? out : in, reduction, frames);
        // The scope's redraw is posted here for each block, whereas the detection display posts
        // its own whenever a collection is full.
        mProcessingDisplay->postDirty();
    }
}

void CFXSibiloEditor::parameterChanged(Tarsis::ParameterProperty* property)
{
    if (mProcessingDisplay == nullptr)
        return;
    // The settings are told apart by address. A higher X value shows less time: 0 gives 8000 ms,
    // 0.85 gives 1285 ms and 1 gives 100 ms. Y runs from a zoom of 1 at 0 to 1000 at 1.
    if (property == &mZoomX)
        mProcessingDisplay->setVisibleScopeTime((1.0f - property->getCurrentValue()) * 7900.0f + 100.0f);
    else if (property == &mZoomY)
        mProcessingDisplay->setYZoom(999.0f * property->getCurrentValue() + 1.0f);
}

}   // namespace Sibilo
