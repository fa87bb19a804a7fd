// CFXVocorraEditor: the view tree, the pages, Sync, zoom and play, and the hand-over from the
// audio thread.
#include "CFXVocorraEditor.h"

#include "CAllInOneRenderer.h"
#include "CBitmap.h"
#include "CCircDial.h"
#include "CDisplayOptionMenu.h"
#include "CFXVocorra.h"
#include "CFXVocorraDial.h"
#include "CFXVocorraLabel.h"
#include "CFontDesc.h"
#include "CVocorraButton.h"
#include "CVocorraDisplaySwitch.h"
#include "CVocorraEnvelopeDisplay.h"
#include "CVocorraEnvelopeFollowerDisplay.h"
#include "DisplayColors.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_MiniDial.h"
#include "Meruv_TextEdit.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Vocorra {

// Taken in the editor's constructor and released at the end of its destructor. When it is null,
// prepareControls leaves out the Sync button.
CBitmap* gOnOffButton = nullptr;

namespace {

// Editor-local settings: never automated, never saved.
const Tarsis::ParameterPropertySetup kZoomRow = {"ZOOM",
                                                 "Zoom Scope",
                                                 "Zoom",
                                                 0.0f,
                                                 1.0f,
                                                 0.65f,
                                                 0.65f,
                                                 false,
                                                 -10.0f,
                                                 Tarsis::kUnitPercent,
                                                 CFXVocorraEditor::kZoomId};
// The default of 1 does not last: the constructor sets the value from the effect's play state
// before any control is made.
const Tarsis::ParameterPropertySetup kPlayRow = {"PLAY",
                                                 "Play",
                                                 "Play",
                                                 0.0f,
                                                 1.0f,
                                                 1.0f,
                                                 1.0f,
                                                 false,
                                                 0.0f,
                                                 Tarsis::kUnitOnOff,
                                                 CFXVocorraEditor::kPlayTag};

// The three pages share this rectangle, 417 by 205, and one of them is visible at a time. Views on
// a page are placed relative to its own corner, not to the editor's.
const CRect kPageRect(141, 110, 141 + 417, 110 + 205);
const CRect kSwitchRect(141, 95, 141 + 293, 95 + 16);
const CRect kSyncButton(282, 335, 282 + 32, 335 + 29);
// The bottom row of a page starts at 181 and is 24 high, so it ends exactly at the page height of
// 205.
constexpr double kRowHeight = 24.0;
constexpr double kRowTop = 181.0;
// Entry k names button k of the page switch, so the order has to follow the page numbers.
const char* const kPageNames[] = {"Envelope 1", "Envelope 2", "Envelope Follower"};

// Describes one modulation dial. Its place in the table is added to the ID of the first amount
// (kEnv1ToMix, kEnv2ToMix or kFolwr1ToMix), so the order here must match the order of the enum.
struct ModulationRow
{
    const char* label;
    // Must agree with the range of the parameter row: the Vowel amounts run from 0 to 1, the
    // others from -1 to 1.
    bool bipolar;
};
const ModulationRow kModulationRow[] = {
    {"Mix", true}, {"Vowel", false}, {"Form.", true}, {"Off.", true}, {"Robot.", true}};

}   // namespace

// Must run on the main thread, because the thread recorded here is the one parameterChanged later
// treats as allowed to touch the controls.
CFXVocorraEditor::CFXVocorraEditor(CFXVocorra* effect)
    : CFXGenericEditor(effect), mVocorra(effect), mMainThread(std::this_thread::get_id())
{
    openResources();
    takeGlobalBitmap(&gOnOffButton, "OnOff_Button.png");
    closeResources();
    mZoomProperty.setup(&kZoomRow);
    mPlayProperty.setup(&kPlayRow);
    // Set before the editor listens to the property. With the listener already in place, a stopped
    // effect could be reset merely by opening its editor.
    mPlayProperty.setValue(effect && effect->getPlayState() ? 1.0f : 0.0f);
    prepareControls();
    mSyncProperty = parameter(kSpeedSync);
    if (mSyncProperty) {
        mSyncProperty->AddListener(this, false);
    }
    // prepareControls attached the right speed parameter, but the knob's steps and range are set
    // only here, so the call is needed even if Sync never changes.
    applySync();
    mZoomProperty.AddListener(this, false);
    mPlayProperty.AddListener(this, false);
    applyZoom();
}

