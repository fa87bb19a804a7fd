// The RIFF/WAVE reader of the record simulator's loops.
#pragma once

#include "ISample.h"

#include <memory>
#include <vector>

namespace Platterine {

// Reads 8-, 16-, 24- and 32-bit (float) PCM with the first loop of a "smpl" chunk, wherever that
// chunk lies. Every channel's frames sit in a zero-filled allocation with 256 silent floats before
// and after them; a file of fewer than two channels gets one buffer that both channel pointers
// share, so getData() always holds a left and a right pointer once data was read.
//
// Stored lengths are trusted only as far as the stream delivers, and a format that cannot be read
// safely (no channels, a block align of 0 or too small for its channels and bits, an "fmt " shorter
// than 16 bytes, a rate of 0) is refused before anything is allocated.
class CWavSample : public libFX::ISample
{
public:
    static constexpr const char* kFormatNotSupported = "Format is not supported";
    static constexpr const char* kUnexpectedEnd = "unexpected end of file";
    static constexpr const char* kFormatChunkMissing = "Format chunk missing";
    static constexpr int kGuardFloats = 256;

    CWavSample();
    ~CWavSample() override;

    // 1 when the file was read (a truncated chunk header at its end still counts, with
    // kUnexpectedEnd as the last error), 0 on failure with the reason as the last error.
    int loadFromStream(libFX::IDataStream* stream) override;

    const char* getLastError() const { return mLastError; }
    // The "fmt " chunk as read: its 8-byte header, then its data; empty before one was read.
    const std::vector<unsigned char>& getFormatChunk() const { return mFormatChunk; }
    // How many distinct channel buffers the sample holds (0, 1 or 2).
    int getChannelBufferCount() const { return mBuffers[1] ? 2 : (mBuffers[0] ? 1 : 0); }

private:
    int read(libFX::IDataStream* stream);
    bool readFormat(libFX::IDataStream* stream, uint32_t length);
    bool readData(libFX::IDataStream* stream, uint32_t length);
    bool readSampler(libFX::IDataStream* stream, uint32_t length);
    // Reads length bytes into bytes; false (kUnexpectedEnd) when the stream holds fewer.
    bool readChunkBytes(libFX::IDataStream* stream, uint32_t length, std::vector<unsigned char>& bytes);
    void freeChannels();

    std::vector<unsigned char> mFormatChunk;
    const char* mLastError = nullptr;
    std::unique_ptr<float[]> mBuffers[2];
    float* mChannels[2] = {nullptr, nullptr};
};

}   // namespace Platterine
