// The bitmap generator's command line: sizes, frame counts, renamed recipes and refused requests,
// and the knob filmstrips' geometry read back from the pixels.
#include "CBitmap.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name)
{
    const fs::path folder = fs::path(TARSIS_TEST_BINARY_DIR) / "generator-scratch" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Runs the generator with these arguments (no shell); its exit code, -1 when it cannot start.
int generate(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{TARSIS_IMAGE_GENERATOR};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Loaded
{
    explicit Loaded(const fs::path& path) : bitmap(new Meruv::CBitmap(path.c_str(), true)) {}
    ~Loaded() { bitmap->forget(); }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    // Opacity of a pixel, 0..255.
    int alpha(int x, int y) const
    {
        const wuRzAGG::Image& image = bitmap->getImage();
        return image.rowStart(uint32_t(y))[x * 4 + 3];
    }

    Meruv::CBitmap* bitmap;
};

}   // namespace

TEST(ImageGeneratorTest, ImagesGetTheRequestedFrameSizeAndTheirRecipesFrameCount)
{
    const fs::path folder = scratch("sizes");
    ASSERT_EQ(generate({folder.string(), "NormalDial.png", "DialFilmstrip.png:48x40",
                        "OnOff_Button.png:32x29", "Background.png=Syspage.png:700x300"}),
              0);
    struct Case
    {
        const char* name;
        double width;
        double height;
    };
    const Case cases[] = {
        {"NormalDial.png", 42, 42 * 65},   // the recipe's own size
        {"DialFilmstrip.png", 48, 40 * 128},
        {"OnOff_Button.png", 32, 29 * 2},
        {"Background.png", 700, 300},   // drawn by another recipe, stored under this name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded image(folder / c.name);
        ASSERT_TRUE(image.bitmap->isLoaded());
        EXPECT_EQ(image.bitmap->getWidth(), c.width);
        EXPECT_EQ(image.bitmap->getHeight(), c.height);
    }
    EXPECT_FALSE(fs::exists(folder / "Syspage.png"));
}

TEST(ImageGeneratorTest, RefusesWhatItCannotDrawAndWritesNothingForIt)
{
    const struct
    {
        const char* image;
        const char* why;
    } cases[] = {
        {"NoSuchImage.png", "no recipe"},
        {"NormalDial.png:0x40", "empty frame"},
        {"NormalDial.png:40", "no height"},
        {"NormalDial.png:40x-3", "not a number"},
        {"BigDial.png:200x200", "taller than a bitmap may be"},
        {"../NormalDial.png", "outside the folder"},
        {".NormalDial.png", "hidden"},
        {"Copy.png=", "no recipe named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path folder = scratch("refused");
        EXPECT_EQ(generate({folder.string(), c.image}), 1);
        EXPECT_TRUE(fs::is_empty(folder));
    }
    const fs::path folder = scratch("twice");
    EXPECT_EQ(generate({folder.string(), "NormalDial.png", "NormalDial.png:20x20"}), 1);
}

// The gain knob is centred on unity: its value arc grows both ways from 12 o'clock, so the two
// middle frames of its 128 (unity gain lies between frames 63 and 64) and its two end frames are
// mirror images.
TEST(ImageGeneratorTest, GainKnobFramesAreMirrorImagesAboutUnity)
{
    const fs::path folder = scratch("gain");
    ASSERT_EQ(generate({folder.string(), "GainDialsFilmstrip.png"}), 0);
    Loaded image(folder / "GainDialsFilmstrip.png");
    ASSERT_TRUE(image.bitmap->isLoaded());
    const int width = int(image.bitmap->getWidth());
    constexpr int kFrameHeight = 38;
    for (const auto& [first, second] : {std::pair{63, 64}, std::pair{0, 127}}) {
        SCOPED_TRACE(first);
        int largestDifference = 0;
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < width; ++x) {
                const int a = image.alpha(x, first * kFrameHeight + y);
                const int b = image.alpha(width - 1 - x, second * kFrameHeight + y);
                largestDifference = std::max(largestDifference, std::abs(a - b));
            }
        }
        EXPECT_LE(largestDifference, 8);
    }
}

// A knob's pointer sweeps 270 degrees clockwise from 7:30 through 12 o'clock to 4:30: the direction
// of the bright pointer pixels from the frame's centre, per frame.
TEST(ImageGeneratorTest, KnobPointerSweepsFromSevenThirtyToFourThirty)
{
    const fs::path folder = scratch("pointer");
    ASSERT_EQ(generate({folder.string(), "NormalDial.png"}), 0);
    Loaded image(folder / "NormalDial.png");
    ASSERT_TRUE(image.bitmap->isLoaded());
    constexpr int kSide = 42;
    const struct
    {
        int frame;
        double degrees;   // clockwise from 12 o'clock
    } cases[] = {{0, -135.0}, {16, -67.5}, {32, 0.0}, {48, 67.5}, {64, 135.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        double sumX = 0.0;
        double sumY = 0.0;
        int count = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const unsigned char* pixel =
                    image.bitmap->getImage().rowStart(uint32_t(c.frame * kSide + y)) + x * 4;
                if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200) {   // the near-white pointer
                    sumX += x + 0.5 - kSide / 2.0;
                    sumY += y + 0.5 - kSide / 2.0;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 5);
        const double degrees = std::atan2(sumX, -sumY) * 180.0 / 3.14159265358979;
        EXPECT_NEAR(degrees, c.degrees, 6.0);
    }
}
