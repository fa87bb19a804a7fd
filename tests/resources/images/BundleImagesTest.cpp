// Every bundle's archive against what its editor loads: each image it names is there, decodes, and
// has the frame size and count its loader expects; the archive holds no other image.
#include "CBitmap.h"
#include "ResourceAccess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks each bundle's resource archive in both directions against a table of what its editor
// loads. The table is built by expectedImages, which puts an editor's own images behind the shared
// shell images and keys the list by product name. The test reads an archive into memory, opens it
// with SetResourcePtr, collects its image names, then loads each expected image and compares its
// size. The archive open at the moment is shared state, so each bundle is opened, read and
// released before the next one starts.
struct ExpectedImage
{
    const char* name;
    int width;
    int frameHeight;
    int frames;
};

// What the editor shell loads, for a background of this height (the wrapper takes the editor's
// size from it; the system page lies between the top and bottom bars, 88 pixels less).
std::vector<ExpectedImage> shellImages(int backgroundHeight)
{
    // Rows fill ExpectedImage by position: name, width, height of one frame, frame count. With a
    // background of 440 the system page must be 352 high, with 470 it must be 382.
    return {
        {"Background.png", 700, backgroundHeight, 1},
        {"Syspage.png", 700, backgroundHeight - 88, 1},
        {"VU_Left.png", 18, 147, 1},   // as high as the level meters, at most half their width
        {"VU_Right.png", 18, 147, 1},
        {"VU_Limiter_GR.png", 10, 46, 1},
        {"GainDialsFilmstrip.png", 88, 38, 128},
        {"BypassButton.png", 107, 49, 2},
        {"LimiterButton.png", 107, 49, 2},
        {"Zahnrad.png", 41, 42, 2},
        {"ArrowLeftBig.png", 12, 13, 2},
        {"ArrowRightBig.png", 12, 13, 2},
        {"ArrowDownBig.png", 12, 13, 2},
        {"ButtonUpdateCheck.png", 90, 49, 2},
        {"ButtonSupport.png", 90, 49, 2},
        {"NormalDial.png", 42, 42, 65},
        {"BigDial.png", 112, 112, 128},
    };
}

// The shell's images and more of an editor's own.
std::vector<ExpectedImage> shellImagesAnd(int backgroundHeight, std::initializer_list<ExpectedImage> own)
{
    // Appends without looking for duplicates: if an editor's own row repeats a shell name, both
    // rows stay and the one image in the archive has to satisfy both.
    std::vector<ExpectedImage> images = shellImages(backgroundHeight);
    images.insert(images.end(), own);
    return images;
}

// Each bundle's editor: the shell's images and the editor's own. A new bundle adds its row.
std::map<std::string, std::vector<ExpectedImage>> expectedImages()
{
    // Keys must equal the product names in kBundles exactly. Sizes are kept per bundle because one
    // file name can differ between editors: DialFilmstrip.png is 26 by 26 in QuarvoChopline but 28
    // by 28 in QuarvoPrismel, and Solo.png is 32 by 18 in QuarvoPunchform but 27 by 20 in
    // QuarvoSpreadmix.
    return {
        {"QuarvoCentrix", shellImagesAnd(440, {{"OnOff_Button.png", 32, 29, 2}})},
        {"QuarvoChopline", shellImagesAnd(440, {{"DialFilmstrip.png", 26, 26, 128},
                                                {"HorizDip.png", 16, 22, 2},
                                                {"OnOff_Button.png", 32, 29, 2}})},
        {"QuarvoCurvex", shellImagesAnd(440, {{"OnOff_Button.png", 32, 29, 2}})},
        {"QuarvoGrizzle", shellImagesAnd(440, {{"DialFilmstrip.png", 26, 26, 128}})},
        {"QuarvoHallora", shellImagesAnd(440, {{"DialFilmstrip.png", 26, 26, 128},
                                               {"LEDSlider.png", 297, 18, 1},
                                               {"Slider.png", 14, 20, 1},
                                               {"HorizDip.png", 16, 22, 2},
                                               {"OnOff_Button.png", 32, 29, 2}})},
        {"QuarvoHoldwane", shellImagesAnd(440, {{"StopButton.png", 110, 110, 2},
                                                {"ButtonReset.png", 110, 49, 3},
                                                {"SegmentFont.png", 180, 24, 1},
                                                {"DialFilmstrip.png", 28, 28, 128}})},
        {"QuarvoPlatterine", shellImagesAnd(440, {{"MiniDial.png", 15, 15, 65},
                                                  {"HorizDip.png", 16, 22, 2},
                                                  {"ButtonBar1234.png", 66, 18, 4},
                                                  {"OnOff_Button.png", 32, 29, 2},
                                                  {"ButtonPrePost.png", 29, 18, 2}})},
        {"QuarvoPrismel", shellImagesAnd(440, {{"DialFilmstrip.png", 28, 28, 128},
                                               {"ButtonbarDisplay.png", 250, 25, 6},
                                               {"ButtonbarDisplayOverlay.png", 250, 25, 1},
                                               {"ButtonRecord.png", 46, 26, 2},
                                               {"ButtonOnOffSymbol.png", 46, 26, 2},
                                               {"ButtonXYController.png", 46, 26, 2}})},
        {"QuarvoPunchform", shellImagesAnd(440, {{"Solo.png", 32, 18, 2},
                                                 {"ButtonOnOffSmall.png", 32, 18, 2},
                                                 {"ButtonLink.png", 29, 18, 2},
                                                 {"DialFilmstrip.png", 26, 26, 128},
                                                 {"SliderLED.png", 345, 20, 1},
                                                 {"SliderHandle.png", 33, 39, 1},
                                                 {"SingleLED.png", 16, 16, 1},
                                                 {"DialLED.png", 60, 55, 65}})},
        {"QuarvoQuietor",
         shellImagesAnd(440, {{"OnOff_Button.png", 32, 29, 2}, {"DialFilmstrip.png", 26, 26, 128}})},
        {"QuarvoReactol", shellImagesAnd(470, {{"ButtonRecord.png", 46, 26, 2},
                                               {"ButtonSave.png", 46, 26, 2},
                                               {"ButtonClear.png", 46, 26, 2},
                                               {"OnOff_Button.png", 32, 29, 2},
                                               {"lock.png", 20, 24, 1}})},
        {"QuarvoSemivo", shellImagesAnd(440, {{"OnOff_Button.png", 32, 29, 2}})},
        {"QuarvoSibilo", shellImagesAnd(440, {{"OnOff_Button.png", 32, 29, 2},
                                              {"DialFilmstrip.png", 26, 26, 128},
                                              {"MiniDial.png", 15, 15, 65}})},
        {"QuarvoSpreadmix",
         shellImagesAnd(440,
                        {{"MiniDial.png", 15, 15, 65}, {"Solo.png", 27, 20, 2}, {"Mute.png", 27, 20, 2}})},
        {"QuarvoSweepling", shellImagesAnd(440, {{"HorizDip.png", 16, 22, 2}})},
        {"QuarvoVelumbra", shellImagesAnd(440, {{"DialFilmstrip.png", 26, 26, 128},
                                                {"ButtonPrePost.png", 29, 18, 2},
                                                {"ButtonSolo.png", 29, 18, 2}})},
        {"QuarvoVocorra", shellImagesAnd(440, {{"OnOff_Button.png", 32, 29, 2}})},
        {"TarsisShellTest", shellImages(440)},
    };
}

