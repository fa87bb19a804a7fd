// The WAVE reader: formats and depths, the loop wherever its chunk lies, channel buffers, and a
// table of damaged files that must fail cleanly; the stream and the reference counts under it.
#include "CWavSample.h"
#include "WaveFixture.h"
#include "qAudioMD5.h"
#include "wavStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using Platterine::CWavSample;
using Platterine::wavStream;
using PlatterineTest::WaveFixture;

namespace {

// The stream is a local that is gone when this returns, so whatever the callers read from the
// sample afterwards must be the sample's own. The count is checked with EXPECT because ASSERT
// cannot be used in a function that returns a value.
int load(CWavSample& sample, const std::vector<uint8_t>& bytes)
{
    wavStream stream(bytes.data(), bytes.size());
    const int result = sample.loadFromStream(&stream);
    EXPECT_EQ(stream.getReferenceCount(), 1);   // every way out gives its reference back
    return result;
}

// Frame i holds 100 * i on the left and the negative on the right, so a value tells both its frame
// and its channel. Beyond 327 frames, 100 * i no longer fits in 16 bits.
std::vector<int16_t> stereoRamp(int frames)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(int16_t(100 * i));
        samples.push_back(int16_t(-100 * i));
    }
    return samples;
}

// The bytes come in the machine's order, which matches the little-endian samples of a WAVE file on
// a little-endian machine.
std::vector<uint8_t> bytesOf(float value)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

}   // namespace

TEST(CWavSampleTest, ReadsStereoSixteenBitWithItsLoopAndGuardedBuffers)
{
    CWavSample sample;
    ASSERT_EQ(
        load(sample, WaveFixture().format(2, 44100, 16).sampler(10, 89).data16(stereoRamp(100)).bytes()), 1);
    EXPECT_EQ(sample.getLastError(), nullptr);
    EXPECT_EQ(sample.getNumChannels(), 2);
    EXPECT_EQ(sample.getSampleRate(), 44100.0f);
    EXPECT_EQ(sample.getBits(), 16);
    EXPECT_EQ(sample.getSampleFrames(), 100);
    EXPECT_EQ(sample.getFormatChunk().size(), 24u);   // header and 16 bytes of data
    EXPECT_EQ(sample.getChannelBufferCount(), 2);
    float** data = sample.getData();
    ASSERT_NE(data, nullptr);
    // Samples are divided by 32767, so the highest 16-bit value becomes exactly 1. Frame 99 of the
    // ramp holds 100 * 99 = 9900.
    EXPECT_FLOAT_EQ(data[0][99], 9900.0f / 32767.0f);
    EXPECT_FLOAT_EQ(data[1][99], -9900.0f / 32767.0f);
    // 256 silent floats before and after the frames.
    for (int c = 0; c < 2; ++c) {
        // The channel pointer lies kGuardFloats into its buffer, which makes negative indices down
        // to that count valid. Here the outermost float on each side is read.
        EXPECT_EQ(data[c][-CWavSample::kGuardFloats], 0.0f);
        EXPECT_EQ(data[c][100 + CWavSample::kGuardFloats - 1], 0.0f);
    }
    // The stored end is inclusive; the loop's end is not.
    const libFX::ISample::CLoopInformation loop = sample.getLoopInfo();
    EXPECT_TRUE(loop.valid);
    EXPECT_EQ(loop.start, 10);
    EXPECT_EQ(loop.end, 90);
}

