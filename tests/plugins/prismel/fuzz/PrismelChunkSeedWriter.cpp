// Writes starting inputs for the Prismel chunk fuzzer: the entries of an effect with drawn curves,
// EQ points, an envelope and a morph path, laid out as the fuzzer cuts its input, as a host chunk
// and as a preset.
// Usage: PrismelChunkSeedWriter <folder>
#include "CFXFEQ1.h"
#include "CSettingStore.h"
#include "EffectChunkFuzzing.h"
#include "PrismelFuzzEntries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Sets up one effect with edited curves, points and links, takes its data chunk and loads that
// chunk into a CSettingStore to get at the named entries one by one. The store is then read twice,
// once for each form byte, so both seeds carry the same entries and differ in the first byte
// alone. The exit code is 2 for a wrong argument count, 1 when a seed cannot be written in full
// and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    EffectChunkFuzzing::useOwnHome("prismel-fuzz");
    Prismel::CFXFEQ1 effect;
    effect.setFFTSize(2048);
    std::vector<float> curve(1025);
    for (size_t j = 0; j < curve.size(); ++j) {
        curve[j] = 0.5f + 0.4f * std::sin(float(j) * 0.01f);
    }
    effect.setFilterData(0, curve.data(), 1024);
    effect.getEditState()->editStyle[1] = Prismel::CFXFEQ1::kEditStyleEQ;
    effect.getConverter(1).add(CSpectralConverter::kLowShelf, 200.0f, 6.0f, 0.3f);
    effect.getEnvelope(2).envelope.addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 400.0, 0.7f, 1.5f, 0});
    std::vector<Prismel::CMorphLFO::morph_point_t> path(Prismel::CMorphLFO::kPathLength);
    for (size_t i = 0; i < path.size(); ++i) {
        path[i] = {float(i) / float(path.size()), 0.5f};
    }
    effect.setMorphLFOData(path.data());
    effect.getEnvelope(1).links[3] = false;
    *effect.getSyncModifier(0) = 2;

    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    CSettingStore store;
    store.setSettings(chunk, length);
    for (const unsigned char flags : {PrismelFuzz::kWithParameters, PrismelFuzz::kAsPreset}) {
        std::vector<unsigned char> seed{flags};
        for (const char* name : PrismelFuzz::kEntries) {
            void* data = nullptr;
            long size = 0;
            store.getData(name, &data, size);
            const long kept = std::min<long>(size, PrismelFuzz::kSeedEntryBytes);
            // The high byte goes first: 400 becomes 1 and 144. A size of 0 gives two zero bytes
            // and no data, which keeps the entries after it in step.
            seed.push_back(static_cast<unsigned char>(kept / 256));
            seed.push_back(static_cast<unsigned char>(kept % 256));
            const auto* bytes = static_cast<const unsigned char*>(data);
            seed.insert(seed.end(), bytes, bytes + kept);
        }
        FILE* file = std::fopen((std::string(argv[1]) + "/edited-" + std::to_string(flags)).c_str(), "wb");
        if (file == nullptr) {
            return 1;
        }
        const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
        // fclose comes first in the condition so that the file is closed even after a short write.
        // Its result counts because buffered bytes may fail to reach the disk only then.
        if (std::fclose(file) != 0 || !written) {
            return 1;
        }
    }
    return 0;
}
