// The twelve loops of the record simulator: what each one sounds like and how it loops.
#pragma once

#include "LoopSignals.h"

#include <string>
#include <vector>

namespace PlatterineLoops {

constexpr int kRate = 44100;

// One stereo loop, in -1 .. 1, and the loop stored in its "smpl" chunk (the end frame inclusive,
// as samplers store it).
struct Loop
{
    Channel left;
    Channel right;
    int loopStart = 0;
    int loopEndInclusive = 0;
    bool isSmplAfterData = false;   // the chunk order some recorders write
};

// A loop and the archive entry it is stored under ("Sounds/…wav"); isFirstArchive tells which of
// the bundle's two sound archives holds it.
struct LoopFile
{
    std::string name;
    bool isFirstArchive;
    Loop (*make)();
};

// In the engine's slot order.
const std::vector<LoopFile>& loopFiles();

}   // namespace PlatterineLoops
