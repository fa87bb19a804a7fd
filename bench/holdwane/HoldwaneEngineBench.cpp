// Cost of the Holdwane engine: one second at 44.1 kHz in 1 ms blocks with typical settings (frozen,
// "Speed" 0.5, mix 0.5, two envelopes), and the same second stage by stage.
#include "CLPHIFilterCombo.h"
#include "HoldwaneParameters.h"
#include "HoldwaneSyncTimes.h"
#include "ipps.h"
#include "libFXBitcrusher.h"
#include "libFXFreezingBuffer.h"
#include "libFXHoldwane.h"
#include "libFXHoldwanePhaseVocoder.h"
#include "tavic/Semivo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times the whole engine and then its parts in isolation, so that the cost of a second can be
// traced to a stage. TypicalEngine does the setup that the effect would otherwise do: range table,
// defaults, then the typical settings. The stage benchmarks don't use it; they build their own
// objects with similar settings and feed them noise. Work done before each timed loop is not
// measured.
constexpr int kRate = 44100;
constexpr int kBlock = 44;   // one millisecond
constexpr int kFrameSize = 4096;
// A quarter of the frame, in line with the 4 given to the vocoder below: 4096 / 4 = 1024.
constexpr int kHop = 1024;

// The same seed gives the same samples, so runs are comparable; callers use different seeds for
// left and right to keep the channels unlike each other.
std::vector<float> noise(size_t frames, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> samples(frames);
    for (float& sample : samples) {
        sample = distribution(generator);
    }
    return samples;
}

// Owns an engine together with the lock and the range table it is given. The constructor writes
// every default first and the typical values after, since the reverse order would undo them.
struct TypicalEngine
{
    TypicalEngine() : engine(std::make_unique<libFX::libFXHoldwane>(lock))
    {
        // The table is filled for every row before the engine gets it, and so before the first
        // parameter is set.
        for (int row = 0; row < Holdwane::kNumParams; ++row) {
            const Tarsis::ParameterPropertySetup& setup = Holdwane::gHoldwaneParams[row];
            ranges[row] = {setup.minimum, setup.maximum, setup.curve};
        }
        engine->setRangeTable(ranges);
        engine->setSampleRate(static_cast<float>(kRate));
        engine->setTempo(120.0f);
        engine->setRecordBufferSize(60 * kRate + 10);
        for (int row = 0; row < Holdwane::kNumParams; ++row) {
            set(row, Holdwane::gHoldwaneParams[row].defaultValue);
        }
        for (int k : {1, 2, 3, 5}) {
            set(Holdwane::kEnvelopeFirstRow[k] + Holdwane::kEnvEnable, 0.0f);
        }
        // The time envelope (its one default point) slows the replay; misc 3, in steps, moves the
        // mix and the low-pass.
        set(Holdwane::kTimeEnv + Holdwane::kEnvMode, 0.0f);
        set(Holdwane::kTimeEnv + Holdwane::kEnvLength, 4.0f);
        set(Holdwane::kTimeEnvSpeed, 0.5f);
        set(Holdwane::kMiscEnv3 + Holdwane::kEnvLength, 4.0f);
        set(Holdwane::kMiscEnv3 + Holdwane::kEnvFirstAmount, 0.3f);
        set(Holdwane::kMiscEnv3 + Holdwane::kEnvFirstAmount + 2, -0.4f);
        libFX::StepEnvelope* steps = engine->getStepEnvelope(4);
        // Step s gets (s % 4) / 3: steps 0 to 3 rise from 0 to 1, and step 4 starts at 0 again.
        for (int s = 0; s < 16; ++s) {
            steps->setStepValue(s, static_cast<float>(s % 4) / 3.0f);
        }
        set(Holdwane::kSpeed, 0.5f);
        set(Holdwane::kMixGrainSpectral, 0.5f);
        // Runs once the other settings are in place; freeze is switched on only afterwards, on an
        // engine that has just been reset.
        engine->reset();
        set(Holdwane::kFreeze, 1.0f);
    }

    // Sets a parameter by row. An envelope's length row holds an index into the sync times rather
    // than a length: the index goes to the step envelope, and the parameter receives the bars of
    // that entry. So 4.0 selects entry 4 and does not mean four bars. The k >= 0 test comes first
    // because k indexes the first-row table.
    void set(int row, float value)
    {
        const int k = Holdwane::envelopeOfRow(row);
        if (k >= 0 && row == Holdwane::kEnvelopeFirstRow[k] + Holdwane::kEnvLength) {
            engine->setStepEnvelopeLen(row, value);
            engine->setParameter(row, static_cast<float>(Holdwane::gSyncTimes.getEntry(int(value))->bars));
            return;
        }
        engine->setParameter(row, value);
    }

    // Declared before the engine, as is the table: members are built in this order and destroyed
    // in reverse, so both exist for the engine's whole life.
    Core::Threads::CriticalSection lock;
    libFX::ParameterRange ranges[Holdwane::kNumParams];
    std::unique_ptr<libFX::libFXHoldwane> engine;
};

