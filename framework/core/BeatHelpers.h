// Distances to the next beat and to the next point of a beat grid.
#pragma once

#include <cstdint>

namespace Tarsis::Helpers {

// Grid lengths in beats.
enum eBeatResolution : int
{
    kBeatResolution4Beats = 0,
    kBeatResolution2Beats = 1,
    kBeatResolution1Beat = 2,
    kBeatResolutionHalfBeat = 3,
    kBeatResolutionQuarterBeat = 4,
    kBeatResolutionEighthBeat = 5,
};

// Samples from the quarter-note position to the next beat; on a beat a whole beat, not 0.
// The tempo is floored at 10 beats per minute. Any thread; pure.
int64_t getSamplesToNextBeat(double tempo, double quarterNotePosition, double sampleRate);

// Samples from the sample position to the next point of the grid; 0 exactly on a point, and 0
// when the tempo or sample rate leave no grid. Any other resolution counts as one beat.
int64_t getSamplesToNexBeat(eBeatResolution resolution, double samplePosition, double tempo,
                            double sampleRate);

}   // namespace Tarsis::Helpers
