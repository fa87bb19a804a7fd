// Writes PNGs of shapes, gradients, the 28 blend modes, filtered images and text into the build folder,
// for a person to look at. Each picture is also checked for having been drawn at all.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::fontBytes;
using RendererTest::outputPath;
using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

// Draws sheets of sample pictures through wuRzAGG and writes them as PNGs to be judged by eye.
// Each test builds a Sheet, whose canvas paints into the sheet's own pixel buffer, then sets
// canvas state, draws, and ends with save. Colours, line widths, fonts and modes stay set on the
// canvas from one shape to the next, so the order of the calls matters. The checks in save only
// tell that something was drawn inside the buffer; colours and placement are left to the viewer.
const Pixel kPaper{240, 240, 240, 255};

struct Sheet
{
    Sheet(unsigned width, unsigned height) : buffer(width, height)
    {
        canvas.attach(buffer.data(), width, height, buffer.stride());
        // Must stay equal to kPaper: countNot compares all four channels, so with another
        // background every untouched pixel would count as drawn and an empty sheet would pass.
        canvas.clearAll(240, 240, 240, 255);
    }
    void save(const std::string& name)
    {
        EXPECT_TRUE(buffer.writePng(outputPath(name)));
        EXPECT_GT(buffer.countNot(kPaper), 0u);
        EXPECT_TRUE(buffer.guardsIntact());
    }
    // Declared before the canvas, so the pixels exist before it is attached and are freed only
    // after it is destroyed.
    PixelBuffer buffer;
    wuRzAGG canvas;
};

// Leaves its font and dark fill colour set on the canvas, so a caller must set its own fill again
// before the next shape.
void label(wuRzAGG& canvas, double x, double y, const char* text, double height = 11)
{
    const std::vector<char>& face = fontBytes("LiberationSans-Regular.ttf");
    canvas.font("Liberation Sans", face.data(), long(face.size()), height, wuRzAGG::GrayFontCache);
    canvas.fillColor(30, 30, 30, 255);
    canvas.text(x, y, text);
}

}   // namespace

TEST(RendererGalleryTest, ShapesAndGradients)
{
    Sheet s(480, 240);
    wuRzAGG& c = s.canvas;
    // Widths grow from 0.5 to 5.5 and each line starts 25 pixels further right; the sixth runs
    // from (145, 20) to (165, 100).
    for (int i = 0; i < 6; ++i) {
        c.lineColor(20, 40, 160, 255);
        c.lineWidth(0.5 + i);
        c.line(20 + 25 * i, 20, 40 + 25 * i, 100);
    }
    c.fillColor(230, 120, 40, 255);
    c.lineColor(60, 30, 10, 255);
    c.lineWidth(2);
    c.roundedRect(180, 20, 300, 100, 14);
    c.roundedRect(320, 20, 460, 100, 0, 30, 4, 18);
    c.fillColor(60, 170, 90, 180);
    c.ellipse(80, 170, 60, 40);
    c.fillColor(200, 60, 160, 120);
    c.arc(200, 170, 50, 50, -agg::pi, agg::pi * 1.25);
    c.noFill();
    c.lineColor(10, 10, 10, 255);
    c.lineWidth(3);
    c.arc(200, 170, 40, 40, 0, agg::pi);
    // The gradient spans x = 270 to 460, the same as the rectangle it fills, so the whole colour
    // range is visible.
    c.fillLinearGradient(270, 0, 460, 0, agg::rgba8(255, 0, 0, 255), agg::rgba8(0, 0, 255, 255), 0.7);
    c.lineColor(0, 0, 0, 255);
    c.lineWidth(1);
    c.rectangle(270, 120, 460, 160);
    c.fillLinearGradient(0, 170, 0, 230, agg::rgba8(255, 255, 0, 255), agg::rgba8(0, 128, 0, 80),
                         agg::rgba8(255, 255, 0, 255));
    c.roundedRect(270, 170, 460, 230, 8);
    s.save("renderer-shapes.png");
}

