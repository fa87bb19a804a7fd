// Chunk by chunk through a RIFF/WAVE stream: format, sample data and the sampler's loop.
#include "CWavSample.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace Platterine {

namespace {

// Puts the bytes together in little-endian order on any machine. Each is widened to unsigned
// first, because shifting a promoted int by 24 could run into its sign bit.
uint32_t readU32(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t readU16(const unsigned char* at)
{
    return uint16_t(at[0] | at[1] << 8);
}

// Compares exactly four bytes, so a shorter name needs its padding, as the space in "fmt " shows.
bool isTag(const unsigned char* at, const char* tag)
{
    return std::memcmp(at, tag, 4) == 0;
}

// Bytes the stream still holds after its position.
long long bytesLeft(libFX::IDataStream* stream)
{
    // The size is found by seeking to the end, so the old position has to be restored before the
    // caller reads on.
    const long long position = stream->seek(0, libFX::IDataStream::kFromCurrent);
    const long long size = stream->seek(0, libFX::IDataStream::kBackFromEnd);
    stream->seek(position, libFX::IDataStream::kFromStart);
    return std::max(0LL, size - position);
}

// The fields of a PCM "fmt " chunk (offsets into its data).
struct Format
{
    int channels;
    uint32_t rate;
    int blockAlign;
    int bits;

    // The data must hold at least 16 bytes, as the last field read covers bytes 14 and 15;
    // readFormat() makes sure of it.
    static Format of(const unsigned char* data)
    {
        return {readU16(data + 2), readU32(data + 4), readU16(data + 12), readU16(data + 14)};
    }
    // The 24-bit layout with a block align of 8 holds 32-bit floats.
    bool isFloatIn24() const { return bits == 24 && blockAlign == 8; }
    // Bytes each read sample takes; 0 for depths that play as silence.
    int bytesPerSample() const
    {
        // This case has to come first: the general rule would give 3 bytes for 24 bits, and the
        // right channel would be read from the middle of a float.
        if (isFloatIn24()) {
            return 4;
        }
        return bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits / 8 : 0;
    }
};

float decode(const unsigned char* at, const Format& format)
{
    if (format.isFloatIn24() || format.bits == 32) {
        float value;
        // A copy, because the sample may lie at an address not aligned for a float.
        std::memcpy(&value, at, 4);
        return std::isfinite(value) ? value : 0.0f;   // no infinity or NaN reaches the engine
    }
    switch (format.bits) {
    case 8:
        // Eight-bit samples are unsigned with their centre at 128: 0 becomes -1, 128 becomes 0 and
        // 255 about 0.992.
        return (float(at[0]) - 128.0f) / 128.0f;
    case 16:
        return float(int16_t(readU16(at))) / 32767.0f;
    case 24: {
        // The three bytes go to the top of the word so that shifting back by 8 spreads the sign:
        // FF FF FF becomes -1, and 00 00 80 becomes -8388608, which plays as -1.0.
        const int32_t value =
            int32_t(uint32_t(at[0]) << 8 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 24) >> 8;
        return float(value) / 8388608.0f;
    }
    default:
        return 0.0f;
    }
}

}   // namespace

CWavSample::CWavSample() = default;

CWavSample::~CWavSample() = default;

void CWavSample::freeChannels()
{
    // The base object lets go of the data first, so at no point does it refer to freed buffers.
    setData(nullptr);
    mChannels[0] = mChannels[1] = nullptr;
    mBuffers[0].reset();
    mBuffers[1].reset();
}

int CWavSample::loadFromStream(libFX::IDataStream* stream)
{
    if (stream == nullptr) {
        return 0;
    }
    // Holds a reference of its own during the read, so the stream stays alive until the reader is
    // done; the caller's reference is left untouched.
    stream->addRef();
    const int result = read(stream);
    stream->releaseRef();
    return result;
}

bool CWavSample::readChunkBytes(libFX::IDataStream* stream, uint32_t length,
                                std::vector<unsigned char>& bytes)
{
    // Checked before allocating: a stored length never makes the reader take more than the stream has.
    if (static_cast<long long>(length) > bytesLeft(stream)) {
        mLastError = kUnexpectedEnd;
        return false;
    }
    bytes.resize(length);
    if (length > 0 && stream->read(bytes.data(), int(length)) != int(length)) {
        mLastError = kUnexpectedEnd;
        return false;
    }
    return true;
}

// Walks the chunks in file order and answers 1 unless the header is not RIFF/WAVE or a known chunk
// fails. Unknown chunks are skipped.
int CWavSample::read(libFX::IDataStream* stream)
{
    mLastError = nullptr;
    unsigned char riff[8];
    unsigned char form[4];
    if (stream->read(riff, 8) != 8 || !isTag(riff, "RIFF") || stream->read(form, 4) != 4 ||
        !isTag(form, "WAVE")) {
        mLastError = kFormatNotSupported;
        return 0;
    }
    // The stored size counts the four bytes of the form tag, which have been read already.
    long long remaining = static_cast<long long>(readU32(riff + 4)) - 4;
    while (!stream->eof()) {
        unsigned char header[8];
        if (stream->read(header, 8) != 8) {
            // Too few bytes for another chunk header end the walk, but the chunks loaded so far
            // stay and the result is still 1; only mLastError tells of it.
            mLastError = kUnexpectedEnd;
            break;
        }
        const uint32_t length = readU32(header + 4);
        bool isRead = true;
        if (isTag(header, "fmt ")) {
            isRead = readFormat(stream, length);
        } else if (isTag(header, "data")) {
            isRead = readData(stream, length);
        } else if (isTag(header, "smpl")) {
            isRead = readSampler(stream, length);
        } else {
            stream->seek(length, libFX::IDataStream::kFromCurrent);
        }
        if (!isRead) {
            return 0;
        }
        // Every chunk of odd length is followed by a pad byte.
        const long long padding = length & 1;
        if (padding) {
            stream->seek(padding, libFX::IDataStream::kFromCurrent);
        }
        // Counts the chunk's header, data and pad byte. A size field of 1036 leaves 1032; a format
        // chunk of 16 bytes takes 24 and a data chunk of 1000 takes 1008, which gives 0 and ends
        // the walk before any bytes appended to the file.
        remaining -= 8 + static_cast<long long>(length) + padding;
        if (remaining < 1) {
            break;
        }
    }
    return 1;
}

// Each failure clears mFormatChunk, so readData() cannot interpret samples by a format that was
// refused or by an older one.
bool CWavSample::readFormat(libFX::IDataStream* stream, uint32_t length)
{
    std::vector<unsigned char> data;
    if (!readChunkBytes(stream, length, data)) {
        mFormatChunk.clear();
        return false;
    }
    if (length < 16) {
        mFormatChunk.clear();
        mLastError = kFormatNotSupported;
        return false;
    }
    const Format format = Format::of(data.data());
    if (format.rate == 0) {
        mFormatChunk.clear();
        mLastError = kFormatNotSupported;
        return false;
    }
    // The chunk is kept as it stood in the file, with its tag and little-endian length in front,
    // which is why readData() finds the fields at offset 8.
    mFormatChunk.assign({'f', 'm', 't', ' '});
    for (int i = 0; i < 4; ++i) {
        mFormatChunk.push_back(static_cast<unsigned char>(length >> (8 * i)));
    }
    mFormatChunk.insert(mFormatChunk.end(), data.begin(), data.end());
    setBits(static_cast<signed char>(format.bits));
    setSampleRate(static_cast<float>(format.rate));
    setNumChannels(format.channels);
    return true;
}

// Needs the format chunk first. The format checks and the reading of the bytes come before
// freeChannels(), so a failure in them leaves the previous sample in place.
bool CWavSample::readData(libFX::IDataStream* stream, uint32_t length)
{
    if (mFormatChunk.size() < 8 + 16) {
        mLastError = kFormatChunkMissing;
        return false;
    }
    const Format format = Format::of(mFormatChunk.data() + 8);
    const int bytes = format.bytesPerSample();
    // Each frame must hold every sample it announces, so reading stays inside the frame.
    if (format.channels < 1 || format.blockAlign < 1 || format.blockAlign < format.channels * bytes) {
        mLastError = kFormatNotSupported;
        return false;
    }
    // The division drops an incomplete last frame: 1003 bytes at a block align of 4 give 250
    // frames.
    const long long frames = length / static_cast<uint32_t>(format.blockAlign);
    // Leaves room for both guards, so the frame count and the total length each fit an int.
    if (frames > INT_MAX - 2 * kGuardFloats) {
        mLastError = kFormatNotSupported;
        return false;
    }
    std::vector<unsigned char> data;
    if (!readChunkBytes(stream, length, data)) {
        return false;
    }
    freeChannels();
    const int bufferCount = format.channels < 2 ? 1 : 2;
    const size_t floats = static_cast<size_t>(frames) + 2 * kGuardFloats;
    for (int c = 0; c < bufferCount; ++c) {
        // The parentheses zero the whole buffer, guards included, so kGuardFloats zeros stand
        // before the first frame and after the last. A failed allocation gives null instead of an
        // exception.
        mBuffers[c].reset(new (std::nothrow) float[floats]());
        if (!mBuffers[c]) {
            freeChannels();
            mLastError = kFormatNotSupported;
            return false;
        }
    }
    mChannels[0] = mBuffers[0].get() + kGuardFloats;
    // With one channel both pointers share a buffer, so the right one is valid too. Ownership
    // stays with mBuffers; these pointers are never freed themselves.
    mChannels[1] = (bufferCount == 2 ? mBuffers[1].get() : mBuffers[0].get()) + kGuardFloats;
    if (bytes > 0) {
        // Only a stereo file has its right channel read; others repeat the left one there.
        const bool isStereo = format.channels == 2;
        for (long long i = 0; i < frames; ++i) {
            const unsigned char* frame = data.data() + i * format.blockAlign;
            mChannels[0][i] = decode(frame, format);
            if (bufferCount == 2) {
                mChannels[1][i] = isStereo ? decode(frame + bytes, format) : mChannels[0][i];
            }
        }
    }
    // The base object gets the channels only after they are filled.
    setData(mChannels);
    setSampleFrames(static_cast<int>(frames));
    return true;
}

bool CWavSample::readSampler(libFX::IDataStream* stream, uint32_t length)
{
    std::vector<unsigned char> data;
    if (!readChunkBytes(stream, length, data)) {
        return false;
    }
    // The loop count, then the first loop's start and (inclusive) end.
    if (length < 52 || readU32(data.data() + 28) == 0) {
        return true;
    }
    const long long start = readU32(data.data() + 44);
    // Adding 1 turns the inclusive end into an exclusive one: 0 to 999 becomes 0 to 1000, a loop
    // of 1000 frames. In 64 bits the largest stored value cannot wrap to 0.
    const long long end = static_cast<long long>(readU32(data.data() + 48)) + 1;
    CLoopInformation loop;
    // Reversed points are put in order: a start of 500 and a stored end of 99 give a loop from 100
    // to 500. Values beyond the int range are held at its maximum.
    loop.start = static_cast<int>(std::min<long long>(std::min(start, end), INT_MAX));
    loop.end = static_cast<int>(std::min<long long>(std::max(start, end), INT_MAX));
    loop.valid = true;
    setLoopInfo(loop);
    return true;
}

}   // namespace Platterine
