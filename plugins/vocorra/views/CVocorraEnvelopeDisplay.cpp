// CVocorraEnvelopeDisplay: the musical display time, protected points and the sixteenth grid.
#include "CVocorraEnvelopeDisplay.h"

#include "BeatMath.h"

#include <cmath>

using namespace Meruv;

namespace Vocorra {

namespace {

// Fits the base envelope display to musical time. Tempo and length in quarter notes give the
// displayed time, and dragged points are moved onto sixteenths before the base applies them. A
// change of tempo or length shows only after setDisplayTime is called again.
constexpr int kQuarterNoteIndex = 5;   // getBeatTime_ms's index of one quarter note

}   // namespace

CVocorraEnvelopeDisplay::CVocorraEnvelopeDisplay(const CRect& rect, DSP::CNPointEnvelope* envelope)
    : Meruv_NPointEnvelopeDisplay(rect, envelope, nullptr, false)
{}

void CVocorraEnvelopeDisplay::setDisplayTime(float)
{
    // At 120 BPM a quarter is 500 ms, so four give 2000 ms; fractions of a millisecond are cut
    // off.
    const float quarter = DSP::Math::getBeatTime_ms(getTempo(), kQuarterNoteIndex);
    Meruv_NPointEnvelopeDisplay::setDisplayTime(std::trunc(quarter * float(mQuarterNotes)));
    preCalculateDraw(1);
}

int64_t CVocorraEnvelopeDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    PointTypes type = kHitNothing;
    CEnvelopePoint* point = getEnvelopePointFromCPoint(where, type);
    if (type == kHitNothing) {
        return kMouseDownCaptured;
    }
    // Keep the last remaining point of an envelope.
    if ((buttons & kRButton) && (getPoints().size() <= 2 || (point && point->kind == kPointLevelOnly))) {
        return kMouseDownCaptured;
    }
    return Meruv_NPointEnvelopeDisplay::onMouseDown(where, buttons);
}

void CVocorraEnvelopeDisplay::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    const float tempo = getTempo();
    if (point && tempo > 0.0f && std::isfinite(time)) {
        float t = time * tempo / kSyncTempoBase;
        const float accumulated = float(point->startTime);
        const float position = t + accumulated;
        const float sixteenths = position / kSixteenthAt128;
        const float whole = std::trunc(sixteenths);
        const float index = sixteenths - whole > 0.5f ? whole + 1.0f : whole;
        const float snapped = kSixteenthAt128 * index;
        // The tolerance is 5 pixels turned into time, so snapping feels the same at different
        // scales.
        if (convertXToTime(point, 5.0f) > std::fabs(snapped - position) && index > 0.0f) {
            t = snapped - accumulated;
        }
        time = t * kSyncTempoBase / tempo;
    }
    Meruv_NPointEnvelopeDisplay::handlePointTimeChange(point, time);
}

}   // namespace Vocorra
