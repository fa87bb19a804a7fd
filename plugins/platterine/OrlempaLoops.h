// The twelve embedded loops of the record simulator and where the bundle keeps them.
#pragma once

#include "CWavSample.h"
#include "libFXOrlempa.h"

namespace Platterine {

constexpr int kNumLoops = libFX::libFXOrlempa::kNumSamples;

// The archive entry of each slot ("Sounds/….wav"); the names are the bundle's, never changed.
extern const char* const sample_names[kNumLoops];

// True for the slots the first sound archive (kResource_Sounds) holds: 5 and 8 to 11.
bool isInFirstSoundArchive(int slot);

// Reads every slot's loop from the bundle's sound archives into samples and binds it to the
// engine's player of that slot (playing, from the first frame). A loop that is missing or cannot
// be read leaves its sample empty: that player plays silence. Takes the bundle's archive lock;
// never on the audio thread.
void loadEmbeddedLoops(CWavSample (&samples)[kNumLoops], libFX::libFXOrlempa& engine);

}   // namespace Platterine
