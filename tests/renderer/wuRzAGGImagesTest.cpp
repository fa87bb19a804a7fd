// Images: 1:1 blending with opacity and clipping, and filtered transforms with the image blend state.
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

// Draws small images of known colours through blendImage and transformImage, then compares pixels
// read back from the target with worked-out values. A PixelBuffer owns the bytes, its image()
// gives a view onto them, and a canvas attached to a buffer writes straight into it. Canvas
// settings come after attach, because attach puts defaults back. Pixel lists blue, green, red,
// alpha, while agg::rgba8 lists red first, so the same colour is written in two orders. Targets
// start in a flat colour, which lets countNot tell how many pixels a draw changed.
const Pixel kBlack{0, 0, 0, 255};
const Pixel kClear{0, 0, 0, 0};

// A 4 x 4 opaque image whose pixel (x, y) has red 50 + 40x, green 50 + 40y, blue 200.
PixelBuffer patternImage()
{
    PixelBuffer image(4, 4);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            // Red depends only on x and green only on y, so a shifted, mirrored or transposed copy
            // shows up in a single pixel. The largest value is 50 + 40 * 3 = 170, which fits a
            // byte.
            image.set(x, y, Pixel{200, uint8_t(50 + 40 * y), uint8_t(50 + 40 * x), 255});
        }
    }
    return image;
}

}   // namespace

TEST(wuRzAGGImagesTest, BlendImagePlacesAtTruncatedPointAndClipsToImage)
{
    PixelBuffer image = patternImage();
    wuRzAGG::Image view = image.image();
    PixelBuffer target(16, 16);
    target.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(target.data(), 16, 16, target.stride());

    // Truncation puts the corner at (10, 5), where rounding 10.7 would give column 11. The 4 x 4
    // image then ends at (13, 8), and column 9 stays black.
    canvas.blendImage(view, 10.7, 5.2, 255);
    EXPECT_EQ(target.at(10, 5), image.at(0, 0));
    EXPECT_EQ(target.at(13, 8), image.at(3, 3));
    EXPECT_EQ(target.at(9, 5), kBlack);

    // A rectangle past the image's right and bottom edges draws only the part inside the image.
    target.fill(kBlack);
    // The source starts at (2, 1), so columns 2..3 and rows 1..3 remain after clipping: 2 x 3 = 6
    // pixels. Source (3, 3) lands at (3 - 2, 3 - 1) = (1, 2).
    canvas.blendImage(view, 2, 1, 10, 10, 0, 0, 255);
    EXPECT_EQ(target.at(0, 0), image.at(2, 1));
    EXPECT_EQ(target.at(1, 2), image.at(3, 3));
    EXPECT_EQ(target.countNot(kBlack), 6u);

    // Destination partly outside the canvas: nothing written outside.
    target.fill(kBlack);
    // Of the four columns from x = 14 only 14 and 15 fit, and rows -2 and -1 fall above the
    // canvas. Image row 2 therefore appears in row 0, and 2 x 2 = 4 pixels change.
    canvas.blendImage(view, 14, -2, 255);
    EXPECT_EQ(target.at(14, 0), image.at(0, 2));
    EXPECT_EQ(target.countNot(kBlack), 4u);
    EXPECT_TRUE(target.guardsIntact());
}

