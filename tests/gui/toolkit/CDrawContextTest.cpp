// The drawing context: shapes, clipping and text drawn into its own buffer, checked pixel by pixel.
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "IOSBitmap.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Meruv {
namespace {

using ToolkitTest::inkBands;
using ToolkitTest::inkBounds;
using ToolkitTest::Pixel;

// A context without a frame: its own 1000 x 1000 buffer, cleared.
class CDrawContextTest : public testing::Test
{
protected:
    // googletest builds a fresh fixture for each test, so offset, clip, colours and draw mode
    // start from the context's defaults. The clear gives the pixels a known value, which lets a
    // test compare untouched places with kNone.
    void SetUp() override
    {
        mContext = new CDrawContext(nullptr, nullptr, nullptr);
        mContext->clear();
    }
    void TearDown() override
    {
        mContext->forget();
        // The standard font is shared: put back what a test changed.
        kNormalFont->setStyle(0);
        // setFont writes into this shared object, so a size of 24 or 0.5 left behind would shift
        // the widths and line positions that later tests derive from 12.
        kNormalFont->setSize(12.0);
    }

    // Reads absolute buffer coordinates. The context's offset is not applied, so a test that sets
    // one has to add it by hand: local (0, 15) under an offset of (100, 100) is read at (100,
    // 115).
    Pixel at(int x, int y) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return Meruv::ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), x, y);
    }
    // The smallest rectangle around the inked pixels of the area, in buffer coordinates. Right and
    // bottom lie one past the last inked pixel: a last inked column of 39 gives right = 40. An
    // area without ink gives an empty rectangle.
    CRect ink(const CRect& area) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return inkBounds(buffer->getPixelPtr(), buffer->getBytesPerRow(), area);
    }
    // Splits the inked rows of the area into separate vertical runs, one pair of row positions for
    // each. Lines of text with a gap between them can so be counted and located one by one.
    std::vector<std::pair<int, int>> bands(const CRect& area) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return inkBands(buffer->getPixelPtr(), buffer->getBytesPerRow(), area);
    }

    // Holds the reference taken in SetUp, which TearDown gives back.
    CDrawContext* mContext = nullptr;
};

// Fully transparent, the value clear() leaves when no colour is passed.
constexpr Pixel kNone{0, 0, 0, 0};

// Exact on all four channels, alpha included, so a colour that was scaled or rounded once too
// often on its way back does not pass as restored.
bool sameColour(const agg::rgba8& a, const agg::rgba8& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// The channels are in buffer order, blue, green, red, alpha, so red stands in the third place.
constexpr Pixel kOpaqueRed{0, 0, 255, 255};
constexpr Pixel kOpaqueGreen{0, 255, 0, 255};

TEST_F(CDrawContextTest, StartsWithItsOwnBufferAndDefaults)
{
    // Asserted rather than expected, because the next lines dereference the buffer.
    ASSERT_NE(mContext->getPixelBuffer(), nullptr);
    EXPECT_EQ(mContext->getPixelBuffer()->getWidth(), 1000u);
    EXPECT_EQ(mContext->getPixelBuffer()->getHeight(), 1000u);
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(0, 0, 1000, 1000));
    EXPECT_EQ(mContext->getFrameColor(), kWhiteCColor);
    EXPECT_EQ(mContext->getFillColor(), kBlackCColor);
    EXPECT_EQ(mContext->getFontColor(), kWhiteCColor);
    EXPECT_EQ(mContext->getFont(), kNormalFont);
    EXPECT_EQ(mContext->getFontSize(), 12.0);
    EXPECT_EQ(mContext->getLineWidth(), 1.0);
    // The renderer keeps its own fill and line colour. They have to agree with the context's
    // defaults before any setter has run.
    EXPECT_TRUE(sameColour(mContext->getAGGRenderer()->fillColor(), agg::rgba8(0, 0, 0, 255)));
    EXPECT_TRUE(sameColour(mContext->getAGGRenderer()->lineColor(), agg::rgba8(255, 255, 255, 255)));
}

