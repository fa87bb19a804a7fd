// The editor of every plug-in instance: the shell every product shares around the effect's view.
#pragma once

#include "CControlListener.h"
#include "CMeruvineEditor.h"
#include "CPyxleSession.h"
#include "CRect.h"
#include "CriticalSection.h"
#include "ParameterProperty.h"

#include <atomic>
#include <cstdint>

class CBrimoral_TarsisPlugin;
class CLEDVUMeter;
class CLimiterGainReductionVU;
class CPresetBrowser;
class Meruv_ActionButton;

namespace Meruv {
class CBitmap;
class CFXGenericEditor;
class CSysPage;
class CTextLabel;
class CView;
class Meruv_AnimKnob;
class Meruv_ParamDisplay;
class Meruv_TextEdit;

// The shell's images, shared by every editor of the process (reference counted; the last wrapper
// destroyed frees them). The background's size is the editor's size.
extern CBitmap* gBackground;      // "Background.png"
extern CBitmap* gLeftVU;          // "VU_Left.png", left channel of both level meters
extern CBitmap* gRightVU;         // "VU_Right.png"
extern CBitmap* gGainDial;        // "GainDialsFilmstrip.png", 128 frames
extern CBitmap* gBypass;          // "BypassButton.png"
extern CBitmap* gGearWheel;       // "Zahnrad.png", the system-page button
extern CBitmap* gLimiterBtn;      // "LimiterButton.png"
extern CBitmap* gSysPage;         // "Syspage.png"
extern CBitmap* gArrowDwn;        // "ArrowDownBig.png", the preset menu button
extern CBitmap* gArrowLeft;       // "ArrowLeftBig.png"
extern CBitmap* gArrowRight;      // "ArrowRightBig.png"
extern CBitmap* gLimiterVU;       // "VU_Limiter_GR.png"
extern CBitmap* gUpdateButton;    // "ButtonUpdateCheck.png"
extern CBitmap* gSupportButton;   // "ButtonSupport.png"

}   // namespace Meruv

// Built by the plug-in class's constructor, opened and closed by the host adapters in the host's
// window. Opening builds a frame (CReadoutFrame) with the background, the effect's editor view and
// around it the gain knobs and readouts, the level and gain-reduction meters, the bypass and
// limiter buttons, the preset name and browser, the system page with its gear button, the readout
// line and the update notice; closing deletes all of them but the effect's view (the effect's) and
// the readout line (the wrapper's). A reopened editor is built again from scratch and always starts
// on the effect's view.
//
// The effect's view and the images are taken on the main thread when the host first asks for the
// editor's size or opens it, never in the plug-in's constructor, which a host may run on any thread.
//
// Threads: notifyProcessedSamples runs on the audio thread and only try-enters the meter lock to
// leave a reading (limiter gain, and the level peaks unless the system page shows) in the mailbox,
// at most once per 25 ms of audio; it never waits, allocates or touches a view. setBypassState and
// updateData may come from any thread and only store a request. Everything else runs on the main
// thread: the idle tick (inside the editor lock) hands the reading to the meters, shows the bypass
// state and passes the tick on to the effect's view.
class CFXEditorWrapper : public Meruv::CMeruvineEditor, public Meruv::CControlListener
{
public:
    // Tags by which the shell's buttons report to the wrapper.
    static constexpr long kTagBypass = 0x42595053;    // 'BYPS'
    static constexpr long kTagSysPage = 0x53595350;   // 'SYSP'

    explicit CFXEditorWrapper(CBrimoral_TarsisPlugin* plugin);
    // Closes an open editor first; gives back the shared images it took.
    ~CFXEditorWrapper() override;

    bool getRect(Meruv::CRect** rect) override;
    bool open(void* parentSystemView) override;
    void close() override;
    void onIdle() override;
    void notifyProcessedSamples(int64_t sampleCount, double sampleRate) override;
    void prepeareGUI(Meruv::CFrame* frame) override;
    Meruv::CFrame* getNewCreateFrame(const Meruv::CRect& rect, void* parentSystemView,
                                     Meruv::CMeruvineEditor* editor) override;
    // The gear button shows and hides the system page; other tags are the controls' own business.
    void valueChanged(Meruv::CControl* control) override;

    // Any thread: the bypass button shows this state at the next idle tick (the last of several).
    void setBypassState(bool bypassed);
    // Any thread, after a program chunk was applied: the name field shows the restored preset name
    // at the next idle tick.
    void updateData();