// The editor stops listening first, so that taking the views apart cannot call back into
// parameterChanged. The views have to go within this body: the Zoom and Play properties are
// members and are destroyed right after it, before the base class destructor runs.
CFXVocorraEditor::~CFXVocorraEditor()
{
    mZoomProperty.ForgetListener(this);
    mPlayProperty.ForgetListener(this);
    if (mSyncProperty) {
        mSyncProperty->ForgetListener(this);
    }
    // The controls listen to the properties and use the image: they go first.
    removeAll(true);
    releaseGlobalBitmap(&gOnOffButton);
}

bool CFXVocorraEditor::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CFXVocorraEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

// Gives null without an effect, so callers either test the result or pass it on to a control as
// "no parameter".
Tarsis::ParameterProperty* CFXVocorraEditor::parameter(int id) const
{
    return mVocorra ? mVocorra->getParameterProperty(id) : nullptr;
}

// View tree

void CFXVocorraEditor::prepareControls()
{
    createDial(179, 326, 170, 378, parameter(kMix), false, false);
    if (gNormalDial) {
        // One knob serves both speed parameters. It starts on the one that matches Sync, and
        // applySync swaps it later.
        const bool synced = parameter(kSpeedSync) && parameter(kSpeedSync)->getCurrentValue() > 0.5f;
        Tarsis::ParameterProperty* speed = parameter(synced ? kSpeedSynced : kSpeed);
        Meruv_AnimKnob::CInfo info;
        fillKnobInfo(info, 240, 326, speed, gNormalDial, kNormalDialFrames, false);
        info.mTag = kSpeedKnobTag;
        mSpeedKnob = static_cast<Meruv_AnimKnob*>(info.createObject());
        mSpeedKnob->setNumSteps(kSyncedSteps);
        addView(mSpeedKnob);
    }
    mSpeedBox = addValueBox(245, 378, parameter(kSpeed), false);
    createDial(329, 326, 320, 378, parameter(kFormant), false, false);
    createDial(404, 326, 395, 378, parameter(kOffset), false, false);
    createDial(479, 326, 470, 378, parameter(kRobotize), false, false);
    if (gOnOffButton && parameter(kSpeedSync)) {
        auto* sync = new Meruv_ActionButton(kSyncButton, parameter(kSpeedSync), gOnOffButton, 29, true, 1.0f);
        // The active area is 8 pixels smaller on each side than the image: 16 by 13 within 32 by
        // 29. Presses on the rim do not toggle Sync.
        sync->setMouseableArea(
            CRect(kSyncButton.left + 8, kSyncButton.top + 8, kSyncButton.right - 8, kSyncButton.bottom - 8));
        addView(sync);
    }

    mPageSwitch = new CVocorraDisplaySwitch(kSwitchRect, this);
    // Three buttons with two gaps of 2 pixels share the width: (293 - 4) / 3 is cut to 96, so the
    // buttons start at 0, 98 and 196 and end at 292, one pixel short of the right edge.
    const double buttonWidth = std::trunc((kSwitchRect.width() - 4.0) / 3.0);
    for (int k = 0; k < kPageCount; ++k) {
        CVocorraButton::BUTTON_INFO info;
        info.rect =
            CRect(k * (buttonWidth + 2.0), 0, k * (buttonWidth + 2.0) + buttonWidth, kSwitchRect.height());
        info.text = kPageNames[k];
        info.readoutText = kPageNames[k];
        info.tag = -1;
        mPageSwitch->addButton(new CVocorraButton(info));
    }
    addView(mPageSwitch);

    CVocorraButton::BUTTON_INFO play;
    play.rect = CRect(518, 95, 518 + 40, 95 + 16);
    play.text = "Play";
    play.tag = kPlayTag;
    // The button works on the property alone. The effect hears of a change through
    // parameterChanged, which listens to the same property.
    play.parameter = &mPlayProperty;
    addView(new CVocorraButton(play));
    mTimeOffsetKnob = new CFXVocorraDial(CRect(493, 93, 513, 113), nullptr, 0, parameter(kTimeOffset), true);
    addView(mTimeOffsetKnob);
    addView(new CFXVocorraLabel(CRect(433, 93, 433 + 65, 93 + 20), "Time Offset"));

    const CRect area(0, 0, kPageRect.width(), kPageRect.height());
    // All pages start hidden; setActiveDisplay at the end of this method shows one of them, after
    // the pages have been filled and added.
    for (int k = 0; k < kPageCount; ++k) {
        mPages[k] = new CViewContainer(kPageRect, nullptr);
        mPages[k]->setTransparency(true);
        mPages[k]->setVisible(false);
    }
    createEnvelope(0, mPages[kEnvelope1Page], area);
    createEnvelope(1, mPages[kEnvelope2Page], area);
    createEnvelopeFollower(mPages[kFollowerPage], area);
    for (CViewContainer* page : mPages) {
        addView(page);
    }
    // A page read from a chunk before the editor existed is shown now.
    setActiveDisplay(mVocorra ? mVocorra->getActiveDisplay() : 0);
}

