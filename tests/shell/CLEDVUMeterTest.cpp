// LED meters: the LEDs lit for given readings (pixels of a headless frame), the falling level and
// the hold marker on the fake clock, the gain-reduction meter's top-down direction, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CBitmap.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CLEDVUMeter.h"
#include "CLimiterGainReductionVU.h"

using namespace Meruv;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Image row y has red y and a fixed green, so a pixel tells which row of the image it shows.
CColor imageColour(int row)
{
    return CColor{uint8_t(row), 120, 40, 255};
}

CBitmap* newColumnImage(int width, int height)
{
    CBitmap* image = new CBitmap();
    image->setSize(width, height);
    CDrawContext* context = image->getDrawContext();
    for (int y = 0; y < height; ++y) {
        context->setFillColor(imageColour(y));
        context->drawRect(CRect(0, y, width, y + 1), kDrawFilled);
    }
    return image;
}

enum class Row
{
    Dark,   // nothing drawn
    Lit,    // the image row, fully lit
    Glow,   // something drawn, but not the plain image row (partly lit LED, marker, or both)
};

// A black frame with one meter on it; the fake clock starts well after 0.
class MeterFixture : public ::testing::Test
{
protected:
    MeterFixture()
        : frame(new CFrame(CRect(0, 0, 100, 160), &platform, nullptr)), window(platform.getLastFrame())
    {
        frame->setBackgroundColor(kBlackCColor);
        platform.advance(5000);
    }
    ~MeterFixture() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    void read(CLEDVUMeter* meter, float left, float right = 0.0f)
    {
        float values[2] = {left, right};
        meter->setVUValue(values, 2);
    }
    // Readings every 25 ms for the given time, all of the same values.
    void readFor(CLEDVUMeter* meter, int milliseconds, float left, float right = 0.0f)
    {
        for (int t = 0; t < milliseconds; t += 25) {
            platform.advance(25);
            read(meter, left, right);
        }
    }

    // Which kind of pixel the window shows at a row of a meter column (rows of the meter).
    Row rowAt(int x, int meterTop, int row) const
    {
        const CColor pixel = window->windowPixel(x, meterTop + row);
        if (pixel.red == 0 && pixel.green == 0 && pixel.blue == 0)
            return Row::Dark;
        return pixel == imageColour(row) ? Row::Lit : Row::Glow;
    }
    // Rows [0, glowTop) dark, [glowTop, litTop) glowing, [litTop, height) lit.
    void expectColumn(int x, int meterTop, int height, int glowTop, int litTop) const
    {
        for (int row = 0; row < height; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            const Row expected = row < glowTop ? Row::Dark : row < litTop ? Row::Glow : Row::Lit;
            ASSERT_EQ(int(rowAt(x, meterTop, row)), int(expected));
        }
    }

    CHeadlessPlatform platform;
    CFrame* frame;
    CHeadlessFrame* window;
};

// The shell's input meter: 55 x 147, two 20-pixel columns, 28 LEDs of 5 pixels, -48..+6 dBFS.
class LevelMeterTest : public MeterFixture
{
protected:
    static constexpr int kLeft = 10;
    static constexpr int kTop = 5;
    static constexpr int kHeight = 147;

    CLEDVUMeter* addMeter()
    {
        CBitmap* left = newColumnImage(20, kHeight);
        CBitmap* right = newColumnImage(20, kHeight);
        auto* meter =
            new CLEDVUMeter(CRect(kLeft, kTop, kLeft + 55, kTop + kHeight), 2, 5, 5, 2, left, right);
        left->forget();
        right->forget();
        meter->range = 48.0f;
        meter->headroom = 6.0f;
        meter->knee = 0.857f;
        frame->addView(meter);
        return meter;
    }
};

