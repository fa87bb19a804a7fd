// The Prismel effect chunk: round trips, curves across FFT sizes, missing entries, damaged blobs.
#include "../../support/EffectChunks.h"
#include "CSettingStore.h"
#include "ChunkBytes.h"
#include "PrismelTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace PrismelTest;
using Prismel::CFXFEQ1;

// Taking the vector by value gives setDataChunk a private, writable copy, so a caller can still
// compare its own blob with a later chunk.
void load(CFXFEQ1& effect, std::vector<char> chunk)
{
    effect.setDataChunk(chunk.data(), long(chunk.size()));
}

// A blob of the entries the filler adds.
std::vector<char> blobOf(const std::function<void(CSettingStore&)>& fill)
{
    CSettingStore store;
    fill(store);
    char* data = nullptr;
    long length = 0;
    // getSettings hands back a pointer and a length; the bytes are copied into the vector while
    // store is still alive, so the result does not depend on how long that buffer lasts.
    store.getSettings(&data, length);
    return std::vector<char>(data, data + length);
}

// An effect with something set in every part of its chunk.
void edit(CFXFEQ1& effect)
{
    set(effect, {{Prismel::kFilterLowPass + 4, 5000.0f},
                 {Prismel::kFilterSweep + 8, 0.3f},
                 {Prismel::kMorphPosX, 0.3f},
                 {Prismel::kMorphRotate, 0.1f},
                 {Prismel::kMorphEnable, 1.0f},
                 {Prismel::kFirstLFORow + Prismel::kSourceEnable, 1.0f},
                 {Prismel::kFirstLFORow + Prismel::kTargetSweep, 0.7f},
                 {Prismel::kFirstLFORow + Prismel::kTargetMorphY, 0.4f},
                 {Prismel::kFirstEnvelopeRow + 10 + Prismel::kSourceEnable, 1.0f},
                 {Prismel::kFirstEnvelopeRow + 10 + Prismel::kTargetLPF, -0.6f}});
    // The size comes before the curves because they are drawn for its 1024 bins. A failed ASSERT
    // here leaves only edit, not the test that called it.
    ASSERT_TRUE(effect.setFFTSize(2048));
    // The values climb 0.001 per bin from 0.2 and start again at bin 700, so bin 10 holds about
    // 0.21.
    drawFreeCurve(effect, 0, [](int j) { return 0.2f + 0.001f * float(j % 700); });
    drawFreeCurve(effect, 3, [](int j) { return j < 300 ? 1.5f : 0.3f; });
    effect.getEditState()->editStyle[2] = CFXFEQ1::kEditStyleEQ;
    // The shelf goes into the converter first; updateSpectrumMultiplierFromEQ then brings filter
    // 3's curve in line with it.
    effect.getConverter(2).add(CSpectralConverter::kHighShelf, 3000.0f, -9.0f, 0.4f);
    effect.updateSpectrumMultiplierFromEQ(2);
    libFX::libFXPingPongEnvelope& envelope = effect.getEnvelope(1).envelope;
    envelope.addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 300.0, 0.8f, -2.0f, 0});
    envelope.setStartLevel(0.25f, true);
    effect.getEnvelope(3).links[2] = false;
    effect.getLFO(0).links[1] = false;
    *effect.getSyncModifier(0) = 1;
    *effect.getSyncModifier(1) = 2;
    // The modifiers above are written directly, not through a parameter, so this call is needed to
    // have the LFO rates worked out from them.
    effect.onLFOSpeedChanged();
    std::vector<Prismel::CMorphLFO::morph_point_t> path(Prismel::CMorphLFO::kPathLength);
    for (size_t i = 0; i < path.size(); ++i) {
        // Both coordinates stay within 0..1. Loading limits points to that range, so a path
        // outside it would not survive a round trip unchanged.
        path[i] = {0.5f + 0.5f * std::sin(float(i) * 0.003f), 0.5f + 0.5f * std::cos(float(i) * 0.002f)};
    }
    effect.setMorphLFOData(path.data());
    effect.getEditState()->morphMixActive = 1;
    effect.getEditState()->selectedFilter = 3;
}

