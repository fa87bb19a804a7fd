// Paths and shapes: drawPath's flags and routes, line widths, rounded rectangles, ellipses and arcs.
#include <cmath>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

const Pixel kBlack{0, 0, 0, 255};

struct Scene
{
    explicit Scene(unsigned size = 20) : buffer(size, size)
    {
        buffer.fill(kBlack);
        canvas.attach(buffer.data(), size, size, buffer.stride());
    }
    PixelBuffer buffer;
    wuRzAGG canvas;
};

void square(wuRzAGG& canvas, double x1, double y1, double x2, double y2)
{
    canvas.resetPath();
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y1);
    canvas.lineTo(x2, y2);
    canvas.lineTo(x1, y2);
    canvas.closePolygon();
}

}   // namespace

TEST(wuRzAGGPathsTest, DrawPathFlagsChooseFillStrokeOrLineColouredFill)
{
    struct Case
    {
        wuRzAGG::DrawPathFlag flag;
        bool noFill;
        double lineWidth;
        Pixel inside;   // pixel (10, 10), well inside the square
        Pixel edge;     // pixel (5, 10), on the left edge
    };
    const Pixel red{0, 0, 255, 255}, green{0, 255, 0, 255};
    const Case cases[] = {
        {wuRzAGG::FillOnly, false, 2, red, red},
        {wuRzAGG::FillOnly, true, 2, kBlack, kBlack},   // transparent fill: nothing
        {wuRzAGG::StrokeOnly, false, 2, kBlack, green},
        {wuRzAGG::StrokeOnly, false, 0, kBlack, kBlack},   // width 0: nothing
        {wuRzAGG::FillAndStroke, false, 2, red, green},
        {wuRzAGG::FillAndStroke, true, 2, kBlack, green},   // only the stroke
        {wuRzAGG::FillWithLineColor, false, 2, green, green},
        {wuRzAGG::DrawPathFlag(7), false, 2, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flag));
        Scene s;
        s.canvas.fillColor(255, 0, 0, 255);
        if (c.noFill) {
            s.canvas.noFill();
        }
        s.canvas.lineColor(0, 255, 0, 255);
        s.canvas.lineWidth(c.lineWidth);
        square(s.canvas, 5, 5, 15, 15);
        s.canvas.drawPath(c.flag);
        EXPECT_EQ(s.buffer.at(10, 10), c.inside);
        EXPECT_EQ(s.buffer.at(5, 10), c.edge);
    }
}

TEST(wuRzAGGPathsTest, GradientFillsButStrokeStaysSolidAndLineColouredFillIgnoresGradient)
{
    Scene s(32);
    s.canvas.fillLinearGradient(0, 0, 32, 0, agg::rgba8(255, 0, 0, 255), agg::rgba8(0, 0, 255, 255), 1.0);
    s.canvas.lineColor(0, 255, 0, 255);
    s.canvas.lineWidth(2);
    s.canvas.rectangle(4, 4, 28, 28);
    Pixel left = s.buffer.at(8, 16), right = s.buffer.at(24, 16);
    EXPECT_GT(left.r, right.r);
    EXPECT_LT(left.b, right.b);
    EXPECT_EQ(s.buffer.at(4, 16), (Pixel{0, 255, 0, 255}));

    s.canvas.drawPath(wuRzAGG::FillWithLineColor);
    EXPECT_EQ(s.buffer.at(16, 16), (Pixel{0, 255, 0, 255}));
}

