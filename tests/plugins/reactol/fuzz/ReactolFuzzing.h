// What the Reactol's fuzz programs share: the entries they write, and the check that an effect holds
// finite fingerprints, correction and audio after any input.
#pragma once

#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXReactol.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace ReactolFuzz {

// The effect chunk's entries (EffectChunkFuzzing::packEntries), the small ones first: seeds are
// written in this order and a fuzzer's input is at most 8 KB.
inline const char* const kChunkEntries[] = {"CURRENT_HAS_DATA", "TARGET_HAS_DATA",    "FINGERPRINT_FILE",
                                            "AUTOGAIN",         "LOCK_CURRENT",       "DISPLAY_BUTTON_STATES",
                                            "PP_DATA",          "TARGET_FINGERPRINT", "CURRENT_FINGERPRINT",
                                            "DELTA_FINGERPRINT"};
// A fingerprint file's entries.
inline const char* const kFileEntries[] = {"ID", "VERSION", "FFT_SIZE", "ORIGINAL_MAGNITUDES"};

inline void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

inline void checkFinite(Reactol::CFXReactol& effect)
{
    static auto record = std::make_unique<Reactol::fingerprint_t>();
    for (auto which : {Reactol::CFXReactol::Fingerprint::kCurrent, Reactol::CFXReactol::Fingerprint::kTarget,
                       Reactol::CFXReactol::Fingerprint::kDelta}) {
        effect.copyFingerprint(which, *record);
        for (int k = 0; k < Reactol::kBinCount; ++k) {
            check(std::isfinite(record->bandCurve[k]));
        }
    }
    check(std::isfinite(effect.getAutoGainLevelDb()) && effect.getAutoGainLevelDb() <= 0.0f);
    EffectChunkFuzzing::processAndCheckFinite(effect);
}

}   // namespace ReactolFuzz
