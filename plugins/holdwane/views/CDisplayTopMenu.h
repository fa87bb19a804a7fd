// The tab row of the Holdwane main display, with the sequencer's on/off lamp on the first tab.
#pragma once

#include "CView.h"
#include "ParameterChangeListener.h"

namespace Holdwane {

class CFXHoldwane;
class CMainDisplay;

// Seven rounded tabs ("Seq", "Time", "Pitch", "Misc 1" .. "Misc 4") side by side, 2 pixels apart;
// the lamp at the right end of "Seq" switches "SeqOnOff" and is green while the sequencer runs.
// A press on a tab makes it the main display's active tab; hovering shows the tab's long name (or
// the lamp's parameter) in the frame's readout line.
//
// Threads: main thread, except parameterChanged ("SeqOnOff" automated on the audio thread), which
// only posts a redraw: the lamp reads the parameter when it draws.
class CDisplayTopMenu : public Meruv::CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kTabs = 7;
    // Hover values besides a tab index.
    static constexpr int kHoverLamp = -1;
    static constexpr int kHoverNothing = -2;

    // size in the main display's coordinates.
    CDisplayTopMenu(const Meruv::CRect& size, Meruv::CFrame* frame, CFXHoldwane* effect,
                    CMainDisplay* display);
    // Stops listening to "SeqOnOff".
    ~CDisplayTopMenu() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    const char* getClassName() const override { return "CDisplayTopMenu"; }

    // The tab shown highlighted (the main display tells it).
    void setActiveTab(int tab) { mActiveTab = tab; }
    int getActiveTab() const { return mActiveTab; }
    int getHoverIndex() const { return mHoverIndex; }
    // In the main display's coordinates.
    const Meruv::CRect& getTabRect(int tab) const { return mTabRects[tab]; }
    const Meruv::CRect& getLampRect() const { return mLampRect; }
    bool isSequencerOn() const;

    static const char* const kShortNames[kTabs];
    static const char* const kLongNames[kTabs];

private:
    // The tab under the point, kHoverLamp for the lamp, kHoverNothing elsewhere.
    int hitTestElements(const Meruv::CPoint& where) const;
    void updateReadout();

    CFXHoldwane* mEffect;
    CMainDisplay* mDisplay;
    Meruv::CRect mTabRects[kTabs];
    Meruv::CRect mLampRect;
    int mHoverIndex = kHoverLamp;
    int mActiveTab;
    Tarsis::ParameterProperty* mSequencerOnOff = nullptr;
};

}   // namespace Holdwane
