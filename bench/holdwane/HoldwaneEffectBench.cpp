// Cost of one Holdwane effect: one second of stereo audio at 48 kHz in host blocks of 64 and 512
// samples, through the converter and the engine, with typical settings: a 60-second ring, frozen,
// "Speed" 0.5, mix 0.5, two envelopes and the sequencer running at 120 BPM.
#include "CFXHoldwane.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace Holdwane;

namespace {

// Builds an effect with a fixed, fairly heavy load and times it on one second of noise.
// makeTypicalEffect first sets rate, block size, tempo and ring length, then writes parameters
// through their properties, and fills step and sequencer data directly. The benchmark then calls
// the effect as a host would, block by block, with a transport that runs on.
constexpr float kRate = 48000.0f;

std::unique_ptr<CFXHoldwane> makeTypicalEffect(int block)
{
    auto effect = std::make_unique<CFXHoldwane>();
    effect->setSampleRate(kRate);
    effect->setBlockSize(block);
    effect->setTempo(120.0f);
    effect->setRecordBufferSize(kRecord60s);
    auto set = [&](int row, float value) { effect->getParameterProperty(row)->setValue(value); };
    // Envelope 4 is not in this list, because its steps are filled below.
    for (int k : {1, 2, 3, 5}) {
        set(kEnvelopeFirstRow[k] + kEnvEnable, 0.0f);
    }
    set(kTimeEnv + kEnvMode, 0.0f);
    set(kTimeEnv + kEnvLength, 4.0f);
    set(kTimeEnvSpeed, 0.5f);
    set(kMiscEnv3 + kEnvLength, 4.0f);
    set(kMiscEnv3 + kEnvFirstAmount, 0.3f);        // spectral mix
    set(kMiscEnv3 + kEnvFirstAmount + 2, -0.4f);   // low-pass
    libFX::StepEnvelope* steps = effect->getEngine()->getStepEnvelope(4);
    // Four equal staircases of 0, 1/3, 2/3 and 1, so the modulated values change at each step.
    for (int s = 0; s < 16; ++s) {
        steps->setStepValue(s, static_cast<float>(s % 4) / 3.0f);
    }
    sequencer_info_t* sequencer = effect->getSequencerInfo();
    for (int s = 0; s < kSequencerSteps; ++s) {
        sequencer->resetSteps[s] = s % 16 == 0 ? 1 : 0;
    }
    set(kSeqResolution, 3.0f);
    set(kSeqOnOff, 1.0f);
    set(kSpeed, 0.5f);
    set(kMixGrainSpectral, 0.5f);
    set(kFreeze, 1.0f);
    return effect;
}

void BM_HoldwaneEffectSecondAt48k(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    auto effect = makeTypicalEffect(block);
    // The fixed seed gives every run the same noise.
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    const auto frames = static_cast<size_t>(kRate);
    std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = distribution(generator);
        right[i] = distribution(generator);
    }
    Tarsis::CHostTimeInfo time;
    time.tempo = 120.0f;
    time.playing = true;
    for (auto _ : state) {
        // Whole blocks only: 64 divides 48000 into 750 blocks, while 512 gives 93 blocks, or 47616
        // frames.
        for (size_t at = 0; at + static_cast<size_t>(block) <= frames; at += static_cast<size_t>(block)) {
            float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outLeft.data() + at, outRight.data() + at};
            effect->process(in, out, time, block);
            // The position is not reset between iterations, so the effect sees one continuous
            // playback.
            time.samplePosition += block;
            // A quarter note at 120 BPM lasts half a second, 24000 samples at 48 kHz; the divisor
            // must follow if the tempo or kRate changes.
            time.quarterNotePosition = time.samplePosition / 24000.0;
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one second at 48 kHz, typical settings; goal 5 ms (200 x real time)");
}
BENCHMARK(BM_HoldwaneEffectSecondAt48k)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

}   // namespace
