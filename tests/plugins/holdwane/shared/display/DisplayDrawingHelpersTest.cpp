// The display drawing helpers on pixels: the rounded button's outline, fill and text by state, and
// the two dials' track and value arcs at the ends and the centre of their range.
#include "DisplayDrawingHelpers.h"

#include "CDrawContext.h"
#include "DisplayColors.h"
#include "HoldwaneDisplayColors.h"
#include "IOSBitmap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Meruv;

namespace {

// A context with its own buffer, cleared to opaque black, so each pixel shows the colour drawn
// over black.
class DisplayDrawingTest : public testing::Test
{
protected:
    DisplayDrawingTest() : mContext(new CDrawContext(nullptr, nullptr, nullptr))
    {
        mContext->clear(kBlackCColor);
    }
    ~DisplayDrawingTest() override { mContext->forget(); }

    // Red channel of a pixel (the display colours are greys with a blue tint; red tells their strength).
    int red(double x, double y) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        const unsigned char* p = buffer->getPixelPtr() + size_t(y) * buffer->getBytesPerRow() + size_t(x) * 4;
        return p[2];
    }
    // The strongest red within a rectangle.
    int brightest(const CRect& area) const
    {
        int best = 0;
        for (int y = int(area.top); y < int(area.bottom); ++y)
            for (int x = int(area.left); x < int(area.right); ++x)
                best = std::max(best, red(x, y));
        return best;
    }
    int darkest(const CRect& area) const
    {
        int best = 255;
        for (int y = int(area.top); y < int(area.bottom); ++y)
            for (int x = int(area.left); x < int(area.right); ++x)
                best = std::min(best, red(x, y));
        return best;
    }

    CDrawContext* mContext;
};

// A colour's red over black.
int overBlack(const CColor& colour)
{
    return colour.red * colour.alpha / 255;
}

TEST_F(DisplayDrawingTest, RoundLabelButtonFillsAndOutlinesByState)
{
    struct Case
    {
        const char* what;
        bool selected;
        bool hover;
        bool enabled;
        int fill;      // red inside, away from the text
        int outline;   // strongest red along the left edge
    };
    const Case cases[] = {
        {"idle: outline only", false, false, true, 0, overBlack(kDisplayColor3)},
        {"hover: faint fill", false, true, true, overBlack(kDisplayColor1), overBlack(kDisplayColor3)},
        {"selected: filled in the outline colour", true, false, true, overBlack(kDisplayColor3),
         overBlack(kDisplayColor3)},
        {"disabled: faint outline", false, false, false, 0, overBlack(kDisplayColor1)},
    };
    const CRect button(20.5, 20.5, 120.5, 40.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mContext->clear(kBlackCColor);
        drawRoundLabelButton(mContext, button, "Seq", c.selected, c.hover, c.enabled);
        EXPECT_NEAR(red(25, 30), c.fill, 2);
        // A half-pixel line: at least a third of its colour reaches the pixel it crosses.
        const int edge = brightest(CRect(19, 25, 22, 35));
        EXPECT_GE(edge, c.outline / 3);
        EXPECT_LE(edge, c.outline + 2);
        EXPECT_NEAR(red(10, 30), 0, 0);
        // The text: dark on a selected button, in the outline colour otherwise.
        const CRect text(60, 24, 82, 37);
        if (c.selected) {
            EXPECT_LT(darkest(text), c.fill - 25);
        } else {
            EXPECT_GT(brightest(text), c.fill + overBlack(c.enabled ? kDisplayColor3 : kDisplayColor1) / 2);
        }
    }
}

// Dial geometry: a 60-pixel square whose arcs lie on a circle of radius 33 around (80, 80).
constexpr double kCentre = 80.0;
constexpr double kRadius = 33.0;
const CRect kDial(50, 50, 110, 110);

// Red on the arc circle at an angle (degrees, -90 the top, clockwise).
class DialTest : public DisplayDrawingTest
{
protected:
    int onArc(double degrees) const
    {
        const double a = degrees * M_PI / 180.0;
        return red(kCentre + kRadius * std::cos(a), kCentre + kRadius * std::sin(a));
    }
    // Track only (faint), value arc (strong) or nothing.
    enum Seen
    {
        kNothing,
        kTrack,
        kValue
    };
    Seen seen(double degrees) const
    {
        const int r = onArc(degrees);
        if (r < 10)
            return kNothing;
        return r < overBlack(kDisplayColor5) - 20 ? kTrack : kValue;
    }
};

TEST_F(DialTest, NormalDialFillsFromTheStartOfTheTrack)
{
    struct Case
    {
        float value;
        double degrees;
        Seen expected;
    };
    const Case cases[] = {
        // Value 0: the track alone, with its gap at the bottom.
        {0.0f, 130.0, kTrack},
        {0.0f, -90.0, kTrack},
        {0.0f, 410.0, kTrack},
        {0.0f, 90.0, kNothing},
        // Value 1: the value arc covers the whole 290 degrees.
        {1.0f, 130.0, kValue},
        {1.0f, -90.0, kValue},
        {1.0f, 410.0, kValue},
        {1.0f, 90.0, kNothing},
        // Value 0.5: up to the top (125 + 145 = 270 = -90), then the track alone.
        {0.5f, 180.0, kValue},
        {0.5f, -110.0, kValue},
        {0.5f, -60.0, kTrack},
        // Out of range and not-a-number values are held within 0..1.
        {-0.01f, -90.0, kTrack},
        {2.0f, 410.0, kValue},
        {NAN, -90.0, kTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.degrees);
        mContext->clear(kBlackCColor);
        drawDisplayDial_typeNormal(mContext, kDial, c.value, 6.0f, 4.0f);
        EXPECT_EQ(seen(c.degrees), c.expected);
    }
}

TEST_F(DialTest, FromCentreDialGrowsBothWaysFromTheTop)
{
    struct Case
    {
        float value;
        double degrees;
        Seen expected;
    };
    const Case cases[] = {
        // 0.5: a half-degree tick at the top, the track beside it.
        {0.5f, -90.0, kValue},
        {0.5f, -80.0, kTrack},
        {0.5f, -100.0, kTrack},
        // 1: 145 degrees to the right (clockwise), down to the track's end.
        {1.0f, -30.0, kValue},
        {1.0f, 50.0, kValue},
        {1.0f, -150.0, kTrack},
        // 0: the same to the left.
        {0.0f, -150.0, kValue},
        {0.0f, 130.0, kValue},
        {0.0f, -30.0, kTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.degrees);
        mContext->clear(kBlackCColor);
        drawDisplayDial_typeFromCenter(mContext, kDial, c.value, 6.0f, 4.0f);
        EXPECT_EQ(seen(c.degrees), c.expected);
    }
}

TEST(HoldwaneDisplayColorsTest, ValuesHoldBeforeAnyInitialiserRuns)
{
    static_assert(kRedColor == CColor{237, 28, 36, 165});
    static_assert(kGreenColor == CColor{181, 230, 29, 165});
    static_assert(kDisplayTextColorBlueLighter == CColor{45, 49, 73, 255});
    SUCCEED();
}

TEST(DisplayDrawingNullTest, NullContextDrawsNothing)
{
    drawRoundLabelButton(nullptr, CRect(0, 0, 10, 10), "x", true, true, true);
    drawDisplayDial_typeNormal(nullptr, CRect(0, 0, 10, 10), 0.5f, 6.0f, 4.0f);
    drawDisplayDial_typeFromCenter(nullptr, CRect(0, 0, 10, 10), 0.5f, 6.0f, 4.0f);
    SUCCEED();
}

}   // namespace
