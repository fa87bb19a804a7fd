// RIFF/WAVE bytes of a loop, little-endian, chunk by chunk.
#include "WaveFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace PlatterineLoops {

namespace {

void put16(std::vector<unsigned char>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& bytes, uint32_t value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

void putTag(std::vector<unsigned char>& bytes, const char* tag)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(tag[i]));
    }
}

int16_t toPcm(double sample)
{
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
}

void putFormat(std::vector<unsigned char>& bytes)
{
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1);   // PCM
    put16(bytes, 2);   // channels
    put32(bytes, kRate);
    put32(bytes, kRate * 4);   // bytes per second
    put16(bytes, 4);           // block align
    put16(bytes, 16);          // bits per sample
}

void putData(std::vector<unsigned char>& bytes, const Loop& loop)
{
    putTag(bytes, "data");
    put32(bytes, uint32_t(loop.left.size() * 4));
    for (size_t i = 0; i < loop.left.size(); ++i) {
        put16(bytes, uint16_t(toPcm(loop.left[i])));
        put16(bytes, uint16_t(toPcm(loop.right[i])));
    }
}

// The sampler chunk: nine header words, then one forward loop of six words.
void putSampler(std::vector<unsigned char>& bytes, const Loop& loop)
{
    putTag(bytes, "smpl");
    put32(bytes, 36 + 24);
    put32(bytes, 0);                     // manufacturer
    put32(bytes, 0);                     // product
    put32(bytes, 1000000000u / kRate);   // sample period in nanoseconds
    put32(bytes, 60);                    // unity note
    put32(bytes, 0);                     // pitch fraction
    put32(bytes, 0);                     // SMPTE format
    put32(bytes, 0);                     // SMPTE offset
    put32(bytes, 1);                     // loop count
    put32(bytes, 0);                     // sampler data
    put32(bytes, 0);                     // cue point id
    put32(bytes, 0);                     // forward loop
    put32(bytes, uint32_t(loop.loopStart));
    put32(bytes, uint32_t(loop.loopEndInclusive));
    put32(bytes, 0);   // fraction
    put32(bytes, 0);   // play count: endless
}

}   // namespace

std::vector<unsigned char> waveFileOf(const Loop& loop)
{
    std::vector<unsigned char> bytes;
    putTag(bytes, "RIFF");
    put32(bytes, 0);   // the RIFF size, set below
    putTag(bytes, "WAVE");
    putFormat(bytes);
    if (loop.isSmplAfterData) {
        putData(bytes, loop);
        putSampler(bytes, loop);
    } else {
        putSampler(bytes, loop);
        putData(bytes, loop);
    }
    const auto riffSize = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) {
        bytes[size_t(4 + i)] = static_cast<unsigned char>(riffSize >> (8 * i));
    }
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}   // namespace PlatterineLoops
