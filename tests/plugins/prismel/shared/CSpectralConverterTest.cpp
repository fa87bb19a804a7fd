// EQ points to per-bin gains: levels at the points' frequencies, shelves' plateaus, products of points,
// the plot, list edits, and the "CEPS" chunk with its damaged forms.
#include "CSpectralConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Checks the converter from the outside: points go in through add, loadDefaults or setChunk, and
// gains come out as linear factors, one for each bin below Nyquist. The helpers turn decibels into
// such factors, find the bin that holds a frequency and copy a computed curve into a vector. Level
// tests compare with a tolerance, while tests of two routes to the same curve ask for exact
// equality. The chunk tests rely on a layout of an 8-byte header followed by 20 bytes for each
// point. All curves are computed for this one sample rate, so the FFT size alone sets the bin
// width.
constexpr float kRate = 44100.0f;

// Amplitude decibels, hence the 20: 6 dB gives 1.995, 12 dB gives 3.981 and -12 dB gives 0.251.
float dbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

// Truncates, so bin j holds the frequencies from j to just under j + 1 bin widths. At an FFT size
// of 1024 a bin is 43.07 Hz wide, and 1000 Hz falls into bin 23 (23.2).
int binOf(float hz, float binWidth)
{
    return static_cast<int>(hz / binWidth);
}

// Returns a copy, so the values outlast the converter and any later call on it. It reads fftSize
// floats, so the converter's array must be that long although only its first half holds gains.
std::vector<float> multipliers(CSpectralConverter& converter, int fftSize)
{
    const float* values = converter.getSpectrumMultipliers(kRate / static_cast<float>(fftSize), fftSize);
    return std::vector<float>(values, values + fftSize);
}

}   // namespace

// The four default points must multiply to exactly 1, not nearly 1, so an untouched EQ leaves the
// signal's bins as they are.
TEST(CSpectralConverterTest, DefaultPointsLeaveEveryBinAtExactlyOne)
{
    CSpectralConverter converter;
    converter.loadDefaults();
    ASSERT_EQ(converter.getPointCount(), 4);
    for (int fftSize : {1024, 4096}) {
        const std::vector<float> values = multipliers(converter, fftSize);
        for (int j = 0; j < fftSize / 2; ++j) {
            ASSERT_EQ(values[static_cast<size_t>(j)], 1.0f) << j;
        }
        EXPECT_EQ(values[static_cast<size_t>(fftSize / 2)], 0.0f);   // only the bins below Nyquist are filled
    }
    // With no points at all the product has no factors and stays at 1 as well.
    CSpectralConverter empty;
    EXPECT_EQ(multipliers(empty, 256)[10], 1.0f);
}

