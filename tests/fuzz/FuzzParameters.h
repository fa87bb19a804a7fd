// The parameter table the 'ppCh' fuzz target and its seed writer share.
#pragma once

#include "CPropertyManager.h"

namespace FuzzParameters {

inline const Tarsis::ParameterPropertySetup kRows[] = {
    {"kCutoff", "Cutoff", "Cut", 20.0f, 20000.0f, 1000.0f, 1000.0f, true, 0.9f, 5, 0},
    {"kMode", "Mode", "Mode", 0.0f, 3.0f, 0.0f, 0.0f, false, 0.0f, 13, 1},
    {"kMix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, 1, 2},
    {"kOld", "Old", "Old", -1.0f, 1.0f, 0.0f, 0.0f, true, -0.5f, 9, 3},
    {"_kInputGain", "Input Gain", "In", 0.0f, 4.0f, 1.0f, 1.0f, true, 0.0f, 3, 0x696E476E},
};

inline void createAll(Tarsis::CPropertyManager& manager)
{
    for (const Tarsis::ParameterPropertySetup& row : kRows)
        manager.CreateProperty(&row);
}

}   // namespace FuzzParameters
