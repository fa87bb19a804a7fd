// Build-time tool: writes the Chopline's factory pattern files, and its default pattern, below a
// folder that is then packed into the bundle's archive.
//
//   chopline_pattern_writer <folder>
//
// Each recipe is set on a real effect (parameters and both pattern rows) and saved through the
// pattern file writer, so the files are exactly what the effect itself saves. The output depends
// only on the recipes: the same sources give the same bytes.
#include "CFXChopline.h"
#include "CFXChoplineSinglePresetFile.h"
#include "ChoplineFactoryPatterns.h"
#include "ChoplinePatternRows.h"
#include "FilePaths.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using libFX::CChopline;
using namespace ChoplinePatterns;

bool apply(Chopline::CFXChopline& effect, const PatternRecipe& recipe)
{
    const int length = int(std::strlen(recipe.left));
    if (length < 2 || length > 32 || (recipe.right && int(std::strlen(recipe.right)) != length)) {
        return false;
    }
    const float values[Chopline::kNumParams] = {
        1.0f,   // Mix
        float(recipe.speedIndex),
        float(length),
        0.0f,   // Offset
        recipe.shuffle,
        recipe.right ? 1.0f : 0.0f,
        recipe.width,
        recipe.gate,
        recipe.decay,
        recipe.contour,
        0.0f,   // FreeRun
    };
    for (int row = 0; row < Chopline::kNumParams; ++row) {
        effect.getParameterProperty(row)->setValue(values[row]);
    }
    CChopline& engine = *effect.getChopline();
    engine.clearPattern();
    if (!setPatternRow(engine, 0, recipe.left) || (recipe.right && !setPatternRow(engine, 1, recipe.right))) {
        return false;
    }
    engine.notifyPatternChanged();
    return true;
}

bool save(Chopline::CFXChopline& effect, const std::string& path)
{
    mkDirRecursive(path.c_str());
    Meruv::CFXChoplineSinglePresetFile file;
    if (!file.saveToFile(&effect, path.c_str())) {
        std::fprintf(stderr, "chopline_pattern_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chopline_pattern_writer <folder>\n");
        return 1;
    }
    const std::string presets = std::string(argv[1]) + "/presets/";
    // A new effect without a default file holds the built-in pattern: that is the default file.
    Chopline::CFXChopline effect;
    if (!save(effect, presets + effect.getDefaultPresetName() + ".qzPreset")) {
        return 1;
    }
    for (int i = 0; i < gFactoryPatternCount; ++i) {
        const PatternRecipe& recipe = gFactoryPatterns[i];
        if (!apply(effect, recipe)) {
            std::fprintf(stderr, "chopline_pattern_writer: bad recipe %s\n", recipe.name);
            return 1;
        }
        if (!save(effect, presets + recipe.category + "/" + recipe.name + ".qzPreset")) {
            return 1;
        }
    }
    return 0;
}
