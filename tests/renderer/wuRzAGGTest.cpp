// Canvas state: attach, clip box, clearing, colours and master alpha, gradients, image filter choice.
#include <functional>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kWhite{255, 255, 255, 255};

void fillRect(wuRzAGG& canvas, double x1, double y1, double x2, double y2)
{
    canvas.noLine();
    canvas.rectangle(x1, y1, x2, y2);
}

}   // namespace

TEST(wuRzAGGTest, FreshCanvasDrawsNothingAndAttachSetsOpaqueWhiteFillBlackLine)
{
    wuRzAGG canvas;
    canvas.rectangle(0, 0, 10, 10);   // unattached: no buffer, nothing to do
    canvas.clearAll(1, 2, 3, 4);

    PixelBuffer buffer(8, 8);
    canvas.attach(buffer.data(), 8, 8, buffer.stride());
    EXPECT_EQ(canvas.fillColor(), agg::rgba8(255, 255, 255, 255));
    EXPECT_EQ(canvas.lineColor(), agg::rgba8(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(canvas.masterAlpha(), 1.0);
}

TEST(wuRzAGGTest, MasterAlphaScalesColoursWhenSetOnly)
{
    PixelBuffer buffer(4, 4);
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 4, 4, buffer.stride());
    canvas.masterAlpha(0.5);
    canvas.fillColor(10, 20, 30, 200);
    EXPECT_EQ(canvas.fillColor(), agg::rgba8(10, 20, 30, 100));
    canvas.masterAlpha(1.0);
    EXPECT_EQ(canvas.fillColor().a, 100);

    // Attach applies the master alpha in force to its default colours, then resets it to 1.
    canvas.masterAlpha(0.5);
    canvas.attach(buffer.data(), 4, 4, buffer.stride());
    EXPECT_EQ(canvas.fillColor(), agg::rgba8(255, 255, 255, 127));
    EXPECT_EQ(canvas.lineColor(), agg::rgba8(0, 0, 0, 127));
    EXPECT_DOUBLE_EQ(canvas.masterAlpha(), 1.0);
}

TEST(wuRzAGGTest, ClearAllWritesStraightColourEverywhereIgnoringClip)
{
    PixelBuffer buffer(6, 5);
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 6, 5, buffer.stride());
    canvas.clipBox(2, 2, 3, 3);
    canvas.blendMode(wuRzAGG::BlendPlus);
    canvas.masterAlpha(0.5);
    canvas.clearAll(10, 20, 30, 255);
    EXPECT_EQ(buffer.countNot(Pixel{30, 20, 10, 127}), 0u);
    EXPECT_TRUE(buffer.guardsIntact());
}

TEST(wuRzAGGTest, NegativeStrideMakesRowZeroTheLastRowInMemory)
{
    PixelBuffer buffer(4, 3, /*bottomUp=*/true);
    buffer.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 4, 3, buffer.stride());
    canvas.fillColor(255, 0, 0, 255);
    fillRect(canvas, 0, 0, 4, 1);   // row 0 only
    const unsigned char* lastRow = buffer.data() + 2 * 16;
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(lastRow[x * 4 + 2], 255);
        EXPECT_EQ(buffer.data()[x * 4 + 2], 0);   // first row in memory is row 2
    }
    EXPECT_TRUE(buffer.guardsIntact());
}

TEST(wuRzAGGTest, ClipBoxLimitsDrawingAndIsClampedAndOrdered)
{
    struct Case
    {
        double x1, y1, x2, y2;
        unsigned painted;   // pixels changed by a fill of the whole buffer
    };
    const Case cases[] = {
        {-10, -10, 30, 30, 100},   // larger than the buffer: clipped to it
        {2, 2, 5, 5, 9},           // pixels 2..4 (the rasteriser cuts at x = 5)
        {5, 5, 2, 2, 9},           // corners swapped: the same box
        {20, 20, 30, 30, 0},       // wholly outside: nothing
        {2.7, 2.2, 4.9, 4.6, 6},   // fractional: geometry cut at exact edges, rows 2..4 partly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        PixelBuffer buffer(10, 10);
        buffer.fill(kBlack);
        wuRzAGG canvas;
        canvas.attach(buffer.data(), 10, 10, buffer.stride());
        canvas.clipBox(c.x1, c.y1, c.x2, c.y2);
        canvas.fillColor(255, 255, 255, 255);
        fillRect(canvas, -5, -5, 15, 15);
        if (c.x1 != 2.7) {
            EXPECT_EQ(100 - buffer.countNot(kBlack), 100 - c.painted);
        } else {
            // Columns 2..4 and rows 2..4 at most; pixel (2, 2) only partly covered.
            EXPECT_LE(buffer.countNot(kBlack), 9u);
            EXPECT_LT(buffer.at(2, 2).r, 255);
            EXPECT_GT(buffer.at(3, 3).r, 250);
            EXPECT_EQ(buffer.at(5, 3), kBlack);
        }
        EXPECT_TRUE(buffer.guardsIntact());
    }
}

TEST(wuRzAGGTest, ClipBoxOutsideSuppressesUntilReattached)
{
    PixelBuffer buffer(8, 8);
    buffer.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 8, 8, buffer.stride());
    canvas.clipBox(100, 100, 200, 200);
    fillRect(canvas, 0, 0, 8, 8);
    EXPECT_EQ(buffer.countNot(kBlack), 0u);
    canvas.attach(buffer.data(), 8, 8, buffer.stride());
    fillRect(canvas, 0, 0, 8, 8);
    EXPECT_EQ(buffer.countNot(kWhite), 0u);
}