TEST_F(CDrawContextTest, ClearFillsTheWholeBufferWhateverTheClip)
{
    mContext->setClipRect(CRect(10, 10, 20, 20));
    mContext->clear(kRedCColor);
    // The two corners lie outside the clip of 10 to 20. After the second clear (15, 15) is read as
    // well, so both sides of the clip are covered.
    EXPECT_EQ(at(0, 0), kOpaqueRed);
    EXPECT_EQ(at(999, 999), kOpaqueRed);
    mContext->clear();
    EXPECT_EQ(at(0, 0), kNone);
    EXPECT_EQ(at(15, 15), kNone);
    EXPECT_EQ(at(999, 999), kNone);
}

TEST_F(CDrawContextTest, LinesInFrameColourWithOffsetAndPen)
{
    mContext->setFrameColor(kRedCColor);
    mContext->line(10, 20.5, 50, 20.5);
    EXPECT_EQ(at(30, 20), kOpaqueRed);
    EXPECT_EQ(at(30, 19), kNone);
    EXPECT_EQ(at(30, 21), kNone);
    EXPECT_EQ(at(60, 20), kNone);

    mContext->setOffset(CPoint(100, 100));
    mContext->setFrameColor(kGreenCColor);
    mContext->moveTo(CPoint(0.5, 0));
    // The pen is stored with the offset already added: 0.5 + 100 = 100.5.
    EXPECT_EQ(mContext->getPenPosition(), CPoint(100.5, 100));
    mContext->lineTo(CPoint(0.5, 30));
    EXPECT_EQ(mContext->getPenPosition(), CPoint(100.5, 130));
    EXPECT_EQ(at(100, 115), kOpaqueGreen);
    // This is where the line would have gone had the offset been ignored.
    EXPECT_EQ(at(0, 15), kNone);

    mContext->setLineWidth(5.0);
    EXPECT_EQ(mContext->getLineWidth(), 5.0);
    // Continues from the pen, now at (100.5, 130), to (160.5, 130). The stroke spans y 127.5 to
    // 132.5, so row 131 is fully covered and row 133 is out of reach.
    mContext->lineTo(CPoint(60.5, 30));
    EXPECT_EQ(at(130, 131), kOpaqueGreen);   // 2.5 pixels either side of y = 130
    EXPECT_EQ(at(130, 133), kNone);
}

