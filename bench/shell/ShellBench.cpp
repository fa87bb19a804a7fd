// The output limiter per block in its three states, and one block through the whole shell around
// a pass-through effect.
#include "CBrimoral_TarsisPlugin.h"
#include "CInsertFX.h"
#include "FXLimiter.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times in-place limiting of a repeated sine block, and a similar block sent through the plug-in
// shell with an effect that just copies, so that the shell's own overhead is what shows. The
// shell's effect comes from the factory functions at the end, which stay outside the unnamed
// namespace so that other code can link to them. Limiter and shell are built once and carry their
// state across iterations.
constexpr int kFrames = 512;

std::vector<float> sineBlock(float amplitude)
{
    std::vector<float> block(kFrames);
    // A step of 0.0712 radians gives about 5.8 cycles in 512 samples, so playing the block
    // repeatedly puts a jump at each seam.
    for (int i = 0; i < kFrames; ++i) {
        block[i] = amplitude * std::sin(0.0712f * static_cast<float>(i));
    }
    return block;
}

// range(0): 0 silence (the skipped window phase), 1 below full scale, 2 +12 dB with automatic release.
void BM_LimiterBlock(benchmark::State& state)
{
    FXLimiter limiter;
    limiter.setSampleRate(44100.0f);
    limiter.setLookAhead(2.0f);
    limiter.setBlocksize(kFrames);
    limiter.setParameter(FXLimiter::kReleaseMs, state.range(0) == 2 ? 0.9f : 45.0f);
    const float amplitude = state.range(0) == 0 ? 0.0f : (state.range(0) == 1 ? 0.5f : 4.0f);
    const std::vector<float> source = sineBlock(amplitude);
    std::vector<float> left = source;
    std::vector<float> right = source;
    for (auto _ : state) {
        // The limiter overwrites its buffers, so both are refilled first; otherwise each pass
        // would limit the previous result. These copies count towards the measured time.
        left = source;
        right = source;
        limiter.process(left.data(), right.data(), kFrames);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

class CPassThroughFX : public CInsertFX
{
public:
    // No default preset is looked for: a benchmark never touches the user's folders.
    CPassThroughFX() = default;
    void process(float** in, float** out, Tarsis::CHostTimeInfo&, long frames) override
    {
        for (long i = 0; i < frames; ++i) {
            out[0][i] = in[0][i];
            out[1][i] = in[1][i];
        }
    }
    float* getModValuePRT(int) override { return nullptr; }
    const Tarsis::ParameterPropertySetup* getPPSetup(int) override { return nullptr; }
    const char* getEffectName() const override { return "BenchFX"; }
};

void BM_ShellBlock(benchmark::State& state)
{
    CBrimoral_TarsisPlugin shell(nullptr);
    std::vector<float> left = sineBlock(0.5f);
    std::vector<float> right = sineBlock(0.5f);
    std::vector<float> outLeft(kFrames);
    std::vector<float> outRight(kFrames);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        // Made anew for each block inside the loop, so its construction is timed along with the
        // shell.
        Tarsis::AudioBusInformation buses(in, 1, out, 1, kFrames);
        buses.hostTime.tempo = 120.0f;
        shell.processAudio(buses);
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}   // namespace

BENCHMARK(BM_LimiterBlock)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_ShellBlock);

CInsertFX* createFXInstance()
{
    // Each call makes a separate object on the heap, and the caller has to take ownership of it.
    return new CPassThroughFX();
}

const char* getPluginName()
{
    return "Shell Bench";
}

long getPluginID()
{
    return 0x53426e63;
}

bool getPluginHasSidechain()
{
    return false;
}