TEST(wuRzAGGTest, OversizedOrMalformedBuffersAreRefused)
{
    struct Case
    {
        unsigned width, height;
        int stride;
    };
    std::vector<unsigned char> small(64 * 4, 7);
    const Case cases[] = {
        {wuRzAGG::kMaxImageSide + 1, 1, int(wuRzAGG::kMaxImageSide + 1) * 4},
        {1, wuRzAGG::kMaxImageSide + 1, 4},
        {8, 8, 8},   // rows shorter than the pixels in them
        {8, 8, -8},
    };
    for (const Case& c : cases) {
        wuRzAGG canvas;
        canvas.attach(small.data(), c.width, c.height, c.stride);
        canvas.clearAll(0, 0, 0, 0);
        canvas.fillColor(0, 0, 0, 255);
        canvas.rectangle(0, 0, 4, 4);
        for (unsigned char byte : small) {
            ASSERT_EQ(byte, 7);
        }
    }
}

TEST(wuRzAGGTest, AlignPointMovesToPixelCentre)
{
    wuRzAGG canvas;
    double x = 3.99, y = -1.2;
    canvas.alignPoint(x, y);
    EXPECT_DOUBLE_EQ(x, 3.5);
    EXPECT_DOUBLE_EQ(y, -1.5);
}

// A 256-pixel gradient from x = 0 to x = 256 puts table entry i on pixel column i.
std::vector<Pixel> gradientRow(const std::function<void(wuRzAGG&)>& setGradient)
{
    PixelBuffer buffer(256, 1);
    buffer.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 256, 1, buffer.stride());
    setGradient(canvas);
    canvas.noLine();
    canvas.drawPath(wuRzAGG::FillOnly);
    canvas.resetPath();
    canvas.moveTo(0, 0);
    canvas.lineTo(256, 0);
    canvas.lineTo(256, 1);
    canvas.lineTo(0, 1);
    canvas.drawPath(wuRzAGG::FillOnly);
    std::vector<Pixel> row;
    for (unsigned x = 0; x < 256; ++x) {
        row.push_back(buffer.at(x, 0));
    }
    return row;
}

TEST(wuRzAGGTest, TwoColourGradientTableFollowsProfile)
{
    const agg::rgba8 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    auto draw = [&](double profile) {
        return gradientRow([&](wuRzAGG& c) { c.fillLinearGradient(0, 0, 256, 0, red, blue, profile); });
    };
    const Pixel redPixel{0, 0, 255, 255}, bluePixel{255, 0, 0, 255};

    std::vector<Pixel> hard = draw(0.0);   // entries 0..128 red, 129..255 blue
    EXPECT_EQ(hard[0], redPixel);
    EXPECT_EQ(hard[128], redPixel);
    EXPECT_EQ(hard[129], bluePixel);
    EXPECT_EQ(hard[255], bluePixel);

    std::vector<Pixel> full = draw(1.0);   // s = 1, e = 255: a ramp over entries 1..254
    EXPECT_EQ(full[0], redPixel);
    EXPECT_EQ(full[255], bluePixel);
    // Entry 128: k = trunc(127 * 256 / 254 + 0.5) = 128; red 255 + (-32640 >> 8) = 127, blue 127.
    EXPECT_EQ(full[128], (Pixel{127, 0, 127, 255}));
    for (unsigned i = 2; i < 255; ++i) {
        EXPECT_LE(full[i].r, full[i - 1].r);
        EXPECT_GE(full[i].b, full[i - 1].b);
    }

    std::vector<Pixel> half = draw(0.5);   // s = 65, e = 191
    EXPECT_EQ(half[64], redPixel);
    EXPECT_EQ(half[65], redPixel);
    EXPECT_NE(half[66], redPixel);
    EXPECT_EQ(half[191], bluePixel);

    std::vector<Pixel> negative = draw(-0.5);   // hard edge after entry 128 + 63
    EXPECT_EQ(negative[191], redPixel);
    EXPECT_EQ(negative[192], bluePixel);

    // Profile 2 puts both ends outside the table: every entry interpolated, nothing written beyond.
    std::vector<Pixel> wide = draw(2.0);
    EXPECT_NE(wide[0], redPixel);
    EXPECT_NE(wide[255], bluePixel);
}

TEST(wuRzAGGTest, ThreeColourGradientMeetsMiddleColourAtEntries127And128)
{
    const agg::rgba8 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    std::vector<Pixel> row =
        gradientRow([&](wuRzAGG& c) { c.fillLinearGradient(0, 0, 256, 0, red, green, blue); });
    EXPECT_EQ(row[0], (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(row[127], (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(row[128], (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(row[255], (Pixel{255, 0, 0, 255}));
}

TEST(wuRzAGGTest, GradientColoursTakeMasterAlphaAndFollowDirection)
{
    // A vertical gradient with half master alpha: opaque colours arrive with alpha 127.
    PixelBuffer buffer(4, 256);
    buffer.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 4, 256, buffer.stride());
    canvas.masterAlpha(0.5);
    canvas.fillLinearGradient(0, 0, 0, 256, agg::rgba8(255, 255, 255, 255), agg::rgba8(255, 255, 255, 255),
                              1.0);
    canvas.masterAlpha(1.0);
    EXPECT_EQ(canvas.fillColor(), agg::rgba8(0, 0, 0, 255));
    canvas.noLine();
    canvas.rectangle(0, 0, 4, 256);
    EXPECT_NEAR(buffer.at(2, 10).r, 127, 1);
    EXPECT_NEAR(buffer.at(2, 250).r, 127, 1);

    // Setting a solid colour ends the gradient.
    canvas.fillColor(0, 255, 0, 255);
    canvas.rectangle(0, 0, 4, 256);
    EXPECT_EQ(buffer.at(1, 100), (Pixel{0, 255, 0, 255}));
}
