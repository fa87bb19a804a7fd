// Host calls through the probe bundle's AAX process procedures: stereo and mono to stereo, short
// blocks, and a long block that the procedure cuts at the instance's block size.
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include <benchmark/benchmark.h>

using namespace TarsisAaxHost;

namespace {

void processCalls(benchmark::State& state)
{
    const auto frames = static_cast<int>(state.range(0));
    const auto component = static_cast<size_t>(state.range(1));
    CAaxModule module(TARSIS_PROBE_LIBRARY);
    CHostCollection collection;
    if (!module.isLoaded() || module.describe(collection) != ACF_OK || collection.mPackage.effects.empty()) {
        state.SkipWithError("cannot load the probe bundle");
        return;
    }
    const EffectRecord& effect = collection.mPackage.effects[0];
    CAaxInstance instance(effect, effect.components.at(component));
    instance.mTransport.mTempo = 120.0;
    instance.mTransport.mPlaying = true;
    for (int channel = 0; channel < instance.inputChannels(); ++channel) {
        instance.input(channel).assign(static_cast<size_t>(frames), 0.25f);
    }
    int64_t position = 0;
    for (auto _ : state) {
        instance.mTransport.mSamplePosition = position;
        instance.process(frames);
        position += frames;
        benchmark::DoNotOptimize(instance.output(0).data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

}   // namespace

// Second argument: component 1 is mono to stereo, 2 stereo to stereo.
BENCHMARK(processCalls)->Args({64, 2})->Args({512, 2})->Args({4096, 2})->Args({512, 1});

BENCHMARK_MAIN();
