// Beat helpers for the host time that every adapter fills.
#include "BeatHelpers.h"

#include <algorithm>
#include <cmath>

namespace Tarsis::Helpers {

namespace {

// Truncation that cannot overflow: out-of-range and NaN inputs give 0.
int64_t truncated(double value)
{
    // The negated comparison also catches NaN, and 9.0e18 lies below the int64_t limit of about
    // 9.22e18, so the cast below is defined for every value that reaches it.
    if (!(std::fabs(value) < 9.0e18)) {
        return 0;
    }
    return static_cast<int64_t>(value);
}

}   // namespace

int64_t getSamplesToNextBeat(double tempo, double quarterNotePosition, double sampleRate)
{
    // Whole samples per beat: 120 beats per minute at 44100 Hz give 22050. The division by it
    // below needs the check for 0.
    const int64_t samplesPerBeat = truncated(60.0 / std::max(tempo, 10.0) * sampleRate);
    if (samplesPerBeat <= 0) {
        return 0;
    }
    const int64_t position = truncated(quarterNotePosition * static_cast<double>(samplesPerBeat));
    // At quarter note 1.25 with 22050 samples per beat, position is 27562, which is 5512 into the
    // beat, so 16538 remain.
    const int64_t remaining = samplesPerBeat - position % samplesPerBeat;
    return remaining > 0 ? remaining : 0;
}

int64_t getSamplesToNexBeat(eBeatResolution resolution, double samplePosition, double tempo,
                            double sampleRate)
{
    double factor = 1.0;
    switch (resolution) {
    case kBeatResolution4Beats:
        factor = 4.0;
        break;
    case kBeatResolution2Beats:
        factor = 2.0;
        break;
    case kBeatResolution1Beat:
        factor = 1.0;
        break;
    case kBeatResolutionHalfBeat:
        factor = 0.5;
        break;
    case kBeatResolutionQuarterBeat:
        factor = 0.25;
        break;
    case kBeatResolutionEighthBeat:
        factor = 0.125;
        break;
    }
    // The tempo has no floor here: a tempo of 0 gives an infinite or NaN length, which the next
    // check turns into 0.
    const double gridLength = 60.0 / tempo * sampleRate * factor;
    if (!(gridLength > 0.0) || !std::isfinite(gridLength)) {
        return 0;
    }
    const double e = samplePosition / gridLength;
    const double fraction = e > 0.0 ? e - std::floor(e) : 0.0;
    const int64_t k = truncated((1.0 - fraction) * gridLength);
    return static_cast<double>(k) == gridLength ? 0 : k;
}

}   // namespace Tarsis::Helpers
