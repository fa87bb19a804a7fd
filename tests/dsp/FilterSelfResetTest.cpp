// Every stateful filter of the DSP library on a sine with one NaN or one infinity in it: the bad block
// may be lost, but from the next block on the output is finite and back at the level of a twin that
// never saw the bad sample. Non-finite settings never reach coefficients or state.
#include "CEQFilter.h"
#include "CLPHIFilterCombo.h"
#include "CRSFilter.h"
#include "libFXCEQFilter.h"
#include "tavic2/BiquadCascadeStereo.h"
#include "tavic2/CascadeDirectForm1.h"
#include "tavic2/InfiniteImpulseResponseDesigner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 64;
constexpr int kBlocks = 40;
constexpr int kBadBlock = 10;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A stereo block filtered in place (the left and right channel of kBlock samples).
using StereoBlock = std::function<void(float* left, float* right, int n)>;

struct FilterKind
{
    std::string name;
    // Makes a fresh filter set up at kRate; each call gives an independent one.
    std::function<StereoBlock()> make;
};

std::vector<float> sine(float hz, float amplitude)
{
    std::vector<float> samples(kBlock * kBlocks);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2.0f * float(M_PI) * hz * float(i) / kRate);
    }
    return samples;
}

struct Rendered
{
    std::vector<float> left;
    std::vector<float> right;
};

Rendered render(const StereoBlock& filter, std::vector<float> left, std::vector<float> right)
{
    for (int b = 0; b < kBlocks; ++b) {
        filter(left.data() + b * kBlock, right.data() + b * kBlock, kBlock);
    }
    return {left, right};
}

double blockRms(const std::vector<float>& samples, int block)
{
    double sum = 0.0;
    for (int i = block * kBlock; i < (block + 1) * kBlock; ++i) {
        sum += double(samples[size_t(i)]) * samples[size_t(i)];
    }
    return std::sqrt(sum / kBlock);
}

// A direct form I cascade run the way its owners run it: per sample, then the check per block.
StereoBlock cascadeRunner(int order, double hz, tavic2::InfiniteImpulseResponseDesigner::Mode mode)
{
    auto left = std::make_shared<tavic2::BiquadCascade>(8);
    auto right = std::make_shared<tavic2::BiquadCascade>(8);
    tavic2::InfiniteImpulseResponseDesigner designer;
    designer.setSampleRate(kRate);
    designer.setApproximationMethod(tavic2::PrototypeDesigner::kButterworth);
    designer.setPrototypeOrder(order);
    designer.setFrequency(hz);
    designer.setMode(mode);
    left->setOrder(order);
    designer.getBiquadCascadeCoefficients(left->b0(), left->b1(), left->b2(), left->a1(), left->a2());
    right->copySettingsFrom(left.get());
    return [left, right](float* l, float* r, int n) {
        for (int i = 0; i < n; ++i) {
            l[i] = float(tavic2::runDirectForm1(*left, l[i]));
            r[i] = float(tavic2::runDirectForm1(*right, r[i]));
        }
        left->resetIfNotFinite();
        right->resetIfNotFinite();
    };
}

StereoBlock crsRunner(int type, int slope, double hz)
{
    auto left = std::make_shared<libFX::CRSFilter>(8);
    auto right = std::make_shared<libFX::CRSFilter>(8);
    for (libFX::CRSFilter* filter : {left.get(), right.get()}) {
        filter->setSampleRate(kRate);
        filter->setType(type);
        filter->setSlope(slope);
        filter->setCrossoverFrequency(hz);
        filter->resetBuffers();
    }
    return [left, right](float* l, float* r, int n) {
        left->processBuffer(l, l, n);
        right->processBuffer(r, r, n);
    };
}

StereoBlock eqBandRunner()
{
    auto band = std::make_shared<DSP::Filter::CEQFilter>();
    band->setSampleRate(long(kRate));
    band->setFilterType(DSP::Filter::kPeaking);
    band->setQIsBandWidth(true);
    band->SetQ(2.0f);
    band->setGain(9.0f);
    band->setFreq(1500.0f);
    return [band](float* l, float* r, int n) {
        float* io[2] = {l, r};
        band->filterStereo(io, io, n, 1e-24f);
    };
}

