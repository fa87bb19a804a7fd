// The Holdwane's editor view: the main display, the freeze and reset buttons, the dials and the
// time display, and the record-length row of the system page.
#pragma once

#include "CFXGenericEditor.h"

class CSettingStore;

namespace Holdwane {

class CFXHoldwane;
class CHoldwaneResetButton;
class CHoldwanebufferSize_Syspage;
class CMainDisplay;
class CTimeDisplay;

// The bundle's shared images (reference counted by every editor of the process; the first loads
// them, the last one destroyed frees them).
extern Meruv::CBitmap* gStopButton;    // "StopButton.png": the freeze button, off above on
extern Meruv::CBitmap* gSegmentFont;   // "SegmentFont.png": the time display's twelve glyphs
extern Meruv::CBitmap* gCorvaneDial;   // "DialFilmstrip.png": the two large dials, 128 frames
extern Meruv::CBitmap* gResetButton;   // "ButtonReset.png": off, on and flash, 49 pixels each

// Made by the effect's first getEditor and kept for the effect's life; the shell's wrapper puts it
// into each new frame. Its child views live as long as it does.
//
// Threads: made, destroyed, settings, the system page and onBufferSizeChanged on the main thread.
// The effect calls notifyProcessedSamples and onSequencerResetsPlaybackPosition from processing
// (audio thread, inside its lock) while the editor is open; they only store values in the views
// and post redraws. Closing clears the open flag and then waits for the block in progress, so no
// such call is running once the views leave the frame.
class CFXHoldwaneEditor : public Meruv::CFXGenericEditor
{
public:
    static constexpr int kCorvaneDialFrames = 128;
    static constexpr int kResetFrameHeight = 49;

    explicit CFXHoldwaneEditor(CFXHoldwane* effect);
    // Releases the child views, then its references to the four images.
    ~CFXHoldwaneEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXHoldwaneEditor"; }
    int getNumSyspageViews() override { return 1; }
    // A new record-length row for the system page (the page owns it); the editor addresses the newest.
    Meruv::CView* getSyspageView(int index) override;
    // Audio thread.
    void notifyProcessedSamples(long samples) override;
    void clearEditorOpen() override;

    // Audio thread: the reset button flashes.
    void onSequencerResetsPlaybackPosition();
    // Main thread: the record-length row shows the effect's current length.
    void onBufferSizeChanged();
    // "ActiveTab" into the store, and back to the main display.
    void getEditorSettings(CSettingStore* store);
    void setEditorSettings(CSettingStore* store);
    void setActiveTab(int tab);

    // The large dial: a knob of "DialFilmstrip.png" made as createDial makes its knobs, and with
    // withValueBox the same value box at (boxX, boxY). Nothing for a null parameter.
    void __create_corvane_dial(int x, int y, int boxX, int boxY, Tarsis::ParameterProperty* property,
                               bool snap, bool beatTimeBox, bool withValueBox);

    // A record page being deleted: the editor no longer addresses it.
    void forgetRecordPage(CHoldwanebufferSize_Syspage* page);

    CMainDisplay* getMainDisplay() const { return mMainDisplay; }
    CTimeDisplay* getTimeDisplay() const { return mTimeDisplay; }
    CHoldwaneResetButton* getResetButton() const { return mResetButton; }
    Meruv::CView* getFreezeButton() const { return mFreezeButton; }
    CHoldwanebufferSize_Syspage* getRecordPage() const { return mRecordPage; }

private:
    void prepareControls();

    CFXHoldwane* mHoldwane;
    CMainDisplay* mMainDisplay = nullptr;
    CTimeDisplay* mTimeDisplay = nullptr;
    CHoldwaneResetButton* mResetButton = nullptr;
    CHoldwanebufferSize_Syspage* mRecordPage = nullptr;
    Meruv::CView* mFreezeButton = nullptr;
};

}   // namespace Holdwane
