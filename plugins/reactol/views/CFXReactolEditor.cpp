// The Reactol editor: its layout, buttons, save dialog, messages and spectra, and the lock row.
#include "CFXReactolEditor.h"

#include "CActionButtonWithReadoutText.h"
#include "CDialDrawn.h"
#include "CDisplayTopMenu.h"
#include "CDrawContext.h"
#include "CEnvelopePresetBrowser.h"
#include "CFFTBandView.h"
#include "CFXReactol.h"
#include "CFileSelector.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CMagnitudeView.h"
#include "CMeruvineEditor.h"
#include "COptionmenuDrawn.h"
#include "CScrollingLabel.h"
#include "ContentLocation.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "MessageBox.h"
#include "ReactolParameters.h"
#include "ReactolPixelSnap.h"
#include "TarsisOS.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

using namespace Meruv;

namespace Reactol {

// Shared by the editors and filled through kImages when one is constructed. The views are given
// the pointer values, so the images must be taken before the views are made.
CBitmap* gPresetArrowDown = nullptr;
CBitmap* gPresetArrowLeft = nullptr;
CBitmap* gPresetArrowRight = nullptr;
CBitmap* gRecordButton = nullptr;
CBitmap* gSaveButton = nullptr;
CBitmap* gClearButton = nullptr;
CBitmap* gOnOffButton = nullptr;
CBitmap* gLockOverlay = nullptr;

namespace {

const EditorImages::Image kImages[] = {
    {&gPresetArrowDown, "ArrowDownBig.png"},   {&gPresetArrowLeft, "ArrowLeftBig.png"},
    {&gPresetArrowRight, "ArrowRightBig.png"}, {&gRecordButton, "ButtonRecord.png"},
    {&gSaveButton, "ButtonSave.png"},          {&gClearButton, "ButtonClear.png"},
    {&gOnOffButton, "OnOff_Button.png"},       {&gLockOverlay, "lock.png"}};

// The messages the effect sends, as bits of the pending word.
enum PendingMessage : uint32_t
{
    // One bit for each message, so several different messages can wait in one word, and a message
    // repeated before applyPending runs is applied once.
    kAutoGainPending = 1u << 0,
    kRecordStoppedPending = 1u << 1,
    kLabelPending = 1u << 2,
    kLockPending = 1u << 3
};

// Compares addresses, not text: a sender must pass the kNotify constant itself. Another copy of
// the same words gives 0, and notify then hands the message to the base class.
uint32_t pendingBitOf(const char* message)
{
    if (message == kNotifyUpdateAutogainButton)
        return kAutoGainPending;
    if (message == kNotifyRecordStopped)
        return kRecordStoppedPending;
    if (message == kNotifyUpdateFingerprintLabel)
        return kLabelPending;
    if (message == kNotifyUpdateLockState)
        return kLockPending;
    return 0;
}

constexpr const char* kTargetHint = "Please load a fingerprint file\nfrom the fingerprint browser.";
constexpr const char* kCurrentHint =
    "Please record a part\nof your song.\nThe fingerprint will be applied\n to this frequency curve.";
constexpr const char* kNoDataText =
    "There is no data ready to save.\nPlease record a part of your song first.";
constexpr const char* kFingerprintExtension = "Fingerprint";

CRect sized(double left, double top, double width, double height)
{
    // Turns a width and height into right and bottom edges: (146, 274, 128, 53) becomes 146, 274,
    // 274, 327.
    return CRect(left, top, left + width, top + height);
}

// The save dialog's one file type.
const CMeruvineFileType& presetType()
{
    static const CMeruvineFileType PresetType("Reactol Fingerprint", kFingerprintExtension,
                                              kFingerprintExtension);
    return PresetType;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& end)
{
    // The length test comes first because the subtraction would otherwise point before the start
    // of a shorter text. "Kick.FINGERPRINT" counts as ending in ".Fingerprint".
    return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

}   // namespace

CFXReactolEditor::CFXReactolEditor(CFXReactol* effect)
    : CFXGenericEditor(effect), mReactol(effect), mScratch(std::make_unique<fingerprint_t>())
{
    setMouseEnabled(true);
    // Must come before prepareControls, which passes the bitmap pointers to the views as it builds
    // them.
    EditorImages::take(kImages);
    prepareControls();
}

CFXReactolEditor::~CFXReactolEditor()
{
    // The views go before the images are released, because the lock view uses a picture it does
    // not own.
    removeAll(true);
    // These pointed at child views and would now dangle. Null is what the other methods test for
    // before they touch a view.
    mBrowser = nullptr;
    mDisplayMenu = nullptr;
    mMagnitudeView = nullptr;
    mTargetView = nullptr;
    mCurrentView = nullptr;
    mLabel = nullptr;
    for (CActionButtonWithReadoutText*& button : mButtons)
        button = nullptr;
    EditorImages::release(kImages);
}

bool CFXReactolEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXReactolEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

void CFXReactolEditor::prepareControls()
{
    // Gives null without an effect, so the layout can still be built and the controls simply get
    // no parameter.
    auto parameter = [this](int row) {
        return mReactol != nullptr ? mReactol->getParameterProperty(row) : nullptr;
    };

    // Made before the display menu, which is given a pointer to it.
    mMagnitudeView = new CMagnitudeView(sized(138, 108, 424, 136), mReactol);
    addView(mMagnitudeView);
    mDisplayMenu = new CDisplayTopMenu(sized(137, 88, 302, 20), mReactol, mMagnitudeView);
    addView(mDisplayMenu);
    addView(new CDialDrawn(sized(444, 88, 60, 20), "Range", nullptr, 0, parameter(kBoostRange)));
    addView(new COptionmenuDrawn(sized(502, 88, 60, 20), parameter(kNumBands), "Bands",
                                 const_cast<const char**>(gBandEntryStrings), kBandEntryCount));
    createBIGDial(280, 251, 306, 376, parameter(kFingerprintMix), false);

    mLabel = new CScrollingLabel(sized(146, 257, 128, 14), "no fingerprint", nullptr, 0);
    mLabel->setRefreshRate(16);
    mLabel->setFontColor(kDisplayColor5);
    mLabel->setFont(kNormalFont, 10);
    mLabel->setTransparency(true);
    addView(mLabel);

    mTargetView = new CFFTBandView(sized(146, 274, 128, 53), mReactol, true);
    mTargetView->setHintText(kTargetHint);
    addView(mTargetView);
    mCurrentView = new CFFTBandViewWithLock(sized(146, 330, 128, 53), mReactol, gLockOverlay);
    mCurrentView->setHintText(kCurrentHint);
    addView(mCurrentView);

    const char* folder = mReactol != nullptr ? getContentLocationRoot(mReactol->getEffectName()) : "";
    // The scrollbar lies inside the browser's own area: both end at 554, the bar taking the last
    // 12 units.
    mBrowser = new CEnvelopePresetBrowser(sized(426, 260, 128, 138), sized(542, 260, 12, 138), getFrame(),
                                          folder, "*.fingerprint", this);
    addView(mBrowser);

    const struct
    {
        ButtonTag tag;
        CRect size;
        CBitmap* bitmap;
        int frameHeight;
        long style;
        const char* readout;
        double insetX;
        double insetY;
    } buttons[] = {
        {kRecordTag, sized(147, 383, 46, 26), gRecordButton, 26, Meruv_ActionButton::kToggle,
         "Record a new fingerprint", 2, 5},
        {kSaveTag, sized(187, 383, 46, 26), gSaveButton, 26, Meruv_ActionButton::kMomentary,
         "Save fingerprint", 2, 5},
        {kClearTag, sized(227, 383, 46, 26), gClearButton, 26, Meruv_ActionButton::kMomentary,
         "Restore flat fingerprint", 2, 5},
        {kAutoGainTag, sized(372, 369, 32, 29), gOnOffButton, 29, Meruv_ActionButton::kToggle,
         "Automatic Gain Control", 8, 8},
    };
    // Each button is added with a second rectangle, its size drawn in by the insets on all four
    // sides: Record covers 147..193 by 383..409 and its inner rectangle is 149..191 by 388..404.
    // The tag is also the index into mButtons, so a new tag must fit that array.
    for (const auto& b : buttons) {
        auto* button =
            new CActionButtonWithReadoutText(b.size, this, b.tag, b.bitmap, b.frameHeight, true, 1.0f);
        button->setKnobActionStyle(b.style);
        button->setReadoutText(b.readout);
        addView(button, CRect(b.size.left + b.insetX, b.size.top + b.insetY, b.size.right - b.insetX,
                              b.size.bottom - b.insetY));
        mButtons[b.tag] = button;
    }
    if (mReactol != nullptr) {
        mButtons[kAutoGainTag]->setValue(mReactol->getAutogain() ? 1.0f : 0.0f);
        // The display states the effect kept from a restored state, while it had no editor.
        int kept = -1;
        if (mReactol->getKeptDisplayButtonStates(kept))
            setDisplayButtonStates(kept);
    }
    // Kept to the end, when the controls that these two write to exist.
    applyPending();
    refreshFingerprints();
}

// Buttons

void CFXReactolEditor::valueChanged(CControl* control)
{
    if (control == nullptr || mReactol == nullptr)
        return;
    const bool on = control->getValue() > 0.5f;
    switch (control->getTag()) {
    case kRecordTag:
        // Record is a toggle: the press that turns it on starts the recording and the one that
        // turns it off ends it.
        if (on)
            mReactol->onRecordStart();
        else
            mReactol->onRecordEnd();
        break;
    case kSaveTag:
        if (on) {
            openSaveDialog();
            // The dialog runs inside the handling of the press; once it returns, the button is put
            // back to off here.
            control->setValue(0.0f);
        }
        break;
    case kClearTag:
        if (on) {
            mReactol->clearCurrentFingerprint();
            // Shows the result now instead of at the next onIdle. The call does nothing unless the
            // correction generation has moved.
            refreshFingerprints();
        }
        break;
    case kAutoGainTag:
        mReactol->setAutogain(on);
        break;
    default:
        break;
    }
}

void CFXReactolEditor::openSaveDialog()
{
    bool hasData = false;
    if (mReactol != nullptr) {
        mReactol->copyFingerprint(CFXReactol::Fingerprint::kCurrent, *mScratch);
        hasData = mScratch->hasData;
    }
    // Without an effect hasData stays false, so this return also covers a null mReactol, which the
    // code below uses unchecked.
    if (!hasData) {
        qAudio::MessageBoxModal(getFrame(), kMessageBoxOk, "Save Fingerprint", "%s", kNoDataText);
        return;
    }

    CFileSelector selector(getFrame());
    selector.addFileType(presetType());
    selector.setTitle("Save Fingerprint as...");
    std::string start = getContentLocationRoot(mReactol->getEffectName());
    // Adds the separator only where it is missing, so "/Content" and "/Content/" both lead to
    // "/Content/Fingerprints".
    if (start.empty() || start.back() != '/')
        start += "/";
    start += "Fingerprints";
    selector.setInitialPath(start, false);
    if (mBrowser != nullptr) {
        const char* name = mBrowser->getPresetName();
        if (name != nullptr && name[0] != '\0')
            selector.setDefaultFileName(name);
    }
    if (!selector.run(CFileSelector::kSaveFile))
        return;
    const std::vector<qAudio::String> chosen = selector.getSelectedFiles();
    if (chosen.empty())
        return;

    std::string path = chosen.front().c_str();
    std::string extension = presetType().getExtension(0).c_str();
    // The file type's extension has no dot, so one is put in front: "Kick" becomes
    // "Kick.Fingerprint", while "Kick.fingerprint" already matches and is kept. This has to be
    // settled before the overwrite question, which must concern the file that is really written.
    if (extension.empty() || extension.front() != '.')
        extension.insert(extension.begin(), '.');
    if (!endsWithIgnoringCase(path, extension))
        path += extension;
    // Done before the existence test, so that the test, the question and the save all use the same
    // spelling of the path.
    for (char& c : path)
        if (c == '\\')
            c = '/';

    // The question is asked only when the file exists. Declining it ends the save without a
    // message and leaves the browser's list alone.
    if (!Core::File::fileExists(path.c_str()) || askForOverwrite(path.c_str(), true, getFrame())) {
        if (!mReactol->saveFingerprint(path.c_str())) {
            qAudio::MessageBoxModal(getFrame(), kMessageBoxOk, "Error!",
                                    "Some error occurred while saving Fingerprint!\n%s", path.c_str());
        }
        // Runs after a failed save as well, so the list is read from the folder again in either
        // case.
        if (mBrowser != nullptr)
            mBrowser->updateContent();
    }
}

// Messages and spectra

int64_t CFXReactolEditor::notify(CBaseObject* sender, const char* message)
{
    if (const uint32_t bit = pendingBitOf(message)) {
        // Possibly the audio thread: recorded only, applied on the main thread.
        mPendingMessages.fetch_or(bit, std::memory_order_acq_rel);
        return 1;
    }
    return CFXGenericEditor::notify(sender, message);
}

void CFXReactolEditor::applyPending()
{
    // Takes and clears the bits in one step, before the effect's state is read. A message that
    // arrives during the work below sets its bit again and is handled in the next pass, so a late
    // change is not lost. Without an effect the bits are dropped.
    const uint32_t pending = mPendingMessages.exchange(0, std::memory_order_acq_rel);
    if (mReactol == nullptr)
        return;
    if ((pending & kAutoGainPending) != 0 && mButtons[kAutoGainTag] != nullptr)
        mButtons[kAutoGainTag]->setValue(mReactol->getAutogain() ? 1.0f : 0.0f);
    // The stop message needs nothing read back from the effect; the other three fetch its present
    // state, so they show the latest value even after several changes.
    if ((pending & kRecordStoppedPending) != 0 && mButtons[kRecordTag] != nullptr)
        mButtons[kRecordTag]->setValue(0.0f);
    if ((pending & kLabelPending) != 0 && mLabel != nullptr)
        mLabel->setText(mReactol->getFingerprintLabel());
    if ((pending & kLockPending) != 0 && mCurrentView != nullptr)
        mCurrentView->updateLockState();
}

void CFXReactolEditor::refreshFingerprints()
{
    if (mReactol == nullptr)
        return;
    // Read before the copies: if the fingerprints change while they are being copied, the stored
    // number is already out of date and the next idle call copies them again. While the number
    // stands still, the call ends here and costs little.
    const uint32_t generation = mReactol->getCorrectionGeneration();
    if (mFingerprintsShown && generation == mShownGeneration)
        return;
    mFingerprintsShown = true;
    mShownGeneration = generation;
    // mScratch serves each copy in turn, so its levels must reach the view before the next
    // copyFingerprint overwrites them. The correction is shown from bandCurve, the other two from
    // storedMagnitudes.
    mReactol->copyFingerprint(CFXReactol::Fingerprint::kDelta, *mScratch);
    copyMagnitudes(mScratch->bandCurve, kCorrectionSlot);
    const struct
    {
        CFXReactol::Fingerprint which;
        Slot slot;
    } shown[] = {{CFXReactol::Fingerprint::kCurrent, kCurrentSlot},
                 {CFXReactol::Fingerprint::kTarget, kTargetSlot}};
    // Copying the target goes to channel 0 of its view, which also hides the overlay of a
    // previewed file. A fingerprint without data puts its view back to the hint text.
    for (const auto& s : shown) {
        mReactol->copyFingerprint(s.which, *mScratch);
        if (mScratch->hasData)
            copyMagnitudes(mScratch->storedMagnitudes, s.slot);
        else
            clearMagnitudes(s.slot);
    }
    setDirty(true);
}

void CFXReactolEditor::copyMagnitudes(const float* levels, int slot)
{
    if (levels == nullptr)
        return;
    if (slot == kInputSlot || slot == kOutputSlot) {
        // The analysis frames: only while the editor is open, and never once it has closed.
        if (!isEditorOpen())
            return;
        // Raised before the editor is tested a second time, so that clearEditorOpen has a count to
        // wait on. With the first test alone, the editor could close between the test and the
        // copy.
        mCopiesUnderWay.fetch_add(1, std::memory_order_acq_rel);
        // The view takes four curves in one call; only the one belonging to this slot is passed.
        if (isEditorOpen() && mMagnitudeView != nullptr)
            mMagnitudeView->copyMagnitudeData(slot == kInputSlot ? levels : nullptr,
                                              slot == kOutputSlot ? levels : nullptr, nullptr, nullptr);
        mCopiesUnderWay.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    // These slots do not ask for an open editor, because prepareControls already fills them
    // through refreshFingerprints while the editor is being constructed.
    if (slot == kCorrectionSlot && mMagnitudeView != nullptr)
        mMagnitudeView->copyMagnitudeData(nullptr, nullptr, levels, nullptr);
    else if (slot == kCurrentSlot && mCurrentView != nullptr)
        mCurrentView->copyMagnitudeData(levels, 0);
    else if (slot == kTargetSlot && mTargetView != nullptr)
        mTargetView->copyMagnitudeData(levels, 0);
}

void CFXReactolEditor::clearMagnitudes(int slot)
{
    if (slot == kCurrentSlot && mCurrentView != nullptr)
        mCurrentView->clear();
    else if (slot == kTargetSlot && mTargetView != nullptr)
        mTargetView->clear();
}

void CFXReactolEditor::notifyOpen()
{
    CFXGenericEditor::notifyOpen();
    // A recording may have ended while the editor was closed; a button left on would then show a
    // recording that is not running.
    if (mReactol != nullptr && mButtons[kRecordTag] != nullptr && !mReactol->isRecording())
        mButtons[kRecordTag]->setValue(0.0f);
    // Messages that came in while the editor was closed are still waiting as bits and are applied
    // now, without waiting for the first idle call.
    applyPending();
    refreshFingerprints();
}

void CFXReactolEditor::onIdle()
{
    applyPending();
    refreshFingerprints();
}

void CFXReactolEditor::clearEditorOpen()
{
    // The base class has to mark the editor closed first. Waiting before that would let new copies
    // start after the count had reached zero. The loop then sleeps in steps of 100 microseconds
    // until the copies under way have finished.
    CFXGenericEditor::clearEditorOpen();
    while (mCopiesUnderWay.load(std::memory_order_acquire) > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// Files from the browser

void CFXReactolEditor::loadFingerprintFromFile(const char* path)
{
    if (path == nullptr || mReactol == nullptr)
        return;
    mReactol->loadFingerprint(path);
    if (mLabel != nullptr)
        mLabel->setText(path);
    // Replaces the preview with the loaded target at once, provided the load moved the correction
    // generation.
    refreshFingerprints();
    // The host registers a change of the plug-in's state through a gesture on bypass: the effect's
    // own parameter when it has one, else the hosting instance's.
    Tarsis::ParameterProperty* bypass = mReactol->getPropertyManager()->getProperty("kBypass");
    CFrame* frame = getFrame();
    // Each link is tested because the editor may not be attached to a frame. Without a frame the
    // gesture below is left out too, even if the effect has its own bypass.
    if (bypass == nullptr && frame != nullptr && frame->getEditor() != nullptr &&
        frame->getEditor()->getPlugin() != nullptr)
        bypass = frame->getEditor()->getPlugin()->getParameterProperty("kBypass");
    if (bypass != nullptr && frame != nullptr) {
        // A complete begin, perform and end, with no new value set here: the gesture only reports
        // a change and is not meant to switch bypass.
        frame->beginEdit(bypass);
        frame->performEdit(bypass);
        frame->endEdit(bypass);
    }
}

void CFXReactolEditor::loadFingerprintOverlayFromFile(const char* path)
{
    if (mTargetView == nullptr)
        return;
    // The record still holds whichever fingerprint was copied last, so it is cleared to keep old
    // values out of the preview. Clearing it bytewise requires fingerprint_t to remain a plain
    // record without members that need construction.
    std::memset(mScratch.get(), 0, sizeof(fingerprint_t));
    CFXReactol::static_load_fingerprint_from_file(mScratch.get(), path);
    // Index 1 is the overlay. The file is read into the scratch record only, so a preview leaves
    // the effect's target as it was.
    mTargetView->copyMagnitudeData(mScratch->storedMagnitudes, 1);
}

// Display states

int CFXReactolEditor::getDisplayButtonStates() const
{
    // -1 stands for no menu.
    return mDisplayMenu != nullptr ? mDisplayMenu->getButtonStates() : -1;
}

void CFXReactolEditor::setDisplayButtonStates(int states)
{
    if (mDisplayMenu != nullptr)
        mDisplayMenu->setButtonStates(states);
}

CView* CFXReactolEditor::getSyspageView(int index)
{
    // Only index 0 has a page. Each such call makes a new view and keeps no pointer to it, so it
    // belongs to the caller.
    return index == 0 ? new CAdditionalSystemPageView(mReactol, this) : nullptr;
}

// Lock row

CAdditionalSystemPageView::CAdditionalSystemPageView(CFXReactol* effect, CFXReactolEditor* editor)
    : CView(sized(175, 150, 250, 22)), mEffect(effect), mEditor(editor), mBoxRect(385, 150, 397, 162),
      mTextRect(175, 150, 380, 162)
{
    setMouseEnabled(true);
}

void CAdditionalSystemPageView::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    context->setFont(kNormalFont, 11.0, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Lock destination during Preset change", mTextRect, true, kLeftText);
    context->setFrameColor(kDisplayColor3);
    context->setFillColor(kDisplayColor3);
    const CRect box = snappedRect(mBoxRect);
    // Read from the effect at each draw, so the row holds no copy that could go stale; a filled
    // box means locked, an outline unlocked.
    const bool locked = mEffect != nullptr && mEffect->getLockCurrent();
    context->drawRect(box, locked ? kDrawFilledAndStroked : kDrawStroked);
    setDirty(false);
}

int64_t CAdditionalSystemPageView::onMouseDown(const CPoint& where, int64_t)
{
    // Only the box switches the lock. A click on the text beside it changes nothing, yet is
    // reported as taken like the others.
    if (mEffect != nullptr && mBoxRect.pointInside(where)) {
        mEffect->setLockCurrent(!mEffect->getLockCurrent());
        // Sets the lock bit, so the current fingerprint's view picks up the new state when
        // applyPending next runs.
        if (mEditor != nullptr)
            mEditor->notify(nullptr, kNotifyUpdateLockState);
        setDirty(true);
        // The pointer has not moved, so the readout would keep the old state; running the move
        // handler again replaces its text.
        onMouseMoved(where, 0);
    }
    return kMouseDownTakenNoCapture;
}

int64_t CAdditionalSystemPageView::onMouseMoved(const CPoint& where, int64_t)
{
    if (getFrame() != nullptr) {
        if (mBoxRect.pointInside(where)) {
            const bool locked = mEffect != nullptr && mEffect->getLockCurrent();
            getFrame()->setDataReadOutText(locked ? "Lock destination: On" : "Lock destination: Off");
        } else {
            getFrame()->setDataReadOutText("");
        }
    }
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseExited(const CPoint&, int64_t)
{
    // The box touches the view's top edge at 150, so the pointer can leave straight from it
    // without a move outside the box that would clear the text.
    if (getFrame() != nullptr)
        getFrame()->setDataReadOutText("");
    return 1;
}

}   // namespace Reactol
