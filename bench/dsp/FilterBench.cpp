// Cost per sample of the equaliser biquads, an 8-stage biquad cascade and the filter pair.
#include "CEQFilter.h"
#include "CLPHIFilterCombo.h"
#include "CRSFilter.h"
#include "CookbookBiquadDesign.h"
#include "libFXCEQFilter.h"
#include "tavic2/BiquadCascade.h"
#include "tavic2/CascadeDirectForm1.h"
#include "tavic2/InfiniteImpulseResponseDesigner.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 512;

// Repeatable pseudo-noise without a generator: i = 0, 1, 2 give -0.5, 0.419 and 0.338, and values
// stay within -0.5 .. 0.499. As 7919 shares no factor with 1000, the 512 samples are all
// different. The largest product, 511 * 7919, is about 4 million and fits an int.
std::vector<float> testSignal()
{
    std::vector<float> signal(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        signal[static_cast<size_t>(i)] = static_cast<float>((i * 7919) % 1000) / 1000.0f - 0.5f;
    }
    return signal;
}

// One channel of the owner-run biquad, as an engine's inline loop runs it.
void BM_EQBiquadPerSample(benchmark::State& state)
{
    DSP::Filter::CEQFilter filter;
    filter.setFilterType(DSP::Filter::kPeaking);
    filter.SetQ(1.0f);
    filter.setGain(6.0f);
    filter.setFreq(1000.0f);
    const std::vector<float> signal = testSignal();
    std::vector<float> out(kFrames);
    // A reference, not a copy: the history lives in the filter and carries over from one block to
    // the next, so only the very first block starts from the initial state.
    DSP::Filter::CEQFilter::History& h = filter.mLeft;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const float x = signal[static_cast<size_t>(i)];
            const float y = filter.mB0 * x + filter.mB1 * h.x1 + filter.mB2 * h.x2 - filter.mA1 * h.y1 -
                            filter.mA2 * h.y2 + 1e-24f;
            // The older values must move first; with x1 written before x2 was taken from it, both
            // would hold the new sample.
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            out[static_cast<size_t>(i)] = y;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// Both channels through libFX::CEQFilter::process (items are stereo frames).
void BM_StereoEQBiquadProcess(benchmark::State& state)
{
    libFX::CEQFilter filter;
    // Type, Q and gain are plain fields here, so they are written before setFreq, the last call
    // ahead of processing; any design work done there then sees the final values.
    filter.mType = DSP::Filter::kPeaking;
    filter.mQ = 1.0f;
    filter.mGainDb = 6.0f;
    filter.setFreq(1000.0f);
    std::vector<float> left = testSignal(), right = testSignal(), outLeft(kFrames), outRight(kFrames);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        // The output goes to separate buffers, so the input is the same in each iteration while
        // the filter's own state runs on.
        filter.process(in, out, kFrames);
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// A 16th-order Butterworth low-pass: 8 second-order stages in direct form I, double precision.
void BM_BiquadCascade8Stages(benchmark::State& state)
{
    tavic2::BiquadCascade cascade(8);
    tavic2::InfiniteImpulseResponseDesigner designer;
    // A second-order stage provides two orders, so order 16 needs the 8 stages given to the
    // cascade above. The designer writes its coefficients straight into the cascade's arrays, so
    // the two numbers have to change together.
    designer.setPrototypeOrder(16);
    designer.setFrequency(2000.0);
    designer.getBiquadCascadeCoefficients(cascade.b0(), cascade.b1(), cascade.b2(), cascade.a1(),
                                          cascade.a2());
    const std::vector<float> signal = testSignal();
    std::vector<float> out(kFrames);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            // The sum is formed in double precision, where 1e-19 vanishes beside a sample such as
            // -0.5 (doubles there lie about 1e-16 apart). It matters where the sample is exactly
            // 0, as at i = 500, whose product 3959500 ends in 500: the cascade then gets a tiny
            // non-zero input.
            out[static_cast<size_t>(i)] =
                static_cast<float>(tavic2::runDirectForm1(cascade, signal[static_cast<size_t>(i)] + 1e-19));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// One mono filter of the pair at a fixed frequency; argument: slope in dB per octave.
void BM_ButterworthSquaredFilter(benchmark::State& state, int type)
{
    libFX::CRSFilter filter(8);
    filter.setType(type);
    filter.setSlope(static_cast<int>(state.range(0)));
    filter.setCrossoverFrequency(1000.0);
    std::vector<float> signal = testSignal(), out(kFrames);
    for (auto _ : state) {
        // The filter is not reset between iterations, so this times steady running, with the setup
        // calls above left out.
        filter.processBuffer(signal.data(), out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// A function registered with BENCHMARK takes only the state, so this wrapper and the next supply
// the filter type. The loop is shared, which keeps the two results comparable.
void BM_LowPassFilter(benchmark::State& state)
{
    BM_ButterworthSquaredFilter(state, libFX::CRSFilter::kLowPass);
}

void BM_HighPassFilter(benchmark::State& state)
{
    BM_ButterworthSquaredFilter(state, libFX::CRSFilter::kHighPass);
}

// The whole stereo pair with resonance and the dry path while both frequencies sweep (items are
// stereo frames); argument: order 1 .. 4 on both sides.
void BM_FilterPairSweeping(benchmark::State& state)
{
    auto combo = std::make_unique<libFX::CLPHIFilterCombo>();
    combo->setLowPassOrder(static_cast<int>(state.range(0)));
    combo->setHighPassOrder(static_cast<int>(state.range(0)));
    combo->setLowPassQ(0.5f);
    combo->setHighPassQ(0.5f);
    combo->reset();
    std::vector<float> left = testSignal(), right = testSignal(), dryLeft = testSignal(),
                       dryRight = testSignal();
    std::vector<float> outLeft(kFrames), outRight(kFrames);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    float* dry[2] = {dryLeft.data(), dryRight.data()};
    int block = 0;
    for (auto _ : state) {
        // Counts blocks across iterations: blocks 0 to 39 ask for the upper frequencies, 40 to 79
        // for the lower, and so on. At 512 frames a block, the targets change every 20480 frames.
        // The setters are called for each block even when the target stays the same, so their cost
        // is part of the result.
        const bool up = (block++ / 40) % 2 == 0;
        combo->setLowPassFrequency(up ? 12000.0f : 300.0f);
        combo->setHighPassFrequency(up ? 2000.0f : 40.0f);
        combo->processBigBlock(in, out, dry, kFrames);   // the dry pair is an all-pass: stays bounded
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}   // namespace

BENCHMARK(BM_EQBiquadPerSample);
BENCHMARK(BM_StereoEQBiquadProcess);
BENCHMARK(BM_BiquadCascade8Stages);
// At 6 dB per octave for each order, these slopes correspond to orders 2, 4, 8 and 16, so the work
// should rise with the argument.
BENCHMARK(BM_LowPassFilter)->Arg(12)->Arg(24)->Arg(48)->Arg(96);
BENCHMARK(BM_HighPassFilter)->Arg(12)->Arg(24)->Arg(48)->Arg(96);
BENCHMARK(BM_FilterPairSweeping)->Arg(1)->Arg(2)->Arg(3)->Arg(4);
