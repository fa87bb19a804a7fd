// Fill rate of an anti-aliased path and of an image blend, reported as pixels per second.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "wuRzAGG.h"

namespace {

// Times three drawing calls on a 512 by 512 canvas of four bytes per pixel. Each function attaches
// the canvas to its own pixel memory and sets the drawing state before the loop, so the timed part
// holds just the draw. The target is not cleared between passes, so later ones blend over earlier
// results.
constexpr unsigned kSide = 512;

void antiAliasedPathFill(benchmark::State& state)
{
    std::vector<unsigned char> pixels(size_t(kSide) * kSide * 4, 0);
    wuRzAGG canvas;
    canvas.attach(pixels.data(), kSide, kSide, int(kSide * 4));
    canvas.fillColor(200, 120, 40, 200);
    canvas.noLine();
    const double radius = kSide * 0.45;
    // Area of the disc, about 166,769 pixels at a radius of 230.4, so the rate counts filled
    // pixels and not the canvas's 262,144.
    const double area = agg::pi * radius * radius;
    for (auto _ : state) {
        canvas.ellipse(kSide / 2.0, kSide / 2.0, radius, radius);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(area * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(antiAliasedPathFill);

void imageBlend(benchmark::State& state)
{
    std::vector<unsigned char> target(size_t(kSide) * kSide * 4, 0);
    std::vector<unsigned char> source(size_t(kSide) * kSide * 4, 0);
    for (size_t i = 0; i < source.size(); i += 4) {
        // One pixel in three is opaque and the others are half transparent, so the blend meets
        // both. Colour is half the alpha (127 for 255, 64 for 128), which keeps it within the
        // limit for premultiplied pixels.
        unsigned char alpha = (i / 4) % 3 == 0 ? 255 : 128;
        source[i] = source[i + 1] = source[i + 2] = alpha / 2;
        source[i + 3] = alpha;
    }
    wuRzAGG canvas;
    canvas.attach(target.data(), kSide, kSide, int(kSide * 4));
    wuRzAGG::Image image(source.data(), kSide, kSide, int(kSide * 4));
    const unsigned alpha = unsigned(state.range(0));
    for (auto _ : state) {
        canvas.blendImage(image, 0, 0, alpha);
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSide) * kSide * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(imageBlend)->Arg(255)->Arg(128);

void scaledImageBlend(benchmark::State& state)
{
    std::vector<unsigned char> target(size_t(kSide) * kSide * 4, 0);
    std::vector<unsigned char> source(size_t(kSide / 2) * (kSide / 2) * 4, 200);
    wuRzAGG canvas;
    canvas.attach(target.data(), kSide, kSide, int(kSide * 4));
    wuRzAGG::Image image(source.data(), kSide / 2, kSide / 2, int(kSide / 2 * 4));
    canvas.imageFilter(wuRzAGG::ImageFilter(state.range(0)));
    canvas.imageBlendColor(agg::rgba8(255, 0, 0, 255));
    for (auto _ : state) {
        // Doubles a 256 by 256 source in both directions; the rate counts destination pixels, four
        // for each source pixel.
        canvas.transformImage(image, 0, 0, kSide / 2, kSide / 2, 0, 0, kSide, kSide);
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSide) * kSide * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(scaledImageBlend)->Arg(wuRzAGG::Bilinear)->Arg(wuRzAGG::Bicubic);

}   // namespace
