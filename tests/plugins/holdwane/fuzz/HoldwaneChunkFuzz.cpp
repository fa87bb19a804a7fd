// Fuzzes the Holdwane effect's chunk reader. The input is a list of entries (a byte choosing the
// name, two bytes of length, the bytes), so the fuzzer works on the sequencer and envelope records
// rather than on the zlib layer; they are packed as a settings blob and read as a host chunk or a
// preset. The effect must survive any of it and still process finite audio.
#include "CFXHoldwane.h"
#include "CSettingStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char* const kNames[] = {"PP_DATA",       "StepSequencer", "SpeedEnvelope", "PitchEnvelope",
                              "Misc1Envelope", "Misc2Envelope", "Misc3Envelope", "Misc4Envelope",
                              "RecordSize",    "ActiveTab"};
constexpr size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Holdwane::CFXHoldwane> effect = [] {
        auto made = std::make_unique<Holdwane::CFXHoldwane>();
        made->setSampleRate(44100.0f);
        made->setBlockSize(64);
        return made;
    }();
    if (size == 0) {
        return 0;
    }
    const uint8_t flags = data[0];
    size_t at = 1;
    CSettingStore store;
    while (at + 3 <= size) {
        const char* name = kNames[data[at] % kNameCount];
        const size_t wanted = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
        at += 3;
        const size_t length = wanted < size - at ? wanted : size - at;
        store.addData(name, data + at, static_cast<long>(length));
        at += length;
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    std::vector<char> bytes(blob, blob + length);

    const bool preset = (flags & 1) != 0;
    if (preset) {
        effect->beginSetPreset();
    }
    effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), static_cast<long>(bytes.size()));
    if (preset) {
        effect->endSetPreset();
    }

    float left[64] = {}, right[64] = {};
    left[0] = right[0] = 1.0f;
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    time.playing = (flags & 2) != 0;
    time.tempo = 120.0f;
    effect->getParameterProperty(Holdwane::kFreeze)->setValue((flags & 4) != 0 ? 1.0f : 0.0f);
    for (int block = 0; block < 4; ++block) {
        effect->process(channels, channels, time, 64);
        time.samplePosition += 64;
        for (float v : left) {
            if (!std::isfinite(v)) {
                std::abort();
            }
        }
    }
    return 0;
}