void BM_EngineTypicalSecond(benchmark::State& state)
{
    TypicalEngine typical;
    std::vector<float> left = noise(kRate, 1), right = noise(kRate, 2);
    std::vector<float> outLeft(kRate), outRight(kRate);
    for (auto _ : state) {
        // 44100 / 44 gives 1002 whole blocks, 44088 samples.
        for (int at = 0; at + kBlock <= kRate; at += kBlock) {
            float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outLeft.data() + at, outRight.data() + at};
            typical.engine->process(in, out, kBlock, 0.0);
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one second, typical settings");
}
BENCHMARK(BM_EngineTypicalSecond)->Unit(benchmark::kMillisecond);

// The stages of that second, one by one.

void BM_StageGrainReplaySecond(benchmark::State& state)
{
    // Declared before the buffer that is constructed with it, so it is destroyed after it.
    Core::Threads::CriticalSection lock;
    libFX::libFXFreezingBuffer buffer(lock);
    buffer.setSize(60 * kRate + 10);
    buffer.setReplayActive(true);
    buffer.setReplaySpeed(0.5);
    // Benchmark arguments are integers, so the overlap comes as a percentage: 50 becomes 0.5.
    buffer.setOverlap(static_cast<float>(state.range(0)) / 100.0f);
    buffer.setTargetGrainLength(2048.0f);
    std::vector<float> left = noise(kRate, 1), right = noise(kRate, 2);
    std::vector<float> outLeft(kRate), outRight(kRate);
    for (auto _ : state) {
        for (int at = 0; at + kBlock <= kRate; at += kBlock) {
            buffer.replay(left.data() + at, right.data() + at, outLeft.data() + at, outRight.data() + at,
                          kBlock);
        }
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetLabel("grain taps, overlap % as argument");
}
BENCHMARK(BM_StageGrainReplaySecond)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_StageSpectralFreezeSecond(benchmark::State& state)
{
    libFX::libFXHoldwanePhaseVocoder vocoder(kFrameSize, 4);
    vocoder.setHoldCoefficient(0.5f);
    std::vector<float> left = noise(kFrameSize, 1), right = noise(kFrameSize, 2);
    std::vector<float> frameLeft(kFrameSize), frameRight(kFrameSize);
    std::vector<float> outLeft(kFrameSize), outRight(kFrameSize);
    float* in[2] = {frameLeft.data(), frameRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    const int frames = (kRate + kHop - 1) / kHop;
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            // Restores the input for every frame, so each call starts from the same noise whatever
            // the last one wrote there. The sizes match, so the assignment keeps the storage and
            // the pointers in in[] stay valid. The copies are part of the measured time.
            frameLeft = left;
            frameRight = right;
            vocoder.process(in, out, true, false, false);
        }
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetLabel("43 frames of 4096 with held magnitudes");
}
BENCHMARK(BM_StageSpectralFreezeSecond)->Unit(benchmark::kMillisecond);

void BM_StagePhaseAndPolarSecond(benchmark::State& state)
{
    const int bins = kFrameSize / 2;
    std::vector<float> re = noise(bins, 1), im = noise(bins, 2), phase(bins), x(bins), y(bins);
    // Rounds up, so a partial last hop counts as a full frame: 45123 / 1024 gives 44.
    const int frames = (kRate + kHop - 1) / kHop;
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            for (int call = 0; call < 4; ++call) {
                ippsPhase_32f(re.data(), im.data(), phase.data(), bins);
            }
            // The polar calls take the noise in re as magnitudes and the phases just computed;
            // their results go to x and y, so re and im stay the same for every frame.
            for (int call = 0; call < 2; ++call) {
                ippsPolarToCart_32f(re.data(), phase.data(), x.data(), y.data(), bins);
            }
        }
        benchmark::DoNotOptimize(x.data());
    }
    state.SetLabel("the vector library's phase and polar calls of one second");
}
BENCHMARK(BM_StagePhaseAndPolarSecond)->Unit(benchmark::kMillisecond);

void BM_StagePitchSecond(benchmark::State& state)
{
    auto stage = std::make_unique<tavic::Semivo>();
    stage->setGrainLength(25.0);
    stage->setDetuneCoarse(-3.0);
    std::vector<float> left = noise(kRate, 1), right = noise(kRate, 2);
    for (auto _ : state) {
        for (int at = 0; at + kBlock <= kRate; at += kBlock) {
            // The call gets no separate output and the noise is not refreshed, so each iteration
            // starts from what the previous one left in these arrays.
            stage->processStereo(left.data() + at, right.data() + at, kBlock);
        }
        benchmark::DoNotOptimize(left.data());
    }
    state.SetLabel("grain pitch stage on the spectral path");
}
BENCHMARK(BM_StagePitchSecond)->Unit(benchmark::kMillisecond);

void BM_StageOutputChainSecond(benchmark::State& state)
{
    auto filters = std::make_unique<libFX::CLPHIFilterCombo>();
    filters->setHighPassOrder(2);
    filters->setLowPassOrder(2);
    filters->setSampleRate(static_cast<float>(kRate));
    libFX::libFXBitcrusher reducer;
    reducer.setSampleRate(static_cast<float>(kRate));
    std::vector<float> left = noise(kRate, 1), right = noise(kRate, 2);
    // Counts on across iterations and picks the cutoff: blocks 0 to 499 get 13000 Hz, 500 to 999
    // get 22050 Hz, then it repeats. 500 blocks are 22000 samples, about half a second.
    int block = 0;
    for (auto _ : state) {
        for (int at = 0; at + kBlock <= kRate; at += kBlock, ++block) {
            // The low-pass moves with the step envelope, four steps a bar.
            filters->setLowPassFrequency((block / 500) % 2 ? 22050.0f : 13000.0f);
            filters->setHighPassFrequency(0.0f);
            // Input and output are the same arrays, so the reducer works on what the filters have
            // just written.
            float* chain[2] = {left.data() + at, right.data() + at};
            filters->processBigBlock(chain, chain, nullptr, kBlock);
            reducer.process(chain, chain, kBlock, 0.0);
        }
        benchmark::DoNotOptimize(left.data());
    }
    state.SetLabel("low-pass/high-pass pair and bit reducer");
}
BENCHMARK(BM_StageOutputChainSecond)->Unit(benchmark::kMillisecond);

}   // namespace
