// MD5 digests against the test suite of RFC 1321, and the same digest however the bytes arrive.
#include "qAudioMD5.h"
#include "qAudioString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Digests are raw bytes that may contain NUL, so the loop counts them instead of looking for a
// terminator. The cast to unsigned char matters: a negative char would widen to something like
// ffffffd4, and the two-digit buffer would keep "ff".
std::string hex(const char* digest)
{
    std::string text;
    char pair[3];
    for (int i = 0; i < qAudio::md5::kDigestLength; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned char>(digest[i]));
        text += pair;
    }
    return text;
}

}   // namespace

TEST(qAudioMD5Test, DigestsOfTheRfcTestSuite)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char digest[16];
        qAudio::MD5String(c.text, digest);
        EXPECT_EQ(hex(digest), c.digest);
        char fromString[16];
        qAudio::String(std::string(c.text)).getMD5(fromString);
        EXPECT_EQ(hex(fromString), c.digest);
    }
    char digest[16];
    // Null is hashed like the empty text, so the digest equals the one in the table's first row.
    qAudio::MD5String(nullptr, digest);
    EXPECT_EQ(hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(qAudioMD5Test, PiecesAroundTheBlockEdgesGiveTheWholeDigest)
{
    // 55, 56 and 64 bytes put the length into the same or the next padding block.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 200u}) {
        // Padding adds at least one marker byte and eight length bytes. 55 + 9 = 64 still fits one
        // block; 56 + 9 = 65 needs a second.
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        for (size_t i = 0; i < length; ++i) {
            // Changing letters make a lost or misplaced piece alter the digest, and none of them
            // is a NUL, at which MD5String would stop.
            text[i] = char('a' + i % 26);
        }
        char whole[16];
        qAudio::MD5String(text.c_str(), whole);
        for (size_t piece : {1u, 7u, 64u}) {
            // A fresh state for each piece size, so no bytes from the previous round enter the
            // digest.
            qAudio::md5 state;
            for (size_t at = 0; at < length; at += piece) {
                // The last piece may be shorter: 200 bytes in pieces of 64 arrive as 64, 64, 64
                // and 8.
                state.Update(text.data() + at, std::min(piece, length - at));
            }
            unsigned char pieces[16];
            state.Finalize(pieces);
            EXPECT_EQ(hex(reinterpret_cast<char*>(pieces)), hex(whole)) << piece;
        }
    }
}