StereoBlock libFXBandRunner()
{
    auto band = std::make_shared<libFX::CEQFilter>();
    band->setSampleRate(long(kRate));
    band->mType = DSP::Filter::kPeaking;
    band->mQIsBandwidth = true;
    band->mQ = 1.0f;
    band->mGainDb = 12.0f;
    band->setFreq(1000.0f);
    return [band](float* l, float* r, int n) {
        float* io[2] = {l, r};
        band->process(io, io, n);
    };
}

// The filter pair with resonance on both filters; the dry pair gets the same signal and its output
// is added, so a dry path that stays NaN shows as well.
StereoBlock comboRunner()
{
    auto combo = std::make_shared<libFX::CLPHIFilterCombo>();
    combo->setSampleRate(kRate);
    combo->setLowPassFrequency(6000.0f);
    combo->setHighPassFrequency(200.0f);
    combo->setLowPassQ(0.7f);
    combo->setHighPassQ(0.5f);
    combo->setLowPassOrder(2);
    combo->reset();
    return [combo](float* l, float* r, int n) {
        std::vector<float> dryLeft(l, l + n), dryRight(r, r + n);
        float* io[2] = {l, r};
        float* dry[2] = {dryLeft.data(), dryRight.data()};
        combo->processBigBlock(io, io, dry, n);
        for (int i = 0; i < n; ++i) {
            l[i] = 0.5f * (l[i] + dryLeft[size_t(i)]);
            r[i] = 0.5f * (r[i] + dryRight[size_t(i)]);
        }
    };
}

const std::vector<FilterKind>& filterKinds()
{
    using Mode = tavic2::InfiniteImpulseResponseDesigner::Mode;
    static const std::vector<FilterKind> kinds = {
        {"BiquadCascade low-pass", [] { return cascadeRunner(4, 4000.0, Mode::kLowPass); }},
        {"BiquadCascade high-pass", [] { return cascadeRunner(3, 300.0, Mode::kHighPass); }},
        {"CRSFilter low-pass", [] { return crsRunner(libFX::CRSFilter::kLowPass, 24, 5000.0); }},
        {"CRSFilter high-pass", [] { return crsRunner(libFX::CRSFilter::kHighPass, 48, 200.0); }},
        {"DSP::Filter::CEQFilter", eqBandRunner},
        {"libFX::CEQFilter", libFXBandRunner},
        {"CLPHIFilterCombo with dry path", comboRunner},
    };
    return kinds;
}

}   // namespace

TEST(FilterSelfResetTest, OneBadSampleCostsAtMostItsBlock)
{
    const std::vector<float> clean = sine(1000.0f, 0.5f);
    for (const FilterKind& kind : filterKinds()) {
        for (float bad : {kNaN, kInfinity, -kInfinity}) {
            SCOPED_TRACE(kind.name + " with " + std::to_string(bad));
            std::vector<float> left = clean, right = clean;
            // Left gets the bad sample in the middle of the block, right at its last sample.
            left[size_t(kBadBlock * kBlock + kBlock / 2)] = bad;
            right[size_t(kBadBlock * kBlock + kBlock - 1)] = bad;
            const Rendered hit = render(kind.make(), left, right);
            const Rendered twin = render(kind.make(), clean, clean);

            for (size_t i = size_t(kBadBlock + 1) * kBlock; i < clean.size(); ++i) {
                ASSERT_TRUE(std::isfinite(hit.left[i]) && std::isfinite(hit.right[i])) << "sample " << i;
            }
            // One block of clean signal later the level is the twin's again.
            for (int b = kBadBlock + 2; b < kBlocks; ++b) {
                const double expected = blockRms(twin.left, b);
                ASSERT_GT(expected, 0.05);
                EXPECT_NEAR(blockRms(hit.left, b), expected, 0.1 * expected) << "block " << b;
                EXPECT_NEAR(blockRms(hit.right, b), expected, 0.1 * expected) << "block " << b;
            }
        }
    }
}

