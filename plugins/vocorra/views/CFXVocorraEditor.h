// The Vocorra's editor view: main knobs, Sync, the three pages (two envelopes and the follower)
// with their page switch, Play and Time Offset.
#pragma once

#include "CControlListener.h"
#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"
#include "ParameterProperty.h"

#include <atomic>
#include <thread>

namespace Meruv {
class Meruv_AnimKnob;
class Meruv_TextEdit;
}   // namespace Meruv

namespace Vocorra {

class CFXVocorra;
class CDisplayOptionMenu;
class CFXVocorraDial;
class CVocorraDisplaySwitch;
class CVocorraEnvelopeDisplay;
class CVocorraEnvelopeFollowerDisplay;

// The shared on/off image of the Vocorra editors of the process (the Sync button).
extern Meruv::CBitmap* gOnOffButton;

// Made once by the effect (getEditor, main thread) and kept for its life, so the page, zoom and
// play settings survive closing the window; the page is also saved in the effect's chunk.
//
// Threads: main thread, except notifyProcessedSamples and copyEnvelopeFollowerData (audio thread,
// while the editor is open): they store the tempo and the play positions (atomics), hand the
// follower's data to its display's renderer under the renderer's lock and post redraws; the idle
// tick applies a new tempo to the envelope displays. A Sync change made by automation on the audio
// thread is likewise applied at the next idle tick.
class CFXVocorraEditor : public Meruv::CFXGenericEditor,
                         public Meruv::CControlListener,
                         public Tarsis::ParameterChangeListener
{
public:
    enum Page : int
    {
        kEnvelope1Page,
        kEnvelope2Page,
        kFollowerPage,
        kPageCount
    };
    static constexpr long kSpeedKnobTag = 110;
    static constexpr long kZoomTag = 110;
    static constexpr int kSyncedSteps = 25;
    static constexpr float kSyncedRange = 800.0f;
    static constexpr float kFreeRange = 200.0f;
    static constexpr long kPlayTag = ('P' << 24) | ('L' << 16) | ('A' << 8) | 'Y';
    static constexpr long kZoomId = ('Z' << 24) | ('O' << 16) | ('O' << 8) | 'M';
    static constexpr long kLengthMenuTag = ('E' << 24) | ('N' << 16) | ('V' << 8) | '0';

    explicit CFXVocorraEditor(CFXVocorra* effect);
    ~CFXVocorraEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXVocorraEditor"; }
    void setVisible(bool visible) override;
    void notifyProcessedSamples(long frames) override;
    void onIdle() override;
    void valueChanged(Meruv::CControl* control) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    void prepareControls();
    void createEnvelope(int envelope, Meruv::CViewContainer* page, const Meruv::CRect& area);
    void createEnvelopeFollower(Meruv::CViewContainer* page, const Meruv::CRect& area);
    // Shows page (0 envelope 1, 1 envelope 2, 2 follower), lights its button and keeps it in the
    // effect for the next chunk.
    void setActiveDisplay(int page);
    int getActiveDisplay() const { return mActivePage; }
    // Main thread, after a chunk or preset load: the envelope displays and menus follow the effect.
    void presetLoadDone();
    // Audio thread: the follower's two detector inputs and its level.
    void copyEnvelopeFollowerData(float** inputs, float* level, int frames);

    CVocorraEnvelopeDisplay* getEnvelopeDisplay(int envelope) const;
    CDisplayOptionMenu* getLengthMenu(int envelope) const;
    CVocorraEnvelopeFollowerDisplay* getFollowerDisplay() const { return mFollowerDisplay; }
    CVocorraDisplaySwitch* getPageSwitch() const { return mPageSwitch; }
    Meruv::CViewContainer* getPage(int page) const;
    Meruv::Meruv_AnimKnob* getSpeedKnob() const { return mSpeedKnob; }
    Meruv::Meruv_TextEdit* getSpeedBox() const { return mSpeedBox; }
    Tarsis::ParameterProperty* getZoomProperty() { return &mZoomProperty; }
    Tarsis::ParameterProperty* getPlayProperty() { return &mPlayProperty; }

private:
    Tarsis::ParameterProperty* parameter(int id) const;
    void applySync();
    void applyZoom();
    void showPages();
    void fitEnvelopeDisplay(int envelope);

    CFXVocorra* mVocorra;
    Meruv::CViewContainer* mPages[kPageCount] = {};
    CVocorraEnvelopeDisplay* mEnvelopeDisplays[2] = {};
    CDisplayOptionMenu* mLengthMenus[2] = {};
    CVocorraDisplaySwitch* mPageSwitch = nullptr;
    CVocorraEnvelopeFollowerDisplay* mFollowerDisplay = nullptr;
    int mActivePage = 0;
    Meruv::Meruv_AnimKnob* mSpeedKnob = nullptr;
    Meruv::Meruv_TextEdit* mSpeedBox = nullptr;
    Tarsis::ParameterProperty* mSyncProperty = nullptr;
    Tarsis::ParameterProperty mZoomProperty;
    Tarsis::ParameterProperty mPlayProperty;
    CFXVocorraDial* mTimeOffsetKnob = nullptr;
    std::atomic<float> mProcessedTempo{0.0f};
    std::atomic<bool> mSyncStale{false};
    std::thread::id mMainThread;
};

}   // namespace Vocorra
