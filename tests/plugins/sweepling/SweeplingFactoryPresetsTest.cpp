// The Sweepling's factory presets as the build wrote them: all 44 in their five categories, each
// loads, survives a save and load unchanged, and audibly does something to noise at 120 BPM.
#include "../../support/EffectChunks.h"
#include "CFXSweepling.h"
#include "CSinglePresetFile.h"
#include "SweeplingEffectRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Sweepling;
using namespace SweeplingTest;
namespace fs = std::filesystem;

namespace {

constexpr float kRate = 44100.0f;
constexpr int kFrames = 44100;   // one second: two beats at 120 BPM

// Rate, tempo and block size are set before any preset is loaded, the same for each effect, so two
// effects differ only by what was loaded. renderEffect passes at most 256 frames at a time, within
// the block size of 512.
std::unique_ptr<CFXSweepling> makeEffect()
{
    auto effect = std::make_unique<CFXSweepling>();
    effect->setSampleRate(kRate);
    effect->setTempo(120.0f);
    effect->setBlockSize(512);
    return effect;
}

// Directory iteration has no defined order, so the list is sorted to make runs and their failure
// traces repeatable. A missing folder makes the iterator throw.
std::vector<fs::path> presetFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(TARSIS_SWEEPLING_FACTORY_PRESETS) / "Presets")) {
        if (entry.is_regular_file() && entry.path().extension() == ".fxPreset") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}   // namespace

// The category is the name of the folder that directly holds the preset. Comparing whole maps also
// catches an unexpected extra category, which checking the five counts one by one would miss.
TEST(SweeplingFactoryPresetsTest, FortyFourPresetsInFiveCategories)
{
    std::map<std::string, int> counts;
    for (const fs::path& file : presetFiles()) {
        ++counts[file.parent_path().filename().string()];
    }
    const std::map<std::string, int> expected = {{"Chopped", 7},
                                                 {"Crazy", 6},
                                                 {"Filter Effects", 9},
                                                 {"Modulating", 11},
                                                 {"Rhythmic Sidechain FX", 11}};
    EXPECT_EQ(counts, expected);
}

TEST(SweeplingFactoryPresetsTest, EachLoadsRoundTripsAndAudiblyWorksOnNoise)
{
    const std::vector<fs::path> files = presetFiles();
    // Without this check an empty list would skip the loop and the test would pass with nothing
    // tested.
    ASSERT_EQ(files.size(), 44u);
    const fs::path scratch = fs::path(std::getenv("HOME")) / "preset-round-trip.fxPreset";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        auto effect = makeEffect();
        Meruv::CSinglePresetFile reader;
        ASSERT_TRUE(reader.loadFromFile(effect.get(), file.c_str()));

        // Saved again and loaded into a fresh effect, the preset gives the same state.
        Meruv::CSinglePresetFile writer;
        ASSERT_TRUE(writer.saveToFile(effect.get(), scratch.c_str()));
        auto again = makeEffect();
        Meruv::CSinglePresetFile rereader;
        ASSERT_TRUE(rereader.loadFromFile(again.get(), scratch.c_str()));
        EXPECT_EQ(EffectChunks::of(*again), EffectChunks::of(*effect));

        const StereoBlock dry = noise(kFrames, 5);
        // renderEffect takes its input by value, so dry stays unchanged and can be subtracted from
        // the result below.
        const StereoBlock wet = renderEffect(*effect, dry);
        std::vector<float> difference(wet.left.size());
        for (size_t i = 0; i < difference.size(); ++i) {
            difference[i] = wet.left[i] - dry.left[i];
        }
        EXPECT_GT(rms(wet.left), 0.01) << "silent";
        // Uniform noise between -0.5 and 0.5 has an RMS of about 0.289, so the difference must
        // exceed about 0.014. Any change to the samples counts, a plain level change included.
        EXPECT_GT(rms(difference), 0.05 * rms(dry.left)) << "no audible change";
        for (float sample : wet.left) {
            // The assertion ends the test at the first bad sample, so one broken preset does not
            // report thousands of failures.
            ASSERT_TRUE(std::isfinite(sample));
        }

        // Gates and pumps move the level in time with the beat: 20 ms windows span at least 6 dB.
        const std::string category = file.parent_path().filename().string();
        if (category == "Chopped" || category == "Rhythmic Sidechain FX") {
            double loudest = 0.0;
            double quietest = 1e9;
            // At 44100 Hz, 882 samples are 20 ms and the step of 441 is 10 ms, so windows overlap
            // by half and a short gap is less likely to be split between two of them.
            for (size_t from = 0; from + 882 <= wet.left.size(); from += 441) {
                const double window = rms(wet.left, from, 882);
                loudest = std::max(loudest, window);
                quietest = std::min(quietest, window);
            }
            // A factor of 2 in RMS is about 6 dB. The floor of 1e-6 keeps the limit above zero
            // when a gate closes completely, so near-silence cannot pass as movement.
            EXPECT_GT(loudest, 2.0 * std::max(quietest, 1e-6)) << "does not move in time";
        }
    }
    fs::remove(scratch);
}