TEST(RendererGalleryTest, BlendModeGrid)
{
    // Each cell: a blue-ish disc on a checkerboard, then an orange square in that cell's mode.
    const unsigned cell = 72;
    // Seven columns by four rows hold the 28 modes; the 14 extra pixels under each 72-pixel cell
    // are for its name, which makes the sheet 504 x 344.
    Sheet s(cell * 7, (cell + 14) * 4);
    wuRzAGG& c = s.canvas;
    // The order must follow the numeric values of BlendMode, because the loop uses one number both
    // as index here and as the mode.
    static const char* names[] = {
        "clear",      "src",        "dst",        "src_over",  "dst_over", "src_in",      "dst_in",
        "src_out",    "dst_out",    "src_atop",   "dst_atop",  "xor",      "plus",        "minus",
        "multiply",   "screen",     "overlay",    "darken",    "lighten",  "color_dodge", "color_burn",
        "hard_light", "soft_light", "difference", "exclusion", "contrast", "invert",      "invert_rgb"};
    for (int mode = 0; mode < 28; ++mode) {
        // Mode 9, for example, lands in column 2 of row 1, at x = 144 and y = 86.
        double x = (mode % 7) * cell, y = (mode / 7) * (cell + 14);
        c.blendMode(wuRzAGG::BlendAlpha);
        c.noLine();
        // Adding k / 6 shifts the pattern by one square on each row; with k alone, six squares to
        // a row would give vertical stripes.
        for (int k = 0; k < 36; ++k) {
            c.fillColor((k + k / 6) % 2 ? 200 : 150, (k + k / 6) % 2 ? 200 : 150, (k + k / 6) % 2 ? 200 : 150,
                        255);
            c.rectangle(x + 4 + (k % 6) * 10, y + 4 + (k / 6) * 10, x + 14 + (k % 6) * 10,
                        y + 14 + (k / 6) * 10);
        }
        c.fillColor(40, 90, 220, 220);
        c.ellipse(x + 28, y + 28, 22, 22);
        // The disc covers 6 to 50 and the square 26 to 62 in both directions, so the mode shows
        // both over the disc and over the bare checkerboard.
        c.blendMode(wuRzAGG::BlendMode(mode));
        c.fillColor(250, 150, 30, 190);
        c.rectangle(x + 26, y + 26, x + 62, y + 62);
        // Back to normal blending before the label, which would otherwise be drawn in the cell's
        // mode and could disappear, as in dst.
        c.blendMode(wuRzAGG::BlendAlpha);
        label(c, x + 4, y + cell, names[mode], 10);
    }
    s.save("renderer-blend-modes.png");
}

TEST(RendererGalleryTest, FilteredImages)
{
    // An 8 x 8 image with a transparent corner, scaled up with each filter.
    PixelBuffer image(8, 8);
    for (unsigned y = 0; y < 8; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            bool check = (x + y) % 2 == 0;
            // Only the four pixels with x and y of 6 or 7 are transparent.
            uint8_t alpha = (x > 5 && y > 5) ? 0 : 255;
            uint8_t red = check ? 230 : 40, blue = uint8_t(30 * x);
            image.set(x, y, Pixel{uint8_t(blue * alpha / 255), 60, uint8_t(red * alpha / 255), alpha});
        }
    }
    wuRzAGG::Image view = image.image();
    const unsigned side = 96;
    // Ten filters in two rows of 126 pixels, then a 40-pixel strip from y = 252 for the three
    // blending samples.
    Sheet s(side * 5 + 12, (side + 30) * 2 + 40);
    wuRzAGG& c = s.canvas;
    static const char* names[] = {"nearest", "bilinear", "hanning",  "hermite",  "quadric",
                                  "bicubic", "catrom",   "spline16", "spline36", "blackman"};
    for (int f = 0; f < 10; ++f) {
        double x = 6 + (f % 5) * side, y = 6 + (f / 5) * (side + 30);
        // The names above must keep the order of the ImageFilter values, since f selects both.
        c.imageFilter(wuRzAGG::ImageFilter(f));
        c.imageBlendMode(wuRzAGG::BlendDst);
        c.imageBlendColor(agg::rgba8(255, 0, 0, 255));
        // The target is 88 pixels wide and high, so each source pixel grows to 11 x 11.
        c.transformImage(view, 0, 0, 8, 8, x + 4, y + 4, x + side - 4, y + side - 4);
        label(c, x + 4, y + side + 2, names[f]);
    }
    // The image 1:1 at half opacity, and scaled with multiply by a green colour.
    c.blendImage(view, 10, (side + 30) * 2 + 10, 128);
    c.blendImage(view, 30, (side + 30) * 2 + 10, 255);
    // Replaces the last filter left set by the loop.
    c.imageFilter(wuRzAGG::Bilinear);
    c.imageBlendMode(wuRzAGG::BlendMultiply);
    c.imageBlendColor(agg::rgba8(0, 255, 0, 200));
    c.transformImage(view, 0, 0, 8, 8, 60, (side + 30) * 2 + 4, 92, (side + 30) * 2 + 36);
    s.save("renderer-images.png");
}