TEST_F(LevelMeterTest, LightsTheLedsOfEachLevelFromTheBottom)
{
    struct Case
    {
        const char* name;
        float level;
        int glowTop;   // first row of the LED above the lit ones (or of the marker)
        int litTop;    // first fully lit row with nothing over it
    };
    // 0 dBFS is LED position 23.14: LEDs 0..23 and the 5-pixel margin lit (125 rows), LED 24 partly
    // lit with the marker on it. At +6 dBFS and above all 28 LEDs are lit, the marker on the top one.
    const Case cases[] = {
        {"silence", 0.0f, kHeight, kHeight},
        {"not a number", kNaN, kHeight, kHeight},
        {"below the scale", 0.001f, kHeight, kHeight},
        {"-24 dBFS", 0.0630957f, 77, 82},
        {"-6 dBFS", 0.5f, 32, 37},
        {"0 dBFS", 1.0f, 17, 22},
        {"+6 dBFS", 2.0f, 2, 7},
        {"far above full scale", 1000.0f, 2, 7},
        {"infinite", kInf, 2, 7},
        {"negative peak", -1.0f, 17, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLEDVUMeter* meter = addMeter();
        read(meter, c.level, 1.0f);
        frame->idle();
        expectColumn(kLeft + 5, kTop, kHeight, c.glowTop, c.litTop);
        expectColumn(kLeft + 19, kTop, kHeight, c.glowTop, c.litTop);
        // The right column shows its own channel at the meter's right edge; between them nothing.
        expectColumn(kLeft + 40, kTop, kHeight, 17, 22);
        expectColumn(kLeft + 54, kTop, kHeight, 17, 22);
        expectColumn(kLeft + 27, kTop, kHeight, kHeight, kHeight);
        frame->removeAll(true);
        frame->setDirty(true);
        frame->idle();
    }
}

TEST_F(LevelMeterTest, PartlyLitLedAndMarkerBlendByTheirShares)
{
    CLEDVUMeter* meter = addMeter();
    read(meter, 1.0f);
    // Falling from 0 dBFS to -24 dBFS within the hold time: the marker stays on LED 24.
    readFor(meter, 750, 0.0630957f);
    frame->idle();
    EXPECT_FLOAT_EQ(meter->getChannel(0).level, 0.0630957f);
    // -24 dBFS is position 11.57: LED 12 (rows 77..81) at alpha 145, the marker at alpha 128.
    const int x = kLeft + 8;
    for (int row = 77; row <= 81; ++row) {
        const CColor pixel = window->windowPixel(x, kTop + row);
        EXPECT_NEAR(pixel.green, 120 * 145 / 255, 2) << row;
    }
    for (int row = 17; row <= 21; ++row) {
        const CColor pixel = window->windowPixel(x, kTop + row);
        EXPECT_NEAR(pixel.green, 120 * 128 / 255, 2) << row;
        EXPECT_NEAR(pixel.red, row * 128 / 255, 1) << row;   // the image's own rows
    }
    for (int row : {16, 22, 50, 76})
        EXPECT_EQ(int(rowAt(x, kTop, row)), int(Row::Dark)) << row;
    EXPECT_EQ(int(rowAt(x, kTop, 82)), int(Row::Lit));
}

TEST_F(LevelMeterTest, FallingLevelMovesThirtyPercentPerReadingAndSnapsToZero)
{
    CLEDVUMeter* meter = addMeter();
    read(meter, 1.0f);
    double expected = 1.0;
    for (int reading = 1; reading <= 25; ++reading) {
        platform.advance(25);
        read(meter, 0.0f);
        expected *= 0.7;
        ASSERT_NEAR(meter->getChannel(0).level, expected, 1e-6 * expected) << reading;
        ASSERT_GT(meter->getChannel(0).level, 0.0f);
    }
    // 0.7^26 is within 0.0001 of silence.
    platform.advance(25);
    read(meter, 0.0f);
    EXPECT_EQ(meter->getChannel(0).level, 0.0f);
    EXPECT_EQ(meter->getChannel(0).value, 0.0f);
    // A rise shows at once.
    platform.advance(25);
    read(meter, 0.5f);
    EXPECT_EQ(meter->getChannel(0).level, 0.5f);
}

TEST_F(LevelMeterTest, NotANumberDoesNotStickInTheLevel)
{
    CLEDVUMeter* meter = addMeter();
    read(meter, 1.0f);
    readFor(meter, 100, kNaN);
    EXPECT_FALSE(std::isnan(meter->getChannel(0).level));
    EXPECT_FALSE(std::isnan(meter->getChannel(0).peak));
    readFor(meter, 25, 1.0f);
    EXPECT_EQ(meter->getChannel(0).level, 1.0f);
    EXPECT_FLOAT_EQ(meter->getChannel(0).value, 48.0f);
}

TEST_F(LevelMeterTest, MarkerHoldsOneSecondThenFallsHalfTheRangePerSecond)
{
    CLEDVUMeter* meter = addMeter();
    read(meter, 1.0f);
    EXPECT_FLOAT_EQ(meter->getChannel(0).peak, 48.0f);
    // Held for exactly 1000 ms: still in place.
    readFor(meter, 1000, 0.0f);
    EXPECT_FLOAT_EQ(meter->getChannel(0).peak, 48.0f);
    // The first reading after that falls by 25 ms x 24 dB/s.
    readFor(meter, 25, 0.0f);
    EXPECT_NEAR(meter->getChannel(0).peak, 47.4f, 1e-4f);
    readFor(meter, 975, 0.0f);
    EXPECT_NEAR(meter->getChannel(0).peak, 24.0f, 1e-3f);
    // At -24 dBFS the marker sits on LED 12 (rows 77..81), alone on the dark column.
    frame->idle();
    const int x = kLeft + 3;
    for (int row = 0; row < kHeight; ++row) {
        const Row expected = row >= 77 && row <= 81 ? Row::Glow : Row::Dark;
        ASSERT_EQ(int(rowAt(x, kTop, row)), int(expected)) << row;
    }
    // It comes to rest at the bottom of the scale and disappears.
    readFor(meter, 1100, 0.0f);
    EXPECT_EQ(meter->getChannel(0).peak, 0.0f);
    frame->idle();
    expectColumn(x, kTop, kHeight, kHeight, kHeight);
}

TEST_F(LevelMeterTest, ReadingsOnlyFeedTheChannelsThatExist)
{
    CBitmap* image = newColumnImage(20, kHeight);
    auto* mono = new CLEDVUMeter(CRect(kLeft, kTop, kLeft + 55, kTop + kHeight), 1, 5, 5, 2, image, nullptr);
    image->forget();
    mono->range = 48.0f;
    frame->addView(mono);
    float values[3] = {1.0f, 1.0f, 1.0f};
    mono->setVUValue(values, 3);
    mono->setVUValue(nullptr, 2);
    frame->idle();
    EXPECT_EQ(mono->getNumChannels(), 1);
    EXPECT_EQ(mono->getLedCount(), 28);
    EXPECT_EQ(int(rowAt(kLeft + 5, kTop, 100)), int(Row::Lit));
    EXPECT_EQ(int(rowAt(kLeft + 45, kTop, 100)), int(Row::Dark));

    // Fewer values than channels leave the others alone.
    CLEDVUMeter* stereo = addMeter();
    float one = 1.0f;
    stereo->setVUValue(&one, 1);
    EXPECT_EQ(stereo->getChannel(0).level, 1.0f);
    EXPECT_EQ(stereo->getChannel(1).level, 0.0f);
}

TEST_F(LevelMeterTest, MovedMeterDrawsAtItsNewPlaceAndLeavesTheDrawModeAsItFoundIt)
{
    CLEDVUMeter* meter = addMeter();
    read(meter, 1.0f, 1.0f);
    meter->setViewSize(CRect(kLeft + 20, kTop, kLeft + 75, kTop + kHeight));
    frame->idle();
    expectColumn(kLeft + 25, kTop, kHeight, 17, 22);
    expectColumn(kLeft + 70, kTop, kHeight, 17, 22);
    expectColumn(kLeft + 5, kTop, kHeight, kHeight, kHeight);

    CDrawContext context(nullptr, nullptr, nullptr);
    context.setDrawMode(kCopyMode);
    meter->draw(&context);
    EXPECT_EQ(context.getDrawMode(), kCopyMode);
    EXPECT_FALSE(meter->isDirty());
}

TEST_F(LevelMeterTest, MeterHoldsItsImagesAndCopiesTakeTheirOwn)
{
    CBitmap* image = newColumnImage(20, kHeight);
    auto* meter = new CLEDVUMeter(CRect(0, 0, 55, kHeight), 2, 5, 5, 2, image, nullptr);
    EXPECT_EQ(image->getNbReference(), 3);   // ours, and the meter's for each channel
    CView* copy = meter->newCopy();
    EXPECT_EQ(image->getNbReference(), 5);
    EXPECT_TRUE(copy->isTypeOf("CLEDVUMeter"));
    EXPECT_TRUE(copy->isTypeOf("CView"));
    EXPECT_FALSE(copy->isTypeOf("CControl"));
    EXPECT_STREQ(copy->getClassName(), "CLEDVUMeter");
    copy->forget();
    meter->forget();
    EXPECT_EQ(image->getNbReference(), 1);
    image->forget();

    // A meter too small for one LED, or with no pitch, shows nothing and does not fail.
    auto* tiny = new CLEDVUMeter(CRect(0, 0, 10, 4), 2, 5, 5, 2, nullptr, nullptr);
    auto* flat = new CLEDVUMeter(CRect(0, 0, 10, 40), 2, 0, 5, 2, nullptr, nullptr);
    EXPECT_EQ(tiny->getLedCount(), 0);
    EXPECT_EQ(flat->getLedCount(), 0);
    frame->addView(tiny);
    frame->addView(flat);
    read(tiny, 1.0f, 1.0f);
    read(flat, 1.0f, 1.0f);
    frame->idle();
}

// The shell's limiter meter: 10 x 46, one LED per pixel row after an 11-pixel margin, 0..24 dB.
class GainReductionMeterTest : public MeterFixture
{
protected:
    static constexpr int kLeft = 30;
    static constexpr int kTop = 20;
    static constexpr int kHeight = 46;

    CLimiterGainReductionVU* addMeter()
    {
        CBitmap* image = newColumnImage(10, kHeight);
        auto* meter = new CLimiterGainReductionVU(CRect(kLeft, kTop, kLeft + 10, kTop + kHeight), 1, 1, 11,
                                                  10, image, nullptr);
        image->forget();
        meter->range = 24.0f;
        meter->headroom = 0.0f;
        meter->knee = 1.0f;
        frame->addView(meter);
        return meter;
    }
    // Rows [0, litEnd) lit, [litEnd, glowEnd) glowing, the rest dark: the meter fills downwards.
    void expectDownwards(int litEnd, int glowEnd) const
    {
        for (int row = 0; row < kHeight; ++row) {
            const Row expected = row < litEnd ? Row::Lit : row < glowEnd ? Row::Glow : Row::Dark;
            ASSERT_EQ(int(rowAt(kLeft + 4, kTop, row)), int(expected)) << row;
        }
    }
};

TEST_F(GainReductionMeterTest, FillsFromTheTopAsTheReductionGrows)
{
    struct Case
    {
        const char* name;
        float gain;
        int litEnd;
        int glowEnd;
    };
    // 6.02 dB of reduction: the margin and positions 0..6 lit (18 rows), row 18 partly lit with
    // the marker. The full 24 dB: rows 0..35, the marker on the last one.
    const Case cases[] = {
        {"no reduction", 1.0f, 0, 0},
        {"not a number", kNaN, 0, 0},
        {"gain above one", 2.0f, 0, 0},
        {"6 dB", 0.5f, 18, 19},
        {"12 dB", 0.25f, 24, 25},
        {"full reduction", 0.0f, 35, 36},
        {"beyond the scale", 0.001f, 35, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLimiterGainReductionVU* meter = addMeter();
        read(meter, c.gain);
        frame->idle();
        expectDownwards(c.litEnd, c.glowEnd);
        frame->removeAll(true);
        frame->setDirty(true);
        frame->idle();
    }
}

TEST_F(GainReductionMeterTest, DeeperReductionFollowsInStepsAndLessShowsAtOnce)
{
    CLimiterGainReductionVU* meter = addMeter();
    read(meter, 1.0f);
    readFor(meter, 25, 0.5f);
    EXPECT_FLOAT_EQ(meter->getChannel(0).level, 0.85f);
    readFor(meter, 25, 0.5f);
    EXPECT_FLOAT_EQ(meter->getChannel(0).level, 0.745f);
    readFor(meter, 1000, 0.5f);
    EXPECT_EQ(meter->getChannel(0).level, 0.5f);
    EXPECT_NEAR(meter->getChannel(0).value, -6.0206f, 1e-3f);
    EXPECT_NEAR(meter->getChannel(0).peak, -6.0206f, 1e-3f);

    // The limiter lets go: the reduction disappears, the marker stays on row 18 for a second.
    readFor(meter, 25, 1.0f);
    EXPECT_EQ(meter->getChannel(0).value, 0.0f);
    EXPECT_EQ(meter->getChannel(0).level, 1.0f);
}

TEST_F(GainReductionMeterTest, MarkerFollowsTheDeepestReductionThenReturns)
{
    CLimiterGainReductionVU* meter = addMeter();
    read(meter, 0.5f);
    readFor(meter, 25, 1.0f);
    frame->idle();
    for (int row = 0; row < kHeight; ++row) {
        const Row expected = row == 18 ? Row::Glow : Row::Dark;
        ASSERT_EQ(int(rowAt(kLeft + 4, kTop, row)), int(expected)) << row;
    }
    // Held 1 s after the deepest reading, then back towards 0 at 12 dB/s: gone within 0.6 s.
    readFor(meter, 975, 1.0f);
    EXPECT_NEAR(meter->getChannel(0).peak, -6.0206f, 1e-3f);
    readFor(meter, 25, 1.0f);
    EXPECT_NEAR(meter->getChannel(0).peak, -6.0206f + 0.3f, 1e-3f);
    readFor(meter, 600, 1.0f);
    EXPECT_EQ(meter->getChannel(0).peak, 0.0f);
    frame->idle();
    expectDownwards(0, 0);

    CView* copy = meter->newCopy();
    EXPECT_STREQ(copy->getClassName(), "CLEDVUMeter");
    EXPECT_NE(dynamic_cast<CLimiterGainReductionVU*>(copy), nullptr);
    copy->forget();
}

}   // namespace