TEST_F(CDrawContextTest, ShapesFollowTheirStyle)
{
    mContext->setFillColor(kRedCColor);
    mContext->setFrameColor(kGreenCColor);
    struct Case
    {
        const char* what;
        CDrawStyle style;
        Pixel inside;
        bool edgeGreen;
    };
    const Case cases[] = {
        {"outline only", kDrawStroked, kNone, true},
        {"filled only", kDrawFilled, kOpaqueRed, false},
        {"filled and outlined", kDrawFilledAndStroked, kOpaqueRed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mContext->clear();
        // The half coordinates put the outline on the centres of column 10 and row 10, so (10, 20)
        // becomes pure green when stroked. Filled only, the red covers half of that pixel at most,
        // and it does not match.
        mContext->drawRect(CRect(10.5, 10.5, 30.5, 30.5), c.style);
        EXPECT_EQ(at(20, 20), c.inside);
        EXPECT_EQ(at(10, 20) == kOpaqueGreen, c.edgeGreen);
        EXPECT_EQ(at(35, 20), kNone);

        mContext->clear();
        mContext->drawEllipse(CRect(100, 100, 140, 120), c.style);
        EXPECT_EQ(at(120, 110), c.inside);
        EXPECT_EQ(at(101, 101), kNone);               // outside the ellipse, inside its box
        // Only the presence of green is tested, since the outline is centred on x = 100 and covers
        // this pixel in part.
        EXPECT_EQ(at(100, 110).g > 0, c.edgeGreen);   // the outline at the left vertex
        EXPECT_EQ(at(145, 110), kNone);
    }

    mContext->clear();
    mContext->drawRoundRect(CRect(200, 200, 240, 240), 10.0f, kDrawFilled);
    EXPECT_EQ(at(220, 220), kOpaqueRed);
    EXPECT_EQ(at(200, 200), kNone);   // the corner is cut
    // Four separate radii, with only the third rounded. A radius of 15 at the top left would cut
    // (301, 301) away, its centre being about 19 pixels from the arc's centre at (315, 315), so
    // the filled pixel shows that corner stayed square.
    mContext->drawRoundRect(CRect(300, 300, 340, 340), 0.0f, 0.0f, 15.0f, 0.0f, kDrawFilled);
    EXPECT_EQ(at(301, 301), kOpaqueRed);
}

TEST_F(CDrawContextTest, RendererPaintStyleKeepsAGradientSetOnTheRenderer)
{
    mContext->setFillColor(kRedCColor);
    mContext->setFrameColor(kGreenCColor);
    // Set after the context's colours, so that it is the renderer's latest fill. Both stops are
    // the same blue, which makes the expected pixel independent of its position along the
    // gradient.
    mContext->getAGGRenderer()->fillLinearGradient(0, 10, 0, 30, agg::rgba8(0, 0, 255, 255),
                                                   agg::rgba8(0, 0, 255, 255), 1.0);
    mContext->drawRoundRect(CRect(10.5, 10.5, 30.5, 30.5), 2.0f, kDrawWithRendererPaint);
    EXPECT_EQ(at(20, 20), (Pixel{255, 0, 0, 255}));   // the gradient's blue, not the context's red
    EXPECT_EQ(at(10, 20), kOpaqueGreen);              // the renderer's line as the context set it
}

TEST_F(CDrawContextTest, VectorShapeMapsUnitPointsIntoTheRectangle)
{
    // A triangle pointing down in a 6 x 8 rectangle: full width at the top, its apex at the
    // bottom centre.
    const CPoint triangle[] = {{0, 0}, {1, 0}, {0.5, 1}};
    mContext->setFillColor(kRedCColor);
    mContext->setOffset(CPoint(100, 40));
    // Each unit point is scaled by the rectangle's size, then moved by its origin and the offset.
    // The apex (0.5, 1) becomes (0.5 x 6, 10 + 1 x 8) = (3, 18), and (103, 58) in the buffer.
    mContext->drawVectorShape(triangle, 3, CRect(0, 10, 6, 18), kDrawFilled);
    EXPECT_EQ(ink(CRect(90, 40, 120, 70)), CRect(100, 50, 106, 58));
    EXPECT_EQ(at(102, 50), kOpaqueRed);
    EXPECT_GT(at(100, 50).r, 0);   // the slopes leave the top corners partly covered
    EXPECT_GT(at(105, 50).r, 0);
    // The bottom row holds only the apex: most ink in its two middle pixels, none at its ends.
    EXPECT_GT(at(102, 57).r, 0);
    EXPECT_GT(at(103, 57).r, 0);
    // The triangle is symmetric about x = 103, the border between these two columns, so both get
    // the same coverage.
    EXPECT_EQ(at(102, 57).r, at(103, 57).r);
    EXPECT_EQ(at(100, 57), kNone);
    EXPECT_EQ(at(105, 57), kNone);

    mContext->clear();
    // A count of zero and a null array are each accepted and leave the buffer untouched.
    mContext->drawVectorShape(triangle, 0, CRect(0, 0, 50, 50), kDrawFilled);
    mContext->drawVectorShape(nullptr, 3, CRect(0, 0, 50, 50), kDrawFilled);
    EXPECT_EQ(ink(CRect(0, 0, 300, 300)), CRect());
}

TEST_F(CDrawContextTest, AlignedClosedPolygonGivesTheRectangleThroughTheSamePixelCentres)
{
    // Four corners off the pixel grid; aligned, they land on the centres the rectangle is drawn
    // through (the offset is added first).
    const CPoint corners[] = {{10.2, 10.7}, {50.9, 10.1}, {50.4, 30.6}, {10.0, 30.3}};
    // Adding the offset and then moving to the pixel's centre gives, for the first corner, 10.2 +
    // 100 = 110.2 to 110.5 and 10.7 + 50 = 60.7 to 60.5. The other corners end on the same four
    // edges.
    const CRect throughCentres(110.5, 60.5, 150.5, 80.5);
    // A second context with its own buffer, so that the reference image never mixes with the
    // polygon. The test owns it and releases it at the end.
    CDrawContext* byHand = new CDrawContext(nullptr, nullptr, nullptr);
    for (CDrawStyle style : {kDrawStroked, kDrawFilled, kDrawFilledAndStroked}) {
        SCOPED_TRACE(style);
        for (CDrawContext* context : {mContext, byHand}) {
            context->clear();
            context->setFillColor(kRedCColor);
            // A translucent outline lets what lies beneath show through, so a different order of
            // fill and stroke, or an edge drawn twice, would change the pixels.
            context->setFrameColor(CColor{0, 255, 0, 200});
            context->setLineWidth(1.0);
        }
        // Only the polygon's context gets the offset; the reference rectangle is already given in
        // buffer coordinates.
        mContext->setOffset(CPoint(100, 50));
        mContext->drawPolygon(corners, 4, style, true, true);
        byHand->drawRect(throughCentres, style);
        IOSBitmap* a = mContext->getPixelBuffer();
        IOSBitmap* b = byHand->getPixelBuffer();
        int differing = 0;
        for (int y = 40; y < 100; ++y)
            for (int x = 90; x < 170; ++x)
                differing += ToolkitTest::pixelAt(a->getPixelPtr(), a->getBytesPerRow(), x, y) !=
                             ToolkitTest::pixelAt(b->getPixelPtr(), b->getBytesPerRow(), x, y);
        EXPECT_EQ(differing, 0);
        // Two blank buffers would also differ in no pixel, so this makes sure that something was
        // drawn.
        EXPECT_NE(ink(CRect(90, 40, 170, 100)), CRect());
    }
    byHand->forget();
}

TEST_F(CDrawContextTest, OpenPolygonLeavesTheClosingEdgeOut)
{
    const CPoint corners[] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};
    mContext->setFrameColor(kRedCColor);
    // The last two arguments are closed and aligned. Alignment moves the whole coordinates to
    // pixel centres, 10 to 10.5, which is why the edges can be compared with the full colour.
    mContext->drawPolygon(corners, 4, kDrawStroked, false, true);
    EXPECT_EQ(at(30, 10), kOpaqueRed);   // top edge
    EXPECT_EQ(at(50, 20), kOpaqueRed);   // right edge
    EXPECT_EQ(at(30, 30), kOpaqueRed);   // bottom edge
    EXPECT_EQ(at(10, 20), kNone);        // the left edge would close it
    mContext->clear();
    mContext->drawPolygon(corners, 4, kDrawStroked, true, true);
    EXPECT_EQ(at(10, 20), kOpaqueRed);
}

