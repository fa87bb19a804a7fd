// The path builder: points shifted by the context's offset, the two point forms, reset, the finish
// styles with the context's or the path's own paint, and the opaque path alpha.
#include "CDrawPath.h"

#include "CDrawContext.h"
#include "IOSBitmap.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace Meruv {
namespace {

using ToolkitTest::inkBounds;
using ToolkitTest::Pixel;

// The byte order is blue, green, red, alpha: red puts its 255 in the third place and blue in the
// first. Swapping the order would make the red and blue checks pass for the wrong colour.
constexpr Pixel kNone{0, 0, 0, 0};
constexpr Pixel kOpaqueRed{0, 0, 255, 255};
constexpr Pixel kOpaqueGreen{0, 255, 0, 255};
constexpr Pixel kOpaqueBlue{255, 0, 0, 255};

class CDrawPathTest : public testing::Test
{
protected:
    // Clearing at once gives each test a buffer of fully transparent pixels, which the kNone
    // checks and the ink bounds count on.
    CDrawPathTest() : mContext(new CDrawContext(nullptr, nullptr, nullptr)) { mContext->clear(); }
    ~CDrawPathTest() override { mContext->forget(); }

    Pixel at(int x, int y) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), x, y);
    }
    // Returns the bounds of the drawn pixels within the area, with right and bottom one past the
    // last pixel, or an empty CRect() when nothing was drawn there.
    CRect ink(const CRect& area) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return inkBounds(buffer->getPixelPtr(), buffer->getBytesPerRow(), area);
    }
    // A closed square from (x, y), side a.
    static void square(CDrawPath& path, float x, float y, float a)
    {
        // The first two points go through the float overloads and the last two through the CPoint
        // ones, so every test that draws a square exercises both forms. Only three lines are
        // added; closePath() supplies the fourth edge.
        path.moveTo(x, y);
        path.lineTo(x + a, y);
        path.lineTo(CPoint(x + a, y + a));
        path.lineTo(CPoint(x, y + a));
        path.closePath();
    }

    CDrawContext* mContext;
};

TEST_F(CDrawPathTest, PointsTakeTheOffsetTheContextHadAtConstruction)
{
    mContext->setFillColor(kRedCColor);
    mContext->setOffset(CPoint(140, 66));
    CDrawPath path(mContext);
    EXPECT_EQ(path.getOffset(), CPoint(140, 66));
    mContext->setOffset(CPoint(0, 0));   // later changes do not move the path
    // With the offset (140, 66) the corner (10, 20) lands on (150, 86), and the side of 20 takes
    // the far corner to (170, 106). Had the path read the offset at drawing time, the ink would
    // start at (10, 20).
    square(path, 10, 20, 20);
    path.finish(kDrawFilled, true);
    EXPECT_EQ(ink(CRect(0, 0, 400, 400)), CRect(150, 86, 170, 106));
}

