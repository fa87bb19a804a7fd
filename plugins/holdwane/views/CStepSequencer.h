// The sequencer tab of the Holdwane main display: the step grid and its row of controls.
#pragma once

#include "CControlListener.h"
#include "CViewContainer.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Holdwane {

class CFXHoldwane;
struct sequencer_info_t;
class CStepSequencerButton;
class CStepSequencerDropdown;
class CStepSequencerMatrix;
class CStepSequencerSlider;

// A transparent container: the grid on top, and under it "Length", "Offset", "Resolution", the
// pattern clear "Reset" and the "On" button, bound to SeqLength, SeqOffset, SeqResolution and
// SeqOnOff. The grid edits the effect's pattern in place. A control change is passed to the parent
// as one of the four sequencer messages (HoldwaneViewMessages.h), which the grid answers.
//
// Threads: made and used on the main thread, except updateSequencerState (audio thread, see the
// grid).
class CStepSequencer : public Meruv::CViewContainer, public Meruv::CControlListener
{
public:
    // The controls' tags.
    enum Tag : long
    {
        kTagOnOff = 0,
        kTagClear = 1,
        kTagLength = 2,
        kTagOffset = 3,
        kTagResolution = 4
    };

    // size in the parent's coordinates (the main display puts it at (0, 18), display-sized).
    CStepSequencer(const Meruv::CRect& size, CFXHoldwane* effect, Meruv::CFrame* frame);

    using Meruv::CViewContainer::setVisible;
    // Shows or hides the tab with its children, then takes the "On" button's state again.
    void setVisible(bool flag) override;
    void valueChanged(Meruv::CControl* control) override;

    // Audio thread: the grid's playing step (see CStepSequencerMatrix).
    void updateSequencerState(int samples);

    CStepSequencerMatrix* getMatrix() const { return mMatrix; }
    CStepSequencerSlider* getLengthSlider() const { return mLengthSlider; }
    CStepSequencerSlider* getOffsetSlider() const { return mOffsetSlider; }
    CStepSequencerDropdown* getDropdown() const { return mDropdown; }
    CStepSequencerButton* getOnButton() const { return mOnButton; }
    CStepSequencerButton* getClearButton() const { return mClearButton; }

private:
    void createControls();
    void notifyParent(const char* message);

    CFXHoldwane* mEffect;
    sequencer_info_t* mSequencer;
    CStepSequencerSlider* mOffsetSlider = nullptr;
    CStepSequencerSlider* mLengthSlider = nullptr;
    CStepSequencerMatrix* mMatrix = nullptr;
    CStepSequencerDropdown* mDropdown = nullptr;
    CStepSequencerButton* mOnButton = nullptr;
    CStepSequencerButton* mClearButton = nullptr;
    Tarsis::ParameterProperty* mOnOffProperty = nullptr;
};

}   // namespace Holdwane
