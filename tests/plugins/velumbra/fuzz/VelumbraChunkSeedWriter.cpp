// Writes a starting input for the Velumbra chunk fuzzer: the parameter chunk of an edited effect,
// behind the form byte the fuzzer reads first.
// Usage: VelumbraChunkSeedWriter <folder>
#include "CFXTessivar.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Velumbra::CFXTessivar effect;
    effect.getParameterProperty(Velumbra::kFFTSize)->setValue(4.0f);
    effect.getParameterProperty(Velumbra::kSplitFreq)->setValue(700.0f);
    effect.getParameterProperty(Velumbra::kB1Transpose)->setValue(-7.0f);
    effect.getParameterProperty(Velumbra::kB2Solo)->setValue(1.0f);
    char* chunk = nullptr;
    const long length = effect.getPropertyManager()->getChunk(&chunk);
    std::vector<unsigned char> seed{0};
    seed.insert(seed.end(), chunk, chunk + length);
    FILE* file = std::fopen((std::string(argv[1]) + "/edited").c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
