// The whole round: pink noise recorded as the current fingerprint, white noise as the target; the
// matched pink noise, recorded by a second instance, comes out with the target's band levels.
#include "ReactolTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ReactolTest;

namespace {

constexpr float kRate = 44100.0f;
constexpr size_t kRecordFrames = 3 * 44100;

// Records the signal on both channels into the effect's current fingerprint.
void record(CFXReactol& effect, const std::vector<float>& signal)
{
    effect.onRecordStart();
    render(effect, signal);
    effect.onRecordEnd();
    render(effect, silence(2048));
}

// Mean level in dB of the stored magnitudes in each of the bands logarithmic bands above 25 Hz.
std::vector<double> bandLevelsDb(const fingerprint_t& fp, int bands)
{
    std::vector<double> levels;
    const double ratio = std::pow(882.0, 1.0 / bands);
    for (int j = 0; j < bands; ++j) {
        const int lo = static_cast<int>(25.0 * std::pow(ratio, j) / Reactol::kBinWidthHz);
        const int hi = std::min(8192, static_cast<int>(25.0 * std::pow(ratio, j + 1) / Reactol::kBinWidthHz));
        double sum = 0.0;
        for (int k = lo; k < hi; ++k) {
            sum += fp.storedMagnitudes[k];
        }
        levels.push_back(sum / std::max(hi - lo, 1));
    }
    return levels;
}

}   // namespace

TEST(ReactolMatchingTest, MatchedPinkNoiseTakesTheShapeOfTheWhiteTarget)
{
    // The white recording becomes a fingerprint file and the target of the effect that recorded pink.
    const std::string path = freshFolder("Matching") + "/white.fingerprint";
    auto writer = makeEffect(kRate);
    record(*writer, whiteNoise(kRecordFrames, 12));
    ASSERT_TRUE(writer->saveFingerprint(path.c_str()));
    auto effect = makeEffect(kRate);
    record(*effect, pinkNoise(kRecordFrames, 11));
    ASSERT_TRUE(effect->loadFingerprint(path.c_str()));
    set(*effect, Reactol::kFingerprintMix, 1.0f);
    set(*effect, Reactol::kBoostRange, 48.0f);

    // The matched output of fresh pink noise, recorded by a second instance once the engine is full.
    const std::vector<float> input = pinkNoise(Reactol::kFFTSize + kRecordFrames, 13);
    const Stereo matched = render(*effect, input);
    const std::vector<float> settled(matched.left.begin() + 2 * Reactol::kFFTSize, matched.left.end());
    auto listener = makeEffect(kRate);
    record(*listener, settled);

    // Pink falls by 27 dB over the bands; the matched output stays within a dB of white in each.
    const std::vector<double> target =
        bandLevelsDb(*fingerprintOf(*writer, CFXReactol::Fingerprint::kCurrent), 16);
    const std::vector<double> source =
        bandLevelsDb(*fingerprintOf(*effect, CFXReactol::Fingerprint::kCurrent), 16);
    const std::vector<double> output =
        bandLevelsDb(*fingerprintOf(*listener, CFXReactol::Fingerprint::kCurrent), 16);
    EXPECT_GT(source.front() - source.back(), 20.0);
    for (size_t j = 0; j < target.size(); ++j) {
        EXPECT_NEAR(output[j], target[j], 2.0) << "band " << j + 1 << ", pink at " << source[j];
    }
}
