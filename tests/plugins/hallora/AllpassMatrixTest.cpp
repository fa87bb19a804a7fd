// The reverb's feedback delay network: line delays, the modulated read, decay, mute, block runs.
#include "AllpassMatrix.h"

#include "HalloraTestSignals.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Hallora;
using HalloraTest::impulse;

namespace {

const int kTimes[AllpassMatrix::kLines] = {2693, 3863, 6473, 6883, 2423, 3469, 5827, 6197};

// Lines at kTimes, no feedback and no damping: the impulse comes out once per line.
std::unique_ptr<AllpassMatrix> openNetwork()
{
    auto network = std::make_unique<AllpassMatrix>();
    for (int k = 0; k < AllpassMatrix::kLines; ++k) {
        network->setTime(k, kTimes[k]);
    }
    network->setDecay(0.0f);
    network->setDamp(0.0f);
    network->setMod(0.0f, true);
    return network;
}

std::vector<float> runFixed(AllpassMatrix& network, std::vector<float> samples)
{
    for (float& sample : samples) {
        network.process(sample);
    }
    return samples;
}

std::vector<float> runModulated(AllpassMatrix& network, std::vector<float> samples)
{
    float values[1 + AllpassMatrix::kLines];
    for (float& sample : samples) {
        values[0] = sample;
        for (int k = 0; k < AllpassMatrix::kLines; ++k) {
            values[1 + k] = network.readModulated(k);
        }
        sample = network.__process_matrix(values);
    }
    return samples;
}

}   // namespace

TEST(AllpassMatrixTest, EachLineReturnsTheInputAfterItsDelay)
{
    // Input gain 0.9, written at half level, output gain -0.9: each line gives -0.405.
    auto network = openNetwork();
    const std::vector<float> out = runFixed(*network, impulse(7000));
    for (int k = 0; k < AllpassMatrix::kLines; ++k) {
        EXPECT_NEAR(out[size_t(kTimes[k])], -0.405f, 1e-6f) << k;
    }
    EXPECT_EQ(HalloraTest::firstAbove(out, 1e-6f), 2423);
}

TEST(AllpassMatrixTest, TheModulatedReadWithoutDepthLiesOneSampleFurtherBack)
{
    // Short lines, whose smoothed delays settle within a few thousandths of a sample of their
    // targets (single precision stops the glide short of them by about a thousand units of the
    // last place).
    const int times[AllpassMatrix::kLines] = {17, 19, 23, 29, 31, 37, 41, 43};
    auto fixed = openNetwork();
    auto modulated = openNetwork();
    for (int k = 0; k < AllpassMatrix::kLines; ++k) {
        fixed->setTime(k, times[k]);
        modulated->setTime(k, times[k]);
    }
    runModulated(*modulated, std::vector<float>(80000, 0.0f));
    for (int k = 0; k < AllpassMatrix::kLines; ++k) {
        ASSERT_NEAR(modulated->getSmoothedDelay(k), float(times[k]), 0.005f);
    }
    const std::vector<float> a = runFixed(*fixed, impulse(60));
    const std::vector<float> b = runModulated(*modulated, impulse(60));
    for (int k = 0; k < AllpassMatrix::kLines; ++k) {
        EXPECT_NEAR(b[size_t(times[k] + 1)], a[size_t(times[k])], 0.005f) << k;
    }
    EXPECT_EQ(HalloraTest::firstAbove(a, 1e-3f), 17);
    EXPECT_EQ(HalloraTest::firstAbove(b, 1e-3f), 18);
}

TEST(AllpassMatrixTest, LineNumbersOutsideTheNetworkChangeNothing)
{
    auto network = openNetwork();
    for (int line : {-1, AllpassMatrix::kLines, 1000}) {
        network->setTime(line, 5);
        for (int k = 0; k < AllpassMatrix::kLines; ++k) {
            EXPECT_EQ(network->getDelayTarget(k), float(kTimes[k]));
        }
    }
}

TEST(AllpassMatrixTest, TheDecayIsTheLoopGain)
{
    // Without damping, the energy returned by each round of the loop falls by the decay squared:
    // the tail's level drops about 20 log10(decay) dB per mean line length.
    for (float decay : {0.5f, 0.8f}) {
        SCOPED_TRACE(decay);
        auto network = openNetwork();
        network->setDecay(decay);
        const std::vector<float> out = runFixed(*network, impulse(44100 * 5));
        const double rt60 = HalloraTest::rt60Seconds(out, 44100.0);
        const double meanLineSeconds = 4666.0 / 44100.0;
        const double expected = -60.0 / (20.0 * std::log10(0.997 * decay)) * meanLineSeconds;
        EXPECT_NEAR(rt60, expected, 0.15 * expected);
    }
}

TEST(AllpassMatrixTest, MuteSilencesAndKeepsThePositions)
{
    auto network = openNetwork();
    network->setDecay(0.9f);
    runFixed(*network, DspTest::whiteNoise(5000));
    const int write = network->getWriteIndex();
    network->mute();
    EXPECT_EQ(network->getWriteIndex(), write);
    EXPECT_LT(HalloraTest::peakOf(runFixed(*network, std::vector<float>(20000, 0.0f))), 1e-15f);
}

TEST(AllpassMatrixTest, BlocksGiveWhatSingleSamplesGive)
{
    // Fixed and modulated reads; right after construction the modulated delays are still short,
    // so those blocks run sample by sample until the delays have grown.
    for (bool modulated : {false, true}) {
        SCOPED_TRACE(modulated);
        auto single = std::make_unique<AllpassMatrix>();
        auto blocks = std::make_unique<AllpassMatrix>();
        for (AllpassMatrix* network : {single.get(), blocks.get()}) {
            for (int k = 0; k < AllpassMatrix::kLines; ++k) {
                network->setTime(k, kTimes[k] / 7);
            }
            network->setDecay(0.95f);
            network->setDamp(0.3f);
            network->setMod(1.0f, false);
            network->setModulatedReads(modulated, false);
        }
        const auto perSample = [&](AllpassMatrix& network) {
            return [&, modulated](float& x) {
                if (modulated) {
                    float values[1 + AllpassMatrix::kLines] = {x};
                    for (int k = 0; k < AllpassMatrix::kLines; ++k) {
                        values[1 + k] = network.readModulated(k);
                    }
                    x = network.__process_matrix(values);
                } else {
                    network.process(x);
                }
            };
        };
        const auto perBlock = [&](AllpassMatrix& network) {
            return [&, modulated](float* x, int n) { network.processBlock(x, n); };
        };
        const std::vector<float> input = DspTest::whiteNoise(40000);
        const std::vector<float> expected =
            HalloraTest::runInBlocks(input, {1}, perSample(*single), perBlock(*single));
        const std::vector<float> got =
            HalloraTest::runInBlocks(input, {64, 17, 3, 64, 1, 40}, perSample(*blocks), perBlock(*blocks));
        EXPECT_LT(HalloraTest::largestDifference(got, expected), 1e-4f);
        EXPECT_GT(HalloraTest::peakOf(got), 0.1f);
    }
}