TEST(CSpectralConverterTest, PointsReachTheirGainAtTheirFrequency)
{
    // A peak reaches its full gain in the bin that holds its frequency; a shelf is halfway there (in
    // decibels) at its frequency and reaches the full gain on its plateau.
    struct Case
    {
        int type;
        float hz;
        float gainDb;
        float q;
        int fftSize;
        // Expected level in the bin that holds hz: the full gain for a peak, half the decibels for
        // a shelf. A 6 dB shelf is due at 3 dB there, a factor of 1.413.
        float atPointDb;
    };
    const Case cases[] = {
        {CSpectralConverter::kPeak, 1000.0f, 12.0f, 0.225f, 1024, 12.0f},
        {CSpectralConverter::kPeak, 1000.0f, -12.0f, 0.225f, 1024, -12.0f},
        {CSpectralConverter::kPeak, 63.0f, 6.0f, 0.0f, 4096, 6.0f},   // the narrowest
        {CSpectralConverter::kPeak, 15000.0f, -18.0f, 1.0f, 2048, -18.0f},
        {CSpectralConverter::kPeak, 7777.0f, 3.5f, 0.5f, 16384, 3.5f},
        {CSpectralConverter::kLowShelf, 200.0f, 6.0f, 0.25f, 1024, 3.0f},
        {CSpectralConverter::kLowShelf, 500.0f, -10.0f, 0.5f, 4096, -5.0f},
        {CSpectralConverter::kHighShelf, 3000.0f, 8.0f, 0.25f, 2048, 4.0f},
        {CSpectralConverter::kHighShelf, 1000.0f, -6.0f, 0.75f, 1024, -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.hz << " Hz " << c.gainDb << " dB");
        CSpectralConverter converter;
        ASSERT_EQ(converter.add(c.type, c.hz, c.gainDb, c.q), 0);
        const float binWidth = kRate / static_cast<float>(c.fftSize);
        const std::vector<float> values = multipliers(converter, c.fftSize);
        const int bin = binOf(c.hz, binWidth);
        // The tolerance is relative, 0.1 % of the expected factor, so that boosts and cuts are
        // held equally tightly.
        EXPECT_NEAR(values[static_cast<size_t>(bin)], dbToGain(c.atPointDb), dbToGain(c.atPointDb) * 1e-3f);
        if (c.type == CSpectralConverter::kLowShelf) {
            // The shelf overshoots its plateau slightly just below its corner.
            EXPECT_NEAR(values[0], dbToGain(c.gainDb), dbToGain(c.gainDb) * 0.02f);
        } else if (c.type == CSpectralConverter::kHighShelf) {
            // A high shelf's plateau is read in the last filled bin, fftSize / 2 - 1, since the
            // one after it holds no gain.
            EXPECT_NEAR(values[static_cast<size_t>(c.fftSize / 2 - 1)], dbToGain(c.gainDb),
                        dbToGain(c.gainDb) * 0.03f);
        } else {
            // A peak's skirts fall towards 0 dB on both sides.
            const float far = c.hz < 5000.0f ? values[static_cast<size_t>(c.fftSize / 2 - 1)] : values[1];
            // The far value comes from the end of the spectrum away from the peak: the last bin
            // for points below 5000 Hz, bin 1 for the others.
            EXPECT_NEAR(far, 1.0f, 0.05f);
            // Two bins up, the curve must lie strictly between the peak's gain and 1, which shows
            // that it is already falling back but has not jumped to flat.
            const float next = values[static_cast<size_t>(bin + 2)];
            EXPECT_TRUE(c.gainDb > 0 ? (next < values[static_cast<size_t>(bin)] && next > 1.0f)
                                     : (next > values[static_cast<size_t>(bin)] && next < 1.0f));
        }
    }
}

TEST(CSpectralConverterTest, NarrowPeakBetweenBinCentresIsKept)
{
    // A narrow boost sits in a bin without being at its centre: the bin takes the whole peak, and
    // the bins around it take the largest value across their width rather than their centre value.
    CSpectralConverter converter;
    converter.add(CSpectralConverter::kPeak, 1010.0f, 12.0f, 0.0f);
    const std::vector<float> values = multipliers(converter, 1024);
    // 1010 Hz is 23.45 bin widths, so it lies well inside bin 23 and away from its edges.
    EXPECT_NEAR(values[23], dbToGain(12.0f), 0.01f);
    CSpectralConverter cut;
    cut.add(CSpectralConverter::kPeak, 1010.0f, -12.0f, 0.0f);
    const std::vector<float> cuts = multipliers(cut, 1024);
    EXPECT_NEAR(cuts[23], dbToGain(-12.0f), 0.001f);
    // The neighbours lean towards the peak: a boost's neighbours stay above, a cut's below 0 dB.
    EXPECT_GT(values[22], 1.1f);
    EXPECT_GT(values[24], 1.1f);
    // 1 / 1.1 is the mirror of 1.1 in decibels, about -0.83 dB against 0.83 dB, so cuts meet the
    // same demand as boosts.
    EXPECT_LT(cuts[22], 1.0f / 1.1f);
    EXPECT_LT(cuts[24], 1.0f / 1.1f);
}

