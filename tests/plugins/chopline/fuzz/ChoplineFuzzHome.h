// The fuzz programs build effects, which read and write their content folder preference: they get
// a home folder of their own, never the real one.
#pragma once

#include "../../../fuzz/EffectChunkFuzzing.h"

#include <iterator>

namespace ChoplineFuzz {

inline void useOwnHome()
{
    EffectChunkFuzzing::useOwnHome("chopline-fuzz");
}

// The entries of the effect chunk that the fuzzer writes (EffectChunkFuzzing::feedEntries).
inline const char* const kEntries[] = {"QZ_SETTINGS", "QZ_SHUFFLE", "QZ_OFFSET", "Version", "PP_DATA"};

}   // namespace ChoplineFuzz