// Two comparisons carry this test: the restored effect must write the same bytes again, and it
// must render the same samples. The single checks between them name the part that failed.
TEST(CFXFEQ1ChunkTest, ARoundTripRestoresEverythingAndRendersBitIdentically)
{
    auto original = makeEffect();
    edit(*original);
    const std::vector<char> chunk = EffectChunks::of(*original);
    auto restored = makeEffect();
    // Set before the load to show that loading leaves the window alone. The original gets the same
    // window only after its chunk was taken, so that the two renders can match.
    restored->setWindowType(libFX::libFXFFTEffect::kWindowHann);
    load(*restored, chunk);
    original->setWindowType(libFX::libFXFFTEffect::kWindowHann);   // not in the chunk: it stays
    EXPECT_EQ(restored->getWindowType(), libFX::libFXFFTEffect::kWindowHann);
    EXPECT_EQ(EffectChunks::of(*restored), chunk);
    EXPECT_EQ(restored->getFFTSize(), 2048);
    EXPECT_EQ(restored->getEditState()->selectedFilter.load(), 3);
    EXPECT_EQ(restored->getEditState()->editStyle[2].load(), CFXFEQ1::kEditStyleEQ);
    EXPECT_FALSE(restored->getEnvelope(3).links[2].load());
    EXPECT_FALSE(restored->getLFO(0).links[1].load());
    EXPECT_EQ(restored->getSyncModifier(1)->load(), 2);
    // The rate itself is not compared with a fixed number: it must come out of the restored
    // parameters and sync modifier 2 exactly as in the original.
    EXPECT_EQ(restored->getLFO(1).lfo.getFrequency(), original->getLFO(1).lfo.getFrequency());
    EXPECT_EQ(restored->getEnvelope(1).envelope.getNumPoints(), 2);
    EXPECT_EQ(restored->getEnvelope(1).envelope.getStartLevel(), 0.25f);
    EXPECT_EQ(std::memcmp(restored->getMorphPath(), original->getMorphPath(),
                          sizeof(Prismel::CMorphLFO::morph_point_t) * Prismel::CMorphLFO::kPathLength),
              0);

    const std::vector<float> noise = SweeplingHostTest::noise(32768);
    // The comparison is exact, without a tolerance. It relies on neither effect having rendered
    // anything in this test before, so both start from the same audio history.
    EXPECT_EQ(render(*restored, noise).left, render(*original, noise).left);
}

TEST(CFXFEQ1ChunkTest, CurvesAreTakenBinForBinWhateverSizeTheyWereSavedAt)
{
    // 4096 is loaded into an effect at 1024 and 1024 into one at 2048, so the saved size has to
    // win both when growing and when shrinking.
    for (int size : {4096, 1024}) {
        SCOPED_TRACE(size);
        auto original = makeEffect();
        ASSERT_TRUE(original->setFFTSize(size));
        // Neighbouring bins differ by 0.0004, so a curve that was shifted or resampled on loading
        // would not match.
        drawFreeCurve(*original, 1, [](int j) { return 0.1f + 0.0004f * float(j); });
        auto restored = makeEffect();
        ASSERT_TRUE(restored->setFFTSize(size == 4096 ? 1024 : 2048));
        load(*restored, EffectChunks::of(*original));
        ASSERT_EQ(restored->getSpectralFilter()->binCount, size / 2);
        const Ipp32fc* saved = original->getSpectralFilter()->curves[1];
        const Ipp32fc* taken = restored->getSpectralFilter()->curves[1];
        // The loop runs to the fixed curve length, not to binCount, so for size 1024 it also
        // compares the entries past the 512 bins in use.
        for (int j = 0; j < CFXFEQ1::kCurveLength; ++j) {
            ASSERT_EQ(taken[j].re, saved[j].re) << j;
        }
    }
}

