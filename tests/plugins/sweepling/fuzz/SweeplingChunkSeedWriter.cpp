// Writes a starting input for the Sweepling chunk fuzzer: the entries of an effect with edited
// envelopes and matrices, laid out as the fuzzer cuts its input.
// Usage: SweeplingChunkSeedWriter <folder>
#include "CFXSweepling.h"
#include "CSettingStore.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Sweepling::CFXSweepling effect;
    effect.getEnvelope(0)->addPoint(0, {0, 250.0, 0.5f, 3.0f, 0});
    effect.getModHandler(0)->assignSourceToSlot(0, 4);
    effect.getModHandler(0)->assignTargetToSlot(0, 3);
    effect.getModHandler(0)->setSlotStrength(0, 0.5f);
    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    CSettingStore store;
    store.setSettings(chunk, length);

    std::vector<unsigned char> seed{1};
    for (const char* name : {"Envelope1", "Envelope2", "MOD_HANDLER_0", "MOD_HANDLER_1", "NUM_MOD_HANDLER",
                             "INDEPENDENT_PLAY"}) {
        void* data = nullptr;
        long size = 0;
        store.getData(name, &data, size);
        // The fuzzer reads an entry's length as first byte x 32 + second byte.
        const long first = size / 32 > 255 ? 255 : size / 32;
        const long second = size - first * 32 > 255 ? 255 : size - first * 32;
        seed.push_back(static_cast<unsigned char>(first));
        seed.push_back(static_cast<unsigned char>(second));
        const auto* bytes = static_cast<const unsigned char*>(data);
        seed.insert(seed.end(), bytes, bytes + first * 32 + second);
    }
    FILE* file = std::fopen((std::string(argv[1]) + "/edited").c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