TEST(wuRzAGGImagesTest, BlendImageOpacityIsAlphaTimesMasterAlpha)
{
    PixelBuffer image(2, 2);
    image.fill(Pixel{0, 0, 255, 255});
    wuRzAGG::Image view = image.image();
    struct Case
    {
        unsigned alpha;
        double master;
        int expectedRed;
    };
    // Pure red over black leaves a red value equal to the effective opacity: 255 * 0.5 = 127.5 is
    // expected as 127, give or take 1. An alpha of 256 is expected to draw nothing rather than
    // count as fully opaque.
    const Case cases[] = {{255, 1.0, 255}, {255, 0.5, 127}, {128, 1.0, 128}, {0, 1.0, 0}, {256, 1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        PixelBuffer target(2, 2);
        target.fill(kBlack);
        wuRzAGG canvas;
        canvas.attach(target.data(), 2, 2, target.stride());
        // Has to follow attach, which resets the master alpha to 1.
        canvas.masterAlpha(c.master);
        canvas.blendImage(view, 0, 0, c.alpha);
        EXPECT_NEAR(target.at(1, 1).r, c.expectedRed, 1);
    }
}

TEST(wuRzAGGImagesTest, PremultipliedPixelsBlendAsPremultiplied)
{
    // A premultiplied half-transparent red (128, 0, 0, 128) over white gives (255, 127, 127).
    PixelBuffer image(1, 1);
    // The colour is already scaled by its alpha, so red becomes 128 + 255 * 127 / 255 = 255, and
    // green and blue keep 127. Blending it as a straight colour would scale red a second time and
    // give about 191.
    image.set(0, 0, Pixel{0, 0, 128, 128});
    wuRzAGG::Image view = image.image();
    PixelBuffer target(1, 1);
    target.fill(Pixel{255, 255, 255, 255});
    wuRzAGG canvas;
    canvas.attach(target.data(), 1, 1, target.stride());
    canvas.blendImage(view, 0, 0, 255);
    Pixel p = target.at(0, 0);
    EXPECT_NEAR(p.r, 255, 1);
    EXPECT_NEAR(p.g, 127, 1);
    EXPECT_NEAR(p.b, 127, 1);

    // The rectangle form over the whole image looks the same.
    target.fill(Pixel{255, 255, 255, 255});
    // The rectangle's far corner is inclusive: (0, 0) to (0, 0) is one pixel, which here is the
    // whole image.
    canvas.blendImage(view, 0, 0, 0, 0, 0, 0, 255);
    EXPECT_EQ(target.at(0, 0), p);
}

TEST(wuRzAGGImagesTest, BlendImageOntoItselfShiftedReproducesSource)
{
    PixelBuffer buffer(6, 3);
    for (unsigned y = 0; y < 3; ++y) {
        for (unsigned x = 0; x < 6; ++x) {
            buffer.set(x, y, Pixel{uint8_t(10 * x), uint8_t(20 * y), 7, 255});
        }
    }
    // Keeps the pixels as they were before the blend, which overwrites part of its own source.
    PixelBuffer original = buffer;
    wuRzAGG::Image view = buffer.image();
    wuRzAGG canvas;
    canvas.attach(view);
    // Source and destination overlap, so copy order matters. Going forward from the top left would
    // write (1, 1) first and later read it as the source of (2, 2), smearing pixel (0, 0) along
    // the diagonal. Source columns 0..4 fill columns 1..5, and source row 2 would land on row 3,
    // below the canvas.
    canvas.blendImage(view, 0, 0, 4, 2, 1, 1, 255);   // one right, one down
    for (unsigned y = 1; y < 3; ++y) {
        for (unsigned x = 1; x < 6; ++x) {
            EXPECT_EQ(buffer.at(x, y), original.at(x - 1, y - 1)) << x << "," << y;
        }
    }
}

TEST(wuRzAGGImagesTest, BlendImageUsesCompositingModes)
{
    PixelBuffer image(2, 2);
    image.fill(Pixel{0, 0, 200, 255});
    wuRzAGG::Image view = image.image();
    PixelBuffer target(2, 2);
    target.fill(Pixel{100, 100, 100, 255});
    wuRzAGG canvas;
    canvas.attach(target.data(), 2, 2, target.stride());
    // Plus gives red 100 + 200 = 300, held at 255, and adds nothing to green and blue. Ordinary
    // alpha blending of this opaque image would replace the grey with (0, 0, 200).
    canvas.blendMode(wuRzAGG::BlendPlus);
    canvas.blendImage(view, 0, 0, 255);
    EXPECT_EQ(target.at(0, 0), (Pixel{100, 100, 255, 255}));
}

TEST(wuRzAGGImagesTest, UnusableImagesDrawNothing)
{
    PixelBuffer target(4, 4);
    target.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(target.data(), 4, 4, target.stride());
    std::vector<unsigned char> bytes(64, 255);
    wuRzAGG::Image empty;
    // Four pixels of 4 bytes need 16 bytes a row, so a stride of 8 makes the rows overlap.
    wuRzAGG::Image shortRows(bytes.data(), 4, 4, 8);
    // The stride matches the width, so the side limit alone is what rules this image out. Only 64
    // bytes stand behind it, and drawing it would read past them.
    wuRzAGG::Image huge(bytes.data(), wuRzAGG::kMaxImageSide + 1, 1, 4 * (wuRzAGG::kMaxImageSide + 1));
    for (wuRzAGG::Image* view : {&empty, &shortRows, &huge}) {
        canvas.blendImage(*view, 0, 0, 255);
        canvas.transformImage(*view, 0, 0, 4, 4, 0, 0, 4, 4);
    }
    EXPECT_EQ(target.countNot(kBlack), 0u);
}

namespace {

// Scales a 16 x 16 white image up to 24 x 24 in the middle of a 32 x 32 grey canvas; the middle pixel
// (16, 16) lies farther from the image's edges than the widest filter reaches.
PixelBuffer scaledImage(wuRzAGG::ImageFilter filter, wuRzAGG::BlendMode imageMode, agg::rgba8 imageColor,
                        wuRzAGG::BlendMode mode = wuRzAGG::BlendAlpha)
{
    PixelBuffer image(16, 16);
    image.fill(Pixel{255, 255, 255, 255});
    wuRzAGG::Image view = image.image();
    PixelBuffer target(32, 32);
    target.fill(Pixel{128, 128, 128, 255});
    wuRzAGG canvas;
    canvas.attach(target.data(), 32, 32, target.stride());
    // Set after attach, which selects bilinear weights and would replace this choice.
    canvas.imageFilter(filter);
    canvas.imageBlendMode(imageMode);
    canvas.imageBlendColor(imageColor);
    canvas.blendMode(mode);
    // Each source pixel covers 1.5 target pixels. The centre of pixel (16, 16) maps back to (16.5
    // - 4) / 1.5 = 8.33, near the middle of the source on both axes.
    canvas.transformImage(view, 0, 0, 16, 16, 4, 4, 28, 28);
    return target;
}

}   // namespace

TEST(wuRzAGGImagesTest, TransformImageWithEachFilter)
{
    const agg::rgba8 plain(255, 0, 0, 255);
    struct Case
    {
        wuRzAGG::ImageFilter filter;
        bool darkBorder;   // opaque black outside the image bleeds into the edge
    };
    const Case cases[] = {
        {wuRzAGG::NoFilter, false},   {wuRzAGG::Bilinear, false}, {wuRzAGG::Hanning, true},
        {wuRzAGG::Hermite, true},     {wuRzAGG::Quadric, true},   {wuRzAGG::Bicubic, true},
        {wuRzAGG::Catrom, true},      {wuRzAGG::Spline16, true},  {wuRzAGG::Spline36, true},
        {wuRzAGG::Blackman144, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.filter));
        PixelBuffer target = scaledImage(c.filter, wuRzAGG::BlendDst, plain);
        EXPECT_EQ(target.at(16, 16), (Pixel{255, 255, 255, 255}));   // the middle of a white image
        EXPECT_EQ(target.at(2, 16), (Pixel{128, 128, 128, 255}));    // outside the rectangle
        // First column inside the rectangle. Its centre maps to source x = 0.5 / 1.5 = 0.33, left
        // of the centre of source column 0, so an interpolating filter also weighs samples outside
        // the image. Without a filter the pixel takes column 0 alone and stays white.
        Pixel edge = target.at(4, 16);
        if (c.darkBorder) {
            EXPECT_LT(edge.r, 245);
        } else if (c.filter == wuRzAGG::Bilinear) {
            // Fades to transparent: the grey shows through, never darker than it.
            EXPECT_GE(edge.r, 128);
            EXPECT_LT(edge.r, 255);
        } else {
            EXPECT_EQ(edge.r, 255);
        }
    }
}