TEST(CFXFEQ1ChunkTest, MissingEntriesGiveTheDefaults)
{
    auto effect = makeEffect();
    // Starting from an edited effect makes the defaults visible: the size has to fall from 2048 to
    // 1024 and the pad's X from 0.3 to 0.
    edit(*effect);
    const float drawn = effect->getSpectralFilter()->curves[0][10].re;
    // Only an entry the effect does not know: parameters to their defaults, FFT size 1024, every
    // link on, filter 2 selected with the morph mix on; curves and the path keep what they hold.
    load(*effect, blobOf([](CSettingStore& store) { store.addInt32("Unknown", 5); }));
    EXPECT_EQ(effect->getFFTSize(), 1024);
    EXPECT_EQ(effect->getParameterProperty(Prismel::kMorphPosX)->getCurrentValue(), 0.0f);
    EXPECT_EQ(effect->getEditState()->selectedFilter.load(), 1);
    EXPECT_EQ(effect->getEditState()->morphMixActive.load(), 1);
    EXPECT_TRUE(effect->getEnvelope(3).links[2].load());
    EXPECT_TRUE(effect->getLFO(0).links[1].load());
    EXPECT_EQ(effect->getSyncModifier(0)->load(), 0);
    // With a step of 0.001 per bin, the tolerance of 0.01 leaves room for a shift of about ten
    // bins but not for a reset to unity.
    EXPECT_NEAR(effect->getSpectralFilter()->curves[0][10].re, drawn, 0.01f);   // shrunk to 512 bins
    EXPECT_NE(effect->getMorphPath()[100].x, 0.0f);
}

TEST(CFXFEQ1ChunkTest, LinkAndMorphMixWords)
{
    auto effect = makeEffect();
    load(*effect, blobOf([](CSettingStore& store) {
        // One bit per filter, lowest first: 5 is binary 0101, which links filters 1 and 3. In 0xF0
        // the low four bits are clear, so no filter is linked.
        store.addInt32("Envelope 2 Link", 5);
        store.addInt32("Envelope 0 Link", 0xF0);
        store.addInt32("LFO 0 Sync Modifier", 7);   // beyond the groups: the last one
        // 6 is 4 + 2, and the checks below expect selected index 2 with the mix on.
        store.addInt32("MORPH_MIX_ACTIVE", 6);
        store.addInt32("SYSTEM_FFT_SIZE", 4096);
    }));
    const bool expected[4] = {true, false, true, false};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(effect->getEnvelope(2).links[f].load(), expected[f]) << f;
        EXPECT_FALSE(effect->getEnvelope(0).links[f].load());
        // LFO 0 has no link entry in this blob, so its links come out on.
        EXPECT_TRUE(effect->getLFO(0).links[f].load());
    }
    EXPECT_EQ(effect->getSyncModifier(0)->load(), 2);
    EXPECT_EQ(effect->getEditState()->selectedFilter.load(), 2);
    EXPECT_EQ(effect->getEditState()->morphMixActive.load(), 1);
    EXPECT_EQ(effect->getFFTSize(), 4096);
    // 3000 is not a power of two. The effect stands at 4096 by now, so the expected 1024 shows a
    // fall back to the default, not a size that was kept.
    load(*effect, blobOf([](CSettingStore& store) { store.addInt32("SYSTEM_FFT_SIZE", 3000); }));
    EXPECT_EQ(effect->getFFTSize(), 1024);
}

