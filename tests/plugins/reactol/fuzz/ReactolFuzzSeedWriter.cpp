// Writes starting inputs for the Reactol fuzzers: the entries of an edited effect's chunk (as a host
// chunk and as a preset), or fingerprint files (one as it stands, one as entries with short
// magnitudes). Fingerprints that compress well keep the seeds within the fuzzers' 8 KB.
// Usage: ReactolFuzzSeedWriter chunk|file <folder>
#include "CSettingStore.h"
#include "FilePaths.h"
#include "ReactolFingerprintBlob.h"
#include "ReactolFuzzing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int writeSeed(const std::string& path, unsigned char flags, const std::vector<char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    bool written = std::fwrite(&flags, 1, 1, file) == 1;
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && written;
    return std::fclose(file) == 0 && written ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "chunk") != 0 && std::strcmp(argv[1], "file") != 0)) {
        std::fprintf(stderr, "usage: %s chunk|file <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[2];
    EffectChunkFuzzing::useOwnHome("reactol-fuzz-seeds");

    if (std::strcmp(argv[1], "chunk") == 0) {
        // A cleared current, a flat target, edited parameters and switches.
        Reactol::CFXReactol effect;
        effect.clearCurrentFingerprint();
        effect.loadFingerprint((folder + "/Default.fingerprint").c_str());   // missing: flat
        effect.getParameterProperty(Reactol::kFingerprintMix)->setValue(0.8f);
        effect.getParameterProperty(Reactol::kNumBands)->setValue(4.0f);
        effect.setLockCurrent(true);
        const size_t count = std::size(ReactolFuzz::kChunkEntries);
        const int host =
            EffectChunkFuzzing::writeEntrySeed(effect, folder, "host", 0, ReactolFuzz::kChunkEntries, count);
        const int preset = EffectChunkFuzzing::writeEntrySeed(effect, folder, "preset", 2,
                                                              ReactolFuzz::kChunkEntries, count);
        return host != 0 ? host : preset;
    }

    // A fingerprint falling by 6 dB per 1000 bins, as a file.
    std::vector<float> levels(Reactol::kMagnitudeCount);
    for (size_t k = 0; k < levels.size(); ++k) {
        levels[k] = -6.0f * static_cast<float>(k / 1000);
    }
    std::vector<char> file;
    if (!Reactol::packFingerprintBlob(levels.data(), file) || writeSeed(folder + "/file", 1, file) != 0) {
        return 1;
    }
    // Its entries, with the first 512 magnitudes only.
    CSettingStore store;
    store.addString("ID", Reactol::fingerprint_id);
    store.addInt32("VERSION", 1);
    store.addInt32("FFT_SIZE", Reactol::kFFTSize);
    store.addData("ORIGINAL_MAGNITUDES", levels.data(), 512 * sizeof(float));
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return EffectChunkFuzzing::writeBlobEntrySeed(
        blob, length, folder, "entries", 0, ReactolFuzz::kFileEntries, std::size(ReactolFuzz::kFileEntries));
}