TEST_F(CDrawContextTest, PolygonWithoutPointsKeepsThePathAndAnUnknownStyleDiscardsIt)
{
    wuRzAGG* renderer = mContext->getAGGRenderer();
    const CPoint corners[] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};
    // Builds a path directly on the renderer without drawing it. Whether its square shows up later
    // tells what drawPolygon did to the renderer's current path.
    auto squareOnTheRenderer = [&] {
        renderer->resetPath();
        renderer->moveTo(200, 200);
        renderer->lineTo(220, 200);
        renderer->lineTo(220, 220);
        renderer->closePolygon();
    };
    mContext->setFillColor(kRedCColor);

    squareOnTheRenderer();
    // Both calls must return before they touch the path: resetting it first would lose the square,
    // and drawing would put ink in the buffer.
    mContext->drawPolygon(corners, 0, kDrawFilled, true, true);
    mContext->drawPolygon(nullptr, 4, kDrawFilled, true, true);
    EXPECT_EQ(ink(CRect(0, 0, 400, 400)), CRect());
    renderer->drawPath(wuRzAGG::FillOnly);   // the path built before is still there
    EXPECT_EQ(ink(CRect(0, 0, 400, 400)), CRect(200, 200, 220, 220));

    for (int style : {-1, 3, 7}) {
        SCOPED_TRACE(style);
        mContext->clear();
        squareOnTheRenderer();
        mContext->drawPolygon(corners, 4, CDrawStyle(style), true, true);
        // Whatever path is still held would be filled here. No ink at all means that neither the
        // square nor the polygon was left behind.
        renderer->drawPath(wuRzAGG::FillOnly);   // the polygon replaced the square and went away
        EXPECT_EQ(ink(CRect(0, 0, 400, 400)), CRect());
    }
}

TEST_F(CDrawContextTest, ArcAnglesAreDegrees)
{
    mContext->setFrameColor(kRedCColor);
    // At width 3 the stroke reaches from radius 98.5 to 101.5 around (100, 100). The pixels
    // sampled at the bottom and the left are about 99.5 from that centre, inside the stroke.
    mContext->setLineWidth(3.0);
    // A quarter circle, starting at 90 degrees (renderer arcs grow from +x towards +y, which is down).
    mContext->drawArc(CRect(0, 0, 200, 200), 90.0f, 90.0f, kDrawStroked);
    EXPECT_EQ(at(100, 199).r, 255);   // 90 degrees: the bottom point
    EXPECT_EQ(at(0, 100).r, 255);     // 180 degrees: the left point
    EXPECT_EQ(at(199, 100), kNone);   // 0 degrees lies outside the sweep
    EXPECT_EQ(at(100, 1), kNone);     // 270 degrees too
}

