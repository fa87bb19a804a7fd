// The fuzz programs build effects, which read and write their content folder preference: they get
// a home folder of their own, never the real one.
#pragma once

#include <cstdlib>
#include <iterator>
#include <string>

namespace ChoplineFuzz {

inline void useOwnHome()
{
    char folder[] = "/tmp/chopline-fuzz-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::abort();
    }
    const std::string home = folder;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_DESKTOP_DIR", (home + "/Desktop").c_str(), 1);
}

// The entries of the effect chunk that the fuzzer writes (EffectChunkFuzzing::feedEntries).
inline const char* const kEntries[] = {"QZ_SETTINGS", "QZ_SHUFFLE", "QZ_OFFSET", "Version", "PP_DATA"};

}   // namespace ChoplineFuzz
