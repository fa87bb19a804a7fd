// Shared by the benchmarks of whole plug-in instances and effects: a home folder of the benchmark's
// own, one second of noise, and one second of audio through the instance the way the format adapters
// feed it or through the effect alone.
#pragma once

#include "CBrimoral_TarsisPlugin.h"
#include "CInsertFX.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace InstanceBench {

// Effects look for their default presets in the user's content folder: a benchmark gets a folder
// of its own instead of the real home. Call once, before the first instance.
inline bool usePrivateHome(const char* name)
{
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
    return true;
}

// One second of uniform noise in -0.5..0.5 at the rate.
inline std::vector<float> noiseSecond(unsigned seed, float rate)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> samples(static_cast<size_t>(rate));
    for (float& sample : samples) {
        sample = distribution(generator);
    }
    return samples;
}

// One second of left and right through the instance in host blocks, each split as the VST 3
// adapter splits them: into sub-blocks of the effect's desired size unless the host block is
// shorter than two of them. The transport plays at the tempo from position (samples), which
// moves on by the second.
inline void playOneSecond(CBrimoral_TarsisPlugin& plugin, int block, float rate, float tempo,
                          std::vector<float>& left, std::vector<float>& right, std::vector<float>& outLeft,
                          std::vector<float>& outRight, double& position)
{
    const long desired = plugin.getDesiredProcessBlockSize();
    const int subBlock = desired <= 0 || block < 2 * desired ? block : int(desired);
    for (int start = 0; start + block <= int(left.size()); start += block) {
        float* in[2] = {left.data() + start, right.data() + start};
        float* out[2] = {outLeft.data(), outRight.data()};
        Tarsis::AudioBusInformation buses(in, 1, out, 1, block);
        buses.hostTime.playing = true;
        buses.hostTime.tempo = tempo;
        buses.hostTime.samplePosition = position;
        buses.hostTime.quarterNotePosition = position * tempo / (60.0 * rate);
        for (int done = 0; done < block;) {
            const int n = std::min(subBlock, block - done);
            buses.frames = n;
            plugin.processAudio(buses);
            buses.advanceInput(n);
            buses.advanceOutput(n);
            buses.hostTime.advance(n, rate);
            done += n;
        }
        position += block;
    }
}

// One second of left and right through a side-chain effect in host blocks, called the way the
// plug-in class calls it when no side chain is connected: the input doubles as the side chain.
inline void playSideChainEffectSecond(CInsertFX& effect, int block, std::vector<float>& left,
                                      std::vector<float>& right, std::vector<float>& outLeft,
                                      std::vector<float>& outRight, Tarsis::CHostTimeInfo& time)
{
    for (int start = 0; start + block <= int(left.size()); start += block) {
        float* in[2] = {left.data() + start, right.data() + start};
        float* out[2] = {outLeft.data(), outRight.data()};
        effect.process(in, in, out, time, block);
    }
}

// One second of left and right through the effect alone in blocks of `block` frames into one block
// of output. A playing transport moves on by each block.
template <class Effect>
inline void playEffectSecond(Effect& effect, int block, float rate, std::vector<float>& left,
                             std::vector<float>& right, std::vector<float>& outLeft,
                             std::vector<float>& outRight, Tarsis::CHostTimeInfo& time)
{
    for (int start = 0; start + block <= int(left.size()); start += block) {
        float* in[2] = {left.data() + start, right.data() + start};
        float* out[2] = {outLeft.data(), outRight.data()};
        effect.process(in, out, time, block);
        if (time.playing) {
            time.advance(block, rate);
        }
    }
}

// The "realtime" counter: how many seconds of audio one second of processing handles, for a
// benchmark that processes one second of audio an iteration.
inline void countRealtime(benchmark::State& state)
{
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// Benchmarks the whole instance at the rate in host blocks of state.range(0): one second of stereo
// noise an iteration, split into the effect's sub-blocks, the transport playing at the tempo.
// `setUp` is given the instance's effect before the first block.
template <class Effect, class SetUp>
void benchInstanceOneSecond(benchmark::State& state, float rate, float tempo, SetUp&& setUp)
{
    const int block = int(state.range(0));
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(rate);
    plugin.setBlockSize(block);
    setUp(*static_cast<Effect*>(plugin.getEffect()));
    std::vector<float> left = noiseSecond(3, rate), right = noiseSecond(4, rate);
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    double position = 0.0;
    for (auto _ : state) {
        playOneSecond(plugin, block, rate, tempo, left, right, outLeft, outRight, position);
        benchmark::DoNotOptimize(outLeft.data());
    }
    countRealtime(state);
    state.SetLabel("whole instance, one second of stereo audio at " + std::to_string(int(rate / 1000.0f)) +
                   " kHz");
}

}   // namespace InstanceBench