void CFXVocorraEditor::createEnvelope(int envelope, CViewContainer* page, const CRect& area)
{
    if (!mVocorra || !page || envelope < 0 || envelope > 1) {
        return;
    }
    // The display works on the effect's own envelope through this pointer, so the effect must
    // outlive the editor's views. It leaves 25 pixels at the bottom for the row of dials.
    auto* display = new CVocorraEnvelopeDisplay(CRect(area.left, area.top, area.right, area.bottom - 25.0),
                                                &mVocorra->getEnvelope(envelope));
    display->mLineColor = kDisplayColor3;
    display->mShadowWidth = 0.0f;
    display->mLineWidth = 3.0f;
    display->mFillUnderCurve = true;
    display->mCentreBaseline = false;
    display->mTempoSync = true;
    display->setTempo(mVocorra->getTempo());
    // Stored before fitEnvelopeDisplay is called, because that method finds the display through
    // this array and would silently do nothing if the entry were still null.
    mEnvelopeDisplays[envelope] = display;
    fitEnvelopeDisplay(envelope);
    page->addView(display);

    const int first = envelope == 0 ? kEnv1ToMix : kEnv2ToMix;
    // The row has six slots, five dials and the length menu. A width of 417 gives slots of 69
    // pixels, of which a control uses 64 and leaves 5 as a gap.
    const double step = std::trunc(area.width() / 6.0);
    for (int k = 0; k < 5; ++k) {
        const double left = area.left + k * step;
        page->addView(new CCircDial(CRect(left, kRowTop, left + step - 5.0, kRowTop + kRowHeight),
                                    kModulationRow[k].label, nullptr, 0, parameter(first + k),
                                    kModulationRow[k].bipolar, true));
    }
    const double left = area.left + 5 * step;
    // The tag carries the envelope number, which valueChanged gets back by subtracting
    // kLengthMenuTag. Unlike the dials, the menu has no parameter, so the editor is its listener.
    auto* menu = new CDisplayOptionMenu(CRect(left, kRowTop, left + step - 5.0, kRowTop + kRowHeight),
                                        kLengthMenuTag + envelope, this, "Env. Size");
    menu->setCurrent(mVocorra->getEnvelopeLengthIndex(envelope), false);
    mLengthMenus[envelope] = menu;
    page->addView(menu);
}

void CFXVocorraEditor::createEnvelopeFollower(CViewContainer* page, const CRect& area)
{
    if (!page) {
        return;
    }
    const double step = std::trunc(area.width() / 6.0);
    // The display starts one slot in from the left, because the first column holds the four
    // detector dials.
    mFollowerDisplay = new CVocorraEnvelopeFollowerDisplay(
        CRect(area.left + step, area.top + 5.0, area.right - 2.0, area.bottom - 25.0));
    page->addView(mFollowerDisplay);
    for (int k = 0; k < 5; ++k) {
        const double left = area.left + k * step;
        page->addView(new CCircDial(CRect(left, kRowTop, left + step - 5.0, kRowTop + kRowHeight),
                                    kModulationRow[k].label, nullptr, 0, parameter(kFolwr1ToMix + k),
                                    kModulationRow[k].bipolar, true));
    }
    Meruv_MiniDial::CInfo zoom;
    const double zoomLeft = area.left + 4 * step + step + 25.0;
    zoom.setRect(CRect(zoomLeft, kRowTop + 3.0, zoomLeft + 100.0, kRowTop + 23.0));
    zoom.mTag = kZoomTag;
    zoom.mAttachedProperty = &mZoomProperty;
    zoom.mFlags = 0x11;
    zoom.mFontSize = 10.0;
    zoom.mTextColor = kDisplayColor5;
    zoom.mLabel = "Zoom";
    zoom.mKnobRect = CRect(0, 0, 12, 12);
    zoom.mKnobOffsetX = 30.0;
    zoom.mKnobOffsetY = 4.0;
    zoom.mSteps = 5;
    zoom.mSnapPoint = 0.5f;
    zoom.mSnapHalfWidth = 0.1f;
    page->addView(zoom.createObject());
    const char* const names[] = {"Attack", "Release", "Area", "Boost"};
    // The dials follow the enum from kFolwr1Attack to kFolwr1Boost, so names and IDs must keep the
    // same order. They sit 34 pixels apart, at 20, 54, 88 and 122, and only Boost snaps to its
    // centre.
    for (int k = 0; k < 4; ++k) {
        const double top = area.top + 20.0 + k * 34.0;
        page->addView(new CCircDial(CRect(area.left, top, area.left + step - 5.0, top + kRowHeight), names[k],
                                    nullptr, 0, parameter(kFolwr1Attack + k), false, k == 3));
    }
}