TEST(RendererGalleryTest, TextSamples)
{
    const std::vector<char>& regular = fontBytes("LiberationSans-Regular.ttf");
    const std::vector<char>& bold = fontBytes("LiberationSans-Bold.ttf");
    Sheet s(520, 330);
    wuRzAGG& c = s.canvas;
    // Indexed by the FontCacheType value, so the order has to match that enum.
    static const char* modes[] = {"mono", "grey", "LCD", "outline"};
    double y = 8;
    for (int mode = 0; mode < 4; ++mode) {
        for (double height : {9.0, 12.0, 16.0}) {
            c.textHints(wuRzAGG::AutoHinting);
            c.font("Liberation Sans", regular.data(), long(regular.size()), height,
                   wuRzAGG::FontCacheType(mode));
            c.fillColor(20, 20, 60, 255);
            // A fully transparent line colour keeps any stroke around the glyphs invisible,
            // leaving only the fill.
            c.lineColor(0, 0, 0, 0);
            char line[128];
            std::snprintf(line, sizeof(line), "%s %.0f px: Sweep 1.25 kHz -6.0 dB \xC3\xA9\xC3\xBC",
                          modes[mode], height);
            c.textAlignment(wuRzAGG::AlignLeft, wuRzAGG::AlignTop);
            c.text(10, y, line);
            // Text is aligned by its top, so y moves by the height plus a gap of 7. Each mode
            // takes 58 pixels, and four modes bring y from 8 to 240.
            y += height + 7;
        }
    }
    // Alignment around a marked point, in bold LCD text on a dark panel.
    c.fillColor(40, 44, 52, 255);
    c.noLine();
    c.rectangle(0, y + 4, 520, 330);
    c.lineColor(255, 80, 80, 255);
    c.lineWidth(1);
    // The half pixel centres the one-pixel line on column 260, so it stays sharp instead of
    // spreading over two columns.
    c.line(260.5, y + 8, 260.5, 326);
    // The glyph engine keeps the first face loaded under a name, so the bold bytes need a name of
    // their own.
    c.font("Liberation Sans Bold", bold.data(), long(bold.size()), 14, wuRzAGG::LcdFontCache);
    c.fillColor(230, 230, 230, 255);
    const wuRzAGG::TextAlignment aligns[] = {wuRzAGG::AlignLeft, wuRzAGG::AlignCenter, wuRzAGG::AlignRight};
    const char* names[] = {"left", "centre", "right"};
    for (int i = 0; i < 3; ++i) {
        // With y at 240 the rows fall at 262, 284 and 306, inside the panel that starts at 244.
        double rowY = y + 22 + i * 22;
        c.lineColor(80, 200, 80, 255);
        c.line(240, rowY + 0.5, 280, rowY + 0.5);
        c.textAlignment(aligns[i], wuRzAGG::AlignCenter);
        c.text(260.5, rowY, names[i]);
    }
    s.save("renderer-text.png");
}
