// One Chopline instance processing one second of stereo audio at 48 kHz with a shuffled stereo
// pattern, the transport playing: the whole plug-in instance (shell gains and limiter around it)
// fed the way the format adapters feed it, host blocks split into the effect's 1 ms sub-blocks.
#include "CBrimoral_TarsisPlugin.h"
#include "CFXChopline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace Chopline;

namespace {

constexpr float kRate = 48000.0f;
constexpr float kTempo = 124.0f;

// The effect looks for its default pattern in the user's content folder: the benchmark gets a
// folder of its own instead of the real home.
const bool gHomeIsPrivate = [] {
    char folder[] = "/tmp/chopline-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return false;
    }
    const std::string home = folder;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    return true;
}();

void setShuffledStereoPattern(CFXChopline& effect)
{
    auto set = [&](int row, float value) { effect.getParameterProperty(row)->setValue(value); };
    set(kSpeed, 3.0f);   // "1/16": every odd tick shuffles
    set(kLength, 16.0f);
    set(kMode, 1.0f);
    set(kShuffle, 0.6f);
    set(kWidth, 0.7f);
    set(kGate, 0.6f);
    set(kDecay, 0.2f);
    set(kContour, 0.9f);
    libFX::CChopline& engine = *effect.getChopline();
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < libFX::CChopline::kMaxTicks; ++i) {
            libFX::CChopline::TickValues tick;
            tick.on = (i + row) % 3 != 0;
            tick.level = tick.chainLevel = 0.5f + 0.1f * float(i % 5);
            tick.link = i % 7 == 0 ? 1 : 0;
            engine.setTick(row, i, tick);
        }
    }
    engine.notifyPatternChanged();
}

std::vector<float> noise(unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> samples(static_cast<size_t>(kRate));
    for (float& sample : samples) {
        sample = distribution(generator);
    }
    return samples;
}

// The whole instance, split as the VST 3 adapter splits host blocks: into sub-blocks of the
// effect's desired size unless the host block is shorter than two of them.
void ChoplineInstanceOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(kRate);
    plugin.setBlockSize(block);
    setShuffledStereoPattern(*static_cast<CFXChopline*>(plugin.getEffect()));
    const long desired = plugin.getDesiredProcessBlockSize();
    const int subBlock = desired <= 0 || block < 2 * desired ? block : int(desired);

    std::vector<float> left = noise(3), right = noise(4);
    const auto blockFrames = static_cast<size_t>(block);
    std::vector<float> outLeft(blockFrames), outRight(blockFrames);
    double position = 0.0;
    for (auto _ : state) {
        for (int start = 0; start + block <= int(kRate); start += block) {
            float* in[2] = {left.data() + start, right.data() + start};
            float* out[2] = {outLeft.data(), outRight.data()};
            Tarsis::AudioBusInformation buses(in, 1, out, 1, block);
            buses.hostTime.playing = true;
            buses.hostTime.tempo = kTempo;
            buses.hostTime.samplePosition = position;
            buses.hostTime.quarterNotePosition = position * kTempo / (60.0 * kRate);
            for (int done = 0; done < block;) {
                const int n = std::min(subBlock, block - done);
                buses.frames = n;
                plugin.processAudio(buses);
                buses.advanceInput(n);
                buses.advanceOutput(n);
                buses.hostTime.advance(n, kRate);
                done += n;
            }
            position += block;
        }
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetLabel("whole instance, one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(ChoplineInstanceOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