CViewContainer* CFXVocorraEditor::getPage(int page) const
{
    return page >= 0 && page < kPageCount ? mPages[page] : nullptr;
}

CVocorraEnvelopeDisplay* CFXVocorraEditor::getEnvelopeDisplay(int envelope) const
{
    // An index other than 0 or 1 gives null instead of reading past the array; the callers in this
    // class test for it.
    return envelope == 0 || envelope == 1 ? mEnvelopeDisplays[envelope] : nullptr;
}

CDisplayOptionMenu* CFXVocorraEditor::getLengthMenu(int envelope) const
{
    return envelope == 0 || envelope == 1 ? mLengthMenus[envelope] : nullptr;
}

// Pages

void CFXVocorraEditor::setActiveDisplay(int page)
{
    // A number out of range, for example from a stored chunk, falls back to page 0. The corrected
    // number is what the effect receives, so editor and effect agree on the page.
    mActivePage = page >= 0 && page < kPageCount ? page : 0;
    if (mVocorra) {
        mVocorra->setActiveDisplay(mActivePage);
    }
    showPages();
}

void CFXVocorraEditor::showPages()
{
    for (int k = 0; k < kPageCount; ++k) {
        if (mPages[k]) {
            mPages[k]->setVisible(k == mActivePage);
        }
    }
    if (mPageSwitch) {
        mPageSwitch->showPage(mActivePage);
    }
}

// The pages are set again after the base class call, so that whatever it does to the views, only
// the active page is left visible.
void CFXVocorraEditor::setVisible(bool visible)
{
    CFXGenericEditor::setVisible(visible);
    showPages();
}

// Settings

void CFXVocorraEditor::fitEnvelopeDisplay(int envelope)
{
    CVocorraEnvelopeDisplay* display = getEnvelopeDisplay(envelope);
    if (!display || !mVocorra) {
        return;
    }
    // The length comes from the effect, so a new length must be set there before this is called.
    // The display time is set after the quarter notes, the same order as after a tempo change in
    // onIdle.
    display->setQuarterNotes(
        CFXVocorra::getLengthTableInfo(mVocorra->getEnvelopeLengthIndex(envelope)).quarterNotes);
    display->setDisplayTime(0.0f);
}

// Envelope points, lengths and the page are not bound to parameter properties, so nothing
// announces their change and they are fetched from the effect here. Points are reloaded before the
// display is fitted to the length.
void CFXVocorraEditor::presetLoadDone()
{
    for (int e = 0; e < 2; ++e) {
        if (mEnvelopeDisplays[e]) {
            mEnvelopeDisplays[e]->loadEnvelopePointsFromDSPEnvelope();
            fitEnvelopeDisplay(e);
        }
        if (mLengthMenus[e] && mVocorra) {
            mLengthMenus[e]->setCurrent(mVocorra->getEnvelopeLengthIndex(e), false);
            mLengthMenus[e]->setDirty(true);
        }
    }
    if (mVocorra) {
        setActiveDisplay(mVocorra->getActiveDisplay());
    }
}

void CFXVocorraEditor::valueChanged(CControl* control)
{
    if (!control || !mVocorra) {
        return;
    }
    // Gives 0 or 1 for the two length menus; other controls that report here are ignored. The cast
    // below depends on this test, so no other control may use these two tags.
    const long envelope = control->getTag() - kLengthMenuTag;
    if (envelope != 0 && envelope != 1) {
        return;
    }
    auto* menu = static_cast<CDisplayOptionMenu*>(control);
    // The effect takes the new length first. The display then reloads the points from the effect
    // and is fitted to the length index it now holds.
    mVocorra->setEnvelopeTableLengthIndex(int(envelope), int(menu->getCurrentIndex(false)));
    if (CVocorraEnvelopeDisplay* display = getEnvelopeDisplay(int(envelope))) {
        display->loadEnvelopePointsFromDSPEnvelope();
        fitEnvelopeDisplay(int(envelope));
    }
}