TEST_F(CDrawContextTest, ClipCutsShapesAndCarriesTheOffset)
{
    mContext->setFillColor(kRedCColor);
    // The right and bottom edges of the clip are exclusive: column and row 49 are drawn, 50 is
    // not.
    mContext->setClipRect(CRect(0, 0, 50, 50));
    mContext->drawRect(CRect(0, 0, 100, 100), kDrawFilled);
    EXPECT_EQ(at(49, 49), kOpaqueRed);
    EXPECT_EQ(at(50, 10), kNone);
    EXPECT_EQ(at(10, 50), kNone);

    mContext->clear();
    mContext->setOffset(CPoint(100, 0));
    mContext->setClipRect(CRect(0, 0, 50, 50));
    // The clip is passed in local coordinates and kept in absolute ones, 0 + 100 to 50 + 100.
    // getClipRect takes the offset off again.
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(100, 0, 150, 50));
    CRect local;
    EXPECT_EQ(mContext->getClipRect(local), CRect(0, 0, 50, 50));
    // Covers 0 to 200 in the buffer and so overlaps the clip on both sides; columns 99 and 150 are
    // the first ones cut off.
    mContext->drawRect(CRect(-100, 0, 100, 100), kDrawFilled);
    EXPECT_EQ(at(149, 10), kOpaqueRed);
    EXPECT_EQ(at(100, 10), kOpaqueRed);
    EXPECT_EQ(at(99, 10), kNone);
    EXPECT_EQ(at(150, 10), kNone);

    mContext->resetClipRect();
    // The reset clip is the full 1000 x 1000 area moved by the offset, so its right edge lies
    // beyond the buffer's width.
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(100, 0, 1100, 1000));
    mContext->drawRect(CRect(0, 0, 100, 100), kDrawFilled);
    // This pixel was outside the former clip in both directions, which ended at x 150 and y 50.
    EXPECT_EQ(at(180, 90), kOpaqueRed);
}

TEST_F(CDrawContextTest, AdditiveDrawModeAddsColours)
{
    mContext->setFillColor(kGreenCColor);
    mContext->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    mContext->setDrawMode(kAdditiveMode);
    mContext->setFillColor(kRedCColor);
    mContext->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    // The channels are summed: green (0, 255, 0) plus red (0, 0, 255) gives (0, 255, 255), and the
    // alpha stays at 255.
    EXPECT_EQ(at(5, 5), (Pixel{0, 255, 255, 255}));
    mContext->setDrawMode(kCopyMode);
    mContext->setFillColor(kBlueCColor);
    mContext->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    // Back in copy mode the blue replaces the sum. Still adding, it would have turned the pixel
    // white.
    EXPECT_EQ(at(5, 5), (Pixel{255, 0, 0, 255}));
}

