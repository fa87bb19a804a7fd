// Helpers of the shell tests.
#include "ShellTestSupport.h"

#include "CHeadlessFrame.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace ShellTest {

// Builds test signals, pushes them through a shell block by block and measures what comes out. A
// test makes a signal and a shell, hands both to run, then reads the returned channels with the
// peak and maximum helpers. Parameters are reached by string ID between runs, and the shell keeps
// its state from one run to the next. The remaining helpers prepare an empty folder and write a
// window's pixels to a PNG.
StereoSignal impulse(size_t frames, size_t index, float amplitude)
{
    StereoSignal signal(frames);
    signal.left[index] = amplitude;
    signal.right[index] = amplitude;
    return signal;
}

StereoSignal sine(size_t frames, float hz, float amplitude, float rate)
{
    StereoSignal signal(frames);
    for (size_t i = 0; i < frames; ++i) {
        const float value =
            amplitude *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        signal.left[i] = value;
        signal.right[i] = value;
    }
    return signal;
}

std::unique_ptr<CBrimoral_TarsisPlugin> makeShell(int effectLatency, bool latencyFollowsRate)
{
    // The latency travels to the effect through globals, so they must be set before the shell is
    // constructed. They go back to zero and false afterwards, so the values don't carry over to an
    // effect created later.
    gNextEffectLatency = effectLatency;
    gNextEffectLatencyFollowsRate = latencyFollowsRate;
    auto shell = std::make_unique<CBrimoral_TarsisPlugin>(nullptr);
    gNextEffectLatency = 0;
    gNextEffectLatencyFollowsRate = false;
    return shell;
}

CTestEffect* testEffectOf(CBrimoral_TarsisPlugin& shell)
{
    // The cast is unchecked: the shell must have been built around a CTestEffect.
    return static_cast<CTestEffect*>(shell.getEffect());
}

StereoSignal run(CBrimoral_TarsisPlugin& shell, const StereoSignal& input, int blockSize, float tempo)
{
    StereoSignal output(input.frames());
    // The bus takes pointers to non-const samples, so it gets a copy and the caller's signal stays
    // as it was.
    StereoSignal in = input;
    for (size_t at = 0; at < input.frames(); at += static_cast<size_t>(blockSize)) {
        // 1200 frames in blocks of 512 run as 512, 512 and 176. blockSize must be positive, or the
        // loop would not advance.
        const int frames =
            static_cast<int>(std::min<size_t>(static_cast<size_t>(blockSize), input.frames() - at));
        float* inputs[2] = {in.left.data() + at, in.right.data() + at};
        float* outputs[2] = {output.left.data() + at, output.right.data() + at};
        Tarsis::AudioBusInformation buses(inputs, 1, outputs, 1, frames);
        buses.hostTime.tempo = tempo;
        shell.processAudio(buses);
    }
    return output;
}

size_t peakIndex(const std::vector<float>& channel)
{
    size_t best = 0;
    for (size_t i = 0; i < channel.size(); ++i) {
        // The strict comparison keeps the first of several equal peaks; an empty or silent channel
        // gives 0.
        if (std::fabs(channel[i]) > std::fabs(channel[best])) {
            best = i;
        }
    }
    return best;
}

float absMax(const std::vector<float>& channel, size_t from, size_t to)
{
    float largest = 0.0f;
    for (size_t i = from; i < std::min(to, channel.size()); ++i) {
        largest = std::max(largest, std::fabs(channel[i]));
    }
    return largest;
}

void setParameter(CBrimoral_TarsisPlugin& shell, const char* id, float value)
{
    Tarsis::ParameterProperty* parameter = shell.getParameterProperty(id);
    if (parameter) {
        parameter->setValue(value);
    }
}

float parameterValue(CBrimoral_TarsisPlugin& shell, const char* id)
{
    Tarsis::ParameterProperty* parameter = shell.getParameterProperty(id);
    // NAN compares unequal to everything, so an expectation on an unknown ID fails instead of
    // matching by chance.
    return parameter ? parameter->getCurrentValue() : NAN;
}

std::string scratchFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "scratch" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

bool saveWindowImage(const Meruv::CHeadlessFrame& window, const std::string& path)
{
    const int width = int(window.getWindowWidth());
    const int height = int(window.getWindowHeight());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || width <= 0 || height <= 0) {
        if (file) {
            std::fclose(file);
        }
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(width) * 3u);
    // Volatile because it is changed after setjmp: a plain local could be indeterminate after a
    // longjmp.
    volatile bool written = false;
    // With no error callback set, libpng reports a failure by jumping back here with a non-zero
    // value, which skips the writing and goes on to the cleanup. The row buffer is created before
    // this point, so the jump passes over no vector's destructor.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Meruv::CColor pixel = window.windowPixel(x, y);
                row[size_t(x) * 3u + 0] = pixel.red;
                row[size_t(x) * 3u + 1] = pixel.green;
                row[size_t(x) * 3u + 2] = pixel.blue;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    std::fclose(file);
    return written;
}

}   // namespace ShellTest
