// Fuzzes the WAVE reader with whole files: any bytes must load or fail cleanly, and what loads must
// be readable end to end (channel buffers, frames, loop).
#include "CWavSample.h"
#include "wavStream.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platterine::CWavSample sample;
    Platterine::wavStream stream(data, size);
    sample.loadFromStream(&stream);
    float** channels = sample.getData();
    if (channels != nullptr) {
        // Every sample is finite (a sum could overflow on huge but finite float samples).
        for (int i = 0; i < sample.getSampleFrames(); ++i) {
            if (!std::isfinite(channels[0][i]) || !std::isfinite(channels[1][i])) {
                std::abort();
            }
        }
    }
    const libFX::ISample::CLoopInformation loop = sample.getLoopInfo();
    if (loop.valid && loop.start > loop.end) {
        std::abort();
    }
    return 0;
}
