// Geometry that is not finite, or far outside any buffer, at every way it can reach AGG: a shape
// with NaN or infinity is skipped, a huge finite one is drawn as if clamped at the clip box's bound,
// and none of them spends time in curve flattening or overflows the scanline integers.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::fontBytes;
using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

// Puts NaN, the infinities and a huge finite number into one argument at a time of the drawing
// calls, then checks the ink and the guards around the buffer. Shapes come from a table of lambdas
// shared by two tests, and text is called directly. Each case builds a fresh Canvas, so neither
// ink nor path carries over from the case before.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Finite, so a NaN or infinity check lets it through, yet beyond the 32-bit int maximum of
// 2147483647, so converting it to int unclamped would be out of range.
constexpr double kHuge = 3.0e9;
const Pixel kWhite{255, 255, 255, 255};

// A white 40 x 30 buffer with a canvas attached. The pixels are declared first so that they are
// built before the canvas that draws into them and destroyed after it. Colours and line width are
// set after attach, which would otherwise reset the colours.
struct Canvas
{
    PixelBuffer pixels{40, 30};
    wuRzAGG canvas;

    Canvas()
    {
        pixels.fill(kWhite);
        canvas.attach(pixels.data(), pixels.width(), pixels.height(), pixels.stride());
        canvas.fillColor(200, 30, 30, 255);
        canvas.lineColor(20, 20, 160, 255);
        canvas.lineWidth(2.0);
    }
    void selectFont(wuRzAGG::FontCacheType mode)
    {
        const std::vector<char>& face = fontBytes("LiberationSans-Regular.ttf");
        canvas.font("Liberation Sans", face.data(), long(face.size()), 14.0, mode);
    }
    // Works as an ink count because neither the fill nor the line colour is white.
    unsigned inked() const { return pixels.countNot(kWhite); }
};

using Draw = std::function<void(wuRzAGG&, double)>;

struct EntryPoint
{
    const char* name;
    Draw draw;
};

// The other arguments are ordinary values that fit the canvas, so the outcome rests on v alone.
const EntryPoint kShapes[] = {
    {"ellipse centre", [](wuRzAGG& c, double v) { c.ellipse(v, 15, 10, 10); }},
    {"ellipse radius", [](wuRzAGG& c, double v) { c.ellipse(20, 15, v, 10); }},
    {"arc start", [](wuRzAGG& c, double v) { c.arc(20, 15, 10, 10, v, 2.0); }},
    {"arc sweep", [](wuRzAGG& c, double v) { c.arc(20, 15, 10, 10, 0.0, v); }},
    {"rounded rectangle corner", [](wuRzAGG& c, double v) { c.roundedRect(v, 2, 30, 20, 4); }},
    {"rounded rectangle radius", [](wuRzAGG& c, double v) { c.roundedRect(2, 2, 30, 20, v); }},
    {"rectangle", [](wuRzAGG& c, double v) { c.rectangle(2, 2, v, 20); }},
    {"line", [](wuRzAGG& c, double v) { c.line(2, 2, 30, v); }},
    {"path",
     [](wuRzAGG& c, double v) {
         c.resetPath();
         c.moveTo(2, 2);
         // The bad vertex sits between good ones. Dropping just this point would still stroke a
         // line from (2, 2) to (30, 25), so the test's zero ink demands that the whole path is
         // skipped.
         c.lineTo(v, 20);
         c.lineTo(30, 25);
         c.closePolygon();
         c.drawPath(wuRzAGG::FillAndStroke);
     }},
};

TEST(wuRzAGGNonFiniteTest, NonFiniteShapesAreSkipped)
{
    for (const EntryPoint& entry : kShapes) {
        for (const double value : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(value));
            Canvas canvas;
            entry.draw(canvas.canvas, value);
            EXPECT_EQ(canvas.inked(), 0u);
            EXPECT_TRUE(canvas.pixels.guardsIntact());
            // The canvas draws the next shape as usual.
            canvas.canvas.rectangle(5, 5, 15, 15);
            // The square covers about 10 x 10 = 100 pixels, so more than 50 shows that its fill
            // was drawn and not just its outline.
            EXPECT_GT(canvas.inked(), 50u);
        }
    }
}

TEST(wuRzAGGNonFiniteTest, HugeCoordinatesStayWithinTheBuffer)
{
    for (const EntryPoint& entry : kShapes) {
        for (const double value : {kHuge, -kHuge}) {
            SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(value));
            Canvas canvas;
            entry.draw(canvas.canvas, value);
            // Ink is not checked, since part of a huge shape may rightly cross the buffer: the
            // rectangle from (2, 2) to x = kHuge does.
            EXPECT_TRUE(canvas.pixels.guardsIntact());
        }
    }
    // A rectangle that reaches far past every edge covers the whole buffer.
    Canvas canvas;
    // Without the outline, every pixel must hold the fill colour, red 200 with green and blue 30.
    canvas.canvas.noLine();
    canvas.canvas.rectangle(-kHuge, -kHuge, kHuge, kHuge);
    EXPECT_EQ(canvas.pixels.countNot(Pixel{30, 30, 200, 255}), 0u);
}

TEST(wuRzAGGNonFiniteTest, TextAtNonFiniteOrHugePositionsDrawsNothing)
{
    struct Mode
    {
        const char* name;
        wuRzAGG::FontCacheType type;
    };
    const Mode modes[] = {{"grey", wuRzAGG::GrayFontCache},
                          {"mono", wuRzAGG::MonoFontCache},
                          {"lcd", wuRzAGG::LcdFontCache},
                          {"outline", wuRzAGG::VectorFontCache}};
    for (const Mode& mode : modes) {
        for (const double value : {kNaN, kInf, -kInf, kHuge, -kHuge}) {
            for (const bool horizontal : {true, false}) {
                SCOPED_TRACE(std::string(mode.name) + (horizontal ? " x " : " y ") + std::to_string(value));
                Canvas canvas;
                canvas.selectFont(mode.type);
                // The value goes first into the position, then into the last two arguments with
                // the position at a normal (5, 20). One ink count covers both calls. Unlike
                // shapes, text is expected to leave nothing for the huge values too.
                canvas.canvas.text(horizontal ? value : 5.0, horizontal ? 20.0 : value, "Wg");
                canvas.canvas.text(5.0, 20.0, "Wg", false, horizontal ? value : 0.0,
                                   horizontal ? 0.0 : value);
                EXPECT_EQ(canvas.inked(), 0u);
                EXPECT_TRUE(canvas.pixels.guardsIntact());
            }
        }
    }
}

}   // namespace
