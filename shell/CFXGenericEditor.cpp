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

CBitmap* gNormalDial = nullptr;
CBitmap* gBigDial = nullptr;

namespace {

constexpr long kPresetNameStoreSize = 128;

}   // namespace

CFXGenericEditor::CFXGenericEditor(CInsertFX* effect)
    : CViewContainer(CRect(), nullptr, nullptr), mEffect(effect), mPresetInterface(effect, &mNameProperty)
{
    setTransparency(true);
    mNameProperty.setUnitType(Tarsis::kUnitText);
    mNameProperty.setAutomationAllowed(false);   // no host parameter: its edits are not reported
    mNameProperty.setDataArea(mPresetInterface.getPresetNamePTR(), kPresetNameStoreSize);
    if (mEffect) {
        std::strncpy(mEffectName, mEffect->getEffectName(), sizeof(mEffectName) - 1);
    }

    openResources();
    takeGlobalBitmap(&gNormalDial, "NormalDial.png");
    takeGlobalBitmap(&gBigDial, "BigDial.png");
    closeResources();

    // From now on the effect keeps its preset name here (a name it kept so far comes along).
    if (mEffect) {
        mEffect->attachPresetNameStore(getPresetName(), &mNameProperty);
    }
}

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
    mNameProperty.notifyListeners();
}

// Archive and shared bitmaps

void CFXGenericEditor::openResources()
{
    lockBundleArchive();
    SetResourcePtr(kResource, kResource_size);
}

void CFXGenericEditor::closeResources()
{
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
        CBitmap* bitmap = getCBitmap(name);
        if (bitmap && bitmap->isLoaded()) {
            *global = bitmap;
        } else if (bitmap) {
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
    if (gNormalDial) {
        const double width = gNormalDial->getWidth();
        const double frameHeight = gNormalDial->getHeight() / kNormalDialFrames;
        Meruv_AnimKnob::CInfo knob;
        knob.setRect(CRect(std::min<double>(x, x + width), std::min<double>(y, y + frameHeight),
                           std::max<double>(x, x + width), std::max<double>(y, y + frameHeight)));
        knob.mAttachedProperty = parameter;
        knob.mBitmap = gNormalDial;
        knob.mFrameCount = kNormalDialFrames;
        knob.mFrameHeight = frameHeight;
        knob.mSnapOn = useSnap;
        knob.mSnapPoint = 0.5f;
        knob.mSnapSize = 0.1f;
        knob.mZoomFactor = 10.0f;
        knob.mCircular = true;
        knob.mHitRadius = 0.0f;   // half the knob's width
        knob.mSmoothing = true;
        if (parameter->getUnitType() == Tarsis::kUnitInteger) {
            knob.mStepped = true;
            knob.mSteps = 1 + int(parameter->getMax()) - int(parameter->getMin());
        } else {
            knob.mStepped = false;
            knob.mSteps = 10;
        }
        CView* created = knob.createObject();
        addView(created);
        if (knobOut) {
            *knobOut = created;
        }
    }

    const CRect boxRect(valueX, valueY, valueX + kValueBoxWidth, valueY + kValueBoxHeight);
    Meruv_TextEdit* box = beatTime ? new Meruv_BeatTimeEdit(boxRect, nullptr, 0, "", parameter)
                                   : new Meruv_TextEdit(boxRect, 0, "", nullptr, 0, parameter);
    box->setFont(kNormalFont, 12);
    box->setFontColor(kDisplayTextColor);
    box->setRenderDigits(true);
    box->setTransparency(true);
    box->setTextTransparency(true);
    box->setEditFontSize(12);
    addView(box);
    if (boxOut) {
        *boxOut = box;
    }
}

}   // namespace Meruv