TEST(CSpectralConverterTest, PointsMultiply)
{
    CSpectralConverter twice;
    twice.add(CSpectralConverter::kPeak, 2000.0f, 6.0f, 0.3f);
    twice.add(CSpectralConverter::kPeak, 2000.0f, 6.0f, 0.3f);
    CSpectralConverter once;
    once.add(CSpectralConverter::kPeak, 2000.0f, 12.0f, 0.3f);
    const std::vector<float> a = multipliers(twice, 2048);
    const int bin = binOf(2000.0f, kRate / 2048.0f);
    // Multiplying factors adds decibels: 1.995 x 1.995 = 3.981, so two 6 dB peaks at one frequency
    // make 12 dB.
    EXPECT_NEAR(a[static_cast<size_t>(bin)], dbToGain(12.0f), 0.005f);

    CSpectralConverter pair;
    pair.add(CSpectralConverter::kPeak, 100.0f, 9.0f, 0.1f);
    pair.add(CSpectralConverter::kPeak, 10000.0f, -9.0f, 0.1f);
    const std::vector<float> b = multipliers(pair, 2048);
    EXPECT_NEAR(b[static_cast<size_t>(binOf(100.0f, kRate / 2048.0f))], dbToGain(9.0f), 0.01f);
    EXPECT_NEAR(b[static_cast<size_t>(binOf(10000.0f, kRate / 2048.0f))], dbToGain(-9.0f), 0.005f);
    // 1000 Hz is a factor of ten away from both narrow peaks, so neither may leave a visible trace
    // there.
    EXPECT_NEAR(b[static_cast<size_t>(binOf(1000.0f, kRate / 2048.0f))], 1.0f, 0.02f);
}

// The design range runs from 10 Hz to 22050 Hz. A point outside is accepted by add and gets the
// curve of the nearest limit, which is why whole curves can be compared for equality.
TEST(CSpectralConverterTest, PointAboveTheDesignLimitIsDesignedAtTheLimit)
{
    CSpectralConverter high;
    high.add(CSpectralConverter::kHighShelf, 30000.0f, 6.0f, 0.5f);
    CSpectralConverter limit;
    limit.add(CSpectralConverter::kHighShelf, 22050.0f, 6.0f, 0.5f);
    EXPECT_EQ(multipliers(high, 1024), multipliers(limit, 1024));
    CSpectralConverter low;
    low.add(CSpectralConverter::kPeak, 1.0f, 6.0f, 0.5f);
    CSpectralConverter floor;
    floor.add(CSpectralConverter::kPeak, 10.0f, 6.0f, 0.5f);
    // Bin 0 holds both stored frequencies and is read at each; the rest of the curve is the same.
    const std::vector<float> lowValues = multipliers(low, 1024);
    const std::vector<float> floorValues = multipliers(floor, 1024);
    EXPECT_EQ(std::vector<float>(lowValues.begin() + 1, lowValues.end()),
              std::vector<float>(floorValues.begin() + 1, floorValues.end()));
}

// A gain of 12 dB would show up clearly if type 7 were treated as one of the real shapes. The
// point stays in the list but contributes a factor of 1.
TEST(CSpectralConverterTest, UnknownTypeLeavesTheCurveFlat)
{
    CSpectralConverter converter;
    converter.add(7, 1000.0f, 12.0f, 0.5f);
    const std::vector<float> values = multipliers(converter, 512);
    for (int j = 0; j < 256; ++j) {
        ASSERT_EQ(values[static_cast<size_t>(j)], 1.0f);
    }
}

TEST(CSpectralConverterTest, PlotFollowsTheSameRulesAsTheBins)
{
    CSpectralConverter converter;
    float flat[8];
    // The array is not initialized, so the ones checked below must have been written by the call,
    // even with no points to plot.
    converter.getEQPlotData(flat, 8, 100.0f);
    for (float value : flat) {
        EXPECT_EQ(value, 1.0f);
    }
    converter.add(CSpectralConverter::kPeak, 1000.0f, 12.0f, 0.225f);
    converter.add(CSpectralConverter::kLowShelf, 150.0f, -4.0f, 0.4f);
    const float binWidth = kRate / 2048.0f;
    const std::vector<float> values = multipliers(converter, 2048);
    std::vector<float> plot(1024);
    // With the step set to the bin width, plot value j stands for bin j. Only 1024 values are
    // compared because the 2048 curve has gains in its first half alone.
    converter.getEQPlotData(plot.data(), 1024, binWidth);
    EXPECT_EQ(plot, std::vector<float>(values.begin(), values.begin() + 1024));
}

