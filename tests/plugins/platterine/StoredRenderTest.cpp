// The whole effect against stored renders: a programme of tones, pink noise and transients through
// every stage (with a parameter move halfway) and through the factory settings must null against
// the render kept in references/ to below -110 dB. Faster arithmetic may change the last bits of
// the output, never the sound. Each render is also written next to this test's program, so a
// deliberate change of sound can replace the stored file.
#include "OrlempaTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace PlatterineTest;

namespace {

// Makes a repeatable render and measures how far it is from a stored one. The input signal, its
// generator's start value, the noise seed, the block sizes and the moment of the parameter change
// are all fixed, because the comparison goes sample by sample and a change to one of them calls
// for new stored files. For each case the test renders the programme, interleaves it, writes it
// out, and only then reads the stored file and sums signal and difference energy.
constexpr uint32_t kNoiseSeed = 0x5EEDu;
using Settings = std::vector<std::pair<int, float>>;

// Tones, pink noise from a fixed generator and a decaying burst every 100 ms; the channels differ.
Stereo programme(size_t frames, double rate)
{
    Stereo signal(frames);
    uint32_t state = 12345u;
    float pink[2][3] = {};
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // Time since the latest burst began, so t = 0.25 s gives 0.05 s. Using it for the sine as
        // well starts each burst at phase zero, without a click.
        const double sinceBurst = std::fmod(t, 0.1);
        const double burst = 0.5 * std::exp(-sinceBurst / 0.005) * std::sin(2.0 * M_PI * 1500.0 * sinceBurst);
        for (int c = 0; c < 2; ++c) {
            // The 32-bit overflow is the generator's modulus. Both channels draw from the one
            // state in turn, left first, so their noise differs and the order of the channel loop
            // is part of the signal.
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and are scaled to the range from -1 up to, but
            // not including, 1. The first draw gives 342300 / 2^24 * 2 - 1, about -0.959.
            const float white = float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
            float* p = pink[c];
            // Three one-pole low-passes with different corners, added to some of the white noise,
            // approximate the pink slope. Each channel keeps its own three states.
            p[0] = 0.99765f * p[0] + white * 0.0990460f;
            p[1] = 0.96300f * p[1] + white * 0.2965164f;
            p[2] = 0.57000f * p[2] + white * 1.0526913f;
            const float noise = 0.03f * (p[0] + p[1] + p[2] + white * 0.1848f);
            const double tone = 0.25 * std::sin(2.0 * M_PI * 220.0 * t + 0.7 * c) +
                                0.08 * std::sin(2.0 * M_PI * (3150.0 + 40.0 * c) * t);
            (c == 0 ? signal.left : signal.right)[i] = float(tone + burst * (c == 0 ? 1.0 : 0.8)) + noise;
        }
    }
    return signal;
}

// Through the effect in host blocks of changing sizes, the second settings applied halfway.
Stereo renderProgramme(float rate, const Settings& first, const Settings& halfway, size_t frames)
{
    auto effect = makeEffect(rate, 512);
    for (const auto& [row, value] : first) {
        set(*effect, {{row, value}});
    }
    // makeEffect has already reset once; this second reset comes after the first settings, so the
    // render starts from a reset made with them in place.
    effect->reset();
    // Seeding comes after the reset and right before the render, so the noise starts from the same
    // point in each run. Another noise sequence would not null.
    effect->getEngine().reseedNoise(kNoiseSeed);
    Stereo signal = programme(frames, rate);
    // No block exceeds the 512 frames announced to makeEffect. The uneven sizes shift the block
    // boundaries against the signal.
    const int blocks[] = {512, 100, 37, 512, 256, 480};
    Tarsis::CHostTimeInfo time;
    bool isHalfwayApplied = false;
    for (size_t at = 0, k = 0; at < frames; ++k) {
        // The change lands on the first block boundary at or after the middle. With 19200 frames
        // the middle is 9600, but the blocks reach 9485 and then 9997, so it happens at 9997.
        if (!isHalfwayApplied && at >= frames / 2) {
            for (const auto& [row, value] : halfway) {
                set(*effect, {{row, value}});
            }
            isHalfwayApplied = true;
        }
        const long n = long(std::min<size_t>(size_t(blocks[k % 6]), frames - at));
        float* channels[2] = {signal.left.data() + at, signal.right.data() + at};
        effect->process(channels, channels, time, n);
        at += size_t(n);
    }
    return signal;
}

