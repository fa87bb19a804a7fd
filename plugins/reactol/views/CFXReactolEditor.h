// The Reactol editor view: the spectra and the correction, the target and current fingerprints,
// the fingerprint browser, the three parameters, the fingerprint's name and the record, save, clear
// and auto-gain buttons; and the lock row of the system page.
#pragma once

#include "CControlListener.h"
#include "CFXGenericEditor.h"
#include "libFXReactol.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Meruv {
class CBitmap;
class CDisplayTopMenu;
class CFFTBandView;
class CFFTBandViewWithLock;
class CMagnitudeView;
}   // namespace Meruv

namespace Reactol {

class CActionButtonWithReadoutText;
class CEnvelopePresetBrowser;
class CFXReactol;
class CScrollingLabel;

// The images the editors of the process share (the first editor loads them, the last one frees
// them). The three arrows are loaded with the others but no view of this editor draws them.
extern Meruv::CBitmap* gPresetArrowDown;
extern Meruv::CBitmap* gPresetArrowLeft;
extern Meruv::CBitmap* gPresetArrowRight;
extern Meruv::CBitmap* gRecordButton;
extern Meruv::CBitmap* gSaveButton;
extern Meruv::CBitmap* gClearButton;
extern Meruv::CBitmap* gOnOffButton;
extern Meruv::CBitmap* gLockOverlay;

// Made once by the effect's getEditor and kept for the effect's life.
//
// Threads: main thread, except two entries the effect uses from any thread, processing included:
// - notify with the four Reactol messages only records them; the editor's idle tick (or its next
//   opening) turns them into button states, the label's text and the lock's picture;
// - copyMagnitudes with the analysis spectra (slots 0, 1) copies them into the magnitude view while
//   the editor is open (a frame the view is busy with is dropped); closing waits for a copy under way.
// The fingerprints shown (slots 2, 3, 4) are taken from the effect on the idle tick whenever its
// correction has changed, so a load, a clearing, a restored state or the end of a recording shows
// without the audio thread copying records.
class CFXReactolEditor : public Meruv::CFXGenericEditor,
                         public Meruv::CControlListener,
                         public ISpectrumReceiver
{
public:
    enum ButtonTag : long
    {
        kRecordTag = 0,
        kSaveTag = 1,
        kClearTag = 2,
        kAutoGainTag = 3
    };
    // Spectrum slots of copyMagnitudes and clearMagnitudes.
    enum Slot : int
    {
        kInputSlot = 0,
        kOutputSlot = 1,
        kCurrentSlot = 2,
        kTargetSlot = 3,
        kCorrectionSlot = 4
    };

    explicit CFXReactolEditor(CFXReactol* effect);
    ~CFXReactolEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXReactolEditor"; }
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;

    void valueChanged(Meruv::CControl* control) override;

    // levels: at least 16384 dB values. Slots 0, 1 and 4 go to the magnitude view, 2 to the
    // current view, 3 to the target view; others are ignored.
    void copyMagnitudes(const float* levels, int slot) override;
    // Slot 2 or 3: that view shows its hint again.
    void clearMagnitudes(int slot);

    // The effect's target becomes the file; the label shows the file's name whether or not it could
    // be read, and the host hears of the change through a bypass gesture that leaves bypass as it is.
    void loadFingerprintFromFile(const char* path);
    // The file's fingerprint over the target view's bars, the effect unchanged; a file that cannot
    // be read shows a flat 0 dB overlay.
    void loadFingerprintOverlayFromFile(const char* path);

    // The display menu's word (bit 2 input, 1 output, 0 difference); -1 without a menu.
    int getDisplayButtonStates() const;
    void setDisplayButtonStates(int states);

    int getNumSyspageViews() override { return 1; }
    // A new lock row for index 0 (the system page owns it); null for any other index.
    Meruv::CView* getSyspageView(int index) override;

    void notifyOpen() override;
    void onIdle() override;
    // Waits for a spectrum copy under way, so none reaches the views once the editor is closed.
    void clearEditorOpen() override;

    CFXReactol* getReactol() const { return mReactol; }
    Meruv::CMagnitudeView* getMagnitudeView() const { return mMagnitudeView; }
    Meruv::CDisplayTopMenu* getDisplayMenu() const { return mDisplayMenu; }
    Meruv::CFFTBandView* getTargetView() const { return mTargetView; }
    Meruv::CFFTBandViewWithLock* getCurrentView() const { return mCurrentView; }
    CScrollingLabel* getLabel() const { return mLabel; }
    CEnvelopePresetBrowser* getBrowser() const { return mBrowser; }
    CActionButtonWithReadoutText* getButton(ButtonTag tag) const { return mButtons[tag]; }

private:
    void prepareControls();
    void openSaveDialog();
    // Main thread: the recorded messages into the views, and the fingerprints when they changed.
    void applyPending();
    void refreshFingerprints();

    CFXReactol* mReactol;
    CEnvelopePresetBrowser* mBrowser = nullptr;
    Meruv::CDisplayTopMenu* mDisplayMenu = nullptr;
    Meruv::CMagnitudeView* mMagnitudeView = nullptr;
    Meruv::CFFTBandView* mTargetView = nullptr;
    Meruv::CFFTBandViewWithLock* mCurrentView = nullptr;
    CScrollingLabel* mLabel = nullptr;
    CActionButtonWithReadoutText* mButtons[4] = {};

    std::atomic<uint32_t> mPendingMessages{0};
    std::atomic<int> mCopiesUnderWay{0};
    uint32_t mShownGeneration = 0;
    bool mFingerprintsShown = false;
    std::unique_ptr<fingerprint_t> mScratch;   // a record to copy fingerprints into (main thread)
};

// The system page's row "Lock destination during Preset change": a box that shows and toggles the
// effect's lock of the current fingerprint.
class CAdditionalSystemPageView : public Meruv::CView
{
public:
    CAdditionalSystemPageView(CFXReactol* effect, CFXReactolEditor* editor);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;

    const Meruv::CRect& getBoxRect() const { return mBoxRect; }

private:
    CFXReactol* mEffect;
    CFXReactolEditor* mEditor;
    Meruv::CRect mBoxRect;
    Meruv::CRect mTextRect;
};

}   // namespace Reactol
