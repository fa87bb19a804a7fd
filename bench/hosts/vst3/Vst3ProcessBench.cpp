// Host blocks through the probe bundle: plain, cut into desired sub-blocks, and with
// automation points that split the block.
#include "CVst3Plugin.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace TarsisTestHost;

namespace {

void processBlocks(benchmark::State& state)
{
    const auto frames = static_cast<int32>(state.range(0));
    const int automationPoints = static_cast<int>(state.range(1));
    CVst3Module module(TARSIS_PROBE_BUNDLE);
    CVst3Plugin plugin(module, classIdFor("Tprb"));
    if (!plugin.isValid() || plugin.initialize() != kResultOk) {
        state.SkipWithError("cannot load the probe bundle");
        return;
    }
    plugin.setup(48000.0, frames);
    plugin.setActive(true);
    std::vector<float> channels[4];
    for (auto& channel : channels) {
        channel.assign(static_cast<std::size_t>(frames), 0.25f);
    }
    float* in[2] = {channels[0].data(), channels[1].data()};
    float* out[2] = {channels[2].data(), channels[3].data()};
    // Two sets of points with different values, taken in turn, so every block changes the gain.
    CParameterChanges changes[2];
    for (int i = 0; i < automationPoints; ++i) {
        changes[0].add(0, (i + 1) * frames / (automationPoints + 1), 0.25);
        changes[1].add(0, (i + 1) * frames / (automationPoints + 1), 0.5);
    }
    int turn = 0;
    for (auto _ : state) {
        plugin.process(in, out, frames, automationPoints > 0 ? &changes[turn] : nullptr);
        turn ^= 1;
        benchmark::DoNotOptimize(channels[2].data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    plugin.setActive(false);
}

}   // namespace

BENCHMARK(processBlocks)->Args({64, 0})->Args({512, 0})->Args({4096, 0})->Args({512, 1});

BENCHMARK_MAIN();