TEST(FilterSelfResetTest, StereoCascadeResetsWhenEitherChannelIsNotFinite)
{
    struct Case
    {
        const char* name;
        std::function<double*(tavic2::BiquadCascadeStereo&)> slot;
    };
    const Case cases[] = {
        {"left x1", [](tavic2::BiquadCascadeStereo& c) { return c.x1(); }},
        {"left y2", [](tavic2::BiquadCascadeStereo& c) { return c.y2(); }},
        {"right x2", [](tavic2::BiquadCascadeStereo& c) { return c.x2Right(); }},
        {"right y1", [](tavic2::BiquadCascadeStereo& c) { return c.y1Right(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavic2::BiquadCascadeStereo cascade(4);
        c.slot(cascade)[1] = 0.25;
        cascade.y1Right()[0] = 0.5;
        EXPECT_FALSE(cascade.resetIfNotFinite());   // finite state is kept as it is
        EXPECT_EQ(cascade.y1Right()[0], 0.5);
        c.slot(cascade)[3] = std::numeric_limits<double>::quiet_NaN();
        EXPECT_TRUE(cascade.resetIfNotFinite());
        EXPECT_TRUE(cascade.hasFiniteState());
        EXPECT_EQ(cascade.y1Right()[0], 0.0);
        EXPECT_EQ(c.slot(cascade)[1], 0.0);
    }
}

TEST(FilterSelfResetTest, NonFiniteSettingsKeepTheLastValidOnes)
{
    // EQ band gain.
    DSP::Filter::CEQFilter band;
    band.setSampleRate(48000);
    band.setFilterType(DSP::Filter::kPeaking);
    band.setQIsBandWidth(true);
    band.SetQ(1.0f);
    band.setFreq(1000.0f);
    band.setGain(6.0f);
    const float b0 = band.mB0, a1 = band.mA1;
    for (float bad : {kNaN, kInfinity, -kInfinity}) {
        band.setGain(bad);
        band.setFreq(1000.0f);
        EXPECT_EQ(band.mB0, b0);
        EXPECT_EQ(band.mA1, a1);
    }

    // A design that is not finite never replaces the coefficients of the libFX band.
    libFX::CEQFilter resonance;
    resonance.setSampleRate(48000);
    resonance.mType = DSP::Filter::kPeaking;
    resonance.mQIsBandwidth = true;
    resonance.mQ = 1.0f;
    resonance.mGainDb = 6.0f;
    resonance.setFreq(2000.0f);
    const float resonanceB0 = resonance.mB0;
    resonance.mGainDb = kNaN;
    resonance.CalcFilterCoeffs();
    EXPECT_EQ(resonance.mB0, resonanceB0);

    // The filter pair's resonance amount and width: a NaN amount leaves the peak where it was.
    auto measurePeak = [](float badAmount) {
        auto combo = std::make_unique<libFX::CLPHIFilterCombo>();
        combo->setSampleRate(kRate);
        combo->setLowPassFrequency(2000.0f);
        combo->setLowPassQ(0.8f);
        combo->setLowPassQWidth(0.5f);
        combo->reset();
        if (std::isnan(badAmount) || std::isinf(badAmount)) {
            combo->setLowPassQ(badAmount);
            combo->setLowPassQWidth(badAmount);
        }
        std::vector<float> left = sine(2000.0f, 0.25f), right = left;
        float* io[2] = {left.data(), right.data()};
        combo->processBigBlock(io, io, nullptr, int(left.size()));
        return blockRms(left, kBlocks - 1);
    };
    const double expected = measurePeak(0.0f);
    for (float bad : {kNaN, kInfinity}) {
        EXPECT_FLOAT_EQ(float(measurePeak(bad)), float(expected));
    }
}