TEST(CFXFEQ1ChunkTest, ValuesThatAreNoNumbersOrOffThePadAreNotTaken)
{
    using namespace Tarsis::ChunkBytes;
    auto effect = makeEffect();
    load(*effect, blobOf([](CSettingStore& store) {
        // The entry is a 4-byte count followed by 20 pairs of 4-byte floats, real part first. The
        // count claims 512 pairs, so reading has to stop at the entry's real length.
        auto* curve = static_cast<unsigned char*>(store.requestData("FFT_CHUNK_0", 4 + 8 * 20));
        writeU32(curve, 512);
        for (int i = 0; i < 20; ++i) {
            const float value = i == 5 ? NAN : i == 6 ? INFINITY : 0.5f;
            writeFloat(curve + 4 + 8 * i, value);
            writeFloat(curve + 8 + 8 * i, value);
        }
        auto* path = static_cast<unsigned char*>(store.requestData("MorphLFO", 4 + 8 * 3));
        writeU32(path, 4096);
        // Three x, y pairs: (2, -1) lies off the pad and is pulled to (1, 0), the NaN becomes 0,
        // and (0.5, 0.75) is taken as it is.
        const float points[6] = {2.0f, -1.0f, NAN, 0.25f, 0.5f, 0.75f};
        for (int i = 0; i < 6; ++i) {
            writeFloat(path + 4 + 4 * i, points[i]);
        }
        // Eight bytes of start level and count, then 32 bytes per point, with the time as a double
        // at byte 8 and the level as a float at byte 16.
        auto* envelope = static_cast<unsigned char*>(store.requestData("Envelope_0", 8 + 32 * 3));
        writeFloat(envelope, NAN);
        writeU32(envelope + 4, 40);   // more than the entry holds: three
        const double times[3] = {250.0, NAN, 500.0};
        for (int k = 0; k < 3; ++k) {
            // For k = 1 the time lands at byte 8 + 32 + 8 = 48. memcpy writes the double without
            // needing an aligned address.
            std::memcpy(envelope + 8 + 32 * k + 8, &times[k], 8);
            writeFloat(envelope + 8 + 32 * k + 16, 0.5f);
        }
    }));
    const Ipp32fc* curve = effect->getSpectralFilter()->curves[0];
    EXPECT_EQ(curve[4].re, 0.5f);
    EXPECT_EQ(curve[5].re, 0.0f);
    EXPECT_EQ(curve[6].re, 0.0f);
    EXPECT_EQ(curve[19].re, 0.5f);
    EXPECT_EQ(curve[20].re, 0.0f);   // beyond what the entry holds
    const Prismel::CMorphLFO::morph_point_t* path = effect->getMorphPath();
    EXPECT_EQ(path[0].x, 1.0f);
    EXPECT_EQ(path[0].y, 0.0f);
    EXPECT_EQ(path[1].x, 0.0f);
    EXPECT_EQ(path[2].y, 0.75f);
    const libFX::libFXPingPongEnvelope& envelope = effect->getEnvelope(0).envelope;
    EXPECT_EQ(envelope.getStartLevel(), 0.0f);
    // Three points fit the entry, and the one whose time is NaN is dropped, which leaves those at
    // 250 and 500.
    EXPECT_EQ(envelope.getNumPoints(), 2);
    // A NaN that slipped into a curve, the path or the envelope could spread through the
    // processing, so the output is checked as well as the stored values.
    const Stereo out = render(*effect, SweeplingHostTest::noise(8192));
    for (float v : out.left) {
        ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(CFXFEQ1ChunkTest, DamagedBlobsChangeNothing)
{
    auto effect = makeEffect();
    edit(*effect);
    const std::vector<char> good = EffectChunks::of(*effect);
    std::vector<std::vector<char>> damaged;
    damaged.push_back({});
    damaged.push_back(std::vector<char>(good.begin(), good.begin() + long(good.size()) / 2));
    damaged.push_back(std::vector<char>(good.begin(), good.begin() + 40));
    std::vector<char> flipped = good;
    for (size_t i = 60; i < flipped.size(); i += 97) {
        // XOR with a value other than 0 changes the byte whatever it held, so none of these
        // positions keeps its old content.
        flipped[i] = char(flipped[i] ^ 0x5A);
    }
    damaged.push_back(flipped);
    damaged.push_back(std::vector<char>(5000, '\x7f'));
    // This store is well formed; only the content of its PP_DATA entry is bad. The length 11
    // covers the text without its terminating zero.
    damaged.push_back(blobOf([](CSettingStore& store) { store.addData("PP_DATA", "ppChgarbage", 11); }));
    for (size_t k = 0; k < damaged.size(); ++k) {
        SCOPED_TRACE(k);
        // One effect takes all the blobs in turn, and its whole chunk is compared after each, so a
        // partly applied blob shows up at once.
        load(*effect, damaged[k]);
        if (k == 0) {
            // A null pointer with a length that is not 0 must be refused too.
            effect->setDataChunk(nullptr, 100);
        }
        EXPECT_EQ(EffectChunks::of(*effect), good);
    }
}

}   // namespace
