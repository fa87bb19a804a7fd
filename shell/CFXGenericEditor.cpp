// CFXGenericEditor: construction, the shared filmstrips, the preset name and the knob factory.
#include "CFXGenericEditor.h"

#include "BundleArchive.h"
#include "CBitmap.h"
#include "CFontDesc.h"
#include "CInsertFX.h"
#include "DisplayColors.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_BeatTimeEdit.h"
#include "Meruv_TextEdit.h"
#include "PresetName.h"
#include "ResourceAccess.h"

#include <algorithm>
#include <cstring>

namespace Meruv {

// Provides the base that effect editors are built on: two knob filmstrips shared by the whole
// process, the store of the current preset name, and factories for knobs with value boxes. The
// constructor takes a reference to each filmstrip while the archive is open, then offers its name
// store to the effect; the destructor undoes both. The dial factories fill a knob description
// through fillKnobInfo, create the knob from it and add a value box on the same parameter. Loading
// a shared bitmap is valid only between openResources and closeResources.
CBitmap* gNormalDial = nullptr;
CBitmap* gBigDial = nullptr;

namespace {

constexpr long kPresetNameStoreSize = 128;

}   // namespace

// The preset interface is given the address of mNameProperty, which is declared before it and
// therefore already constructed. Keep that order of the members.
CFXGenericEditor::CFXGenericEditor(CInsertFX* effect)
    : CViewContainer(CRect(), nullptr, nullptr), mEffect(effect), mPresetInterface(effect, &mNameProperty)
{
    setTransparency(true);
    mNameProperty.setUnitType(Tarsis::kUnitText);
    mNameProperty.setAutomationAllowed(false);   // no host parameter: its edits are not reported
    mNameProperty.setDataArea(mPresetInterface.getPresetNamePTR(), kPresetNameStoreSize);
    if (mEffect) {
        // At most 63 characters are copied. The array starts out zeroed, so its last byte ends the
        // string even when a longer name is cut.
        std::strncpy(mEffectName, mEffect->getEffectName(), sizeof(mEffectName) - 1);
    }

    // One opening covers both images, and the archive lock is held across it. takeGlobalBitmap
    // takes the same lock again, so the lock must allow re-entry by its own thread.
    openResources();
    takeGlobalBitmap(&gNormalDial, "NormalDial.png");
    takeGlobalBitmap(&gBigDial, "BigDial.png");
    closeResources();

    // From now on the effect keeps its preset name here (a name it kept so far comes along).
    if (mEffect) {
        mEffect->attachPresetNameStore(getPresetName(), &mNameProperty);
    }
}

// The order matters: the effect lets go of the name store while it still exists, and the child
// views go before the filmstrips their knobs draw from.
CFXGenericEditor::~CFXGenericEditor()
{
    if (mEffect) {
        mEffect->detachPresetNameStore(getPresetName());
    }
    removeAll(true);
    releaseGlobalBitmap(&gNormalDial);
    releaseGlobalBitmap(&gBigDial);
}

void CFXGenericEditor::setViewSize(const CRect& rect, bool invalid)
{
    CViewContainer::setViewSize(rect, invalid);
    setMouseableArea(rect);
}

bool CFXGenericEditor::isTypeOf(const char* name) const
{
    // A null name ends the test at once and never reaches strcmp or the base class.
    return name && (std::strcmp(name, "CFXGenericEditor") == 0 || CViewContainer::isTypeOf(name));
}

// Preset name

char* CFXGenericEditor::getPresetName()
{
    return mPresetInterface.getPresetNamePTR();
}

void CFXGenericEditor::setPresetName(const char* name)
{
    copyPresetName(getPresetName(), kPresetNameStoreSize, name);
    // The bytes were changed directly in the store, which the property cannot notice, so its
    // listeners have to be told here.
    mNameProperty.notifyListeners();
}

// Archive and shared bitmaps

void CFXGenericEditor::openResources()
{
    // The lock stays held on return and is released only by closeResources, so each call needs its
    // partner on the same thread.
    lockBundleArchive();
    SetResourcePtr(kResource, kResource_size);
}

void CFXGenericEditor::closeResources()
{
    // The archive is closed before the lock is given up; the other way round, this could close an
    // archive another thread had just opened.
    FreeResources();
    unlockBundleArchive();
}

void CFXGenericEditor::takeGlobalBitmap(CBitmap** global, const char* name)
{
    if (!global) {
        return;
    }
    lockBundleArchive();
    if (*global) {
        (*global)->remember();
    } else {
        // The reference that comes with the new bitmap becomes the caller's, so remember() is
        // needed only when the bitmap was already there.
        CBitmap* bitmap = getCBitmap(name);
        if (bitmap && bitmap->isLoaded()) {
            *global = bitmap;
        } else if (bitmap) {
            // An image that failed to load is given back and the global stays null, so the next
            // editor view tries again.
            bitmap->forget();
        }
    }
    unlockBundleArchive();
}

void CFXGenericEditor::releaseGlobalBitmap(CBitmap** global)
{
    if (!global) {
        return;
    }
    // Under the archive lock, so no other instance takes the bitmap between the test and the release.
    lockBundleArchive();
    if (CBitmap* bitmap = *global) {
        // The global is cleared before the last reference goes, so it never points at a freed
        // bitmap. With three references, the first two releases leave it set and the third finds a
        // count of 1 and clears it.
        if (bitmap->getNbReference() == 1) {
            *global = nullptr;
        }
        bitmap->forget();
    }
    unlockBundleArchive();
}

// Knob factory

void CFXGenericEditor::createDial(int x, int y, int valueX, int valueY, Tarsis::ParameterProperty* parameter,
                                  bool useSnap, bool beatTime)
{
    createDial(nullptr, nullptr, x, y, valueX, valueY, parameter, useSnap, beatTime);
}

void CFXGenericEditor::createDial(CView** knobOut, CView** boxOut, int x, int y, int valueX, int valueY,
                                  Tarsis::ParameterProperty* parameter, bool useSnap, bool beatTime)
{
    if (!parameter) {
        return;
    }
    // Without the filmstrip only the value box is made and *knobOut keeps its old value, so a
    // caller that passes knobOut should set its pointer to null beforehand.
    if (gNormalDial) {
        Meruv_AnimKnob::CInfo knob;
        fillKnobInfo(knob, x, y, parameter, gNormalDial, kNormalDialFrames, useSnap);
        CView* created = knob.createObject();
        addView(created);
        if (knobOut) {
            *knobOut = created;
        }
    }

    Meruv_TextEdit* box = addValueBox(valueX, valueY, parameter, beatTime);
    if (boxOut) {
        *boxOut = box;
    }
}

void CFXGenericEditor::createBIGDial(int x, int y, int valueX, int valueY,
                                     Tarsis::ParameterProperty* parameter, bool useSnap)
{
    if (!parameter) {
        return;
    }
    if (gBigDial) {
        Meruv_AnimKnob::CInfo knob;
        fillKnobInfo(knob, x, y, parameter, gBigDial, kBigDialFrames, useSnap);
        // These two must follow fillKnobInfo, which sets the hit radius to 0.
        knob.mTag = kBigDialTag;
        knob.mHitRadius = kBigDialHitRadius;
        addView(knob.createObject());
    }
    // The big dial's value box sits on an opaque black field, unlike the normal dial's.
    Meruv_TextEdit* box = newValueBox(
        CRect(valueX, valueY, valueX + kValueBoxWidth, valueY + kValueBoxHeight), kBigDialBoxTag, parameter);
    // newValueBox has already made the box transparent, so the opaque look has to be set after it.
    box->setBackColor(kBlackCColor);
    box->setTransparency(false);
    addView(box);
}

void CFXGenericEditor::fillKnobInfo(Meruv_AnimKnob::CInfo& knob, int x, int y,
                                    Tarsis::ParameterProperty* parameter, CBitmap* bitmap, int frameCount,
                                    bool useSnap)
{
    const double width = bitmap ? bitmap->getWidth() : 0.0;
    // A strip of 65 frames and 2600 pixels gives 40 per frame; at x 100, y 50 and a width of 40
    // the knob covers 100 to 140 by 50 to 90. A null bitmap or a frame count of 0 gives an empty
    // size instead of a division by zero.
    const double frameHeight = bitmap && frameCount > 0 ? bitmap->getHeight() / frameCount : 0.0;
    knob.setRect(CRect(x, y, x + width, y + frameHeight));
    knob.mAttachedProperty = parameter;
    knob.mBitmap = bitmap;
    knob.mFrameCount = frameCount;
    knob.mFrameHeight = frameHeight;
    knob.mSnapOn = useSnap;
    knob.mSnapPoint = 0.5f;
    knob.mSnapSize = 0.1f;
    knob.mZoomFactor = 10.0f;
    knob.mCircular = true;
    knob.mHitRadius = 0.0f;   // half the knob's width
    knob.mSmoothing = true;
    if (parameter && parameter->getUnitType() == Tarsis::kUnitInteger) {
        knob.mStepped = true;
        // Both ends count as entries: a range of 0 to 4 gives 5 steps, and 2 to 6 also gives 5.
        knob.mSteps = 1 + int(parameter->getMax()) - int(parameter->getMin());
    } else {
        knob.mStepped = false;
        knob.mSteps = 10;
    }
}

Meruv_TextEdit* CFXGenericEditor::addValueBox(int x, int y, Tarsis::ParameterProperty* parameter,
                                              bool beatTime)
{
    const CRect rect(x, y, x + kValueBoxWidth, y + kValueBoxHeight);
    Meruv_TextEdit* box = nullptr;
    if (beatTime) {
        // newValueBox can only make the plain box, so the one with the note-length menu is built
        // here and styled separately to look the same.
        box = new Meruv_BeatTimeEdit(rect, nullptr, 0, "", parameter);
        styleValueBox(box);
    } else {
        box = newValueBox(rect, 0, parameter);
    }
    addView(box);
    return box;
}

Meruv_TextEdit* CFXGenericEditor::newValueBox(const CRect& rect, long tag,
                                              Tarsis::ParameterProperty* parameter)
{
    Meruv_TextEdit* box = new Meruv_TextEdit(rect, tag, "", nullptr, 0, parameter);
    styleValueBox(box);
    return box;
}

void CFXGenericEditor::styleValueBox(Meruv_TextEdit* box)
{
    box->setFont(kNormalFont, 12);
    box->setFontColor(kDisplayTextColor);
    box->setRenderDigits(true);
    box->setTransparency(true);
    box->setTextTransparency(true);
    // Matches the display font set above, so the text keeps its size when editing begins.
    box->setEditFontSize(12);
}

}   // namespace Meruv
