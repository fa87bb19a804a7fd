// The Hallora's editor view: the reverb graph, the low/high-cut slider and the reverb knobs, with a
// pre-delay knob and box that switch between milliseconds and note lengths, and a Mix dial that
// shows a notice while send mode keeps Mix at 100 %.
#pragma once

#include "CFXGenericEditor.h"
#include "CHalloraTextEdit.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_BeatTimeEdit.h"
#include "Meruv_TextEdit.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <thread>

namespace Hallora {

class CFXHallora;
class CFXHalloraDisplay;
class CDualSlider;

// The images the Hallora editors of the process share (loaded by the first, freed by the last).
extern Meruv::CBitmap* gCorvaneDial;   // 128 knob frames
extern Meruv::CBitmap* gLedSlider;     // the lit LED strip of the cut slider
extern Meruv::CBitmap* gSlider;        // its handle
extern Meruv::CBitmap* gHorizDip;      // two 22-pixel switch frames
extern Meruv::CBitmap* gOnOffButton;   // two 29-pixel button frames

// The big Mix dial. While the send-mode property is on it is disabled and carries a notice over
// its lower half. Threads: as the knob; a send-mode change off the main thread is applied at the
// next idle tick.
class CFXHallora_BigDial : public Meruv::Meruv_AnimKnob
{
public:
    CFXHallora_BigDial(Meruv::Meruv_AnimKnob::CInfo* info, Tarsis::ParameterProperty* sendMode);
    ~CFXHallora_BigDial() override;
    CFXHallora_BigDial(const CFXHallora_BigDial&) = delete;
    CFXHallora_BigDial& operator=(const CFXHallora_BigDial&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    // An editor's dial is never copied.
    CView* newCopy() const override { return nullptr; }
    bool isNoticeShown() const { return mNotice.load(); }
    const Meruv::CRect& getNoticeRect() const { return mNoticeRect; }

protected:
    void applyPostedChanges() override;

private:
    Tarsis::ParameterProperty* mSendMode;
    std::atomic<bool> mNotice{false};
    Meruv::CRect mNoticeRect;
    double mNoticeStep = 0.0;
};

// The pre-delay box. A right click (the right button alone) opens a menu of 1/32 to 1/4, straight
// and as triplets, whose lengths at the host tempo lie inside the range parameter's (milliseconds)
// range. In millisecond mode the chosen length is written to the attached parameter; in
// synchronised mode the chosen note's sync index (0 .. 3 straight 1/32 .. 1/4, 4 .. 7 triplets).
class CFXHallora_BeatTimeEdit : public Meruv::Meruv_BeatTimeEdit
{
public:
    using Meruv_BeatTimeEdit::Meruv_BeatTimeEdit;

    CView* newCopy() const override { return nullptr; }

    void setRangeParameter(Tarsis::ParameterProperty* parameter) { mRangeParameter = parameter; }
    void setSynchronised(bool synced) { mSynced = synced; }
    bool isSynchronised() const { return mSynced; }
    // The sync index a menu tag stands for; -1 for an unknown tag.
    static int syncIndexOfTag(long tag);

protected:
    void buildMenu(float tempo, float minimum, float maximum) override;
    Tarsis::ParameterProperty* getRangeParameter() const override;
    void applyChoice(Tarsis::ParameterProperty* parameter, long tag, float tempo) override;

private:
    Tarsis::ParameterProperty* mRangeParameter = nullptr;
    bool mSynced = false;
};

// Made once by the effect (getEditor, main thread) and kept for its life.
//
// Threads: main thread. PreDelaySync and send mode may change on the audio thread (automation,
// a tempo change): parameterChanged then only records it, and the idle tick re-attaches the
// pre-delay knob and box or enables the Mix box.
class CFXHalloraEditor : public Meruv::CFXGenericEditor, public Tarsis::ParameterChangeListener
{
public:
    explicit CFXHalloraEditor(CFXHallora* effect);
    ~CFXHalloraEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXHalloraEditor"; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void onIdle() override;

    void prepareControls();
    // A knob of the shared 128-frame filmstrip at (x, y) and its value box at (tx, ty), 60 or (wide)
    // 80 pixels wide, on p; nothing for a null p.
    void createCorvaneDial(int x, int y, int tx, int ty, Tarsis::ParameterProperty* p, bool snap,
                           bool beatTime, Meruv::Meruv_AnimKnob** knob, bool wide);

    Meruv::Meruv_AnimKnob* getPreDelayKnob() const { return mPreDelayKnob; }
    CFXHallora_BeatTimeEdit* getPreDelayBox() const { return mPreDelayBox; }
    Meruv::CHalloraTextEdit* getMixBox() const { return mMixBox; }
    CFXHallora_BigDial* getMixDial() const { return mMixDial; }
    CFXHalloraDisplay* getDisplay() const { return mDisplay; }
    CDualSlider* getCutSlider() const { return mCutSlider; }

private:
    void applySync();
    void applySendMode();
    bool onMainThread() const { return std::this_thread::get_id() == mMainThread; }

    CFXHallora* mHallora;
    Meruv::Meruv_AnimKnob* mPreDelayKnob = nullptr;
    CFXHallora_BeatTimeEdit* mPreDelayBox = nullptr;
    Meruv::CHalloraTextEdit* mMixBox = nullptr;
    CFXHallora_BigDial* mMixDial = nullptr;
    CFXHalloraDisplay* mDisplay = nullptr;
    CDualSlider* mCutSlider = nullptr;
    Tarsis::ParameterProperty* mSyncProperty = nullptr;
    Tarsis::ParameterProperty* mSendModeProperty = nullptr;
    std::atomic<bool> mSyncStale{false};
    std::atomic<bool> mSendModeStale{false};
    std::thread::id mMainThread;
};

}   // namespace Hallora
