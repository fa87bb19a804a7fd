// The recipe table, filled by the recipes' static constructors.
#include "ImageRecipes.h"

#include <algorithm>
#include <cstring>

namespace ImageGenerator {

namespace {

// A function-local table, so recipes in any file may register during static initialisation.
std::vector<const CImageRecipe*>& table()
{
    static std::vector<const CImageRecipe*> recipes;
    return recipes;
}

}   // namespace

CImageRecipe::CImageRecipe(const char* recipeName, int width, int height, int frames,
                           DrawFunction drawFunction)
    : name(recipeName), frameWidth(width), frameHeight(height), frameCount(frames), draw(drawFunction)
{
    table().push_back(this);
}

const CImageRecipe* findRecipe(const std::string& name)
{
    for (const CImageRecipe* recipe : table()) {
        if (name == recipe->name) {
            return recipe;
        }
    }
    return nullptr;
}

std::vector<const CImageRecipe*> allRecipes()
{
    std::vector<const CImageRecipe*> sorted = table();
    std::sort(sorted.begin(), sorted.end(),
              [](const CImageRecipe* a, const CImageRecipe* b) { return std::strcmp(a->name, b->name) < 0; });
    return sorted;
}

}   // namespace ImageGenerator