TEST(wuRzAGGPathsTest, PathSurvivesDrawingAndClosesOnce)
{
    Scene s;
    s.canvas.lineColor(255, 255, 255, 255);
    s.canvas.noFill();
    s.canvas.rectangle(5, 5, 15, 15);
    s.buffer.fill(kBlack);
    s.canvas.drawPath(wuRzAGG::StrokeOnly);   // the rectangle is still the path
    EXPECT_NE(s.buffer.at(5, 10), kBlack);

    // An open path is closed for filling; repeated or empty closes add nothing visible.
    s.buffer.fill(kBlack);
    s.canvas.resetPath();
    s.canvas.closePolygon();
    s.canvas.moveTo(2, 2);
    s.canvas.lineTo(18, 2);
    s.canvas.lineTo(18, 18);
    s.canvas.closePolygon();
    s.canvas.closePolygon();
    s.canvas.fillColor(255, 255, 255, 255);
    s.canvas.drawPath(wuRzAGG::FillOnly);
    EXPECT_EQ(s.buffer.at(16, 6), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(s.buffer.at(4, 16), kBlack);
}

TEST(wuRzAGGPathsTest, LineWidthSetsStrokeCoverage)
{
    struct Case
    {
        double width;
        unsigned fullyCovered;   // fully covered pixels across a vertical line at x = 10
    };
    const Case cases[] = {{1, 1}, {2, 2}, {4, 4}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Scene s;
        s.canvas.lineColor(255, 255, 255, 255);
        s.canvas.lineWidth(c.width);
        // A line on an integer column with an even width, or on a pixel centre with an odd one, covers
        // whole pixels.
        double x = std::fmod(c.width, 2.0) == 1.0 ? 10.5 : 10.0;
        s.canvas.line(x, 2, x, 18);
        unsigned full = 0, partial = 0;
        for (unsigned px = 0; px < 20; ++px) {
            uint8_t v = s.buffer.at(px, 10).r;
            full += v == 255 ? 1 : 0;
            partial += (v != 0 && v != 255) ? 1 : 0;
        }
        EXPECT_EQ(full, c.fullyCovered);
        EXPECT_EQ(partial, 0u);
    }
}

TEST(wuRzAGGPathsTest, RoundedRectanglesShrinkRadiiAndRoundOnlyTheirCorners)
{
    // Radius 20 on a 10 x 10 square shrinks to 5: a circle of diameter 10.
    Scene s(12);
    s.canvas.noLine();
    s.canvas.fillColor(255, 255, 255, 255);
    s.canvas.roundedRect(1, 1, 11, 11, 20);
    EXPECT_EQ(s.buffer.at(6, 6).r, 255);
    EXPECT_EQ(s.buffer.at(2, 6).r, 255);   // next to the edge midpoint, inside the circle
    EXPECT_LT(s.buffer.at(1, 1).r, 40);    // corner pixel, outside the circle

    // Per-corner radii: only (x2, y1) rounded.
    Scene t(20);
    t.canvas.noLine();
    t.canvas.fillColor(255, 255, 255, 255);
    t.canvas.roundedRect(0, 0, 20, 20, 0, 8, 0, 0);
    EXPECT_EQ(t.buffer.at(0, 0).r, 255);
    EXPECT_EQ(t.buffer.at(0, 19).r, 255);
    EXPECT_EQ(t.buffer.at(19, 19).r, 255);
    EXPECT_LT(t.buffer.at(19, 0).r, 40);
}

TEST(wuRzAGGPathsTest, EllipseAndArcFillChordUnlessNoFill)
{
    Scene s(40);
    s.canvas.noLine();
    s.canvas.fillColor(255, 255, 255, 255);
    s.canvas.ellipse(20, 20, 15, 10);
    EXPECT_EQ(s.buffer.at(20, 20).r, 255);
    EXPECT_EQ(s.buffer.at(33, 20).r, 255);
    EXPECT_EQ(s.buffer.at(20, 8), kBlack);
    EXPECT_EQ(s.buffer.at(36, 20), kBlack);

    // Upper half-circle arc (angles run clockwise on screen, y down): filled, the chord region shows.
    Scene a(40);
    a.canvas.fillColor(255, 255, 255, 255);
    a.canvas.lineColor(255, 0, 0, 255);
    a.canvas.lineWidth(2);
    a.canvas.arc(20, 20, 15, 15, agg::pi, agg::pi);
    EXPECT_EQ(a.buffer.at(20, 12).r, 255);
    EXPECT_EQ(a.buffer.at(20, 12).g, 255);    // filled white between arc and chord
    EXPECT_EQ(a.buffer.at(20, 28), kBlack);   // below the chord: nothing

    Scene b(40);
    b.canvas.noFill();
    b.canvas.lineColor(255, 0, 0, 255);
    b.canvas.lineWidth(2);
    b.canvas.arc(20, 20, 15, 15, agg::pi, agg::pi);
    EXPECT_EQ(b.buffer.at(20, 12), kBlack);   // only the curve
    EXPECT_EQ(b.buffer.at(20, 5).r, 255);
    EXPECT_EQ(b.buffer.at(20, 5).g, 0);
}

TEST(wuRzAGGPathsTest, PlusAddsWhileAlphaBlendingMixes)
{
    struct Case
    {
        wuRzAGG::BlendMode mode;
        Pixel expected;
    };
    const Case cases[] = {
        {wuRzAGG::BlendPlus, Pixel{100, 100, 255, 255}},   // 100 + 200 saturates red
        {wuRzAGG::BlendAlpha, Pixel{50, 50, 150, 255}},    // half way from grey to red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PixelBuffer buffer(4, 4);
        buffer.fill(Pixel{100, 100, 100, 255});
        wuRzAGG canvas;
        canvas.attach(buffer.data(), 4, 4, buffer.stride());
        canvas.blendMode(c.mode);
        canvas.noLine();
        canvas.fillColor(200, 0, 0, c.mode == wuRzAGG::BlendPlus ? 255 : 128);
        canvas.rectangle(0, 0, 4, 4);
        Pixel p = buffer.at(1, 1);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
        EXPECT_EQ(p.a, c.expected.a);
    }
}

TEST(wuRzAGGPathsTest, StraightColoursBlendByAlphaTimesCoverage)
{
    // Plain route: each channel moves toward the straight colour by alpha x coverage.
    PixelBuffer buffer(4, 1);
    buffer.fill(Pixel{0, 0, 0, 255});
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 4, 1, buffer.stride());
    canvas.noLine();
    canvas.fillColor(255, 255, 255, 255);
    canvas.rectangle(0, 0, 1, 1);     // full coverage
    canvas.rectangle(1, 0, 1.5, 1);   // half coverage
    canvas.fillColor(255, 255, 255, 128);
    canvas.rectangle(2, 0, 3, 1);   // half alpha, full coverage
    EXPECT_EQ(buffer.at(0, 0).r, 255);
    EXPECT_NEAR(buffer.at(1, 0).r, 128, 1);
    EXPECT_NEAR(buffer.at(2, 0).r, 128, 1);
    EXPECT_EQ(buffer.at(3, 0).r, 0);
}

TEST(wuRzAGGPathsTest, TranslateMovesLaterShapesAndUndoesWithTheOpposite)
{
    const Pixel red{0, 0, 255, 255};
    Scene s;
    s.canvas.fillColor(255, 0, 0, 255);
    s.canvas.noLine();
    s.canvas.translate(8, 4);
    square(s.canvas, 1, 1, 5, 5);
    s.canvas.drawPath(wuRzAGG::FillOnly);
    EXPECT_EQ(s.buffer.at(3, 3), kBlack);
    EXPECT_EQ(s.buffer.at(11, 7), red);
    // Two translations add up; the opposite one takes both back.
    s.canvas.translate(2, 2);
    s.canvas.translate(-10, -6);
    square(s.canvas, 14, 14, 18, 18);
    s.canvas.drawPath(wuRzAGG::FillOnly);
    EXPECT_EQ(s.buffer.at(16, 16), red);
    EXPECT_EQ(s.buffer.at(19, 19), kBlack);
}