    // The views of the open editor (null while closed), for the shell's own tests.
    Meruv::CFXGenericEditor* getEffectView() const { return mFxEditor; }
    Meruv::CSysPage* getSysPage() const { return mSysPage; }
    CLEDVUMeter* getInputMeter() const { return mInputMeter; }
    CLEDVUMeter* getOutputMeter() const { return mOutputMeter; }
    CLimiterGainReductionVU* getReductionMeter() const { return mGainReductionMeter; }
    Meruv_ActionButton* getBypassButton() const { return mBypassButton; }
    Meruv_ActionButton* getLimiterButton() const { return mLimiterButton; }
    Meruv_ActionButton* getSysPageButton() const { return mSysPageButton; }
    Meruv::Meruv_AnimKnob* getInputKnob() const { return mInputKnob; }
    Meruv::Meruv_AnimKnob* getOutputKnob() const { return mOutputKnob; }
    Meruv::Meruv_ParamDisplay* getInputDisplay() const { return mInputDisplay; }
    Meruv::Meruv_ParamDisplay* getOutputDisplay() const { return mOutputDisplay; }
    Meruv::Meruv_TextEdit* getNameField() const { return mNameField; }
    CPresetBrowser* getPresetBrowser() const { return mPresetBrowser; }
    Meruv::CTextLabel* getReadoutLabel() const { return mReadoutLabel; }
    Tarsis::ParameterProperty* getNameProperty() { return &mNameProperty; }
    const Pyxle::CPyxleSession& getUpdateSession() const { return mUpdateSession; }

private:
    // What the audio thread hands to the main thread, under mMeterLock.
    struct MeterMailbox
    {
        bool open = false;           // the editor is open and its meters exist
        bool sysPageShown = false;   // level peaks are left to accumulate in the plug-in
        bool hasReading = false;
        bool hasLevels = false;
        float gain = 1.0f;   // the limiter's linear gain
        float inputPeak[2] = {0.0f, 0.0f};
        float outputPeak[2] = {0.0f, 0.0f};
    };

    // Main thread, once: the effect's view, the shared images, the editor size, the readout line.
    void prepareEditor();
    void buildMeters(Meruv::CFrame* frame, double width);
    void buildGainControls(Meruv::CFrame* frame, double width);
    void buildButtons(Meruv::CFrame* frame);
    void buildSysPage(Meruv::CFrame* frame, double width, double height);
    void buildPresetStrip(Meruv::CFrame* frame);
    void deleteViews();
    void setSysPageShown(bool shown);

    CBrimoral_TarsisPlugin* mShell;
    bool mPrepared = false;
    bool mHoldsImages = false;
    bool mFxEditorInFrame = false;                  // the effect's view holds a reference for the frame
    bool mReadoutInFrame = false;                   // the readout line likewise
    Meruv::CTextLabel* mReadoutLabel = nullptr;     // owned, survives closing
    Meruv::CFXGenericEditor* mFxEditor = nullptr;   // the effect's; one reference while in the frame
    Meruv_ActionButton* mBypassButton = nullptr;
    CLEDVUMeter* mInputMeter = nullptr;
    CLEDVUMeter* mOutputMeter = nullptr;
    CLimiterGainReductionVU* mGainReductionMeter = nullptr;
    Meruv::CSysPage* mSysPage = nullptr;
    int32_t mSampleCounter = 0;   // audio thread, under mMeterLock
    Meruv::CRect mFxViewRect;
    Meruv_ActionButton* mLimiterButton = nullptr;
    Meruv_ActionButton* mSysPageButton = nullptr;
    Meruv::Meruv_AnimKnob* mInputKnob = nullptr;
    Meruv::Meruv_ParamDisplay* mInputDisplay = nullptr;
    Meruv::Meruv_AnimKnob* mOutputKnob = nullptr;
    Meruv::Meruv_ParamDisplay* mOutputDisplay = nullptr;
    CPresetBrowser* mPresetBrowser = nullptr;
    Meruv::Meruv_TextEdit* mNameField = nullptr;
    Meruv::CView* mUpdateNotice = nullptr;
    Tarsis::ParameterProperty mNameProperty;   // text property on the effect's preset name store
    Pyxle::CPyxleSession mUpdateSession;
    Core::Threads::CriticalSection mMeterLock;
    MeterMailbox mMeterMailbox;
    std::atomic<int32_t> mPendingBypass{-1};   // -1 none, 0 off, 1 on
    std::atomic<bool> mNameRefreshRequested{false};
};
