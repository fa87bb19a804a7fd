// The Spreadmix's editor view: band count and slope menus, mix knob, band display, per-band level
// knobs and solo/mute buttons.
#pragma once

#include "CControlListener.h"
#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace Spreadmix {
class CFXSpreadmix;
}

namespace Meruv {

class CMBDisplay;
class COptionMenu;
class CSoloMuteControl;

// Enables exactly the controls of the bands in use (and the slope menu with more than one band)
// and keeps the solo/mute buttons in step with the effect, which alone decides solo and mute.
//
// Shared images "MiniDial.png", "Solo.png" and "Mute.png" are loaded by the first editor of the
// process and released by the last.
//
// Threads: main thread. The band count notifies on the thread that changed it; off the main thread
// the editor only records the change and the next idle tick applies it.
class CFXSpreadmixEditor : public CFXGenericEditor,
                           public CControlListener,
                           public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kBands = 4;
    static constexpr long kBandCountTag =
        (long('B') << 24) | (long('A') << 16) | (long('N') << 8) | long('D');
    // 'MS00' .. 'MS03': the solo/mute buttons of bands 1 .. 4.
    static constexpr long kSoloMuteTag = (long('M') << 24) | (long('S') << 16) | (long('0') << 8) | long('0');

    explicit CFXSpreadmixEditor(Spreadmix::CFXSpreadmix* effect);
    ~CFXSpreadmixEditor() override;

    bool isTypeOf(const char* name) const override;
    // The effect owns one editor view (it holds the preset name): never copied.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXSpreadmixEditor"; }
    void onIdle() override;

    // Enables the controls of the bands in use. Main thread.
    void updateBandCount();
    // Copies the effect's solo and mute flags into the buttons (disabled ones show both off) and
    // redraws the band display. Main thread.
    void updateSoloMute();

    void valueChanged(CControl* control) override;
    // Any thread; see the class comment.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    CMBDisplay* getBandDisplay() const { return mBandDisplay; }
    COptionMenu* getSlopeMenu() const { return mSlopeMenu; }
    COptionMenu* getBandCountMenu() const { return mBandCountMenu; }
    CSoloMuteControl* getSoloMute(int band) const
    {
        return band >= 0 && band < kBands ? mSoloMute[band] : nullptr;
    }
    CView* getSideKnob(int band) const { return band >= 0 && band < kBands ? mSideKnob[band] : nullptr; }
    CView* getMidKnob(int band) const { return band >= 0 && band < kBands ? mMidKnob[band] : nullptr; }
    CView* getSideBox(int band) const { return band >= 0 && band < kBands ? mSideBox[band] : nullptr; }
    CView* getMidBox(int band) const { return band >= 0 && band < kBands ? mMidBox[band] : nullptr; }

private:
    void prepareControls();
    // createDial with the Spreadmix's value box; knob and box handed back through the pointers.
    void __create_dial(CView** knob, CView** box, int x, int y, int textX, int textY,
                       Tarsis::ParameterProperty* property, bool snap, bool beatTime);

    Spreadmix::CFXSpreadmix* mSpreadmix;
    CView* mSideBox[kBands] = {};
    CView* mMidBox[kBands] = {};
    CView* mSideKnob[kBands] = {};
    CView* mMidKnob[kBands] = {};
    CSoloMuteControl* mSoloMute[kBands] = {};
    Tarsis::ParameterProperty* mBandCountProperty = nullptr;
    CMBDisplay* mBandDisplay = nullptr;
    COptionMenu* mSlopeMenu = nullptr;
    COptionMenu* mBandCountMenu = nullptr;
    std::atomic<bool> mBandCountPosted{false};
    std::thread::id mOwnerThread = std::this_thread::get_id();
};

}   // namespace Meruv