// Ties a product name, the key into expectedImages, to the archive file on disk. The included rows
// depend on this member order.
struct BundleArchive
{
    const char* product;
    const char* path;
};

const BundleArchive kBundles[] = {
#include "BundleArchives.inc"
};

// The length test must come first: for "a" and ".png" the subtraction 1 - 4 would wrap round to a
// huge position and compare would throw. A text equal to the ending counts as a match.
bool endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}   // namespace

TEST(BundleImagesTest, EveryBundleHoldsExactlyTheImagesItsEditorLoads)
{
    const auto expected = expectedImages();
    // Keeps the test from passing without having looked at a single archive.
    ASSERT_GT(std::size(kBundles), 0u);
    for (const BundleArchive& bundle : kBundles) {
        SCOPED_TRACE(bundle.product);
        // The loop runs over the bundles, not over the table, so a bundle without a row fails
        // while a row without a bundle goes unnoticed.
        const auto rows = expected.find(bundle.product);
        ASSERT_NE(rows, expected.end()) << "list the images of this bundle's editor here";
        std::ifstream in(bundle.path, std::ios::binary);
        ASSERT_TRUE(in) << bundle.path;
        // The stream buffer iterators take the bytes as they are; formatted reading would skip
        // whitespace bytes and corrupt the archive. The vector lives until the end of this pass,
        // after FreeResources, so the pointer handed over next stays valid while the archive is
        // open.
        const std::vector<char> archive{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SetResourcePtr(archive.data(), long(archive.size()));

        std::set<std::string> packedImages;
        for (int index = 0; index < GetNumberOfResources(); ++index) {
            const std::string name = GetResourceName(index);
            // Other kinds of resource are left out of the comparison. The ending is
            // case-sensitive, so a name ending in ".PNG" would not be collected.
            if (endsWith(name, ".png")) {
                packedImages.insert(name);
            }
        }
        std::set<std::string> named;
        for (const ExpectedImage& image : rows->second) {
            SCOPED_TRACE(image.name);
            named.insert(image.name);
            // Looks the image up by name alone, so it depends on the archive opened above. The
            // reference obtained here is given back by forget at the end of the pass.
            Meruv::CBitmap* bitmap = Meruv::getCBitmap(image.name);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_TRUE(bitmap->isLoaded());
            EXPECT_EQ(bitmap->getWidth(), image.width);
            // The bitmap holds its frames stacked vertically: NormalDial.png with 65 frames of 42
            // must be 2730 high. The product of these whole numbers is exact in a double, so no
            // tolerance is needed.
            EXPECT_EQ(bitmap->getHeight(), double(image.frameHeight) * image.frames);
            bitmap->forget();
        }
        // Equality catches an image that is packed but not listed as well as one listed but not
        // packed. Sets make the order in the archive irrelevant.
        EXPECT_EQ(packedImages, named);
        FreeResources();
    }
}
