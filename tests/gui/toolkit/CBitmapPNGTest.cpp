// PNG decoding: every colour type to premultiplied BGRA, and damaged data failing cleanly.
#include "CBitmap.h"
#include "IOSBitmap.h"
#include "ToolkitTestSupport.h"

#include <png.h>

#include <gtest/gtest.h>

namespace Meruv {
namespace {

using ToolkitTest::encodePNG;
using ToolkitTest::MemoryPNGStream;
using ToolkitTest::Pixel;
using ToolkitTest::PNGImage;

// Loads the bytes into the caller's bitmap, so the caller can inspect or reuse it afterwards, and
// returns the pixels row by row from the top left. After a failed load the bitmap is 0 x 0, so the
// loops do not run, the buffer is not touched and the result is empty.
std::vector<Pixel> decode(const std::vector<unsigned char>& bytes, CBitmap& bitmap, bool& ok)
{
    MemoryPNGStream stream(bytes);
    ok = bitmap.loadFromStream(&stream);
    std::vector<Pixel> pixels;
    IOSBitmap* buffer = bitmap.getPixelBuffer();
    for (int y = 0; y < int(bitmap.height); ++y)
        for (int x = 0; x < int(bitmap.width); ++x)
            pixels.push_back(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), x, y));
    return pixels;
}

// Builds a single-row image. The samples are the bytes of that row as PNG packs them, so below 8
// bits one byte holds several pixels.
PNGImage image(uint32_t width, int colorType, int bitDepth, std::vector<unsigned char> samples)
{
    PNGImage result;
    result.width = width;
    result.height = 1;
    result.colorType = colorType;
    result.bitDepth = bitDepth;
    result.samples = std::move(samples);
    return result;
}

