// Writes starting inputs for the fuzz targets: sound 'ppCh' chunks and settings blobs.
// Usage: FuzzSeedWriter chunk|blob <folder>
#include "CPropertyManager.h"
#include "CSettingStore.h"
#include "FuzzParameters.h"

#include <cstdio>
#include <string>

namespace {

// Writes one seed into folder; a seed of the kind not asked for (empty folder) is skipped.
bool writeFile(const std::string& folder, const char* name, const char* data, long length)
{
    if (folder.empty())
        return true;
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size_t(length), file) == size_t(length);
    return std::fclose(file) == 0 && written;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::string(argv[1]) != "chunk" && std::string(argv[1]) != "blob")) {
        std::fprintf(stderr, "usage: %s chunk|blob <folder>\n", argv[0]);
        return 2;
    }
    // Each kind's seeds go to the folder given; the other kind's are not written.
    const bool chunks = std::string(argv[1]) == "chunk";
    const std::string chunkFolder = chunks ? argv[2] : "";
    const std::string blobFolder = chunks ? "" : argv[2];

    Tarsis::CPropertyManager manager;
    FuzzParameters::createAll(manager);
    manager.getProperty(0)->setValue(440.0f);
    manager.getProperty(2)->setValue(0.3f);
    char* chunk = nullptr;
    const long chunkLength = manager.getChunk(&chunk);
    if (!writeFile(chunkFolder, "parameters", chunk, chunkLength))
        return 1;

    CSettingStore effect;
    effect.addData("PP_DATA", chunk, chunkLength);
    effect.addInt32("VERSION", 3);
    char* effectBlob = nullptr;
    long effectLength = 0;
    effect.getSettings(&effectBlob, effectLength);
    if (!writeFile(chunkFolder, "inside-effect-blob", effectBlob, effectLength))
        return 1;

    CSettingStore program;
    program.addData("FX_DATA", effectBlob, effectLength);
    program.addString("PRESET_NAME", "Init");
    char* programBlob = nullptr;
    long programLength = 0;
    program.getSettings(&programBlob, programLength);
    if (!writeFile(blobFolder, "program", programBlob, programLength))
        return 1;
    if (!writeFile(blobFolder, "effect", effectBlob, effectLength))
        return 1;
    return 0;
}