TEST(wuRzAGGImagesTest, UnknownFilterKeepsPreviousWeights)
{
    PixelBuffer bicubic = scaledImage(wuRzAGG::Bicubic, wuRzAGG::BlendDst, agg::rgba8(255, 0, 0, 255));

    PixelBuffer image(16, 16);
    image.fill(Pixel{255, 255, 255, 255});
    wuRzAGG::Image view = image.image();
    PixelBuffer target(32, 32);
    target.fill(Pixel{128, 128, 128, 255});
    wuRzAGG canvas;
    canvas.attach(target.data(), 32, 32, target.stride());
    // Bicubic differs from the filter attach selects, so the comparison below can tell keeping the
    // previous weights from falling back to the default.
    canvas.imageFilter(wuRzAGG::Bicubic);
    canvas.imageFilter(wuRzAGG::ImageFilter(12));
    canvas.imageBlendMode(wuRzAGG::BlendDst);
    canvas.imageBlendColor(agg::rgba8(255, 0, 0, 255));
    canvas.transformImage(view, 0, 0, 16, 16, 4, 4, 28, 28);
    PixelBuffer bilinear = scaledImage(wuRzAGG::Bilinear, wuRzAGG::BlendDst, agg::rgba8(255, 0, 0, 255));
    // Row 16 crosses the image's left and right edges, where the two filters part; in the white
    // interior they agree. With no difference at all, matching the bicubic row would prove
    // nothing.
    unsigned differences = 0;
    for (unsigned x = 0; x < 32; ++x) {
        EXPECT_EQ(target.at(x, 16), bicubic.at(x, 16));
        differences += target.at(x, 16) == bilinear.at(x, 16) ? 0 : 1;
    }
    EXPECT_GT(differences, 0u);   // bicubic weights, not the bilinear ones attach chose
}

