// The Holdwane editor: the shared images, the layout of its views and the effect's messages.
#include "CFXHoldwaneEditor.h"

#include "CBitmap.h"
#include "CFXHoldwane.h"
#include "CHoldwaneResetButton.h"
#include "CHoldwanebufferSize_Syspage.h"
#include "CMainDisplay.h"
#include "CSettingStore.h"
#include "CStopButton.h"
#include "CTimeDisplay.h"
#include "HoldwaneViewGeometry.h"

#include <cstring>

using namespace Meruv;

namespace Holdwane {

// Builds the editor's views once, on the effect's parameters and four shared bitmaps, and then
// passes messages between the effect and those views. The constructor takes the bitmaps before it
// makes the controls, because the controls receive the bitmap pointers and one size is read from a
// bitmap; the destructor goes the opposite way. Processing reaches the main display and the reset
// button through small forwarding methods, and closing the editor waits until no block can still
// be using them. The active tab travels through a settings store, and the record-length row is
// made on request and tracked by one pointer.
CBitmap* gStopButton = nullptr;
CBitmap* gSegmentFont = nullptr;
CBitmap* gCorvaneDial = nullptr;
CBitmap* gResetButton = nullptr;

namespace {

// The constructor and the destructor walk the same table, so an image added here is both taken and
// released.
struct SharedImage
{
    CBitmap** global;
    const char* name;
};

const SharedImage kImages[] = {
    {&gStopButton, "StopButton.png"},
    {&gSegmentFont, "SegmentFont.png"},
    {&gCorvaneDial, "DialFilmstrip.png"},
    {&gResetButton, "ButtonReset.png"},
};

// The stored name of the main display's tab in the effect chunk.
constexpr const char* kActiveTabEntry = "ActiveTab";

}   // namespace

CFXHoldwaneEditor::CFXHoldwaneEditor(CFXHoldwane* effect) : CFXGenericEditor(effect), mHoldwane(effect)
{
    // The resources stay open just while the bitmaps are taken; prepareControls comes last because
    // it copies the global pointers into the views.
    setMouseEnabled(true);
    openResources();
    for (const SharedImage& image : kImages)
        takeGlobalBitmap(image.global, image.name);
    closeResources();
    prepareControls();
}

CFXHoldwaneEditor::~CFXHoldwaneEditor()
{
    // The child views hold pointers to the shared bitmaps, so they go first. In the other order
    // the last editor would free images that its views still refer to.
    removeAll(true);
    for (const SharedImage& image : kImages)
        releaseGlobalBitmap(image.global);
}

bool CFXHoldwaneEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXHoldwaneEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

void CFXHoldwaneEditor::prepareControls()
{
    // Without an effect every row gives a null parameter, and the views are still built.
    auto parameter = [this](int row) {
        return mHoldwane != nullptr ? mHoldwane->getParameterProperty(row) : nullptr;
    };

    mMainDisplay = new CMainDisplay(rectAt(140, 71, 420, 155), mHoldwane, nullptr);
    addView(mMainDisplay);

    // The freeze button takes the bitmap's width and half its height.
    auto* freeze =
        new CStopButton(rectAt(295, 237, 110, 110), parameter(kFreeze), gStopButton,
                        gStopButton != nullptr ? int(gStopButton->getHeight() * 0.5) : 0, true, 7.0f);
    mFreezeButton = freeze;
    addView(freeze);

    // The frame height is used both for the view and for the bitmap's frames, so the button shows
    // exactly one frame.
    mResetButton = new CHoldwaneResetButton(rectAt(297, 375, 110, kResetFrameHeight), parameter(kReset),
                                            gResetButton, kResetFrameHeight, true, 2.0f);
    mResetButton->setKnobActionStyle(Meruv_ActionButton::kMomentary);
    addView(mResetButton);

    // The box position of -1, -1 is never read here, because withValueBox is false.
    __create_corvane_dial(152, 246, -1, -1, parameter(kGrainOverlap), false, false, false);
    __create_corvane_dial(528, 246, -1, -1, parameter(kSpectralSmear), false, false, false);

    createDial(179, 235, 229, 249, parameter(kGrainSize), false, false);
    createDial(164, 290, 218, 301, parameter(kSpeed), false, false);
    createDial(130, 345, 187, 353, parameter(kGrainSpeed), false, false);
    createDial(479, 235, 410, 249, parameter(kMixGrainSpectral), false, false);
    createDial(494, 290, 422, 301, parameter(kVolume), false, false);
    createDial(528, 345, 453, 353, parameter(kReducer), false, false);

    mTimeDisplay = new CTimeDisplay(rectAt(283, 356, 135, 24), gSegmentFont, mHoldwane);
    addView(mTimeDisplay);
}

void CFXHoldwaneEditor::__create_corvane_dial(int x, int y, int boxX, int boxY,
                                              Tarsis::ParameterProperty* property, bool snap,
                                              bool beatTimeBox, bool withValueBox)
{
    if (property == nullptr)
        return;
    // A missing filmstrip leaves out just the knob; a requested value box is still added.
    if (gCorvaneDial != nullptr) {
        Meruv_AnimKnob::CInfo knob;
        fillKnobInfo(knob, x, y, property, gCorvaneDial, kCorvaneDialFrames, snap);
        addView(knob.createObject());
    }
    if (withValueBox)
        addValueBox(boxX, boxY, property, beatTimeBox);
}

// System page

CView* CFXHoldwaneEditor::getSyspageView(int)
{
    if (mHoldwane == nullptr)
        return nullptr;
    // Each call makes another row and moves the pointer to it. An earlier row may still exist, but
    // onBufferSizeChanged no longer reaches it.
    mRecordPage = new CHoldwanebufferSize_Syspage(rectAt(175, 146, 350, 21), mHoldwane, this);
    return mRecordPage;
}

void CFXHoldwaneEditor::forgetRecordPage(CHoldwanebufferSize_Syspage* page)
{
    // The comparison protects a newer row: if row A is deleted after row B was made, the pointer
    // is B and stays. Clearing it without the test would cut B off from length changes.
    if (mRecordPage == page)
        mRecordPage = nullptr;
}

void CFXHoldwaneEditor::onBufferSizeChanged()
{
    // No row exists until the system page has asked for one, and none after it was deleted, so the
    // pointer is tested each time.
    if (mRecordPage != nullptr && mHoldwane != nullptr)
        mRecordPage->showIndex(mHoldwane->getRecordBufferSizeIndex());
}

// Messages from processing

void CFXHoldwaneEditor::notifyProcessedSamples(long samples)
{
    if (mMainDisplay != nullptr)
        mMainDisplay->update(int(samples));
}

void CFXHoldwaneEditor::onSequencerResetsPlaybackPosition()
{
    if (mResetButton != nullptr)
        mResetButton->onResetTriggeredBySequencer();
}

void CFXHoldwaneEditor::clearEditorOpen()
{
    // The flag has to be cleared before the wait. If the wait came first, a new block could start
    // after it, still see the editor open and call into views that are being taken away.
    CFXGenericEditor::clearEditorOpen();
    // A block that still saw the editor open ends before the views leave the frame.
    if (mHoldwane != nullptr)
        mHoldwane->waitForBlockInProgress();
}

// Settings

void CFXHoldwaneEditor::getEditorSettings(CSettingStore* store)
{
    if (store != nullptr && mMainDisplay != nullptr)
        store->addInt32(kActiveTabEntry, mMainDisplay->getActiveTab());
}

void CFXHoldwaneEditor::setEditorSettings(CSettingStore* store)
{
    if (store == nullptr || mMainDisplay == nullptr)
        return;
    // Both stay at null and zero if the store has no such entry, and the display then keeps its
    // current tab.
    void* entry = nullptr;
    long length = 0;
    store->getData(kActiveTabEntry, &entry, length);
    // An entry too short for its number is not read.
    if (entry != nullptr && length >= 4)
        mMainDisplay->setActiveTab(store->getInt32(kActiveTabEntry));
}

void CFXHoldwaneEditor::setActiveTab(int tab)
{
    if (mMainDisplay != nullptr)
        mMainDisplay->setActiveTab(tab);
}

}   // namespace Holdwane