TEST(CSpectralConverterTest, CopyResultWritesPairsAsFarAsComputed)
{
    CSpectralConverter converter;
    converter.add(CSpectralConverter::kPeak, 1000.0f, 12.0f, 0.225f);
    const std::vector<float> values = multipliers(converter, 1024);
    // Gains are positive, so -1 marks the elements that copy_result has not touched.
    std::vector<Ipp32fc> curve(4098, Ipp32fc{-1.0f, -1.0f});
    converter.copy_result(curve.data(), 1024);
    EXPECT_EQ(curve[23].re, values[23]);
    EXPECT_EQ(curve[23].im, values[23]);
    EXPECT_EQ(curve[511].re, values[511]);
    // The size passed is an FFT size: 1024 fills pairs 0 to 511 and stops before 512.
    EXPECT_EQ(curve[512].re, -1.0f);
    // Asked for more bins than were computed: the rest stays as it was.
    std::vector<Ipp32fc> wide(4098, Ipp32fc{-1.0f, -1.0f});
    // 4096 asks for 2048 pairs, but the last computed curve has 512, and the smaller number wins.
    converter.copy_result(wide.data(), 4096);
    EXPECT_EQ(wide[511].re, values[511]);
    EXPECT_EQ(wide[512].re, -1.0f);
    std::vector<Ipp32fc> tiny(4, Ipp32fc{-1.0f, -1.0f});
    // A size of 1 halves to 0 pairs, so not even the first element is written.
    converter.copy_result(tiny.data(), 1);
    EXPECT_EQ(tiny[0].re, -1.0f);
    // A negative size must surface as a failed allocation and not come back as a pointer to a
    // curve.
    EXPECT_THROW(converter.getSpectrumMultipliers(10.0f, -2), std::bad_alloc);
}

TEST(CSpectralConverterTest, AddAndRemoveKeepIndexesInStep)
{
    CSpectralConverter converter;
    for (int i = 0; i < CSpectralConverter::kMaxPoints; ++i) {
        // add returns the index of the new point, which is its position at the end of the list.
        ASSERT_EQ(converter.add(CSpectralConverter::kPeak, 100.0f + static_cast<float>(i), 0.0f, 0.5f), i);
    }
    // A full list refuses the point with -1 and stays as it is, as the count of 99 after one
    // removal shows.
    EXPECT_EQ(converter.add(CSpectralConverter::kPeak, 50.0f, 0.0f, 0.5f), -1);
    // Removal closes the gap: the point behind moves down one place, and its stored index must be
    // renumbered with it. Later calls find a point by this index.
    converter.remove(98);
    ASSERT_EQ(converter.getPointCount(), 99);
    EXPECT_EQ(converter.getPoint(98)->frequency, 199.0f);   // the old point 99
    EXPECT_EQ(converter.getPoint(98)->index, 98);
    converter.remove(0);
    EXPECT_EQ(converter.getPoint(0)->frequency, 101.0f);
    EXPECT_EQ(converter.getPoint(0)->index, 0);
    // Indexes outside the list are ignored, so the count remains 100 - 2 = 98.
    converter.remove(-1);
    converter.remove(500);
    EXPECT_EQ(converter.getPointCount(), 98);
    EXPECT_EQ(converter.getPoint(98), nullptr);
    for (int i = 0; i < converter.getPointCount(); ++i) {
        ASSERT_EQ(converter.getPoint(i)->index, i);
    }
}

TEST(CSpectralConverterTest, ChunkRoundTrips)
{
    CSpectralConverter source;
    source.loadDefaults();
    void* data = nullptr;
    int size = 0;
    source.getChunk(&data, size);
    // 8 header bytes and 4 points of 20 bytes make 88.
    ASSERT_EQ(size, 88);
    const auto* bytes = static_cast<const unsigned char*>(data);
    EXPECT_EQ(std::memcmp(bytes, "CEPS", 4), 0);
    // The count is stored in bytes 4 to 7 with the lowest byte first, so 4 points read as 4, 0, 0,
    // 0.
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[5] | bytes[6] | bytes[7], 0);

    source.add(CSpectralConverter::kLowShelf, 123.5f, -7.25f, 0.125f);
    source.add(CSpectralConverter::kHighShelf, 9000.0f, 4.0f, 1.0f);
    source.getChunk(&data, size);
    ASSERT_EQ(size, 8 + 20 * 6);
    // Copied out because the chunk's memory stays with the converter, and the next getChunk may
    // reuse it.
    std::vector<unsigned char> saved(static_cast<const unsigned char*>(data),
                                     static_cast<const unsigned char*>(data) + size);
    CSpectralConverter restored;
    ASSERT_TRUE(restored.setChunk(saved.data(), size));
    ASSERT_EQ(restored.getPointCount(), 6);
    for (int i = 0; i < 6; ++i) {
        // Comparing raw bytes covers every field of the record, the index included, and allows no
        // rounding in the floats.
        EXPECT_EQ(
            std::memcmp(restored.getPoint(i), source.getPoint(i), sizeof(CSpectralConverter::eq_point_t)), 0);
    }
    EXPECT_EQ(multipliers(restored, 2048), multipliers(source, 2048));

    // A converter may be handed its own last chunk back.
    source.getChunk(&data, size);
    // Here data points into the converter's own chunk memory, so setChunk must not overwrite that
    // memory before it has read it.
    EXPECT_TRUE(source.setChunk(data, size));
    EXPECT_EQ(source.getPointCount(), 6);

    CSpectralConverter none;
    none.getChunk(&data, size);
    EXPECT_EQ(size, 8);
    // A header with a count of 0 is a valid chunk, and loading it replaces the six points with
    // none.
    EXPECT_TRUE(restored.setChunk(data, size));
    EXPECT_EQ(restored.getPointCount(), 0);
}