TEST_F(CDrawPathTest, FinishStylesDrawInTheContextsColours)
{
    struct Case
    {
        const char* what;
        CDrawStyle style;
        Pixel inside;
        Pixel outline;
    };
    const Case cases[] = {
        {"stroked", kDrawStroked, kNone, kOpaqueGreen},
        {"filled", kDrawFilled, kOpaqueRed, kNone},
        {"filled and stroked", kDrawFilledAndStroked, kOpaqueRed, kOpaqueGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one buffer, so ink from the previous style would spoil the kNone checks
        // without this.
        mContext->clear();
        mContext->setFillColor(kRedCColor);
        mContext->setFrameColor(kGreenCColor);
        mContext->setLineWidth(4.0);
        // A filled shape switches the renderer's line off and an outline its fill: the path
        // still takes the context's colours.
        mContext->drawRect(CRect(500, 500, 510, 510), c.style == kDrawStroked ? kDrawFilled : kDrawStroked);
        CDrawPath path(mContext);
        square(path, 100, 100, 40);
        path.finish(c.style, false);
        EXPECT_EQ(at(120, 120), c.inside);
        // The line of width 4 is centred on the edge at x = 100 and covers 98 to 102. Pixel 99 is
        // therefore green when stroked, and stays blank when only filled because the fill starts
        // at 100.
        EXPECT_EQ(at(99, 120), c.outline);   // outside the square, inside the 4-pixel line
        EXPECT_EQ(at(90, 120), kNone);
    }
}

TEST_F(CDrawPathTest, OwnPaintWinsOverTheContexts)
{
    // Both context colours are red, so a path that fell back to either of them would fail the blue
    // or the green check.
    mContext->setFillColor(kRedCColor);
    mContext->setFrameColor(kRedCColor);
    CDrawPath path(mContext);
    path.setLineWidth(6.0f);
    path.setLineColor(kGreenCColor);
    // Both ends of the gradient are the same blue, so the fill can be compared exactly wherever it
    // is sampled.
    path.setFillColorLinearGradient(CPoint(0, 100), CPoint(0, 140), kBlueCColor, kBlueCColor, 1.0f);
    square(path, 100, 100, 40);
    path.finish(kDrawFilledAndStroked, false);
    EXPECT_EQ(at(120, 120), kOpaqueBlue);
    EXPECT_EQ(at(98, 120), kOpaqueGreen);   // 3 pixels either side of the edge
    EXPECT_EQ(at(96, 120), kNone);
}

TEST_F(CDrawPathTest, ResetDropsTheSubPathsDrawnSoFar)
{
    mContext->setFillColor(kRedCColor);
    CDrawPath path(mContext);
    square(path, 10, 10, 10);
    path.finish(kDrawFilled, false);
    path.reset();
    square(path, 100, 10, 10);
    // The first square is already in the buffer, because it was finished before the reset.
    // Clearing here leaves only what the second finish draws; if the old sub-path had survived,
    // the bounds would start at x = 10 instead of 100.
    mContext->clear();
    path.finish(kDrawFilled, false);
    EXPECT_EQ(ink(CRect(0, 0, 300, 300)), CRect(100, 10, 110, 20));

    // A new path object starts empty too.
    mContext->clear();
    CDrawPath other(mContext);
    other.finish(kDrawFilled, false);
    EXPECT_EQ(ink(CRect(0, 0, 300, 300)), CRect());
}

TEST_F(CDrawPathTest, PathIsOpaqueTheColoursOwnAlphaAppliesAndMasterAlphaComesBack)
{
    wuRzAGG* renderer = mContext->getAGGRenderer();
    // A master alpha of 0.5 would show in the red pixel if the path drew with it. The path draws
    // with its own alpha of 255 and must then put the 0.5 back for later drawing.
    renderer->masterAlpha(0.5);
    mContext->setFillColor(CColor{255, 0, 0, 255});
    CDrawPath path(mContext);
    EXPECT_EQ(path.getAlpha(), 255u);
    square(path, 10, 10, 10);
    path.finish(kDrawFilled, false);
    EXPECT_EQ(at(15, 15), kOpaqueRed);
    EXPECT_EQ(renderer->masterAlpha(), 0.5);

    renderer->masterAlpha(1.0);
    mContext->clear(kBlackCColor);
    mContext->setFillColor(CColor{255, 0, 0, 128});
    CDrawPath half(mContext);
    square(half, 10, 10, 10);
    half.finish(kDrawFilled, false);
    // Red 255 at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 1 leaves room
    // for rounding in the blend.
    EXPECT_NEAR(at(15, 15).r, 128, 1);
}

TEST_F(CDrawPathTest, WithoutARendererNothingHappens)
{
    // With a null context every point call and the finish must return without drawing. The ink
    // check looks at the fixture's own context, which the path was never given.
    CDrawPath path(nullptr);
    square(path, 0, 0, 10);
    path.finish(kDrawFilledAndStroked, false);
    EXPECT_EQ(ink(CRect(0, 0, 100, 100)), CRect());
}

}   // namespace
}   // namespace Meruv
