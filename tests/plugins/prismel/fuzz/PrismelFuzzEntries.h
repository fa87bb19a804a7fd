// How the Prismel chunk fuzzer cuts its input: a form byte, then the effect's entries in this
// order, each behind two length bytes (first x 256 + second).
#pragma once

#include <cstddef>
#include <cstdint>

namespace PrismelFuzz {

// The small entries first and the long curve and path entries last, so that an input cut at the
// fuzzer's length limit still reaches every entry kind.
inline const char* const kEntries[] = {
    "EQ_Mode_0",       "EQ_Mode_1",       "EQ_Mode_2",           "EQ_Mode_3",        "EQ_CONV_0",
    "EQ_CONV_1",       "EQ_CONV_2",       "EQ_CONV_3",           "Envelope_0",       "Envelope_1",
    "Envelope_2",      "Envelope_3",      "LFO 0 Sync Modifier", "Envelope 0 Link",  "LFO 1 Sync Modifier",
    "Envelope 1 Link", "Envelope 2 Link", "Envelope 3 Link",     "MORPH_MIX_ACTIVE", "SYSTEM_FFT_SIZE",
    "FFT_CHUNK_0",     "FFT_CHUNK_1",     "FFT_CHUNK_2",         "FFT_CHUNK_3",      "MorphLFO",
};

// Form bits: a sound parameter entry goes along; the chunk is read as a preset.
inline constexpr uint8_t kWithParameters = 1;
inline constexpr uint8_t kAsPreset = 2;

inline constexpr size_t kLargestEntry = 65535;
// A seed keeps this much of each entry, so that it stays within the fuzzer's length limit.
inline constexpr long kSeedEntryBytes = 400;

}   // namespace PrismelFuzz
