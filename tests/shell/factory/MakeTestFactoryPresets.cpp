// Build-time tool of the shell tests: writes the test effect's factory presets, and one entry that
// is no preset, below a folder that is then packed as the test executable's bundle archive.
//
//   shell_test_factory_presets <folder>
#include "CSinglePresetFile.h"
#include "CTestEffect.h"
#include "FilePaths.h"

#include <cstdio>
#include <string>

namespace {

struct FactoryPreset
{
    const char* path;   // below the folder; the archive's entry name
    float gain;
    float mode;
};

// The shell tests load these back and check the values.
const FactoryPreset kPresets[] = {
    {"Presets/Chopped/Gain Low.fxPreset", 0.25f, 1.0f},
    {"Presets/Chopped/Gain High.fxPreset", 1.75f, 2.0f},
    {"Presets/Filter Effects/Mode Three.fxPreset", 1.0f, 3.0f},
    {"presets/Quiet/Whisper.fxPreset", 0.125f, 0.0f},
};

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_test_factory_presets <folder>\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/";
    ShellTest::CTestEffect effect;
    Tarsis::CPropertyManager* parameters = effect.getPropertyManager();
    for (const FactoryPreset& preset : kPresets) {
        parameters->getProperty("kGain")->setValue(preset.gain);
        parameters->getProperty("kMode")->setValue(preset.mode);
        const std::string path = folder + preset.path;
        mkDirRecursive(path.c_str());
        Meruv::CSinglePresetFile file;
        if (!file.saveToFile(&effect, path.c_str())) {
            std::fprintf(stderr, "shell_test_factory_presets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string other = folder + "Images/Not A Preset.txt";
    mkDirRecursive(other.c_str());
    const char text[] = "not a preset";
    return saveBufferToFile(other.c_str(), text, sizeof(text) - 1) ? 0 : 1;
}
