// The Holdwane's main display: the tab row, the sequencer tab and the six envelope tabs, each with
// its multi-point display, its step editor, its option panel and its modulation dials.
#pragma once

#include "CViewContainer.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <thread>

namespace Holdwane {

class CDisplayTopMenu;
class CEnvelopeDisplay;
class CFreezStepEnvelope;
class CFXHoldwane;
class CModView;
class CSideView;
class CStepSequencer;

// Tab 0 shows the step sequencer; tab t = 1..6 shows envelope t - 1 (Time, Pitch, Misc 1..4) as a
// multi-point display while its "Mode" is 0 and as a step editor while it is 1, with the envelope's
// side view and mod view. A tab outside 0..6 shows no tab's views.
//
// Threads: made and used on the main thread (the thread that made it), except
// - update (audio thread, inside processing): hands the processed sample count to the sequencer
//   and to the envelope views on show, which only store positions and post redraws; it reads the
//   atomic flags that the main thread sets when it shows a view, never the view tree;
// - parameterChanged and setActiveTab from another thread (automation of a "Mode", a chunk read on
//   a host thread): they record the change and post a redraw; the main thread's idle tick then
//   shows the views that match (setDirty(true)).
class CMainDisplay : public Meruv::CViewContainer, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kTabCount = 7;
    static constexpr int kEnvelopes = 6;
    // The views of an envelope tab, by index; tab 0 holds the sequencer at kEnvelopeView.
    enum Slot : int
    {
        kEnvelopeView = 0,
        kStepView = 1,
        kSideView = 2,
        kModView = 3,
        kSlots = 4
    };

    // size in the editor's coordinates; frame may be null (the editor is built before it opens).
    CMainDisplay(const Meruv::CRect& size, CFXHoldwane* effect, Meruv::CFrame* frame);
    // Stops listening to the six "Mode" parameters; the container releases the views.
    ~CMainDisplay() override;

    // Any thread: the active tab now, its views on the main thread (at once there, else at the next
    // idle tick).
    void setActiveTab(int tab);
    int getActiveTab() const { return mActiveTab.load(std::memory_order_acquire); }

    // Audio thread: the inner-rate samples just processed. No lock, no allocation, no view walk.
    void update(int samples);

    // The display's own flag; its views keep theirs.
    void setVisible(bool flag) override;
    // The idle tick's answer to a posted change arrives here: the views that match are shown first.
    void setDirty(bool flag = true) override;
    void drawBackgroundRect(Meruv::CDrawContext* context, const Meruv::CRect& rect) override;
    // A "Mode" parameter: the envelope's tab shows the editor of its mode.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CMainDisplay"; }

    Meruv::CView* getView(int tab, int slot) const;
    CDisplayTopMenu* getTopMenu() const { return mTopMenu; }
    CStepSequencer* getStepSequencer() const;
    CEnvelopeDisplay* getEnvelopeDisplay(int envelope) const;
    CFreezStepEnvelope* getStepEditor(int envelope) const;
    CSideView* getSideView(int envelope) const;
    CModView* getModView(int envelope) const;

private:
    // Main thread: every tab's views shown or hidden for the active tab and the envelopes' modes.
    void showActiveTab();
    // Main thread: one view's visibility, changed only when it differs (a display shown again
    // starts its position history afresh).
    static void show(Meruv::CView* view, bool visible);
    bool isOwnerThread() const { return std::this_thread::get_id() == mOwnerThread; }

    CFXHoldwane* mEffect;
    Meruv::CRect mBorder;
    CDisplayTopMenu* mTopMenu = nullptr;
    Meruv::CView* mViews[kTabCount][kSlots] = {};
    std::atomic<int> mActiveTab{1};
    Tarsis::ParameterProperty* mModeParameters[kTabCount] = {};   // [1..6]
    // Which step editors show: the audio thread feeds only those.
    std::atomic<bool> mStepEditorShown[kEnvelopes] = {};
    std::atomic<bool> mChangePosted{false};
    std::thread::id mOwnerThread;
};

}   // namespace Holdwane
