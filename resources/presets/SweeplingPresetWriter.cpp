// Build-time tool: writes the Sweepling's factory presets below a folder, as
// "Presets/<Category>/<Name>.fxPreset", which the product's build then packs into its archive.
//
//   sweepling_preset_writer <folder>
#include "CFXSweepling.h"
#include "CSinglePresetFile.h"
#include "FilePaths.h"
#include "SweeplingFactoryPresets.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sweepling_preset_writer <folder>\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/Presets/";
    for (const SweeplingPresets::PresetRecipe& preset : SweeplingPresets::factoryPresets()) {
        Sweepling::CFXSweepling effect;
        effect.setSampleRate(44100.0f);
        effect.setTempo(120.0f);
        SweeplingPresets::applyPreset(effect, preset);
        const std::string path = folder + preset.category + "/" + preset.name + ".fxPreset";
        mkDirRecursive(path.c_str());
        Meruv::CSinglePresetFile file;
        if (!file.saveToFile(&effect, path.c_str())) {
            std::fprintf(stderr, "sweepling_preset_writer: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