TEST(wuRzAGGImagesTest, ImageBlendColourSetsOpacityAndOperation)
{
    struct Case
    {
        const char* name;
        wuRzAGG::BlendMode imageMode;
        agg::rgba8 color;
        wuRzAGG::BlendMode mode;
        Pixel middle;
    };
    // Half opacity moves the grey half way to white: 128 + 127 * 128 / 255 is about 191. Multiply
    // takes white times the image colour, leaving pure red. In the dst rows the red of the image
    // colour does not show and only its alpha counts.
    const Case cases[] = {
        {"plain", wuRzAGG::BlendDst, agg::rgba8(255, 0, 0, 255), wuRzAGG::BlendAlpha,
         Pixel{255, 255, 255, 255}},
        {"half opacity", wuRzAGG::BlendDst, agg::rgba8(255, 0, 0, 128), wuRzAGG::BlendAlpha,
         Pixel{191, 191, 191, 255}},
        {"invisible", wuRzAGG::BlendDst, agg::rgba8(0, 0, 0, 0), wuRzAGG::BlendAlpha,
         Pixel{128, 128, 128, 255}},
        {"multiply keeps red", wuRzAGG::BlendMultiply, agg::rgba8(255, 0, 0, 255), wuRzAGG::BlendAlpha,
         Pixel{0, 0, 255, 255}},
        {"canvas plus adds", wuRzAGG::BlendDst, agg::rgba8(255, 0, 0, 255), wuRzAGG::BlendPlus,
         Pixel{255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer target = scaledImage(wuRzAGG::NoFilter, c.imageMode, c.color, c.mode);
        Pixel p = target.at(16, 16);
        EXPECT_NEAR(p.r, c.middle.r, 1);
        EXPECT_NEAR(p.g, c.middle.g, 1);
        EXPECT_NEAR(p.b, c.middle.b, 1);
        EXPECT_EQ(p.a, c.middle.a);
    }

    // Plus adds the image to the destination even with the image blend mode left at dst.
    PixelBuffer image(2, 2);
    // Dark enough not to saturate: 50 + 100 = 150 in red, where alpha blending would leave 100.
    // The plus row in the table ends at white, just as the plain row does, so it cannot tell the
    // two apart.
    image.fill(Pixel{0, 0, 100, 255});
    wuRzAGG::Image view = image.image();
    PixelBuffer target(8, 8);
    target.fill(Pixel{50, 50, 50, 255});
    wuRzAGG canvas;
    canvas.attach(target.data(), 8, 8, target.stride());
    canvas.imageFilter(wuRzAGG::NoFilter);
    canvas.imageBlendColor(agg::rgba8(255, 0, 0, 255));
    canvas.blendMode(wuRzAGG::BlendPlus);
    canvas.transformImage(view, 0, 0, 2, 2, 0, 0, 8, 8);
    EXPECT_EQ(target.at(4, 4), (Pixel{50, 50, 150, 255}));
}

TEST(wuRzAGGImagesTest, TransformImageMirrorsWhenDestinationIsReversed)
{
    PixelBuffer image = patternImage();
    wuRzAGG::Image view = image.image();
    PixelBuffer target(4, 4);
    target.fill(kBlack);
    wuRzAGG canvas;
    canvas.attach(target.data(), 4, 4, target.stride());
    canvas.imageFilter(wuRzAGG::NoFilter);
    canvas.imageBlendColor(agg::rgba8(255, 0, 0, 255));
    // Destination x runs from 4 down to 0, so source column 3 lands in column 0 and column 0 in
    // column 3, while rows keep their order.
    canvas.transformImage(view, 0, 0, 4, 4, 4, 0, 0, 4);   // x reversed
    EXPECT_EQ(target.at(0, 0), image.at(3, 0));
    EXPECT_EQ(target.at(3, 2), image.at(0, 2));
    // The path is left holding the destination rectangle.
    target.fill(kBlack);
    canvas.fillColor(0, 255, 0, 255);
    // Fills whatever path transformImage left, so a caller's own path does not survive that call
    // and has to be built again.
    canvas.drawPath(wuRzAGG::FillOnly);
    EXPECT_EQ(target.countNot(Pixel{0, 255, 0, 255}), 0u);

    // Degenerate source: nothing drawn, no crash.
    target.fill(kBlack);
    // The source runs from x = 1 to x = 1, a width of zero, for which no scale to the 4-pixel
    // destination exists.
    canvas.transformImage(view, 1, 1, 1, 3, 0, 0, 4, 4);
    EXPECT_EQ(target.countNot(kBlack), 0u);
}
