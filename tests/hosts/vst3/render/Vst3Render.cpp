// Renders a WAV file (or a generated sine) through the first plug-in class of
// any VST 3 bundle, for listening and for benchmarks.
//
//   tarsis_vst3_render <bundle.vst3> <input.wav | sine:HZ:SECONDS> <output.wav>
//                      [--block N] [--set "Parameter title=normalised value"]...
#include "CVst3Plugin.h"
#include "CWavFile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

using namespace TarsisTestHost;

namespace {

// Runs the steps of one offline render in order: parse the options, obtain the input, load the
// bundle, queue the parameter settings, process block by block, and write a stereo file. Any
// problem ends the run through this helper, whose return value becomes the exit code. The output
// file is opened only after every block has succeeded, so a failed render leaves an existing file
// untouched. Only the block loop is timed, so loading and file access do not count towards the
// reported speed.
int fail(const std::string& message)
{
    std::fprintf(stderr, "tarsis_vst3_render: %s\n", message.c_str());
    return 1;
}

// Uses the sample rate already in wav, so "sine:440:2" at the default 44100 gives 88200 frames,
// the same in both channels. The one-hour limit bounds the allocation.
bool makeSine(const std::string& request, CWavFile& wav)
{
    double hz = 0.0, seconds = 0.0;
    if (std::sscanf(request.c_str(), "sine:%lf:%lf", &hz, &seconds) != 2 || hz <= 0.0 || seconds <= 0.0 ||
        seconds > 3600.0) {
        return false;
    }
    const auto frames = static_cast<std::size_t>(seconds * wav.sampleRate);
    wav.channels.assign(2, std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / wav.sampleRate));
        wav.channels[0][i] = wav.channels[1][i] = v;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        return fail("usage: tarsis_vst3_render <bundle> <input.wav|sine:HZ:SECONDS> <output.wav> [--block N] "
                    "[--set \"title=value\"]...");
    }
    int32 block = 512;
    std::vector<std::pair<std::string, double>> settings;
    for (int i = 4; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--block") == 0) {
            block = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--set") == 0) {
            const std::string setting = argv[i + 1];
            // Splitting at the last equals sign lets a title contain one: "A=B=0.5" sets "A=B" to
            // 0.5.
            const std::size_t equals = setting.rfind('=');
            if (equals == std::string::npos) {
                return fail("--set needs title=value");
            }
            settings.emplace_back(setting.substr(0, equals), std::atof(setting.c_str() + equals + 1));
        } else {
            return fail(std::string("unknown option ") + argv[i]);
        }
    }
    // std::atoi gives 0 for text that is not a number, so that is refused here too. A block of 0
    // would keep the render loop from advancing.
    if (block <= 0 || block > 65536) {
        return fail("block size out of range");
    }

    CWavFile input;
    std::string error;
    // Both arms are negated, so true means failure. makeSine never touches error, and an empty
    // error therefore selects the sine message.
    if (std::strncmp(argv[2], "sine:", 5) == 0 ? !makeSine(argv[2], input) : !input.read(argv[2], error)) {
        return fail(error.empty() ? "bad sine: use sine:HZ:SECONDS" : error);
    }

    // Declared before plugin and so destroyed after it: the module object outlives the instance
    // made from it.
    CVst3Module module(argv[1]);
    if (!module.isLoaded()) {
        return fail(module.error());
    }
    Steinberg::PClassInfo info{};
    if (module.factory()->getClassInfo(0, &info) != kResultOk) {
        return fail("the bundle registers no class");
    }
    // The class ID is 16 raw bytes that may include zeros, so the length is given explicitly.
    CVst3Plugin plugin(module, std::string(info.cid, 16));
    if (!plugin.isValid() || plugin.initialize() != kResultOk) {
        return fail("cannot create or initialise the plug-in");
    }
    plugin.setup(input.sampleRate, block);
    plugin.setActive(true);

    CParameterChanges changes;
    for (const auto& [title, value] : settings) {
        // The signed 64-bit type holds every 32-bit parameter ID and still leaves negative values
        // to mean "not found".
        const int64_t tag = plugin.findParameter(title);
        if (tag < 0) {
            return fail("no parameter titled " + title);
        }
        changes.add(static_cast<ParamID>(tag), 0, value);
    }

    const std::size_t frames = input.frames();
    const bool mono = input.channels.size() == 1;
    CWavFile output;
    output.sampleRate = input.sampleRate;
    output.channels.assign(2, std::vector<float>(frames));
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < frames; at += static_cast<std::size_t>(block)) {
        // The last block may be shorter: 1000 frames with a block of 512 run as 512 and then 488.
        const auto n =
            static_cast<int32>(std::min<std::size_t>(static_cast<std::size_t>(block), frames - at));
        // A mono input feeds the same samples to both pointers, and process is told there is one
        // channel. With more than two channels, only the first two are used.
        float* in[2] = {input.channels[0].data() + at, input.channels[mono ? 0 : 1].data() + at};
        float* out[2] = {output.channels[0].data() + at, output.channels[1].data() + at};
        // The settings go in with the first block only, so they are not sent again later.
        if (plugin.process(in, out, n, at == 0 ? &changes : nullptr, nullptr, mono ? 1 : 2) != kResultOk) {
            return fail("process refused a block");
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    plugin.setActive(false);
    if (!output.write(argv[3], error)) {
        return fail(error);
    }
    // The speed is audio time over elapsed time: 441000 frames at 44100 Hz in 0.5 s print as
    // 20.0x.
    std::printf("rendered %zu frames through %s in %.3f s (%.1fx real time)\n", frames, info.name, seconds,
                seconds > 0.0 ? frames / input.sampleRate / seconds : 0.0);
    return 0;
}
