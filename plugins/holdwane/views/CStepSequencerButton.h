// The sequencer tab's text buttons: the pattern-clear button "Reset" and the on/off button "On".
#pragma once

#include "CControl.h"
#include "qAudioString.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Holdwane {

struct sequencer_info_t;

// A rounded text button, lit while on. A left press turns a momentary button on until the release,
// or toggles a latching one; the clear button (tag 1) then empties the sequencer's pattern. With a
// parameter the new state is written to it inside one host edit gesture.
//
// Threads: main thread; a parameter change on another thread only posts (see CControl). The
// pattern flags are written with single atomic stores, so the audio thread reads each flag whole.
class CStepSequencerButton : public Meruv::CControl
{
public:
    enum Tag : long
    {
        kOnOffButton = 0,
        kClearButton = 1
    };

    struct BUTTON_INFO
    {
        Meruv::CRect rect;
        qAudio::String label;
        long tag = kOnOffButton;
        sequencer_info_t* sequencer = nullptr;
        Tarsis::ParameterProperty* property = nullptr;   // none for the clear button
        bool momentary = false;
    };

    explicit CStepSequencerButton(const BUTTON_INFO& info);
    CStepSequencerButton(const CStepSequencerButton& other);
    ~CStepSequencerButton() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CStepSequencerButton"; }
    // The value, and the state (value above 0.5).
    void setValue(float value) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    bool isOn() const { return mState; }
    bool isHovered() const { return mHover; }

protected:
    void applyPostedChanges() override;

private:
    void showReadout();

    BUTTON_INFO mInfo;
    bool mState = false;
    bool mHover = false;
    Meruv::CRect mInnerRect;
    bool mGestureOpen = false;
};

}   // namespace Holdwane