TEST(CSpectralConverterTest, DamagedChunksAreRefused)
{
    CSpectralConverter source;
    source.add(CSpectralConverter::kPeak, 1000.0f, 6.0f, 0.5f);
    source.add(CSpectralConverter::kLowShelf, 80.0f, -3.0f, 0.25f);
    void* data = nullptr;
    int size = 0;
    source.getChunk(&data, size);
    const std::vector<unsigned char> good(static_cast<unsigned char*>(data),
                                          static_cast<unsigned char*>(data) + size);

    // Patches one 32-bit word in a copy of the good chunk, so each case differs from a valid one
    // in a single place. Offsets count from the start: the first record begins at 8 and the second
    // at 28. Within a record the index is at 0, the frequency at 8, the gain at 12 and the q at
    // 16.
    auto withWord = [&](size_t offset, uint32_t word) {
        std::vector<unsigned char> bytes = good;
        std::memcpy(bytes.data() + offset, &word, 4);
        return bytes;
    };
    auto withFloat = [&](size_t offset, float value) {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        return withWord(offset, word);
    };
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        // Kept apart from the vector's length, so a case can announce fewer bytes than it holds,
        // as the cut-short ones do.
        int size;
    };
    // The good chunk is 8 + 2 x 20 = 48 bytes. A count of 3 would need 68, so it must be refused
    // although 3 is a legal count.
    const Case cases[] = {
        {"wrong tag", withWord(0, 0x53504544u), size},
        {"negative count", withWord(4, 0xFFFFFFFFu), size},
        {"count above 100", withWord(4, 101u), size},
        {"count past the data", withWord(4, 3u), size},
        {"cut short", good, size - 1},
        {"header only", good, 7},
        {"empty", good, 0},
        {"frequency not a number", withFloat(8 + 8, NAN), size},
        {"infinite gain", withFloat(8 + 20 + 12, INFINITY), size},
        {"gain far beyond any editor", withFloat(8 + 12, 1e30f), size},
        {"q above 1", withFloat(8 + 16, 2.0f), size},
        {"q below 0", withFloat(8 + 20 + 16, -0.1f), size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpectralConverter target;
        // The defaults are there to be kept: a refused chunk must leave all four points in place,
        // the last one at 8000 Hz, and not a half-loaded list.
        target.loadDefaults();
        EXPECT_FALSE(target.setChunk(c.bytes.data(), c.size));
        ASSERT_EQ(target.getPointCount(), 4);
        EXPECT_EQ(target.getPoint(3)->frequency, 8000.0f);
    }
    CSpectralConverter target;
    EXPECT_FALSE(target.setChunk(nullptr, 100));
    // Bytes past the records and a stored index out of step are harmless.
    std::vector<unsigned char> longer = withWord(8, 77u);
    longer.resize(longer.size() + 16, 0xAB);
    // The stored index 77 is replaced by the record's position, 0, and the 16 bytes after the
    // second record are not read as points.
    ASSERT_TRUE(target.setChunk(longer.data(), static_cast<int>(longer.size())));
    ASSERT_EQ(target.getPointCount(), 2);
    EXPECT_EQ(target.getPoint(0)->index, 0);
    EXPECT_EQ(target.getPoint(1)->frequency, 80.0f);
}
