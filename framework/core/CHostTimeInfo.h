// The host's transport at the first sample of the current sub-block.
#pragma once

#include <cstdint>

namespace Tarsis {

// Filled by the host adapter for each host block and advanced between sub-blocks
// (advance()). Belongs to the audio thread for the duration of one host call.
struct CHostTimeInfo
{
    double samplePosition = 0.0;        // samples since the start of the song
    double quarterNotePosition = 0.0;   // musical position in quarter notes
    double barStart = 0.0;              // last bar start, in quarter notes
    float tempo = 0.0f;                 // beats per minute
    int64_t samplesToNextBeat = 0;      // from Helpers::getSamplesToNextBeat
    bool transportChanged = false;
    bool playing = false;
    bool cycleActive = false;
    bool recording = false;
    bool automationWriting = false;
    bool automationReading = false;
    int64_t timeSignatureNumerator = 0;
    int64_t timeSignatureDenominator = 0;

    // Moves the snapshot on by a processed sub-block of n samples.
    void advance(int n, double sampleRate)
    {
        samplePosition += n;
        if (sampleRate > 0.0) {
            quarterNotePosition += n * static_cast<double>(tempo) / (60.0 * sampleRate);
        }
        samplesToNextBeat -= n;
    }
};

}   // namespace Tarsis
