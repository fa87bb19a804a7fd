// Writes starting inputs for the WAVE reader fuzzer: small files in each depth and chunk order.
// Usage: WavSampleSeedWriter <folder>
#include "../WaveFixture.h"

#include <cstdio>
#include <string>

namespace {

// Writes a set of small WAVE files into the folder named on the command line, each built in memory
// by a WaveFixture chain and saved by write(). The first failure skips the remaining files and
// makes the program return 1.
bool write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the condition so that it also happens after a short write. Its result
    // counts because buffered bytes may only fail to reach the disk here.
    return std::fclose(file) == 0 && written;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    using PlatterineTest::WaveFixture;
    const std::string folder = argv[1];
    const std::vector<int16_t> frames = {0, 1000, -1000, 2000, 3000, -3000, 32767, -32768};
    bool ok = true;
    ok = ok && write(folder + "/stereo16.wav",
                     WaveFixture().format(2, 44100, 16).sampler(1, 2).data16(frames).bytes());
    // The loop end of 9 lies beyond the four stereo frames in the data.
    ok = ok && write(folder + "/smpl-after-data.wav",
                     WaveFixture().format(2, 44100, 16).data16(frames).sampler(0, 9).bytes());
    ok = ok && write(folder + "/mono8.wav",
                     WaveFixture().format(1, 22050, 8).dataBytes({0, 128, 255, 7}, 4).bytes());
    // Block alignment 8 instead of the packed 6, so the eight bytes make one frame.
    ok = ok && write(folder + "/float24.wav",
                     WaveFixture().format(2, 48000, 24, 8).dataBytes({0, 0, 0, 63, 0, 0, 0, 191}, 8).bytes());
    ok = ok && write(folder + "/list.wav", WaveFixture()
                                               .format(2, 96000, 32)
                                               .chunk("LIST", {1, 2, 3})
                                               .dataBytes({0, 0, 128, 63, 0, 0, 128, 191}, 8)
                                               .bytes());
    return ok ? 0 : 1;
}