TEST_F(CDrawContextTest, SingleLineTextIsAlignedAndClipped)
{
    const CRect rect(10, 10, 210, 40);
    struct Case
    {
        CHoriTxtAlign align;
        double expectedLeft;
        double expectedRight;
    };
    // LCD glyphs bleed a pixel or two beside the outline.
    const double textWidth = mContext->getStringWidth("Hello");
    ASSERT_GT(textWidth, 20.0);
    // The expected edges follow from the rectangle, 10 to 210 with its middle at 110, and from the
    // measured width. Drawing and measuring therefore have to agree.
    const Case cases[] = {
        {kLeftText, 10, 10 + textWidth},
        {kCenterText, 110 - textWidth / 2, 110 + textWidth / 2},
        {kRightText, 210 - textWidth, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        mContext->clear();
        mContext->drawString("Hello", rect, true, c.align);
        const CRect bounds = ink(CRect(0, 0, 300, 100));
        EXPECT_NEAR(bounds.left, c.expectedLeft, 3.0);
        EXPECT_NEAR(bounds.right, c.expectedRight, 3.0);
        // Capitals centred on the rectangle's middle row.
        EXPECT_NEAR((bounds.top + bounds.bottom) / 2, 25.0, 1.5);
        EXPECT_GT(bounds.height(), 7.0);
    }
    // drawString narrows the clip to its rectangle while it draws and has to put the previous one
    // back.
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(0, 0, 1000, 1000));

    // The rectangle's bottom row is left out, and the current clip narrows it further: no glyph
    // reaches the column right of the clip or of the rectangle (a redraw there would leave a trail).
    for (const bool byClip : {true, false}) {
        SCOPED_TRACE(byClip ? "clip" : "rectangle");
        mContext->clear();
        // Both passes set the same limit at x = 40, once through the clip and once through the
        // rectangle, so one set of expectations serves for both.
        mContext->setClipRect(byClip ? CRect(0, 0, 40, 1000) : CRect(0, 0, 1000, 1000));
        mContext->drawString("Hgjpq HHHH", CRect(10, 10, byClip ? 210 : 40, 22), true, kLeftText);
        const CRect clipped = ink(CRect(0, 0, 300, 100));
        EXPECT_FALSE(clipped.isEmpty());
        // Exact, unlike the alignment checks above: the text is long enough to be cut, and even
        // the sideways bleed of the glyphs must stop at the limit.
        EXPECT_EQ(clipped.right, 40.0);   // the last inked column is 39
        EXPECT_LE(clipped.bottom, 22.0);
    }
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(0, 0, 1000, 1000));
}

TEST_F(CDrawContextTest, TextThatCannotShowDrawsNothing)
{
    mContext->setClipRect(CRect(0, 0, 100, 100));
    struct Case
    {
        const char* what;
        const char* text;
        CRect rect;
    };
    const Case cases[] = {
        {"one pixel high", "Hello", CRect(10, 10, 200, 11)},
        {"outside the clip", "Hello", CRect(200, 200, 300, 230)},
        {"null text", nullptr, CRect(10, 10, 90, 40)},
        {"empty text", "", CRect(10, 10, 90, 40)},
    };
    // The buffer is not cleared between the cases, as none of them may leave ink; ink from one
    // case would also fail the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mContext->drawString(c.text, c.rect, true, kLeftText);
        mContext->drawStringMultiline(c.text, c.rect, true, kLeftText);
        EXPECT_TRUE(ink(CRect(0, 0, 400, 400)).isEmpty());
        // Giving up early must not leave a narrowed clip behind.
        EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(0, 0, 100, 100));
    }
}

TEST_F(CDrawContextTest, TextColourFromFontColourOrCurrentFill)
{
    mContext->setFillColor(kRedCColor);
    mContext->setFontColor(kBlueCColor);
    const agg::rgba8 fillBefore = mContext->getAGGRenderer()->fillColor();
    mContext->drawString("HHHH", CRect(0, 0, 100, 30), true, kLeftText);
    CRect bounds = ink(CRect(0, 0, 100, 30));
    // One column in from the first inked one lies past the soft edge and inside the upright of the
    // H. The thresholds leave room for antialiasing, which keeps the colour from being exact.
    Pixel solid = at(int(bounds.left) + 1, 15);
    EXPECT_GT(solid.b, 200);
    EXPECT_LT(solid.r, 60);
    // Drawing in the font colour borrows the renderer's fill, so the earlier fill has to be back
    // afterwards.
    EXPECT_TRUE(sameColour(mContext->getAGGRenderer()->fillColor(), fillBefore));

    mContext->clear();
    mContext->drawString("HHHH", CRect(0, 0, 100, 30), false, kLeftText);
    bounds = ink(CRect(0, 0, 100, 30));
    solid = at(int(bounds.left) + 1, 15);
    EXPECT_GT(solid.r, 200);
    EXPECT_LT(solid.b, 60);

    // Restored colours are the ones set, not scaled a second time by the master alpha.
    mContext->setMasterAlpha_32f(0.5f);
    mContext->setFillColor(kRedCColor);
    const agg::rgba8 halfRed = mContext->getAGGRenderer()->fillColor();
    // Half of 255 is 127.5, cut to 127. Restoring this already scaled colour through the scaling
    // setter would halve it again, to about 63.
    EXPECT_EQ(halfRed.a, 127);
    mContext->drawString("H", CRect(0, 0, 100, 30), true, kLeftText);
    EXPECT_TRUE(sameColour(mContext->getAGGRenderer()->fillColor(), halfRed));
}

