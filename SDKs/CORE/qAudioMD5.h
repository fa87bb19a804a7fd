// The MD5 message digest (RFC 1321) of bytes and of zero-terminated texts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qAudio {

// The algorithm's running state. Feed bytes with Update (any number of calls), then Finalize once
// for the 16 raw digest bytes; Finalize leaves the state as a fresh one, ready for the next message.
// Names identify things (a sample's file name); MD5 is no protection against a deliberate collision.
class md5
{
public:
    static constexpr int kDigestLength = 16;

    md5() { Init(); }

    void Init();
    void Update(const void* data, size_t length);
    void Finalize(unsigned char digest[kDigestLength]);

private:
    // One 64-byte block into the four state words.
    void Transform(const unsigned char block[64]);

    uint32_t mState[4];
    uint64_t mBitCount;
    unsigned char mBuffer[64];
};

// The 16 raw digest bytes of the zero-terminated text (null counts as the empty text).
void MD5String(const char* text, char* digest);

}   // namespace qAudio
