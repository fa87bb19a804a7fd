// The multi-point display of one Holdwane envelope: a time grid in musical steps of the envelope's
// length, a percent grid for the pitch envelope, magnetic point times and pitch levels, the
// envelope menu, and the play position shown as late as the effect's output.
#pragma once

#include "CEnvelopeHelper.h"
#include "Meruv_NPointEnvelopeDisplay.h"

#include <atomic>
#include <memory>

namespace libFX {
class libFXPingPongEnvelope;
}

namespace Holdwane {

class CFXHoldwane;

// Envelope index 0 Time, 1 Pitch, 2..5 Misc 1..4. Always tempo-synchronous at 120 bpm over a
// display time of 1000: the envelope's whole length fills the width, whatever the Length parameter
// says; that parameter only sets the grid's labels.
//
// Threads: drawing, the mouse, the menu and setVisible on the main thread.
// updatePositionHistory runs on the audio thread (inside processing): it alone touches the
// history, reads the envelope's position and stores the delayed one (atomics of the base display);
// setVisible only asks it to empty the history. parameterChanged from the audio thread only posts.
class CEnvelopeDisplay : public Meruv::Meruv_NPointEnvelopeDisplay, public CEnvelopeHelper::IMenuActions
{
public:
    static constexpr int kDelaySamples = 7708;
    // A thirty-second note at 128 bpm in display time, the unit of the time grid.
    static constexpr float kGridUnit = 58.59375f;
    // Point times are drawn to the multiples of this (display time) within 5 pixels.
    static constexpr float kTimeSnap = 117.1875f;

    struct position_t
    {
        int point = 0;
        float fraction = 0.0f;
    };

    CEnvelopeDisplay(const Meruv::CRect& size, CFXHoldwane* effect, int envelopeIndex);
    ~CEnvelopeDisplay() override;

    // Its own flag only; then the position history is emptied at the next update.
    void setVisible(bool flag) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void drawGridX(Meruv::CDrawContext* context, Meruv::CRect& r) override;
    void drawGridY(Meruv::CDrawContext* context, Meruv::CRect& r) override;
    // The argument is not used: the display time is always 1000.
    void setDisplayTime(float t) override;
    void handlePointTimeChange(CEnvelopePoint* point, float& time) override;
    void handlePointLevelChange(CEnvelopePoint* point, float& level) override;

    // Audio thread, once per processed block with its inner-rate sample count: pushes the
    // envelope's position once per sample and shows the one pushed kDelaySamples before (the
    // current one for 0). Nothing while the display is hidden.
    void updatePositionHistory(int samples);

    // The menu's actions on the envelope's points, also for owners and tests (main thread).
    void copyEnvelope() override;
    void pasteEnvelope() override;
    void flipEnvelope() override;
    void reverseEnvelope() override;
    void resetEnvelope() override;

    int getEnvelopeIndex() const { return mEnvelopeIndex; }
    float getLengthInQuarters() const { return mLengthInQuarters; }

protected:
    void applyPostedChanges() override;

private:
    void takeLength();

    CFXHoldwane* mEffect;
    libFX::libFXPingPongEnvelope* mPingPong;
    float mLengthInQuarters = 4.0f;
    int mEnvelopeIndex;
    Tarsis::ParameterProperty* mLengthProperty = nullptr;
    int64_t mHistoryWriteIndex = 0;
    std::unique_ptr<position_t[]> mHistory;
    int mHistoryPosition = 0;
    std::atomic<bool> mClearHistory{false};
    std::atomic<bool> mShown{true};
};

}   // namespace Holdwane