TEST(CWavSampleTest, ChannelsLoopPlacesAndDepths)
{
    // Mono: one buffer behind both pointers (freed once when the sample goes, which ASan checks).
    {
        CWavSample mono;
        ASSERT_EQ(load(mono, WaveFixture().format(1, 22050, 16).data16({1000, -1000, 32767}).bytes()), 1);
        EXPECT_EQ(mono.getChannelBufferCount(), 1);
        EXPECT_EQ(mono.getData()[0], mono.getData()[1]);
        EXPECT_FLOAT_EQ(mono.getData()[1][2], 1.0f);
    }
    // Three channels: the right channel repeats the left.
    {
        CWavSample three;
        ASSERT_EQ(load(three, WaveFixture().format(3, 44100, 16).data16({5, 6, 7, 8, 9, 10}).bytes()), 1);
        // Six values in three channels make two frames. Frame 1 starts at the fourth value, the 8
        // checked below; the second channel's 6 and 9 are not used for the right side.
        EXPECT_EQ(three.getSampleFrames(), 2);
        EXPECT_EQ(three.getData()[1][1], three.getData()[0][1]);
        EXPECT_FLOAT_EQ(three.getData()[0][1], 8.0f / 32767.0f);
    }
    // The sampler chunk after the data, an odd-length chunk with its pad byte in between, and a
    // loop stored backwards.
    {
        CWavSample late;
        const auto bytes = WaveFixture()
                               .format(2, 44100, 16)
                               .chunk("LIST", {1, 2, 3})
                               .data16(stereoRamp(50))
                               .sampler(40, 9)
                               .bytes();
        ASSERT_EQ(load(late, bytes), 1);
        EXPECT_EQ(late.getLastError(), nullptr);
        // Finding all 50 frames shows that the pad byte after the three bytes of "LIST" was
        // skipped; without that, the data header would be read one byte off.
        EXPECT_EQ(late.getSampleFrames(), 50);
        EXPECT_TRUE(late.getLoopInfo().valid);
        // The stored end 9 first becomes the exclusive 10, and then start and end change places:
        // 40 and 10 give 10 and 40. Swapping first would have given 9 and 41.
        EXPECT_EQ(late.getLoopInfo().start, 10);
        EXPECT_EQ(late.getLoopInfo().end, 40);
    }
    // A sampler chunk without loops, or too short to hold one, leaves no loop.
    {
        CWavSample none;
        ASSERT_EQ(
            load(none, WaveFixture().format(2, 44100, 16).sampler(1, 2, 0).data16(stereoRamp(4)).bytes()), 1);
        EXPECT_FALSE(none.getLoopInfo().valid);
        CWavSample shortSampler;
        // The chunk says it holds one loop, in the count at byte 28, but a loop needs the 36 bytes
        // of fixed fields and 24 of its own, 60 in all, and only 40 are there.
        std::vector<uint8_t> tooShort(40, 0);
        tooShort[28] = 1;
        // This file has no data chunk at all, and loading still answers 1.
        ASSERT_EQ(load(shortSampler, WaveFixture().format(2, 44100, 16).chunk("smpl", tooShort).bytes()), 1);
        EXPECT_FALSE(shortSampler.getLoopInfo().valid);
    }

    struct Depth
    {
        int bits;
        int blockAlign;
        std::vector<uint8_t> frame;   // one mono frame
        float expected;
    };
    const float half = 0.5f;
    // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1.
    // 24-bit samples are signed with the lowest byte first: 00 00 C0 is -4194304, and divided by
    // 8388608 that is -0.5.
    const Depth depths[] = {
        {8, 1, {192}, 0.5f},
        {8, 1, {0}, -1.0f},
        {24, 3, {0x00, 0x00, 0xC0}, -0.5f},
        {24, 3, {0xFF, 0xFF, 0x3F}, 4194303.0f / 8388608.0f},
        {32, 4, bytesOf(half), 0.5f},
        {24, 8, bytesOf(-half), -0.5f},   // the 24-bit layout with 8-byte frames holds floats
        {32, 4, bytesOf(NAN), 0.0f},      // nothing that is not a number reaches the engine
        {12, 2, {0x10, 0x20}, 0.0f},      // a depth nobody reads plays silence
    };
    for (const Depth& d : depths) {
        SCOPED_TRACE(testing::Message() << d.bits << " bits, align " << d.blockAlign);
        std::vector<uint8_t> frame = d.frame;
        // Fills the frame up to the block align with zeros. This only matters for the 8-byte
        // layout, where the four bytes of the float come first and four zero bytes follow.
        frame.resize(size_t(d.blockAlign), 0);
        CWavSample sample;
        ASSERT_EQ(load(sample, WaveFixture()
                                   .format(1, 48000, d.bits, d.blockAlign)
                                   .dataBytes(frame, uint32_t(frame.size()))
                                   .bytes()),
                  1);
        ASSERT_EQ(sample.getSampleFrames(), 1);
        EXPECT_FLOAT_EQ(sample.getData()[0][0], d.expected);
    }
}

