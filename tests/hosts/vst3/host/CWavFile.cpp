// RIFF/WAVE reading and writing.
#include "CWavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace TarsisTestHost {

namespace {

// Unpacks a WAVE file into one float vector per channel, and packs such vectors back into a 32-bit
// float file. Reading loads the whole file into memory, walks its chunks to find the format and
// the samples, and converts only after both have been checked. Writing builds the complete file in
// a byte vector before the disk is touched. The small helpers take header fields apart byte by
// byte, so those fields depend on neither the host's byte order nor alignment. Channels are
// replaced only once all checks have passed, while sampleRate is assigned during the chunk walk.
uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}

void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

}   // namespace

bool CWavFile::read(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return false;
    }
    uint16_t format = 0, channelCount = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le32(&bytes[at + 4]);
        // The loop condition guarantees at + 8 <= bytes.size(), so this subtraction cannot wrap.
        // Past this check the whole chunk body lies inside the buffer, which the reads through
        // body and data rely on.
        if (size > bytes.size() - at - 8) {
            error = "chunk larger than the file";
            return false;
        }
        const unsigned char* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            format = le16(body);
            channelCount = le16(body + 2);
            sampleRate = le32(body + 4);
            bits = le16(body + 14);
            // The sub-format word occupies body bytes 24 and 25, hence the minimum of 26.
            if (format == 0xFFFE && size >= 26) {
                format = le16(body + 24);   // WAVE_FORMAT_EXTENSIBLE: the sub-format's first word
            }
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 advances
        // by 8 + 5 + 1 = 14. If the last pad byte is absent, at ends just past the buffer and the
        // loop stops.
        at += 8 + size + (size & 1);
    }
    // Limiting bits to 16, 24 or 32 also keeps bytesPerSample non-zero for the division below.
    const bool supported =
        (format == 1 && (bits == 16 || bits == 24 || bits == 32)) || (format == 3 && bits == 32);
    if (data == nullptr || channelCount == 0 || !supported) {
        error = "unsupported or incomplete WAVE file";
        return false;
    }
    const std::size_t bytesPerSample = bits / 8;
    // Rounding down drops an incomplete last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames.
    const std::size_t frameCount = dataSize / (bytesPerSample * channelCount);
    channels.assign(channelCount, std::vector<float>(frameCount));
    for (std::size_t f = 0; f < frameCount; ++f) {
        for (std::size_t c = 0; c < channelCount; ++c) {
            const unsigned char* p = data + (f * channelCount + c) * bytesPerSample;
            float value = 0.0f;
            if (format == 3) {
                std::memcpy(&value, p, 4);
            } else if (bits == 16) {
                value = static_cast<int16_t>(le16(p)) / 32768.0f;
            } else if (bits == 24) {
                // The three bytes go into the top of the word so that the sample's sign bit
                // becomes bit 31. Bytes 00 00 80 become 0x80000000, which divides to -1.0.
                const int32_t v =
                    static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
                value = static_cast<float>(v / 2147483648.0);
            } else {
                value = static_cast<float>(static_cast<int32_t>(le32(p)) / 2147483648.0);
            }
            channels[c][f] = value;
        }
    }
    return true;
}

bool CWavFile::write(const std::string& path, std::string& error) const
{
    const auto channelCount = static_cast<uint16_t>(channels.size());
    // frames() is the length of the first channel, so the other channels must be at least that
    // long for the loop below.
    const std::size_t dataSize = frames() * channelCount * 4;
    std::vector<unsigned char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One stereo frame adds 8, giving 44.
    put32(out, static_cast<uint32_t>(36 + dataSize));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 3);
    put16(out, channelCount);
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate) * channelCount * 4);
    put16(out, static_cast<uint16_t>(channelCount * 4));
    put16(out, 32);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, static_cast<uint32_t>(dataSize));
    for (std::size_t f = 0; f < frames(); ++f) {
        for (const auto& channel : channels) {
            uint32_t word = 0;
            std::memcpy(&word, &channel[f], 4);
            put32(out, word);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open is caught here too, because the stream stays in its failed state through the
    // write.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}   // namespace TarsisTestHost