// Sync can change on any thread, so it alone is tested for the main thread. Zoom and Play belong
// to the editor and are never automated, so they are handled at once.
void CFXVocorraEditor::parameterChanged(Tarsis::ParameterProperty* changed)
{
    if (!changed) {
        return;
    }
    if (changed == mSyncProperty) {
        // Automation on the audio thread: the knob is re-bound at the next idle tick.
        if (std::this_thread::get_id() != mMainThread) {
            // Only a flag is kept, not the value: applySync reads the current Sync value later, so
            // several quick changes end in one correct update.
            mSyncStale.store(true);
            return;
        }
        applySync();
    } else if (changed == &mZoomProperty) {
        applyZoom();
    } else if (changed == &mPlayProperty && mVocorra) {
        const bool on = mPlayProperty.getCurrentValue() > 0.5f;
        // Switching Play off also resets the effect, after the play state has been stored.
        // Switching it on leaves the effect's state as it is.
        mVocorra->setPlayState(on);
        if (!on) {
            mVocorra->reset();
        }
    }
}

// Points the speed knob and its value box at the parameter that Sync selects. It changes controls,
// so it must run on the main thread: from the constructor, from parameterChanged or from onIdle.
void CFXVocorraEditor::applySync()
{
    if (!mSyncProperty) {
        return;
    }
    const bool synced = mSyncProperty->getCurrentValue() > 0.5f;
    Tarsis::ParameterProperty* speed = parameter(synced ? kSpeedSynced : kSpeed);
    if (mSpeedKnob) {
        // Steps and range are set before the parameter is attached, so that the knob meets the new
        // value with the settings that belong to it.
        mSpeedKnob->setUseSteps(synced);
        mSpeedKnob->setRange(synced ? kSyncedRange : kFreeRange);
        mSpeedKnob->setAttachedProperty(speed);
    }
    if (mSpeedBox) {
        mSpeedBox->setAttachedProperty(speed);
    }
    if (speed) {
        // The newly attached controls have not yet heard from this parameter; notifying its
        // listeners brings them to its current value.
        speed->notifyListeners();
    }
    if (mSpeedKnob) {
        mSpeedKnob->setDirty(true);
    }
}

void CFXVocorraEditor::applyZoom()
{
    const float zoom = mZoomProperty.getCurrentValue();
    // A higher zoom shows less time: 0 gives 7500 ms, the default 0.65 gives 2690 ms and 1 gives
    // 100 ms. The added 100 keeps the visible time above zero at full zoom.
    const float visibleMs = (1.0f - zoom) * 7400.0f + 100.0f;
    if (mFollowerDisplay) {
        mFollowerDisplay->setVisibleTime(visibleMs);
    }
}

// Audio thread hand-over

void CFXVocorraEditor::notifyProcessedSamples(long)
{
    if (!mVocorra) {
        return;
    }
    // The tempo is only left here for onIdle, since rescaling the displays is main thread work.
    mProcessedTempo.store(mVocorra->getTempo());
    for (int e = 0; e < 2; ++e) {
        CVocorraEnvelopeDisplay* display = mEnvelopeDisplays[e];
        // Envelope e is looked up as page e, so the two envelope pages must remain pages 0 and 1.
        // Hidden displays are skipped to save work in the audio callback, and the redraw is posted
        // rather than requested directly.
        if (display && mPages[e] && mPages[e]->getVisibleFlag()) {
            display->updateEnvelopeState();
            display->postDirty();
        }
    }
}

// Unlike the envelope displays, the follower display is fed without a test for visibility, so its
// data keeps coming while another page is shown.
void CFXVocorraEditor::copyEnvelopeFollowerData(float** inputs, float* level, int frames)
{
    if (mFollowerDisplay) {
        mFollowerDisplay->copyFollowerData(inputs, level, frames);
    }
}

void CFXVocorraEditor::onIdle()
{
    // Reading and clearing the flag is one step. A Sync change that arrives while applySync runs
    // sets it again and is picked up at the next tick, whereas a separate clear afterwards could
    // lose it.
    if (mSyncStale.exchange(false)) {
        applySync();
    }
    const float tempo = mProcessedTempo.load();
    for (CVocorraEnvelopeDisplay* display : mEnvelopeDisplays) {
        // A tempo that is not positive is ignored, and the display keeps its last one. Comparing
        // with the display's own tempo avoids rescaling it at every tick.
        if (display && tempo > 0.0f && tempo != display->getTempo()) {
            display->setTempo(tempo);
            display->setDisplayTime(0.0f);
        }
    }
}

}   // namespace Vocorra
