// Host blocks rendered through the Audio Unit entry of the pass-through test product: input
// pull, host time, sub-blocks and the instance's processing.
#include "AudioUnitProperties.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <vector>

namespace {

// Plays the host for an Audio Unit: loads the product's library, opens an instance through its
// entry point and times render calls. The unit pulls its input from the callback here, which
// writes a ramp that restarts at 0 in each call, so sample 100 is 0.1. Setup comes before the
// timed loop, which only refills the buffer list and renders.
OSStatus silence(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                 AudioBufferList* data)
{
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        auto* out = static_cast<float*>(data->mBuffers[c].mData);
        for (UInt32 i = 0; i < frames; ++i) {
            out[i] = 0.001f * float(i);
        }
    }
    return noErr;
}

void renderBlocks(benchmark::State& state)
{
    void* library = dlopen(TARSIS_AU_PASSTHROUGH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Without the library there is no symbol to look up; a null entry from either cause ends in
    // the skip below.
    auto entry = library == nullptr
                     ? nullptr
                     : reinterpret_cast<ComponentEntryProc>(dlsym(library, "QUARVO_BEXEL2_AUPASSTHROUGH"));
    AudioUnit unit = nullptr;
    if (entry == nullptr || AudioComponentInstanceNew(entry, &unit) != noErr) {
        state.SkipWithError("cannot open the pass-through product");
        return;
    }
    const auto frames = UInt32(state.range(0));
    // Set before AudioUnitInitialize, where a unit prepares for rendering; the limit equals the
    // block size requested later.
    AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &frames,
                         sizeof frames);
    const AURenderCallbackStruct callback = {&silence, nullptr};
    AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &callback,
                         sizeof callback);
    AudioUnitInitialize(unit);

    std::vector<float> left(frames);
    std::vector<float> right(frames);
    // AudioBufferList declares one buffer but is variable in length, so raw bytes provide room for
    // two.
    std::vector<unsigned char> bytes(audioBufferListSize(2));
    auto* list = reinterpret_cast<AudioBufferList*>(bytes.data());
    AudioTimeStamp timeStamp{};
    for (auto _ : state) {
        // Refilled for every call, since a render may change the sizes and data pointers in the
        // list.
        list->mNumberBuffers = 2;
        list->mBuffers[0] = {1, UInt32(frames * sizeof(float)), left.data()};
        list->mBuffers[1] = {1, UInt32(frames * sizeof(float)), right.data()};
        AudioUnitRenderActionFlags flags = 0;
        AudioUnitRender(unit, &flags, &timeStamp, 0, frames, list);
        timeStamp.mSampleTime += frames;
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * frames);
    // The instance goes first, because its code lives in the library that dlclose may unload.
    AudioComponentInstanceDispose(unit);
    dlclose(library);
}

}   // namespace

BENCHMARK(renderBlocks)->Arg(64)->Arg(512)->Arg(4096);
