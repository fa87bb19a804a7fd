// MD5 as RFC 1321 describes it: four rounds of sixteen steps over each 64-byte block.
#include "qAudioMD5.h"

#include <algorithm>
#include <cstring>

namespace qAudio {

namespace {

// Digests a message of any length in 64-byte blocks. Update gathers bytes in mBuffer and runs
// Transform each time it fills; mBitCount gives both the message length and the fill position.
// Finalize pads by calling Update itself, writes out the four state words low byte first and calls
// Init for the next message.
inline uint32_t rotateLeft(uint32_t x, int bits)
{
    return (x << bits) | (x >> (32 - bits));
}

inline uint32_t readLittleEndian(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline void writeLittleEndian(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

// The per-step shifts of each round and the sine table T[i] = floor(2^32 |sin(i + 1)|).
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

}   // namespace

void md5::Init()
{
    mState[0] = 0x67452301;
    mState[1] = 0xefcdab89;
    mState[2] = 0x98badcfe;
    mState[3] = 0x10325476;
    mBitCount = 0;
    std::memset(mBuffer, 0, sizeof(mBuffer));
}

void md5::Transform(const unsigned char block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = readLittleEndian(block + 4 * i);
    }
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t mixed;
        int word;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (b & d) | (c & ~d);
            // Each round reads all sixteen words once in its own order: here steps 16, 17 and 18
            // take words 1, 6 and 11.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const uint32_t sum = a + mixed + kSines[step] + words[word];
        // The four values shift by one place, so a, d and c must take their old neighbours before
        // b changes.
        a = d;
        d = c;
        c = b;
        b = b + rotateLeft(sum, kShifts[round][step % 4]);
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}

void md5::Update(const void* data, size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || length == 0) {
        return;
    }
    // The fill position is taken before the count grows: 560 bits are 70 bytes, so 6 bytes are
    // waiting in the buffer.
    size_t used = size_t((mBitCount / 8) % 64);
    mBitCount += uint64_t(length) * 8;
    while (length > 0) {
        // With 60 bytes waiting and 10 new ones, 4 complete the block and the other 6 start the
        // next.
        const size_t taken = std::min(length, 64 - used);
        std::memcpy(mBuffer + used, bytes, taken);
        used += taken;
        bytes += taken;
        length -= taken;
        if (used == 64) {
            Transform(mBuffer);
            used = 0;
        }
    }
}

void md5::Finalize(unsigned char digest[kDigestLength])
{
    // A one bit, zeros up to 56 bytes of the last block, then the message length in bits.
    unsigned char lengthBytes[8];
    // Saved first because the padding passes through Update, which would add to mBitCount.
    const uint64_t bits = mBitCount;
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    const size_t used = size_t((bits / 8) % 64);
    // Leaves exactly 8 bytes for the length. With 3 bytes used, 53 are added; with 60 used the
    // length no longer fits, so 60 are added and it ends the next block. The result lies between 1
    // and 64, which pad can hold.
    const size_t padding = used < 56 ? 56 - used : 120 - used;
    unsigned char pad[64] = {0x80};
    Update(pad, padding);
    Update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        writeLittleEndian(digest + 4 * i, mState[i]);
    }
    Init();
}

void MD5String(const char* text, char* digest)
{
    if (!digest) {
        return;
    }
    md5 state;
    if (text) {
        state.Update(text, std::strlen(text));
    }
    // Writes 16 raw bytes without a terminating zero, and zeros may occur among them, so digest is
    // not a C string.
    state.Finalize(reinterpret_cast<unsigned char*>(digest));
}

}   // namespace qAudio
