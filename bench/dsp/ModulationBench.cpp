// Cost of the modulation sources per call: table LFO, breakpoint and table envelopes.
#include "CNPointEnvelope.h"
#include "ClibFXLFO.h"
#include "libFXPingPongEnvelope.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TableLFOPerSample(benchmark::State& state)
{
    libFX::ClibFXLFO lfo;
    lfo.setShape(static_cast<int>(state.range(0)));
    lfo.setFrequency(3.3);
    for (auto _ : state) {
        // Asks for one step per call, so the result includes the full call overhead for each
        // sample.
        benchmark::DoNotOptimize(lfo.process(1));
    }
}
BENCHMARK(BM_TableLFOPerSample)->Arg(1)->Arg(3)->Arg(17)->Arg(23);

void BM_EnvelopeBlock(benchmark::State& state)
{
    DSP::CNPointEnvelope envelope;
    for (int i = 0; i < 8; ++i) {
        // Eight points whose second field runs from 50 to 120 in steps of 10, whose third
        // alternates between 0 and 0.8, and whose fourth goes from -4 to 3, so no two neighbouring
        // points are alike.
        envelope.addPoint(-1,
                          DSP::CNPointEnvelope::ENV_POINT{0, 50.0 + i * 10.0, (i % 2) * 0.8f, i - 4.0f, 0});
    }
    envelope.reset(0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(envelope.processBlock(static_cast<int>(state.range(0))));
    }
}
BENCHMARK(BM_EnvelopeBlock)->Arg(1)->Arg(64)->Arg(512);

void BM_PingPongReadPerBlock(benchmark::State& state)
{
    libFX::libFXPingPongEnvelope envelope;
    envelope.setTempo(120.0f);
    envelope.setLengthQuarterMultiplier(4.0f);
    envelope.setPingPongMode(true);
    double position = 0.0;
    for (auto _ : state) {
        // Repositions before each read, with the position moving on by one 512-sample block per
        // iteration. The points stay untouched in this loop, unlike in the render benchmark below.
        envelope.reset(position);
        benchmark::DoNotOptimize(envelope.processBlock(512));
        position += 512.0;
    }
}
BENCHMARK(BM_PingPongReadPerBlock);

void BM_PingPongRender(benchmark::State& state)
{
    libFX::libFXPingPongEnvelope envelope;
    for (auto _ : state) {
        // Flagging inside the loop makes each processBlock call face a changed table; compared
        // with the benchmark above, the difference shows what rendering costs.
        envelope.updatePoints();   // flags the table
        benchmark::DoNotOptimize(envelope.processBlock(512));
    }
}
BENCHMARK(BM_PingPongRender);

}   // namespace
