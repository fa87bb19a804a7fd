// CFXSweeplingEditor: construction, the page choice, the editor's own parameters and controls, and
// the hand-over from the audio thread. The pages are built in CFXSweeplingEditorPages.cpp.
#include "CFXSweeplingEditor.h"

#include "CEQDisplay.h"
#include "CEnvelopeDisplay.h"
#include "CFXSweepling.h"
#include "CSweeplingDial.h"
#include "CSweeplingDisplaySwitch.h"
#include "CSweeplingOptionMenu.h"
#include "ParameterUnitType.h"
#include "SweeplingEditorImages.h"
#include "libFXSweepling.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Sweepling {

namespace {

// The editor's own switch; never reaches the host.
const Tarsis::ParameterPropertySetup kPlayRow = {"PLAY",
                                                 "Play",
                                                 "Play",
                                                 0.0f,
                                                 1.0f,
                                                 0.0f,
                                                 0.0f,
                                                 false,
                                                 0.0f,
                                                 Tarsis::kUnitOnOff,
                                                 int32_t(CFXSweeplingEditor::kPlayID)};

}   // namespace

// The order matters: the bitmap and the Play property must be ready before prepareControls, which
// hands both to the controls it builds. Without an effect the three borrowed properties stay null,
// and the listener loop skips them.
CFXSweeplingEditor::CFXSweeplingEditor(CFXSweepling* effect) : CFXGenericEditor(effect), mSweepling(effect)
{
    openResources();
    takeGlobalBitmap(&gHorizDip, kHorizDipImage);
    closeResources();

    mPlayProperty.setup(&kPlayRow);
    // Set before the editor registers as listener, so this first value is not sent back to the
    // effect through parameterChanged.
    mPlayProperty.setValue(effect != nullptr && effect->getIndependentPlayState() ? 1.0f : 0.0f);
    mPlayProperty.AddListener(this, true);
    if (effect != nullptr) {
        mTimeOffsetProperty = effect->getParameterProperty(kTimeOffset);
        mEnvelopeLengthProperties[0] = effect->getParameterProperty(kEnv1Length);
        mEnvelopeLengthProperties[1] = effect->getParameterProperty(kEnv2Length);
    }
    for (Tarsis::ParameterProperty* property :
         {mTimeOffsetProperty, mEnvelopeLengthProperties[0], mEnvelopeLengthProperties[1]}) {
        if (property != nullptr) {
            property->AddListener(this, true);
        }
    }
    setMouseEnabled(true);
    prepareControls();
}

// Listeners go first, so no property can call into a half-destroyed editor. The child views go
// next, while mPlayProperty, which the Play button uses, and the slope buttons' bitmap still
// exist. Only then is the bitmap released.
CFXSweeplingEditor::~CFXSweeplingEditor()
{
    mPlayProperty.ForgetListener(this);
    for (Tarsis::ParameterProperty* property :
         {mTimeOffsetProperty, mEnvelopeLengthProperties[0], mEnvelopeLengthProperties[1]}) {
        if (property != nullptr) {
            property->ForgetListener(this);
        }
    }
    removeAll(true);
    releaseGlobalBitmap(&gHorizDip);
}

CViewContainer* CFXSweeplingEditor::getPage(int index) const
{
    return index >= 0 && index < kPageCount ? mPages[index] : nullptr;
}

CEnvelopeDisplay* CFXSweeplingEditor::getEnvelopeDisplay(int index) const
{
    return index == 0 || index == 1 ? mEnvelopeDisplays[index] : nullptr;
}

CSweeplingOptionMenu* CFXSweeplingEditor::getEnvelopeLengthMenu(int index) const
{
    return index == 0 || index == 1 ? mEnvelopeLengthMenus[index] : nullptr;
}

// Brings page visibility, the flags read by the audio thread and the tab switch into line with
// mActiveDisplay. It has to run after any change to the active page or to the editor's own
// visibility.
void CFXSweeplingEditor::showPages()
{
    for (int i = 0; i < kPageCount && mPages[i] != nullptr; ++i) {
        mPages[i]->setVisible(i == mActiveDisplay);
    }
    const bool editorShown = getVisibleFlag();
    for (int e = 0; e < 2; ++e) {
        // True only while the editor is visible and page e is active. With page 1 active the flags
        // are false and true; on an LFO page both are false. No other data is published through
        // the flag, so relaxed order is used.
        mEnvelopeShown[e].store(editorShown && mActiveDisplay == e, std::memory_order_relaxed);
    }
    if (mEQDisplay != nullptr) {
        mEQDisplay->setShown(editorShown && mActiveDisplay == kEQPage);
    }
    if (mDisplaySwitch != nullptr) {
        mDisplaySwitch->setActiveDisplay(mActiveDisplay);
    }
}

void CFXSweeplingEditor::setActiveDisplay(int index)
{
    if (index < 0 || index >= kPageCount) {
        return;
    }
    mActiveDisplay = index;
    showPages();
}

void CFXSweeplingEditor::setVisible(bool visible)
{
    // The base class goes first because showPages reads the visible flag it sets. Hiding only
    // clears the shown flags and leaves mActiveDisplay alone, so the same page returns when the
    // editor is shown again.
    CFXGenericEditor::setVisible(visible);
    if (visible) {
        showPages();
    } else {
        mEnvelopeShown[0].store(false, std::memory_order_relaxed);
        mEnvelopeShown[1].store(false, std::memory_order_relaxed);
        if (mEQDisplay != nullptr) {
            mEQDisplay->setShown(false);
        }
    }
}

bool CFXSweeplingEditor::attached(CView* parent)
{
    const bool done = CFXGenericEditor::attached(parent);
    showPages();
    return done;
}

