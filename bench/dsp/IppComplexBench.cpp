// The stand-in's complex conversions on 4096 values (a spectrum of the phase vocoders), each beside the
// plain libm loop it replaces.
#include "ipp.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kLength = 4096;

// Values of mixed sign and size in -scale .. scale.
std::vector<float> values(unsigned seed, float scale)
{
    std::vector<float> result(kLength);
    for (float& v : result) {
        seed = seed * 1664525u + 1013904223u;
        v = scale * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return result;
}

// Runs work once per iteration; it writes the arrays it is handed, which the benchmark keeps.
template <typename Work> void measure(benchmark::State& state, Work work, std::vector<float>& out)
{
    for (auto _ : state) {
        work();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLength);
}

void BM_PhaseLibmLoop(benchmark::State& state)
{
    const auto re = values(1, 4.0f), im = values(2, 4.0f);
    std::vector<float> out(kLength);
    measure(
        state,
        [&] {
            for (int i = 0; i < kLength; ++i)
                out[i] = std::atan2(im[i], re[i]);
        },
        out);
}
BENCHMARK(BM_PhaseLibmLoop);

void BM_IppsPhase(benchmark::State& state)
{
    const auto re = values(1, 4.0f), im = values(2, 4.0f);
    std::vector<float> out(kLength);
    measure(
        state, [&] { ippsPhase_32f(re.data(), im.data(), out.data(), kLength); }, out);
}
BENCHMARK(BM_IppsPhase);

// Phases as a phase vocoder accumulates them: within a few turns of zero.
void BM_PolarToCartLibmLoop(benchmark::State& state)
{
    const auto magnitude = values(3, 2.0f), phase = values(4, 12.0f);
    std::vector<float> re(kLength), im(kLength);
    measure(
        state,
        [&] {
            for (int i = 0; i < kLength; ++i) {
                re[i] = magnitude[i] * std::cos(phase[i]);
                im[i] = magnitude[i] * std::sin(phase[i]);
            }
            benchmark::DoNotOptimize(im.data());
        },
        re);
}
BENCHMARK(BM_PolarToCartLibmLoop);

void BM_IppsPolarToCart(benchmark::State& state)
{
    const auto magnitude = values(3, 2.0f), phase = values(4, 12.0f);
    std::vector<float> re(kLength), im(kLength);
    measure(
        state,
        [&] {
            ippsPolarToCart_32f(magnitude.data(), phase.data(), re.data(), im.data(), kLength);
            benchmark::DoNotOptimize(im.data());
        },
        re);
}
BENCHMARK(BM_IppsPolarToCart);

std::vector<Ipp32fc> complexValues()
{
    const auto re = values(5, 4.0f), im = values(6, 4.0f);
    std::vector<Ipp32fc> result(kLength);
    for (int i = 0; i < kLength; ++i)
        result[i] = Ipp32fc{re[i], im[i]};
    return result;
}

// The libm form of a magnitude, which the stand-in's magnitude matches in range and accuracy.
void BM_MagnitudeLibmLoop(benchmark::State& state)
{
    const auto source = complexValues();
    std::vector<float> out(kLength);
    measure(
        state,
        [&] {
            for (int i = 0; i < kLength; ++i)
                out[i] = std::hypot(source[i].re, source[i].im);
        },
        out);
}
BENCHMARK(BM_MagnitudeLibmLoop);

// The loop the stand-in had before: faster than hypot, but the squares overflow and underflow.
void BM_MagnitudeSquareRootLoop(benchmark::State& state)
{
    const auto source = complexValues();
    std::vector<float> out(kLength);
    measure(
        state,
        [&] {
            for (int i = 0; i < kLength; ++i)
                out[i] = std::sqrt(source[i].re * source[i].re + source[i].im * source[i].im);
        },
        out);
}
BENCHMARK(BM_MagnitudeSquareRootLoop);

void BM_IppsMagnitude(benchmark::State& state)
{
    const auto source = complexValues();
    std::vector<float> out(kLength);
    measure(
        state, [&] { ippsMagnitude_32fc(source.data(), out.data(), kLength); }, out);
}
BENCHMARK(BM_IppsMagnitude);

}   // namespace
