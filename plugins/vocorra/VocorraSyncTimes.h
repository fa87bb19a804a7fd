// The Vocorra's tempo-synchronous LFO periods, their texts, and the tempo conversions of the
// effect: an LFO rate from a sync index and the length of a sixteenth note.
#pragma once

#include "qAudioString.h"

namespace Vocorra {

constexpr int kSyncTimeCount = 24;   // 0 .. 7 straight, 8 .. 15 dotted, 16 .. 23 triplets

// "1/4", "1/2", "1/1", "2/1", "4/1", "8/1", "16/1", "32/1".
extern const qAudio::String SyncTimeStrings[8];
// The texts of the Speed Synced row, filled by the effect's constructor.
extern qAudio::String gVocorraSyncTimeStrings[kSyncTimeCount];

// Entries 0 .. 7 become the straight texts, 8 .. 15 the same with "D", 16 .. 23 with "T". Nothing
// for a null list.
void initializeSyncTimeStrings(qAudio::String* list);

// The LFO rate in Hz whose period is the note of the sync index at tempo: a whole number of samples
// at sampleRate, so that the LFO returns to the same sample in every period. Index 0 ("1/4") at
// 120 BPM and 44.1 kHz: 22050 samples, 2 Hz. A tempo that is not a positive number, or a period
// under one sample, gives 0 Hz (the LFO stands).
float BeatTime2Hz(int index, float tempo, float sampleRate);

// Samples in a sixteenth note: a quarter note as whole samples, at least one, divided by four.
// 5512.5 at 120 BPM and 44.1 kHz; 0.25 when the tempo is not a positive number.
double getSamplesFrom16th(float tempo, float sampleRate);

}   // namespace Vocorra
