// One of the Vocorra's envelopes, edited over a musical length that follows the tempo.
#pragma once

#include "Meruv_NPointEnvelopeDisplay.h"

namespace Vocorra {

// The display time is the envelope's length in quarter notes at the display's tempo. A dragged
// point snaps to the sixteenth-note grid within 5 pixels of a line (never to the very start); the
// last remaining point of an envelope cannot be deleted. Main thread, except what the base lets
// the audio thread do.
class CVocorraEnvelopeDisplay : public Meruv::Meruv_NPointEnvelopeDisplay
{
public:
    // A sixteenth note on the base's tempo-synchronised axis (128 BPM).
    static constexpr float kSixteenthAt128 = 117.1875f;

    CVocorraEnvelopeDisplay(const Meruv::CRect& rect, DSP::CNPointEnvelope* envelope);

    // The argument is not used: the time comes from the tempo and the length.
    void setDisplayTime(float) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    void handlePointTimeChange(CEnvelopePoint* point, float& time) override;
    const char* getClassName() const override { return "CVocorraEnvelopeDisplay"; }

    void setQuarterNotes(int quarterNotes) { mQuarterNotes = quarterNotes; }
    int getQuarterNotes() const { return mQuarterNotes; }

private:
    int mQuarterNotes = 4;
};

}   // namespace Vocorra
