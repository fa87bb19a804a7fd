// Writes starting inputs for the Chopline chunk fuzzer: the entries of an effect with an edited
// stereo pattern, laid out as the fuzzer cuts its input, as a host chunk and as a preset.
// Usage: ChoplineChunkSeedWriter <folder>
#include "CFXChopline.h"
#include "CSettingStore.h"
#include "ChoplineFuzzHome.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    ChoplineFuzz::useOwnHome();
    Chopline::CFXChopline effect;
    effect.getParameterProperty(Chopline::kMode)->setValue(1.0f);
    effect.getParameterProperty(Chopline::kShuffle)->setValue(0.5f);
    effect.getParameterProperty(Chopline::kLength)->setValue(12.0f);
    for (int i = 0; i < 12; ++i) {
        libFX::CChopline::TickValues tick;
        tick.on = i % 3 != 1;
        tick.level = tick.chainLevel = 0.25f * float(i % 4 + 1);
        tick.link = i % 5 == 0 ? 1 : 0;
        effect.getChopline()->setTick(i % 2, i, tick);
    }
    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    CSettingStore store;
    store.setSettings(chunk, length);

    for (const unsigned char flags : {1, 2 | 4}) {
        std::vector<unsigned char> seed{flags};
        for (const char* name : ChoplineFuzz::kEntries) {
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
        FILE* file = std::fopen((std::string(argv[1]) + "/edited-" + std::to_string(flags)).c_str(), "wb");
        if (file == nullptr) {
            return 1;
        }
        const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
        if (std::fclose(file) != 0 || !written) {
            return 1;
        }
    }
    return 0;
}