TEST_F(CDrawContextTest, MultilineTextCentresWhenAllLinesFit)
{
    struct Case
    {
        const char* what;
        const char* text;
        double height;
        std::vector<double> centres;   // expected middle rows of the lines drawn
    };
    // 12-pixel lines, boxes 14 high: all three fit in 40 and are centred 2 pixels down.
    const Case cases[] = {
        {"three lines fit", "H\nH\nH", 40, {9, 21, 33}},
        {"two of three fit, from the top", "H\nH\nH", 30, {7, 19}},
        {"an empty line keeps its place", "H\n\nH", 40, {9, 33}},
        {"one line", "H", 40, {20}},
    };
    // The line middles come from the spare height: three lines take 36 of 40, so the first box
    // starts at 2 and its middle is 2 + 7 = 9, the next ones 12 further each. A height of 30 holds
    // two whole lines, which start at the top: 7 and 19.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mContext->clear();
        mContext->drawStringMultiline(c.text, CRect(0, 100, 100, 100 + c.height), true, kLeftText);
        // The search starts ten rows above the box, so a line placed too high is found as well.
        const auto found = bands(CRect(0, 90, 100, 160));
        // Has to hold before the loop, which indexes the expected middles by the number of bands
        // found.
        ASSERT_EQ(found.size(), c.centres.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR((found[i].first + found[i].second) / 2.0, 100 + c.centres[i], 1.5);
    }

    // A font below one pixel high fits no line.
    mContext->clear();
    // Half a pixel goes into the shared font too; TearDown sets it back to 12.
    mContext->setFont(kNormalFont, 0.5, 0);
    mContext->drawStringMultiline("H\nH", CRect(0, 0, 100, 100), true, kLeftText);
    EXPECT_TRUE(ink(CRect(0, 0, 100, 100)).isEmpty());
}

TEST_F(CDrawContextTest, SetFontWritesStyleAndSizeIntoTheSharedDescription)
{
    const double regularWidth = mContext->getStringWidth("Hello");
    // A size of 0 means keep the current one, so only the style changes and the size stays 12.
    mContext->setFont(kNormalFont, 0.0, 1);
    EXPECT_EQ(kNormalFont->getStyle(), 1);
    EXPECT_EQ(kNormalFont->getSize(), 12.0);
    // The font's file name follows the style, which is how the wider bold glyphs come to be
    // measured.
    EXPECT_STREQ(kNormalFont->getName(), "arialbd.ttf");
    EXPECT_GT(mContext->getStringWidth("Hello"), regularWidth);   // bold runs wider

    mContext->setFont(kNormalFont, 24.0, 0);
    EXPECT_EQ(kNormalFont->getSize(), 24.0);
    EXPECT_EQ(mContext->getFontSize(), 24.0);
    // Twice the size gives about twice the width; the 2 pixels allow for rounding of the glyph
    // widths.
    EXPECT_NEAR(mContext->getStringWidth("Hello"), 2 * regularWidth, 2.0);
}

TEST_F(CDrawContextTest, WithoutARendererNothingHappens)
{
    wuRzAGG other;
    // The renderer is a local of this test, while TearDown releases the context after the local is
    // gone. The null set two lines below keeps the context from holding a dangling pointer by
    // then.
    mContext->setAGGRenderer(&other);   // frees the context's own buffer and renderer
    EXPECT_EQ(mContext->getAGGRenderer(), &other);
    mContext->setAGGRenderer(nullptr);
    mContext->setPixelBuffer(nullptr);
    EXPECT_EQ(mContext->getStringWidth("Hello"), 0.0);
    // The drawing calls have no result to compare: they pass by returning without touching the
    // missing renderer or buffer.
    mContext->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    mContext->drawString("Hello", CRect(0, 0, 100, 20));
    mContext->drawStringMultiline("Hello\nthere", CRect(0, 0, 100, 40));
    mContext->setFont(kNormalFont, 30.0, 1);
    // Without a renderer setFont returns before it writes to the shared font, so neither the 30
    // nor the bold style arrives there.
    EXPECT_EQ(kNormalFont->getSize(), 12.0);   // untouched
    mContext->clear();
    mContext->blit(nullptr);
}

}   // namespace
}   // namespace Meruv