bool CFXSweeplingEditor::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CFXSweeplingEditor") == 0 || CFXGenericEditor::isTypeOf(name);
}

void CFXSweeplingEditor::updateTimeOffsetSteps()
{
    if (mTimeOffsetDial == nullptr) {
        return;
    }
    if (Tarsis::ParameterProperty* property = mTimeOffsetDial->getAttachedProperty()) {
        // Counts both ends of the range: a property from -8 to 8 gives 17 steps. The limits are
        // read afresh on each call, so call this again whenever the range may have changed.
        mTimeOffsetDial->setNumSteps(int(property->getMax() - property->getMin()) + 1);
    }
}

// Sorts the editor's own controls by tag. Controls with other tags, such as -1 on the Play button,
// fall through without effect. presetLoadDone and prepareControls also call this directly to apply
// a menu's current choice.
void CFXSweeplingEditor::valueChanged(CControl* control)
{
    if (control == nullptr) {
        return;
    }
    const long tag = control->getTag();
    if (tag == kResetEQTag) {
        if (mEQDisplay != nullptr) {
            mEQDisplay->resetEQ();
        }
    } else if (tag == kFlipEQTag) {
        if (mEQDisplay != nullptr) {
            mEQDisplay->flipEQGain();
        }
    } else if (tag == kEnvLength1Tag || tag == kEnvLength2Tag) {
        // The two tags are consecutive numbers, so the difference is the envelope index, 0 or 1.
        // Changing one tag alone would break this.
        const int e = int(tag - kEnvLength1Tag);
        if (mEnvelopeDisplays[e] != nullptr && mEnvelopeLengthMenus[e] != nullptr) {
            // The clamp keeps the table lookup in bounds: an index of -1 becomes 0, and one past
            // the end becomes the last entry.
            const long index =
                std::clamp(mEnvelopeLengthMenus[e]->getCurrentIndex(), 0L, long(kEnvelopeLengthCount - 1));
            mEnvelopeDisplays[e]->setLength(
                libFX::libFXSweepling::getQuarterMultiplierFromSyncTime(g_envelope_lengths[index]));
            mEnvelopeDisplays[e]->setDirty(true);
        }
        updateTimeOffsetSteps();
    }
}

void CFXSweeplingEditor::parameterChanged(Tarsis::ParameterProperty* property)
{
    if (property == nullptr) {
        return;
    }
    // The Play property belongs to the editor and is recognised by address; the others are
    // recognised by their numeric ID. A value of exactly 0.5 counts as off.
    if (property == &mPlayProperty) {
        if (mSweepling != nullptr) {
            mSweepling->setIndependentPlayState(property->getCurrentValue() > 0.5f);
        }
        return;
    }
    const int64_t id = property->getNumericID();
    if (id == kEnv1Length || id == kEnv2Length) {
        const int e = libFX::libFXSweepling::getEnvelopeIndexFromParameter(int(id));
        if (e >= 0 && e < 2 && mEnvelopeLengthMenus[e] != nullptr) {
            // The small addition makes up for float error before the cast cuts off the fraction:
            // 4.99 becomes 5.01 and selects entry 5, not 4.
            mEnvelopeLengthMenus[e]->setCurrent(long(property->getCurrentValue() + 0.02f), true);
            mEnvelopeLengthMenus[e]->setDirty(true);
        }
    } else if (id == kTimeOffset) {
        updateTimeOffsetSteps();
    }
}

// Does work only for what is on screen, so at most one display is served per block. For the
// envelopes the play position is stored before the redraw is requested, so that redraw finds the
// new position.
void CFXSweeplingEditor::notifyProcessedSamples(float** buffers, long frames)
{
    for (int e = 0; e < 2 && mEnvelopeDisplays[e] != nullptr; ++e) {
        if (mEnvelopeShown[e].load(std::memory_order_relaxed)) {
            mEnvelopeDisplays[e]->updateEnvelopeState();
            mEnvelopeDisplays[e]->postDirty();
        }
    }
    if (mEQDisplay != nullptr && mEQDisplay->isShown()) {
        // The block is copied in before the ghost is updated and the redraw requested.
        mEQDisplay->copyData(buffers, frames);
        mEQDisplay->updateGhost();
        mEQDisplay->postDirty();
    }
}

// Brings the controls up to date with the effect's new state. An envelope without display or menu
// is skipped, and the Play state is refreshed regardless.
void CFXSweeplingEditor::presetLoadDone()
{
    for (int e = 0; e < 2; ++e) {
        if (mEnvelopeDisplays[e] == nullptr || mEnvelopeLengthMenus[e] == nullptr || mSweepling == nullptr) {
            continue;
        }
        mEnvelopeDisplays[e]->loadEnvelopePointsFromDSPEnvelope();
        mEnvelopeLengthMenus[e]->setValue(float(mSweepling->getEnvelopeLengthIndex(e)));
        // Called directly so that a loaded length takes the same path as one picked by the user:
        // new grid numbering, a redraw and fresh Time Offset steps. The menu must already hold the
        // new value, since valueChanged reads the index from it.
        valueChanged(mEnvelopeLengthMenus[e]);
    }
    if (mSweepling != nullptr) {
        // The editor is a listener by now. If this comes back through parameterChanged, it only
        // writes the effect's own state to it again.
        mPlayProperty.setValue(mSweepling->getIndependentPlayState() ? 1.0f : 0.0f);
    }
}

void CFXSweeplingEditor::sampleRateChanged(float sampleRate)
{
    if (mEQDisplay != nullptr) {
        mEQDisplay->setSampleRate(sampleRate);
    }
}

}   // namespace Sweepling