TEST(CWavSampleTest, DamagedFilesFailWithTheirReason)
{
    const auto good = WaveFixture().format(2, 44100, 16).data16(stereoRamp(8));
    // The RIFF size counts the three bytes of the cut header.
    const std::vector<uint8_t> truncatedHeader =
        WaveFixture().format(2, 44100, 16).data16(stereoRamp(8)).raw({'s', 'm', 'p'}).bytes();
    std::vector<uint8_t> promisesMore = good.bytes();
    // Byte 6 is the third byte of the little-endian RIFF size, so the file now claims more than
    // eight million bytes. The reader goes by the bytes that are there and reports no error.
    promisesMore[6] = 0x7f;
    std::vector<uint8_t> cutData = good.bytes();
    // The data chunk promises 8 frames of 4 bytes, 32 in all, and 27 remain. A short data chunk
    // fails as a whole; the frames that are still complete are not kept.
    cutData.resize(cutData.size() - 5);

    // The result and the error are separate: a cut header after complete chunks still answers 1
    // but leaves an error text, so a caller that looks at only one of the two misses something.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
        const char* error;
    };
    // The data length 0xFFFFFFF0 is close to the 32-bit limit, so adding it to a 32-bit position
    // would wrap round to a small number; it has to be held against the bytes that are left. Block
    // align 2 is too small because a 16-bit stereo frame takes 4 bytes.
    const Case cases[] = {
        {"not RIFF", WaveFixture("RIFX").format(2, 44100, 16).data16(stereoRamp(8)).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"not WAVE", WaveFixture("RIFF", "AVI ").format(2, 44100, 16).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"shorter than its form",
         {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'},
         0,
         CWavSample::kFormatNotSupported},
        {"data before fmt", WaveFixture().data16(stereoRamp(8)).format(2, 44100, 16).bytes(), 0,
         CWavSample::kFormatChunkMissing},
        {"truncated next header", truncatedHeader, 1, CWavSample::kUnexpectedEnd},
        {"RIFF size beyond the file", promisesMore, 1, nullptr},
        {"data longer than the file", cutData, 0, CWavSample::kUnexpectedEnd},
        {"huge data length", WaveFixture().format(2, 44100, 16).dataBytes({1, 2, 3, 4}, 0xFFFFFFF0u).bytes(),
         0, CWavSample::kUnexpectedEnd},
        {"fmt longer than the file", WaveFixture().raw({'f', 'm', 't', ' ', 200, 0, 0, 0, 1, 0}).bytes(), 0,
         CWavSample::kUnexpectedEnd},
        {"fmt under 16 bytes", WaveFixture().format(2, 44100, 16, 4, 12).data16(stereoRamp(8)).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"block align 0", WaveFixture().format(2, 44100, 16, 0).data16(stereoRamp(8)).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"block align below a frame", WaveFixture().format(2, 44100, 16, 2).data16(stereoRamp(8)).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"rate 0", WaveFixture().format(2, 0, 16).data16(stereoRamp(8)).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"no channels", WaveFixture().format(0, 44100, 16, 4).data16(stereoRamp(8)).bytes(), 0,
         CWavSample::kFormatNotSupported},
        {"sampler cut short",
         WaveFixture().format(2, 44100, 16).raw({'s', 'm', 'p', 'l', 60, 0, 0, 0, 0}).bytes(), 0,
         CWavSample::kUnexpectedEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new sample, so no format chunk or error text is left over from the one
        // before.
        CWavSample sample;
        EXPECT_EQ(load(sample, c.bytes), c.result);
        // EXPECT_STREQ takes two null pointers as equal, which is how the case without an error
        // passes.
        EXPECT_STREQ(sample.getLastError(), c.error);
    }
    // The complete chunks before a truncated header were read.
    CWavSample sample;
    ASSERT_EQ(load(sample, truncatedHeader), 1);
    EXPECT_EQ(sample.getSampleFrames(), 8);
    EXPECT_EQ(CWavSample().loadFromStream(nullptr), 0);
}

TEST(CWavSampleTest, ASecondDataChunkReplacesTheFirst)
{
    CWavSample sample;
    ASSERT_EQ(
        load(sample, WaveFixture().format(2, 44100, 16).data16(stereoRamp(8)).data16(stereoRamp(3)).bytes()),
        1);
    // The frame count is what tells the two chunks apart, as both ramps hold 200 in frame 2.
    EXPECT_EQ(sample.getSampleFrames(), 3);
    EXPECT_FLOAT_EQ(sample.getData()[0][2], 200.0f / 32767.0f);
}

TEST(CWavSampleTest, StreamReadsSeeksAndCountsReferences)
{
    const char text[] = "0123456789";
    // The length of 10 leaves out the terminating null of the literal, so the end of the stream
    // lies right after the "9".
    wavStream stream(text, 10);
    char buffer[16] = {};
    EXPECT_EQ(stream.read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream.read(buffer, 0), 0);
    EXPECT_EQ(stream.read(nullptr, 3), 0);
    struct Seek
    {
        long long offset;
        libFX::IDataStream::CMethode method;
        long long position;
    };
    // The order matters, as each seek starts where the last one ended. From 4, going on by 20
    // would reach 24 and stops at the end, 10. kBackFromEnd subtracts its offset: 10 - 2 = 8,
    // while -4 would give 14 and stops at 10 as well.
    const Seek seeks[] = {
        {3, libFX::IDataStream::kFromStart, 3},   {-5, libFX::IDataStream::kFromStart, 0},
        {4, libFX::IDataStream::kFromCurrent, 4}, {20, libFX::IDataStream::kFromCurrent, 10},
        {2, libFX::IDataStream::kBackFromEnd, 8}, {-4, libFX::IDataStream::kBackFromEnd, 10},
        {1, libFX::IDataStream::CMethode(7), 10},   // unknown: -1, the position stays
    };
    for (const Seek& s : seeks) {
        const long long answer = stream.seek(s.offset, s.method);
        EXPECT_EQ(answer, s.method == 7 ? -1 : s.position) << s.offset << " " << s.method;
    }
    // The unknown method came last, so being at the end here shows that it did not move the
    // position from 10.
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(stream.read(buffer, 4), 0);
    stream.seek(8, libFX::IDataStream::kFromStart);
    // Asking for more than is left gives what there is: from position 8, two bytes.
    EXPECT_EQ(stream.read(buffer, 16), 2);

    // A released stream or sample deletes itself at its last reference (ASan sees a leak otherwise).
    auto* heapStream = new wavStream(text, 10);
    // The object starts with one reference and now has two. The first release answers 0 because
    // one is left; the second answers 1 and deletes the object, so the pointer must not be used
    // after it.
    heapStream->addRef();
    EXPECT_EQ(heapStream->releaseRef(), 0);
    EXPECT_EQ(heapStream->releaseRef(), 1);
    auto* heapSample = new CWavSample();
    heapSample->addRef();
    EXPECT_EQ(heapSample->releaseRef(), 0);
    EXPECT_EQ(heapSample->releaseRef(), 1);
}

TEST(CWavSampleTest, FileNameKeepsItsDigest)
{
    CWavSample sample;
    sample.setOriginalFileName("Sounds/Hum 50hz.wav");
    EXPECT_STREQ(sample.getOriginalFileName(), "Sounds/Hum 50hz.wav");
    // The digest is 16 raw bytes without a terminator and may contain zeros, so it is compared
    // with memcmp and not as a string. It covers the whole name as given, folder included.
    char expected[16];
    qAudio::MD5String("Sounds/Hum 50hz.wav", expected);
    EXPECT_EQ(std::memcmp(sample.getFileNameDigest(), expected, 16), 0);
}
