// Build-time tool: draws the bitmaps a bundle's editor names, with our renderer, as PNG files.
//
//   tarsis_image_generator <folder> <image>...     writes each image into the folder
//   tarsis_image_generator --list                  prints every recipe and its default size
//
// An image is "Name.png", "Name.png:WxH" (another frame size) or "Name.png=Recipe.png[:WxH]"
// (stored under Name.png, drawn by another recipe). Filmstrips and two-state buttons are frames
// stacked vertically; the frame count belongs to the recipe. How to add an image: ImageRecipes.h.
// Each file is written beside its target and renamed into place, so a failed run leaves no half
// image for the packer.
#include "CImageCanvas.h"
#include "ImageRecipes.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

using namespace ImageGenerator;

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "tarsis_image_generator: %s\n", message.c_str());
    return 1;
}

struct ImageRequest
{
    std::string outputName;
    std::string recipeName;
    int frameWidth = 0;   // 0: the recipe's own
    int frameHeight = 0;
};

// "W" "x" "H" with both between 1 and 4096.
bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t cross = text.find('x');
    if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) {
        return false;
    }
    const std::string widthText = text.substr(0, cross);
    const std::string heightText = text.substr(cross + 1);
    if (widthText.find_first_not_of("0123456789") != std::string::npos ||
        heightText.find_first_not_of("0123456789") != std::string::npos || widthText.size() > 4 ||
        heightText.size() > 4) {
        return false;
    }
    width = std::atoi(widthText.c_str());
    height = std::atoi(heightText.c_str());
    return width >= 1 && height >= 1 && width <= 4096 && height <= 4096;
}

bool parseRequest(const std::string& argument, ImageRequest& request)
{
    std::string rest = argument;
    const size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        if (!parseSize(rest.substr(colon + 1), request.frameWidth, request.frameHeight)) {
            return false;
        }
        rest.resize(colon);
    }
    const size_t equals = rest.find('=');
    request.outputName = rest.substr(0, equals);
    request.recipeName = equals == std::string::npos ? request.outputName : rest.substr(equals + 1);
    // The output is one plain file name in the folder.
    return !request.outputName.empty() && request.outputName.find('/') == std::string::npos &&
           request.outputName.front() != '.' && !request.recipeName.empty();
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const CImageRecipe* recipe : allRecipes()) {
            std::printf("%s %dx%d, %d frame%s\n", recipe->name, recipe->frameWidth, recipe->frameHeight,
                        recipe->frameCount, recipe->frameCount == 1 ? "" : "s");
        }
        return 0;
    }
    if (argc < 3) {
        return fail("usage: tarsis_image_generator <folder> <Name.png[=Recipe.png][:WxH]>... | --list");
    }
    std::string error;
    if (!CImageCanvas::loadFonts(TARSIS_IMAGE_FONT_DIR, error)) {
        return fail(error);
    }
    const std::string folder = argv[1];
    std::set<std::string> written;
    for (int index = 2; index < argc; ++index) {
        ImageRequest request;
        if (!parseRequest(argv[index], request)) {
            return fail(std::string("cannot read the image ") + argv[index]);
        }
        if (!written.insert(request.outputName).second) {
            return fail("the image " + request.outputName + " is listed twice");
        }
        const CImageRecipe* recipe = findRecipe(request.recipeName);
        if (!recipe) {
            return fail("no recipe draws " + request.recipeName +
                        " (tarsis_image_generator --list names them)");
        }
        const int frameWidth = request.frameWidth > 0 ? request.frameWidth : recipe->frameWidth;
        const int frameHeight = request.frameHeight > 0 ? request.frameHeight : recipe->frameHeight;
        if (long(frameHeight) * recipe->frameCount > 16384) {
            return fail(request.outputName + " would be taller than a bitmap may be");
        }
        CImageCanvas canvas(frameWidth, frameHeight, recipe->frameCount);
        recipe->draw(canvas);
        if (!canvas.writePNG(folder + "/" + request.outputName, error)) {
            return fail(error);
        }
    }
    return 0;
}
