// The Sweepling's envelope editor: the shared envelope editor bound to one of the effect's two
// envelopes, on a beat grid with sixteenth-note snapping and a menu of whole-envelope commands.
#pragma once

#include "Meruv_NPointEnvelopeDisplay.h"

namespace Sweepling {

class CFXSweepling;

// The drawing area always spans 1000 ms of envelope time in tempo-sync mode; the envelope's length
// in quarter notes (setLength) only numbers the grid. A point dragged in time lands on a
// sixteenth note when it comes within 5 pixels of one (never on position 0). A right click on
// empty space offers "Invert", "Reverse" and "Reset"; on a point it offers "Delete Point" only
// while the envelope keeps at least three entries and the point is not level-only. The area under
// the line is filled; no glow is drawn.
//
// Threads: updateEnvelopeState runs on the audio thread (it only stores the play position);
// everything else on the main thread.
class CEnvelopeDisplay : public Meruv::Meruv_NPointEnvelopeDisplay
{
public:
    static constexpr float kDisplayTimeMs = 1000.0f;
    static constexpr float kSixteenth = 117.1875f;   // display units: 15000 / 128
    static constexpr float kThirtySecond = 58.59375f;
    static constexpr float kSnapPixels = 5.0f;

    CEnvelopeDisplay(const Meruv::CRect& rect, CFXSweepling* effect, DSP::CNPointEnvelope* envelope,
                     int envelopeIndex);

    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    void updateEnvelopeState() override;
    void drawGridX(Meruv::CDrawContext* context, Meruv::CRect& rect) override;
    // Ignores the argument: the display time is always 1000 ms.
    void setDisplayTime(float time) override;
    void handlePointTimeChange(CEnvelopePoint* point, float& time) override;

    // Main thread: the envelope's length in quarter notes; reloads the points. No redraw request.
    void setLength(float quarters);
    float getLengthQuarters() const { return mLengthQuarters; }
    int getEnvelopeIndex() const { return mEnvelopeIndex; }

private:
    void openEnvelopeMenu();

    CFXSweepling* mEffect;
    float mLengthQuarters = 4.0f;
    int mEnvelopeIndex;
};

}   // namespace Sweepling
