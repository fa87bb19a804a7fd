// Shared by the fuzz targets of effect chunk readers: how one input is fed to an effect, the check
// that it still plays, and the seeds that start the fuzzer past the zlib layer.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace EffectChunkFuzzing {

// Effects read and write their content folder preference when they are built: a fuzz program
// gives itself a fresh home folder first, never the real one.
inline void useOwnHome(const char* prefix)
{
    std::string folder = std::string("/tmp/") + prefix + "-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        std::abort();
    }
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
    ::setenv("XDG_DESKTOP_DIR", (folder + "/Desktop").c_str(), 1);
}

// The first byte picks how the rest is read: bit 0 clear, as the effect chunk itself; set, as a
// parameter chunk packed into the effect chunk's "PP_DATA" entry (so the fuzzer works on the
// parameter entries). Bit 1 loads it as a preset.
inline void feedChunk(CInsertFX& effect, const uint8_t* data, size_t size)
{
    if (size == 0) {
        return;
    }
    const uint8_t flags = data[0];
    std::vector<char> bytes(data + 1, data + size);
    if (flags & 1) {
        CSettingStore store;
        store.addData("PP_DATA", bytes.data(), long(bytes.size()));
        char* blob = nullptr;
        long length = 0;
        store.getSettings(&blob, length);
        bytes.assign(blob, blob + length);
    }
    if (flags & 2) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (flags & 2) {
        effect.endSetPreset();
    }
}

// The input after its first byte read as a list of entries (a byte choosing the name among names,
// two bytes of length, low byte first, the bytes; a length beyond the input takes what is left),
// packed into a settings blob: so a fuzzer works on the entries rather than on the zlib layer.
inline std::vector<char> packEntries(const uint8_t* data, size_t size, const char* const* names,
                                     size_t nameCount)
{
    if (size == 0 || nameCount == 0) {
        return {};
    }
    size_t at = 1;
    CSettingStore store;
    while (at + 3 <= size) {
        const char* name = names[data[at] % nameCount];
        const size_t wanted = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        const size_t length = wanted < size - at ? wanted : size - at;
        store.addData(name, data + at, long(length));
        at += length;
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

// For effects whose own entries sit inside the chunk's zlib layer: the entries (packEntries) packed
// as an effect chunk. Bit 1 of the first byte loads it as a preset.
inline void feedEntries(CInsertFX& effect, const uint8_t* data, size_t size, const char* const* names,
                        size_t nameCount)
{
    if (size == 0 || nameCount == 0) {
        return;
    }
    std::vector<char> bytes = packEntries(data, size, names, nameCount);
    const bool preset = (data[0] & 2) != 0;
    if (preset) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (preset) {
        effect.endSetPreset();
    }
}

// Writes the entries of a blob (an effect chunk or any other settings blob) into folder/name, laid out
// as packEntries reads them with the given first byte. Returns a process exit code.
inline int writeBlobEntrySeed(const char* blob, long length, const std::string& folder, const char* name,
                              unsigned char flags, const char* const* names, size_t nameCount)
{
    CSettingStore store;
    std::vector<char> copy(blob, blob + (length > 0 ? length : 0));
    store.setSettings(copy.data(), long(copy.size()));
    std::vector<unsigned char> seed{flags};
    for (size_t index = 0; index < nameCount; ++index) {
        void* entry = nullptr;
        long size = 0;
        store.getData(names[index], &entry, size);
        const size_t kept = size_t(size) < 0xFFFF ? size_t(size) : 0xFFFF;
        seed.push_back(static_cast<unsigned char>(index));
        seed.push_back(static_cast<unsigned char>(kept & 0xFF));
        seed.push_back(static_cast<unsigned char>(kept >> 8));
        const auto* bytes = static_cast<const unsigned char*>(entry);
        seed.insert(seed.end(), bytes, bytes + kept);
    }
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}

// Writes the named entries of the effect's chunk as it stands into folder/name, laid out as
// feedEntries reads them with the given first byte. Returns a process exit code.
inline int writeEntrySeed(CInsertFX& effect, const std::string& folder, const char* name, unsigned char flags,
                          const char* const* names, size_t nameCount)
{
    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    return writeBlobEntrySeed(chunk, length, folder, name, flags, names, nameCount);
}

// Hands out a fuzzer's input piece by piece, for targets that cut it into entries; an exhausted
// input gives empty pieces and zero bytes.
struct InputReader
{
    const uint8_t* data;
    size_t size;

    std::vector<uint8_t> take(size_t wanted)
    {
        const size_t n = wanted < size ? wanted : size;
        std::vector<uint8_t> piece(data, data + n);
        data += n;
        size -= n;
        return piece;
    }
    uint8_t byte() { return size > 0 ? take(1)[0] : 0; }
};

// A short stereo block with an impulse on each side; aborts when any output is not finite.
inline void processAndCheckFinite(CInsertFX& effect)
{
    float left[64] = {}, right[64] = {};
    left[0] = 1.0f;
    right[5] = -1.0f;
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    effect.process(channels, channels, time, 64);
    for (int i = 0; i < 64; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) {
            std::abort();
        }
    }
}

// The same through the side-chain process of an effect that has one, with an impulse on each side of
// the side chain too.
inline void processSideChainAndCheckFinite(CInsertFX& effect)
{
    float left[64] = {}, right[64] = {}, keyLeft[64] = {}, keyRight[64] = {};
    left[0] = 1.0f;
    right[5] = -1.0f;
    keyLeft[9] = 1.0f;
    keyRight[30] = -1.0f;
    float* channels[2] = {left, right};
    float* key[2] = {keyLeft, keyRight};
    Tarsis::CHostTimeInfo time;
    effect.process(channels, key, channels, time, 64);
    for (int i = 0; i < 64; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) {
            std::abort();
        }
    }
}

// Writes the effect's chunk as it stands ("chunk") and its parameter chunk uncompressed
// ("parameters") into folder, laid out as feedChunk reads them. Returns a process exit code.
inline int writeSeeds(CInsertFX& effect, const std::string& folder)
{
    auto write = [&folder](const char* name, unsigned char flags, const char* data, long length) {
        std::vector<unsigned char> seed{flags};
        seed.insert(seed.end(), data, data + length);
        FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
        return std::fclose(file) == 0 && written;
    };
    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    bool written = write("chunk", 0, chunk, length);
    effect.getPropertyManager()->setCompression(false);
    length = effect.getPropertyManager()->getChunk(&chunk);
    written = write("parameters", 1, chunk, length) && written;
    return written ? 0 : 1;
}

}   // namespace EffectChunkFuzzing
