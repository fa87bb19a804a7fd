// The Prismel's editor view: the filter display, the per-filter knobs, the morph controls, the main
// bar and the envelope and LFO pages, and the FFT-size row of the system page.
#pragma once

#include "CControlListener.h"
#include "CFXGenericEditor.h"
#include "CMorphController.h"
#include "CriticalSection.h"
#include "Meruv_ActionButton.h"

#include <atomic>
#include <cstdint>

namespace Meruv {
class COptionMenu;
}

namespace Prismel {

class CEnvelopeDisplayContainer;
class CFEQMainBar;
class CFFTEditor;
class CFXFEQ1;
class CLFODisplay;

// The shared bitmaps of the Prismel editors: loaded by the first, released by the last.
extern Meruv::CBitmap* gCorvaneDial;        // "DialFilmstrip.png", 128 frames
extern Meruv::CBitmap* gMainButtonBar;      // "ButtonbarDisplay.png"
extern Meruv::CBitmap* gRecordButton;       // "ButtonRecord.png"
extern Meruv::CBitmap* gLFOOnOffButton;     // "ButtonOnOffSymbol.png"
extern Meruv::CBitmap* gButtonMixEnabled;   // "ButtonXYController.png"
// gButtonBarOverlay ("ButtonbarDisplayOverlay.png") lives with the main bar.

// The morph-mix button: a two-frame toggle that cross-fades on its own (alpha +40 per redraw on,
// -20 off) and sinks a little while lit.
class CSimpleButton : public Meruv_ActionButton
{
public:
    using Meruv_ActionButton::Meruv_ActionButton;
    void draw(Meruv::CDrawContext* context) override;
    void updateReadout() override;
    Meruv::CView* newCopy() const override { return new CSimpleButton(*this); }
    const char* getClassName() const override { return "CSimpleButton"; }
    int getAlpha() const { return mAlpha; }

private:
    int mAlpha = 0;
};

// The morph-path record button.
class CFEQRecordButton : public Meruv_ActionButton
{
public:
    // Starts off and fully faded out, so an opening editor shows no lit frame.
    CFEQRecordButton(const Meruv::CRect& size, Meruv::CControlListener* listener, long tag,
                     Meruv::CBitmap* bitmap, int frameHeight)
        : Meruv_ActionButton(size, listener, tag, bitmap, frameHeight, true, 1.0f)
    {
        mFadeLevel = 0.0f;
    }
    void updateReadout() override;
    Meruv::CView* newCopy() const override { return new CFEQRecordButton(*this); }
    const char* getClassName() const override { return "CFEQRecordButton"; }
};

// The system page's "FFT Size" row: a label and a value box that opens a menu of the three sizes.
class CFEQ_FFTSize_Syspage : public Meruv::CView
{
public:
    CFEQ_FFTSize_Syspage(const Meruv::CRect& size, CFXFEQ1* effect, Meruv::CControlListener* listener);
    ~CFEQ_FFTSize_Syspage() override;

    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    // One row per page opening: never copied.
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFEQ_FFTSize_Syspage"; }

    const char* getText() const { return mText; }
    int getSizeIndex() const { return mSizeIndex; }
    Meruv::COptionMenu* getMenu() const { return mMenu; }
    const Meruv::CRect& getValueRect() const { return mValueRect; }

private:
    void readSize();

    Meruv::CRect mLabelRect;
    Meruv::CRect mValueRect;
    int mSizeIndex = 0;
    char mText[64] = {};
    Meruv::CPoint mMouse;
    CFXFEQ1* mEffect;
    Meruv::COptionMenu* mMenu;
};

// The editor lives as long as its effect (made at the first getEditor) and is put into each new
// frame the shell's wrapper opens.
//
// Threads: notifyProcessedSamples on the audio thread (a counter and an atomic flag, nothing else);
// everything else on the main thread. The idle tick only try-enters the editor lock, so it never
// waits for the destructor and never touches views being torn down. Tempo changes and chunk loads
// reach the views through flags of the effect that the idle tick takes.
class CFXFEQ1Editor : public Meruv::CFXGenericEditor, public Meruv::CControlListener
{
public:
    static constexpr int kFilterControls = 7;   // LP knob, LP box, HP knob, HP box, Sweep knob, box, Slope

    explicit CFXFEQ1Editor(CFXFEQ1* effect);
    ~CFXFEQ1Editor() override;

    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    // The editor's own flag only; the children keep theirs.
    void setVisible(bool visible) override;
    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXFEQ1Editor"; }
    int getNumSyspageViews() override { return 1; }
    Meruv::CView* getSyspageView(int index) override;
    void notifyProcessedSamples(long samples) override;
    void onIdle() override;
    void notifyOpen() override;
    void valueChanged(Meruv::CControl* control) override;
    // The argument is not used: the display reads the size from the effect.
    void setFFTSize(int ignored = 0);

    // A small knob of the shared filmstrip at (x, y) on the parameter; null (and nothing made) for a
    // null parameter.
    Meruv::CView* __create_small_dial(int x, int y, Tarsis::ParameterProperty* parameter);

    CFFTEditor* getFilterDisplay() const { return mFilterDisplay; }
    CFEQMainBar* getMainBar() const { return mMainBar; }
    CSimpleButton* getMorphMixButton() const { return mMorphMixButton; }
    CFEQRecordButton* getRecordButton() const { return mRecordButton; }
    CMorphController* getMorphPad() const { return mMorphPad; }
    CMorphLFORecorder& getRecorder() { return mRecorder; }
    CEnvelopeDisplayContainer* getEnvelopePage() const { return mEnvelopePage; }
    CLFODisplay* getLFOPage() const { return mLFOPage; }
    Meruv::CView* getFilterControl(int filter, int control) const { return mFilterControls[filter][control]; }
    bool hasNewAudio() const { return mNewAudio.load(); }
    Core::Threads::CriticalSection& getEditorLock() { return mEditorLock; }

private:
    void prepareControls();
    void __onButtonBarChanged();
    void applyEffectNotifications();

    CFXFEQ1* mFXEffect;
    int64_t mProcessedSamples = 0;   // audio thread only
    std::atomic<bool> mNewAudio{false};
    Core::Threads::CriticalSection mEditorLock;
    CFFTEditor* mFilterDisplay = nullptr;
    CMorphLFORecorder mRecorder;
    CEnvelopeDisplayContainer* mEnvelopePage = nullptr;
    CLFODisplay* mLFOPage = nullptr;
    CFEQMainBar* mMainBar = nullptr;
    CSimpleButton* mMorphMixButton = nullptr;
    CFEQRecordButton* mRecordButton = nullptr;
    CMorphController* mMorphPad = nullptr;
    Meruv::CView* mFilterControls[4][kFilterControls] = {};
};

}   // namespace Prismel
