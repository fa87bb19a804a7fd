// The table of every image the generator can draw: name, default frame size, frame count, drawing.
#pragma once

#include "CImageCanvas.h"

#include <string>
#include <vector>

namespace ImageGenerator {

// Adding an image is one recipe in a .cpp file of this folder (every .cpp here is built into the
// generator, so no list elsewhere needs an edit):
//
//     void drawStopButton(CImageCanvas& canvas) { ... one frame after the other ... }
//     const CImageRecipe kStopButton("StopButton.png", 40, 20, 2, drawStopButton);
//
// then the bundle lists the name in its CMakeLists (tarsis_bundle_resources IMAGES), with
// "Name.png:WxH" where that bundle needs another frame size than the default. The drawing must
// follow canvas.frameWidth() and frameHeight() when the image is shared between bundles.
//
// A bundle may also store a recipe under another name ("Background.png=SweeplingBackground.png").
class CImageRecipe
{
public:
    using DrawFunction = void (*)(CImageCanvas& canvas);

    // Registers the recipe; recipes are static objects that live as long as the program.
    CImageRecipe(const char* name, int frameWidth, int frameHeight, int frameCount, DrawFunction draw);

    const char* name;
    int frameWidth;
    int frameHeight;
    int frameCount;
    DrawFunction draw;
};

// Null when no recipe has that name.
const CImageRecipe* findRecipe(const std::string& name);
// Every recipe, in name order.
std::vector<const CImageRecipe*> allRecipes();

}   // namespace ImageGenerator