std::vector<float> interleaved(const Stereo& signal)
{
    std::vector<float> frames(2 * signal.frames());
    for (size_t i = 0; i < signal.frames(); ++i) {
        frames[2 * i] = signal.left[i];
        frames[2 * i + 1] = signal.right[i];
    }
    return frames;
}

std::vector<float> readFloats(const std::string& path)
{
    // Opening at the end lets tellg report the file size, which is why the read has to seek back
    // to the start first.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        // A file that cannot be opened gives an empty vector, which the test then reports as a
        // size mismatch.
        return {};
    }
    std::vector<float> values(size_t(file.tellg()) / sizeof(float));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(values.data()), std::streamsize(values.size() * sizeof(float)));
    return values;
}

void writeFloats(const std::string& path, const std::vector<float>& values)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(float)));
}

}   // namespace

TEST(StoredRenderTest, WholeEffectNullsAgainstTheStoredRenders)
{
    struct Case
    {
        const char* name;
        float rate;
        double seconds;
        Settings first;
        // Empty lists, as in the factory case, leave the effect's own starting values untouched.
        Settings halfway;
    };
    const Case cases[] = {
        {"every-stage",
         48000.0f,
         0.4,
         {{L::kMix, 0.7f},          {L::kInput, 1.0f},       {L::kHumAmount, 0.3f},
          {L::kHumType, 1.0f},      {L::kHumPre, 1.0f},      {L::kScratchAmount, 0.5f},
          {L::kScratchLowCut, 200}, {L::kScratchType, 1.0f}, {L::kCrackleAmount, 0.6f},
          {L::kCrackleLowCut, 100}, {L::kCrackleType, 2.0f}, {L::kCracklePre, 1.0f},
          {L::kTone, 0.5f},         {L::kHorn, 0.4f},        {L::kDistortion, 0.5f},
          {L::kVintage, 0.3f},      {L::kNoiseAmount, 0.2f}, {L::kNoiseType, 0.3f},
          {L::kNoisePre, 1.0f},     {L::kEngine, 0.4f},      {L::kEngineSpeed, 1.0f},
          {L::kAge, 0.4f},          {L::kAgeOffset, 0.3f},   {L::kRumble, 0.5f},
          {L::kRumbleType, 0.0f}},
         {{L::kAge, 0.7f}, {L::kAgeOffset, -0.4f}, {L::kTone, 0.8f}, {L::kMix, 0.5f}, {L::kEngine, 0.2f}}},
        {"factory", 44100.0f, 0.3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t frames = size_t(c.seconds * double(c.rate));
        const std::vector<float> rendered = interleaved(renderProgramme(c.rate, c.first, c.halfway, frames));
        const std::string file = std::string("platterine-") + c.name + ".f32";
        // Written before the comparison, so the new render is there even when the stored file is
        // absent or the null fails.
        writeFloats(std::string(TARSIS_TEST_BINARY_DIR) + "/" + file, rendered);
        const std::vector<float> stored =
            readFloats(std::string(TARSIS_TEST_SOURCE_DIR) + "/references/" + file);
        // Must stop the test on a mismatch, because the loop below indexes both vectors with the
        // same counter.
        ASSERT_EQ(stored.size(), rendered.size()) << "stored render " << file;
        double signal = 0.0, difference = 0.0;
        for (size_t i = 0; i < rendered.size(); ++i) {
            ASSERT_TRUE(std::isfinite(rendered[i])) << i;
            signal += double(stored[i]) * stored[i];
            difference += (double(rendered[i]) - stored[i]) * (double(rendered[i]) - stored[i]);
        }
        ASSERT_GT(signal, 0.0);
        // An energy ratio, hence 10 and not 20: a ratio of 1e-11 is -110 dB, an error of about 3.2
        // millionths of the signal's level. The floor keeps the logarithm finite when both renders
        // are identical.
        const double nullDb = 10.0 * std::log10(std::max(difference, 1e-300) / signal);
        RecordProperty(std::string("null_db_") + c.name, std::to_string(nullDb));
        EXPECT_LT(nullDb, -110.0);
    }
}
