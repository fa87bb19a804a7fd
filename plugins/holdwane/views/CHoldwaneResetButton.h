// The Holdwane's large reset button on the Reset parameter, which flashes whenever the step
// sequencer resets the replay position.
#pragma once

#include "Meruv_ActionButton.h"

#include <atomic>

namespace Holdwane {

// The bitmap holds a third frame under the off and on frames: the flash, drawn over the button at
// a level that starts at 255 and falls by 10 on every drawing.
//
// Threads: onResetTriggeredBySequencer runs on the audio thread (inside processing): it stores the
// flash level with one atomic store and asks for a redraw with postDirty(). Drawing reads and
// lowers the level on the main thread; a trigger during a drawing restarts the flash at the next.
class CHoldwaneResetButton : public Meruv_ActionButton
{
public:
    CHoldwaneResetButton(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter,
                         Meruv::CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed);

    void draw(Meruv::CDrawContext* context) override;
    const char* getClassName() const override { return "CHoldwaneResetButton"; }

    // Audio thread.
    void onResetTriggeredBySequencer();

    int getFlashLevel() const { return mFlashLevel.load(std::memory_order_relaxed); }
    const Meruv::CPoint& getFlashOffset() const { return mFlashOffset; }

private:
    std::atomic<int> mFlashLevel{0};
    Meruv::CPoint mFlashOffset;
};

}   // namespace Holdwane
