// The sequencer tab's "Resolution" drop-down: the current step length in a lit box, its label
// under it, and the option menu of all step lengths.
#pragma once

#include "COptionMenu.h"
#include "qAudioString.h"

namespace Holdwane {

// Clicking is the option menu's own: the chosen entry's index becomes the parameter's plain value
// and the listener is told. Main thread (see COptionMenu).
class CStepSequencerDropdown : public Meruv::COptionMenu
{
public:
    // One entry per name, bound to the parameter; in the normal font at 10 points, bold, dark blue.
    CStepSequencerDropdown(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter, const char** names,
                           int count);

    void draw(Meruv::CDrawContext* context) override;
    const char* getClassName() const override { return "CStepSequencerDropdown"; }

private:
    qAudio::String mLabel{std::string("Resolution")};
    Meruv::CRect mCreatedSize;
};

}   // namespace Holdwane
