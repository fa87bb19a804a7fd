// The Punchform's editor view: band display, split knob, one row per band and the link switches.
#pragma once

#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <thread>

namespace Punchform {
class CFXPunchform;
}

namespace Meruv {

class CLEDGainRing;
class CPunchformActionButton;
class CPunchformDisplay;
class CPunchformSenseSlider;

// Per band: an enable switch, the sensitivity slider with its meter, a solo switch, attack and
// sustain boost knobs with value boxes and a gain ring around each knob; the two link switches sit
// in band 2's row. With the split at 22050 Hz or above the plug-in runs as one band: band 2's
// controls, the link switches and band 1's solo switch are disabled.
//
// Building the first Punchform editor sets the bundle's editor idle period to 10 ms for good, so the
// meters move smoothly wherever the host's idle calls come that often.
//
// Shared images "Solo.png", "ButtonOnOffSmall.png", "DialFilmstrip.png", "ButtonLink.png",
// "SliderLED.png", "SliderHandle.png" (and a greyed copy), "SingleLED.png" and "DialLED.png" (and a
// greyed copy) are loaded by the first editor of the process and released by the last.
//
// Threads: main thread, except copyBuffer (audio thread; it only hands data to the meters and the
// display, which keep it under their own locks or atomics) and getMeterSampleRate. SplitFreq may
// notify on another thread: the editor then records the change and its next idle tick applies it.
class CFXPunchformEditor : public CFXGenericEditor, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kIdleIntervalMs = 10;
    static constexpr int kDialLEDFrames = 65;
    static constexpr int kFilmstripFrames = 128;
    static constexpr float kHandleTravel = 335.0f;
    // Slots of a band's controls; band 2's also holds the link switches.
    enum Slot : int
    {
        kEnableSlot,
        kSliderSlot,
        kSoloSlot,
        kAttackKnobSlot,
        kSustainKnobSlot,
        kAttackRingSlot,
        kSustainRingSlot,
        kAttackLinkSlot,
        kSustainLinkSlot,
        kSlots = 10
    };
    // Slots of a band's value boxes.
    enum BoxSlot : int
    {
        kAttackBoxSlot = kAttackKnobSlot,
        kSustainBoxSlot = kSustainKnobSlot
    };

    explicit CFXPunchformEditor(Punchform::CFXPunchform* effect);
    ~CFXPunchformEditor() override;

    bool isTypeOf(const char* name) const override;
    // The effect owns one editor view (it holds the preset name): never copied.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXPunchformEditor"; }
    void onIdle() override;

    // Any thread; see the class comment.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    // Audio thread: the engine's display channels after a block.
    void copyBuffer(float** channels, long frames);
    // The rate the meters' ballistics run at: the effect's, 44100 without one. Any thread.
    float getMeterSampleRate() const;

    // Enables the controls of the bands in use for the split frequency. Main thread.
    void updateBandCount();

    CView* getControl(int band, int slot) const;
    CView* getValueBox(int band, int slot) const;
    CPunchformDisplay* getDisplay() const { return mDisplay; }
    CView* getSplitKnob() const { return mSplitKnob; }
    CView* getSplitBox() const { return mSplitBox; }

private:
    void prepareControls();
    // The base's createDial with this editor's value box; knob and box handed back through the
    // pointers when given. Nothing for a null parameter.
    void createDial(CView** knob, CView** box, int x, int y, int textX, int textY,
                    Tarsis::ParameterProperty* property, bool snap, bool beatTime);
    CPunchformActionButton* addButton(const CRect& rect, Tarsis::ParameterProperty* property,
                                      CBitmap* bitmap);

    Punchform::CFXPunchform* mPunchform;
    Tarsis::ParameterProperty* mSplitFreq = nullptr;
    Tarsis::ParameterProperty* mBandEnabled[2] = {};
    CView* mControls[2][kSlots] = {};
    CView* mValueBoxes[2][kSlots] = {};
    CPunchformDisplay* mDisplay = nullptr;
    CView* mSplitKnob = nullptr;
    CView* mSplitBox = nullptr;
    std::atomic<bool> mBandCountPosted{false};
    std::thread::id mOwnerThread = std::this_thread::get_id();
};

}   // namespace Meruv
