// A program chunk of the Quarvo Sibilo as every host format carries it, with the side chain on: the
// Sidechain row has no host parameter, so a host switches it only by loading a chunk.
#pragma once

#include "CPropertyManager.h"
#include "CSettingStore.h"
#include "SibiloParameters.h"

#include "../../../support/TestTones.h"

#include <cmath>
#include <vector>

namespace SibiloHostTest {

// The plug-in's chunk ("FX_DATA", "PRESET_NAME") around the effect's ("PP_DATA") with Sidechain on,
// a threshold of -20 dB and a Range of -12 dB; every other parameter at its default.
inline std::vector<char> keyedProgramChunk()
{
    Tarsis::CPropertyManager manager;
    manager.CreateProperty(&Sibilo::gSibiloParams[Sibilo::kSidechain])->setValue(1.0f);
    manager.CreateProperty(&Sibilo::gSibiloParams[Sibilo::kThreshold])->setValue(TestTones::fromDb(-20.0f));
    manager.CreateProperty(&Sibilo::gSibiloParams[Sibilo::kRange])->setValue(TestTones::fromDb(-12.0f));
    char* parameters = nullptr;
    const long parametersLength = manager.getChunk(&parameters);
    CSettingStore effect;
    effect.addData("PP_DATA", parameters, parametersLength);
    char* effectBlob = nullptr;
    long effectLength = 0;
    effect.getSettings(&effectBlob, effectLength);
    CSettingStore program;
    program.addData("FX_DATA", effectBlob, effectLength);
    program.addString("PRESET_NAME", "Keyed");
    char* blob = nullptr;
    long length = 0;
    program.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

}   // namespace SibiloHostTest
