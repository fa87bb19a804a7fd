// Writes starting inputs for the fuzz targets: sound 'ppCh' chunks and settings blobs.
// Usage: FuzzSeedWriter <chunk folder> <blob folder>
#include "CPropertyManager.h"
#include "CSettingStore.h"
#include "FuzzParameters.h"

#include <cstdio>
#include <string>

namespace {

bool writeFile(const std::string& path, const char* data, long length)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size_t(length), file) == size_t(length);
    return std::fclose(file) == 0 && written;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <chunk folder> <blob folder>\n", argv[0]);
        return 2;
    }
    const std::string chunkFolder = argv[1];
    const std::string blobFolder = argv[2];

    Tarsis::CPropertyManager manager;
    FuzzParameters::createAll(manager);
    manager.getProperty(0)->setValue(440.0f);
    manager.getProperty(2)->setValue(0.3f);
    char* chunk = nullptr;
    const long chunkLength = manager.getChunk(&chunk);
    if (!writeFile(chunkFolder + "/parameters", chunk, chunkLength))
        return 1;

    CSettingStore effect;
    effect.addData("PP_DATA", chunk, chunkLength);
    effect.addInt32("VERSION", 3);
    char* effectBlob = nullptr;
    long effectLength = 0;
    effect.getSettings(&effectBlob, effectLength);
    if (!writeFile(chunkFolder + "/inside-effect-blob", effectBlob, effectLength))
        return 1;

    CSettingStore program;
    program.addData("FX_DATA", effectBlob, effectLength);
    program.addString("PRESET_NAME", "Init");
    char* programBlob = nullptr;
    long programLength = 0;
    program.getSettings(&programBlob, programLength);
    if (!writeFile(blobFolder + "/program", programBlob, programLength))
        return 1;
    if (!writeFile(blobFolder + "/effect", effectBlob, effectLength))
        return 1;
    return 0;
}
