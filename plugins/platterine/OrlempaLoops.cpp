// Loading the embedded loops from the two sound archives.
#include "OrlempaLoops.h"

#include "BundleArchive.h"
#include "ResourceAccess.h"
#include "kResource_Sounds.h"
#include "kResource_Sounds2.h"
#include "wavStream.h"

namespace Platterine {

// Twelve embedded loops pass from the bundle's two archives into the caller's samples and on to
// the engine's players. A row's position here is the slot number that ties the steps together: it
// picks the archive, indexes the sample and, cast to ESamples, names the player. Rows can't be
// sorted by the digits in their names, since slot 4 is CracklesNoise4 and slot 7 is
// CracklesNoise1.
const char* const sample_names[kNumLoops] = {
    "Sounds/Hum 50hz.wav",        "Sounds/Hum 60hz.wav",        "Sounds/LowRumble1.wav",
    "Sounds/LowRumble2.wav",      "Sounds/CracklesNoise4.wav",  "Sounds/CracklesNoise2.wav",
    "Sounds/CracklesNoise3.wav",  "Sounds/CracklesNoise1.wav",  "Sounds/ScratchesNoise1.wav",
    "Sounds/ScratchesNoise2.wav", "Sounds/ScratchesNoise3.wav", "Sounds/ScratchesNoise4.wav",
};

bool isInFirstSoundArchive(int slot)
{
    return slot == 5 || (slot >= 8 && slot <= 11);
}

void loadEmbeddedLoops(CWavSample (&samples)[kNumLoops], libFX::libFXOrlempa& engine)
{
    lockBundleArchive();
    for (int slot = 0; slot < kNumLoops; ++slot) {
        FreeResources();
        if (isInFirstSoundArchive(slot)) {
            SetResourcePtr(kResource_Sounds, kResource_Sounds_size);
        } else {
            SetResourcePtr(kResource_Sounds2, kResource_Sounds2_size);
        }
        unsigned long size = 0;
        char* bytes = GetResource(sample_names[slot], size);
        if (bytes != nullptr) {
            {
                // The inner scope ends the stream before closeResource() gives back the bytes it
                // was built on.
                wavStream stream(bytes, size);
                samples[slot].setOriginalFileName(sample_names[slot]);
                samples[slot].loadFromStream(&stream);
            }
            closeResource(bytes);
        }
        engine.addSample(&samples[slot], static_cast<libFX::libFXOrlempa::ESamples>(slot), true, false);
    }
    FreeResources();
    unlockBundleArchive();
}

}   // namespace Platterine