TEST(CBitmapPNGTest, EveryColourTypeDecodesToPremultipliedBGRA)
{
    struct Case
    {
        const char* what;
        PNGImage png;
        std::vector<Pixel> expected;   // b, g, r, a
    };
    // Entry 0 has alpha 128, so its red becomes 200 * 128 >> 8 = 100, green 50 and blue 25. Entry
    // 1 has alpha 0 and loses its colour altogether.
    PNGImage palette = image(3, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2});
    palette.paletteRGB = {200, 100, 50, 10, 20, 30, 255, 255, 255};
    palette.transparency = {128, 0};   // the third entry stays opaque
    // At 4 bits the byte 0x01 holds two pixels, high half first: index 0, then index 1.
    PNGImage opaquePalette = image(2, PNG_COLOR_TYPE_PALETTE, 4, {0x01});
    opaquePalette.paletteRGB = {200, 100, 50, 10, 20, 30};
    // The pixel equal to the key turns fully transparent, while its neighbour 200 stays opaque.
    PNGImage greyKey = image(2, PNG_COLOR_TYPE_GRAY, 8, {128, 200});
    greyKey.transparentGrey = 128;

    // Colours are scaled by alpha with a shift by 8 instead of a division by 255, so even opaque
    // pixels lose a little: 255 * 255 >> 8 = 254 and 200 * 255 >> 8 = 199. Alpha itself is stored
    // unscaled. In the 1-bit case 0x40 is binary 01000000, which gives one black and one white
    // pixel.
    const Case cases[] = {
        {"grey: opaque, (c * 255) >> 8",
         image(3, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}),
         {{0, 0, 0, 255}, {127, 127, 127, 255}, {254, 254, 254, 255}}},
        {"grey 1-bit", image(2, PNG_COLOR_TYPE_GRAY, 1, {0x40}), {{0, 0, 0, 255}, {254, 254, 254, 255}}},
        {"grey 16-bit: high bytes",
         image(2, PNG_COLOR_TYPE_GRAY, 16, {0x80, 0xff, 0xff, 0x00}),
         {{127, 127, 127, 255}, {254, 254, 254, 255}}},
        {"grey with tRNS key", greyKey, {{0, 0, 0, 0}, {199, 199, 199, 255}}},
        {"grey + alpha",
         image(3, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128, 50, 0, 255, 255}),
         {{100, 100, 100, 128}, {0, 0, 0, 0}, {254, 254, 254, 255}}},
        {"palette with tRNS", palette, {{25, 50, 100, 128}, {0, 0, 0, 0}, {254, 254, 254, 255}}},
        {"palette 4-bit without tRNS", opaquePalette, {{49, 99, 199, 255}, {29, 19, 9, 255}}},
        {"RGB",
         image(2, PNG_COLOR_TYPE_RGB, 8, {200, 100, 50, 0, 0, 255}),
         {{49, 99, 199, 255}, {254, 0, 0, 255}}},
        {"RGBA",
         image(3, PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128, 9, 9, 9, 0, 255, 255, 255, 255}),
         {{25, 50, 100, 128}, {0, 0, 0, 0}, {254, 254, 254, 255}}},
        {"RGB 16-bit: high bytes",
         image(1, PNG_COLOR_TYPE_RGB, 16, {200, 0xff, 100, 0x80, 50, 0x01}),
         {{49, 99, 199, 255}}},
        {"RGBA 16-bit: high bytes",
         image(1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {200, 9, 100, 9, 50, 9, 128, 0xff}),
         {{25, 50, 100, 128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBitmap bitmap;
        bool ok = false;
        const std::vector<Pixel> pixels = decode(encodePNG(c.png), bitmap, ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(bitmap.isLoaded());
        EXPECT_EQ(bitmap.width, double(c.png.width));
        EXPECT_EQ(bitmap.height, 1.0);
        // Stops the test on a mismatch, because the loop below indexes the expected list with the
        // positions of the decoded one.
        ASSERT_EQ(pixels.size(), c.expected.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pixels[i].b, c.expected[i].b);
            EXPECT_EQ(pixels[i].g, c.expected[i].g);
            EXPECT_EQ(pixels[i].r, c.expected[i].r);
            EXPECT_EQ(pixels[i].a, c.expected[i].a);
        }
    }
}

// Colour depends on the position, so a pixel or row that lands in the wrong place shows up. The
// casts wrap red, green and blue at 256, for example x = 15 gives 300 and is stored as 44. Alpha
// does not wrap at the sizes used here: its lowest value, at (15, 15) of a 16 x 16 image, is 135.
PNGImage gradientRGBA(uint32_t width, uint32_t height, bool interlaced)
{
    PNGImage png;
    png.width = width;
    png.height = height;
    png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    png.interlaced = interlaced;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            png.samples.insert(png.samples.end(), {(unsigned char)(x * 20), (unsigned char)(y * 20),
                                                   (unsigned char)(x * y), (unsigned char)(255 - x * 7 - y)});
    return png;
}

TEST(CBitmapPNGTest, InterlacedImageDecodesLikeItsPlainTwin)
{
    // Interlacing spreads the pixels over seven passes on an 8 x 8 grid. Sides 1 and 3 leave some
    // passes without pixels, while 9 and 13 reach past one grid cell and end inside the next. The
    // height is two more than the width, so swapped dimensions cannot go unnoticed.
    for (uint32_t side : {1u, 3u, 9u, 13u}) {
        SCOPED_TRACE(side);
        CBitmap plain;
        CBitmap interlaced;
        bool plainOk = false;
        bool interlacedOk = false;
        const std::vector<Pixel> expected =
            decode(encodePNG(gradientRGBA(side, side + 2, false)), plain, plainOk);
        const std::vector<Pixel> actual =
            decode(encodePNG(gradientRGBA(side, side + 2, true)), interlaced, interlacedOk);
        EXPECT_TRUE(plainOk);
        EXPECT_TRUE(interlacedOk);
        EXPECT_EQ(expected.size(), size_t(side * (side + 2)));
        EXPECT_TRUE(actual == expected);
        // Spot check that rows landed where they belong: pixel (x, y) of the last row.
        const Pixel last = expected.back();
        // The last pixel is at x = side - 1, y = side + 1. For side 13 alpha is 255 - 84 - 14 =
        // 157, and green is 280 wrapped to 24, then 24 * 157 >> 8 = 14. Checking against the
        // formula also catches a mistake that both decodes share.
        const unsigned alpha = 255 - (side - 1) * 7 - (side + 1);
        EXPECT_EQ(last.a, alpha);
        EXPECT_EQ(last.g, ((side + 1) * 20 % 256 * alpha) >> 8);
    }
}

TEST(CBitmapPNGTest, DamagedOrTruncatedDataFailsCleanly)
{
    const std::vector<unsigned char> good = encodePNG(gradientRGBA(16, 16, false));
    // The fixed cut positions below need that many bytes, and half the length has to lie beyond
    // the signature and header, which take 33 bytes together.
    ASSERT_GT(good.size(), 100u);
    auto truncated = [&](size_t length) {
        return std::vector<unsigned char>(good.begin(), good.begin() + length);
    };
    // The mask is not zero, so the byte at the index is certain to change.
    auto flipped = [&](size_t index) {
        std::vector<unsigned char> bytes = good;
        bytes[index] ^= 0x5a;
        return bytes;
    };
    // One pixel over the limit in a single 1-bit row, so it is the width that has to be refused
    // and not the amount of data.
    PNGImage tooWide = image(CBitmap::kMaxSide + 1, PNG_COLOR_TYPE_GRAY, 1, {});

    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The positions follow the PNG layout: 8 bytes of signature, then a 25-byte header chunk whose
    // checksum starts at byte 29. The closing chunk is 12 bytes long, so cutting those off leaves
    // the image data whole and only the end missing.
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0}},
        {"signature only", truncated(8)},
        {"inside the header", truncated(20)},
        {"after the header", truncated(33)},
        {"inside the image data", truncated(good.size() / 2)},
        {"without the end chunk", truncated(good.size() - 12)},
        {"one byte short", truncated(good.size() - 1)},
        {"header checksum damaged", flipped(29)},
        {"image data damaged", flipped(good.size() / 2)},
        {"wider than the limit", encodePNG(tooWide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBitmap bitmap;
        bool ok = true;
        decode(c.bytes, bitmap, ok);
        EXPECT_FALSE(ok);
        // A failed load leaves an empty bitmap, not a partly decoded one that still reports a
        // size.
        EXPECT_FALSE(bitmap.isLoaded());
        EXPECT_EQ(bitmap.width, 0.0);
        EXPECT_EQ(bitmap.height, 0.0);
        // The same bitmap still loads a good image afterwards.
        decode(good, bitmap, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(bitmap.width, 16.0);
    }

    CBitmap bitmap;
    EXPECT_FALSE(bitmap.loadFromStream(nullptr));

    // A failure after the pixel memory was replaced leaves the bitmap's own context drawing nowhere,
    // not into the memory of the image before (the sanitiser build checks).
    bool ok = false;
    decode(good, bitmap, ok);
    // The failure below has to replace an image that really was loaded, otherwise there would be
    // no earlier memory to draw into.
    ASSERT_TRUE(ok);
    decode(truncated(good.size() / 2), bitmap, ok);
    EXPECT_FALSE(ok);
    bitmap.getDrawContext()->setFillColor(kRedCColor);
    bitmap.getDrawContext()->drawRect(CRect(0, 0, 16, 16), kDrawFilled);
    // Still null after the drawing, so the failed load left no pixel memory attached and the draw
    // call did not bring any back.
    EXPECT_EQ(bitmap.getImage().data, nullptr);
}

}   // namespace
}   // namespace Meruv
