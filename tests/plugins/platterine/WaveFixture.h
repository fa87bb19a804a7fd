// Builds RIFF/WAVE bytes chunk by chunk for the reader's tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PlatterineTest {

// Appends chunks to one byte buffer in the order of the calls, so a test picks the chunk order by
// the order in which it chains them. Each builder method returns the same object, and bytes() ends
// the chain with a copy whose RIFF size is filled in. Lengths, alignment and padding can be set to
// disagree with the content, which allows malformed files too.
class WaveFixture
{
public:
    // "RIFF", its size (filled in by bytes() unless riffSize is given) and "WAVE".
    explicit WaveFixture(const char* riff = "RIFF", const char* form = "WAVE")
    {
        tag(riff);
        u32(0);
        tag(form);
    }

    WaveFixture& format(int channels, int rate, int bits, int blockAlign = -1, int formatLength = 16)
    {
        if (blockAlign < 0) {
            // Derived as whole bytes per frame: 2 channels of 16 bits give 4. An explicit value
            // may contradict this, such as 8 for 24-bit stereo.
            blockAlign = channels * bits / 8;
        }
        tag("fmt ");
        u32(uint32_t(formatLength));
        const size_t start = mBytes.size();
        // Format tag 3 is IEEE float and 1 is PCM, so 32 bits here means float samples.
        u16(bits == 32 ? 3 : 1);
        u16(uint16_t(channels));
        u32(uint32_t(rate));
        u32(uint32_t(rate * blockAlign));
        u16(uint16_t(blockAlign));
        u16(uint16_t(bits));
        // The fields above take 16 bytes. A longer format length is filled with zeros, a shorter
        // one cuts fields off.
        mBytes.resize(start + size_t(formatLength), 0);
        return *this;
    }

    // 16-bit frames: samples interleaved as the channels come.
    WaveFixture& data16(const std::vector<int16_t>& samples)
    {
        tag("data");
        u32(uint32_t(samples.size() * 2));
        for (int16_t s : samples) {
            u16(uint16_t(s));
        }
        return *this;
    }

    // The stored length is written as given, even if it differs from the number of bytes, and no
    // pad byte follows odd data.
    WaveFixture& dataBytes(const std::vector<uint8_t>& bytes, uint32_t storedLength)
    {
        tag("data");
        u32(storedLength);
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    // One loop, its end inclusive as samplers store it.
    WaveFixture& sampler(uint32_t start, uint32_t endInclusive, uint32_t loops = 1)
    {
        tag("smpl");
        // Nine header words (36 bytes) and one loop record of six words (24 bytes). The loops
        // argument changes only the stored count; one record is written whatever it says.
        u32(60);
        for (int i = 0; i < 7; ++i) {
            u32(0);
        }
        u32(loops);
        u32(0);
        u32(0);   // cue point id
        u32(0);   // forward
        u32(start);
        u32(endInclusive);
        u32(0);
        u32(0);
        return *this;
    }

    WaveFixture& chunk(const char* name, const std::vector<uint8_t>& content, bool withPad = true)
    {
        tag(name);
        // The size leaves out the pad byte: three bytes of content store 3 but take up four.
        u32(uint32_t(content.size()));
        mBytes.insert(mBytes.end(), content.begin(), content.end());
        if (withPad && (content.size() & 1)) {
            mBytes.push_back(0);
        }
        return *this;
    }

    WaveFixture& raw(const std::vector<uint8_t>& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out = mBytes;
        // The RIFF size does not count the tag and the size field itself, hence 8 less than the
        // whole file.
        const auto size = uint32_t(out.size() - 8);
        std::memcpy(out.data() + 4, &size, 4);
        return out;
    }

private:
    void tag(const char* name)
    {
        for (int i = 0; i < 4; ++i) {
            mBytes.push_back(uint8_t(name[i]));
        }
    }
    void u16(uint16_t v)
    {
        mBytes.push_back(uint8_t(v));
        mBytes.push_back(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }

    std::vector<uint8_t> mBytes;
};

}   // namespace PlatterineTest
