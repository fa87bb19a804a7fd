// One Sweepling instance processing one second of stereo audio at 48 kHz, with both envelopes, both
// LFOs, the EQ and a matrix slot all moving the filters, in the host block sizes given.
#include "CFXSweepling.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace Sweepling;

namespace {

constexpr float kRate = 48000.0f;

std::unique_ptr<CFXSweepling> makeModulatedEffect(int blockSize)
{
    auto effect = std::make_unique<CFXSweepling>();
    effect->setSampleRate(kRate);
    effect->setTempo(124.0f);
    effect->setBlockSize(blockSize);
    auto set = [&](int id, float value) { effect->getParameterProperty(id)->setValue(value); };
    set(kLPCutoff, 3000.0f);
    set(kLPResonance, 0.5f);
    set(kLPSlope, 1.0f);
    set(kHPCutoff, 120.0f);
    set(kEQ1Gain, 6.0f);
    set(kEQ2Gain, -4.0f);
    set(kEnv1ToLPCut, 0.5f);
    set(kEnv1ToPan, 0.3f);
    set(kEnv2ToEQ1Freq, 0.6f);
    set(kLFO1ToLPCut, 0.4f);
    set(kLFO1ToHPRes, 0.3f);
    set(kLFO1ToEQ2Gain, 0.5f);
    set(kLFO2Sync, 0.0f);
    set(kLFO2Rate, 5.5f);
    set(kLFO2ToVolume, 0.2f);
    set(kLFO2ToEQ1Q, 0.4f);
    set(kAutomation1, 0.5f);
    libFX::CModHandler* matrix = effect->getModHandler(0);
    matrix->assignSourceToSlot(0, 4);   // "Aut 1"
    matrix->assignTargetToSlot(0, 1);   // "LFO Speed"
    matrix->setSlotStrength(0, 0.3f);
    return effect;
}

void SweeplingOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    auto effect = makeModulatedEffect(block);
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    const auto frames = static_cast<size_t>(kRate);
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = distribution(generator);
        right[i] = distribution(generator);
    }
    const auto blockFrames = static_cast<size_t>(block);
    std::vector<float> outLeft(blockFrames), outRight(blockFrames);
    double position = 0.0;
    for (auto _ : state) {
        for (int start = 0; start + block <= int(kRate); start += block) {
            float* in[2] = {left.data() + start, right.data() + start};
            float* out[2] = {outLeft.data(), outRight.data()};
            Tarsis::CHostTimeInfo time;
            time.playing = true;
            time.tempo = 124.0f;
            time.samplePosition = position;
            time.quarterNotePosition = position * 124.0 / (60.0 * kRate);
            effect->process(in, out, time, block);
            position += block;
        }
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetLabel("one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(SweeplingOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
