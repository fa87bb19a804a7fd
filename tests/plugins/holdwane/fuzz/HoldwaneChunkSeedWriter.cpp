// Writes a starting input for the Holdwane chunk fuzzer: the entries of an effect with an edited
// pattern and envelopes, laid out as the fuzzer reads its input.
// Usage: HoldwaneChunkSeedWriter <folder>
#include "CFXHoldwane.h"
#include "CSettingStore.h"

#include <cstdio>
#include <string>
#include <vector>

// Saves the chunk of an effect whose pattern and envelopes have been edited, splits it into named
// entries through a setting store, and writes them again in the fuzzer's input layout. That layout
// is one flag byte, then for each entry a name index, a length with the low byte first, and the
// data. The edits must come before the chunk is taken. The exit code is 2 for wrong usage and 1
// when the file can't be written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Holdwane::CFXHoldwane effect;
    effect.getSequencerInfo()->freezeSteps[3] = 1;
    effect.getSequencerInfo()->resetSteps[5] = 1;
    effect.getEngine()->getEnvelope(2)->addPoint(0, {0, 250.0, 0.5f, 3.0f, 0});
    effect.getEngine()->getStepEnvelope(1)->setStepValue(4, -0.5f);
    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    CSettingStore store;
    store.setSettings(chunk, length);

    // The leading 0 is the flag byte: plain host chunk, not playing, Freeze at 0.
    std::vector<unsigned char> seed{0};
    // The order must match the fuzzer's name table, because just the index is stored.
    const char* names[] = {"PP_DATA",       "StepSequencer", "SpeedEnvelope",
                           "PitchEnvelope", "Misc1Envelope", "Misc2Envelope",
                           "Misc3Envelope", "Misc4Envelope", "RecordSize"};
    for (unsigned char index = 0; index < sizeof(names) / sizeof(names[0]); ++index) {
        void* data = nullptr;
        long size = 0;
        store.getData(names[index], &data, size);
        // The length field has two bytes, so longer data is cut. A size of 300 is stored as 0x2c,
        // 0x01.
        const long stored = size > 0xffff ? 0xffff : size;
        seed.push_back(index);
        seed.push_back(static_cast<unsigned char>(stored & 0xff));
        seed.push_back(static_cast<unsigned char>(stored >> 8));
        const auto* bytes = static_cast<const unsigned char*>(data);
        seed.insert(seed.end(), bytes, bytes + stored);
    }
    FILE* file = std::fopen((std::string(argv[1]) + "/edited").c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
    // fclose comes first in the condition so that the file is closed even after a short write, and
    // a failed final flush counts as an error.
    return std::fclose(file) == 0 && written ? 0 : 1;
}
