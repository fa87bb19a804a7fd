// Rectangles, points and colours.
#include "CRect.h"
#include "AggColor.h"
#include "CColor.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Meruv {

// Checks the arithmetic of rectangles, points and colours on plain values, without a frame or any
// drawing. Each test runs a table of inputs and expected results, and some add single checks after
// it. The operator here prints a rectangle's four edges when a comparison fails. It sits in the
// namespace of CRect and not in the unnamed one below, so that GoogleTest finds it through the
// argument's type.
static std::ostream& operator<<(std::ostream& out, const CRect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

TEST(CRectTest, InPlaceHelpers)
{
    enum Op
    {
        Offset,
        SetTopLeft,
        MoveTo,
        SetSize,
        Bound,
        Bounce
    };
    struct Case
    {
        const char* what;
        Op op;
        CRect rect;
        CRect other;    // Bound, Bounce
        CPoint point;   // the others
        CRect expected;
    };
    // Bound takes the larger left and top and the smaller right and bottom. For separate
    // rectangles the right edge would be 10 with the left at 20, so it is raised to 20 and the
    // width becomes zero. Bounce moves without resizing, and the left and top edges win when the
    // rectangle doesn't fit: 20 to 220 would have to move to -100 to end at 100, so it is set to
    // start at 0 and ends at 200.
    const Case cases[] = {
        {"offset", Offset, {0, 0, 10, 10}, {}, {5, -3}, {5, -3, 15, 7}},
        {"setTopLeft changes size", SetTopLeft, {0, 0, 10, 10}, {}, {5, 5}, {5, 5, 10, 10}},
        {"moveTo keeps size", MoveTo, {0, 0, 10, 10}, {}, {5, 5}, {5, 5, 15, 15}},
        {"setSize", SetSize, {2, 3, 10, 10}, {}, {4, 6}, {2, 3, 6, 9}},
        {"bound overlapping", Bound, {0, 0, 10, 10}, {5, 2, 20, 8}, {}, {5, 2, 10, 8}},
        {"bound inside", Bound, {0, 0, 10, 10}, {2, 2, 4, 4}, {}, {2, 2, 4, 4}},
        {"bound disjoint collapses at left/top",
         Bound,
         {0, 0, 10, 10},
         {20, 20, 30, 30},
         {},
         {20, 20, 20, 20}},
        {"bound disjoint left of", Bound, {20, 0, 30, 10}, {0, 0, 10, 10}, {}, {20, 0, 20, 10}},
        {"bounce in from the left", Bounce, {-5, 0, 5, 10}, {0, 0, 100, 100}, {}, {0, 0, 10, 10}},
        {"bounce in from bottom right", Bounce, {95, 95, 105, 105}, {0, 0, 100, 100}, {}, {90, 90, 100, 100}},
        {"bounce wider than target", Bounce, {0, 0, 200, 50}, {10, 10, 100, 100}, {}, {10, 10, 210, 60}},
        {"bounce wider from the right", Bounce, {20, 0, 220, 10}, {0, 0, 100, 100}, {}, {0, 0, 200, 10}},
        {"bounce already inside", Bounce, {10, 10, 20, 20}, {0, 0, 100, 100}, {}, {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The helpers change the rectangle they are called on, so each row works on a copy.
        CRect r = c.rect;
        switch (c.op) {
        case Offset:
            r.offset(c.point);
            break;
        case SetTopLeft:
            r.setTopLeft(c.point);
            break;
        case MoveTo:
            r.moveTo(c.point);
            break;
        case SetSize:
            r.setSize(c.point);
            break;
        case Bound:
            r.bound(c.other);
            break;
        case Bounce:
            r.bounce(c.other);
            break;
        }
        EXPECT_EQ(r, c.expected);
    }
}

TEST(CRectTest, ContainmentAndEmptiness)
{
    const CRect r(0, 0, 10, 10);
    struct Case
    {
        CPoint point;
        bool inside;
    };
    // Left and top belong to the rectangle, right and bottom don't: 9.99 is inside and 10 is
    // outside.
    const Case cases[] = {
        {{0, 0}, true},   {{9.99, 9.99}, true}, {{10, 5}, false},
        {{5, 10}, false}, {{-0.01, 5}, false},  {{5, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(r.pointInside(c.point), c.inside);
    }

    EXPECT_FALSE(CRect(0, 0, 10, 10).isEmpty());
    EXPECT_TRUE(CRect(20, 20, 20, 20).isEmpty());
    EXPECT_TRUE(CRect(0, 0, 0, 10).isEmpty());
    EXPECT_TRUE(CRect(0, 5, 10, 4).isEmpty());   // never normalised
    // bound() returns the rectangle, so calls can be chained. The two don't overlap, and the
    // collapsed result counts as empty.
    EXPECT_EQ(CRect(0, 0, 10, 10).bound(CRect(20, 20, 30, 30)).isEmpty(), true);

    // The centre is the mean of opposite edges: (2 + 12) / 2 = 7 and (4 + 8) / 2 = 6.
    EXPECT_EQ(CRect(2, 4, 12, 8).center(), CPoint(7, 6));
    EXPECT_EQ(CRect(2, 4, 12, 8).getTopLeft(), CPoint(2, 4));
    EXPECT_EQ(CRect(2, 4, 12, 8).getTopRight(), CPoint(12, 4));
    EXPECT_EQ(CRect(2, 4, 12, 8).getBottomLeft(), CPoint(2, 8));
    EXPECT_DOUBLE_EQ(CRect(2, 4, 12, 8).width(), 10.0);
    EXPECT_DOUBLE_EQ(CRect(2, 4, 12, 8).height(), 4.0);
}

TEST(CPointTest, ClipMovesThePointIntoTheRectangleEdgesIncluded)
{
    struct Case
    {
        CPoint in;
        CPoint out;
    };
    const CRect box(10, 20, 30, 40);
    // Each axis is clipped by itself, so (-1, 99) becomes (10, 40). A clipped point can land on
    // the right or bottom edge, which pointInside() counts as outside.
    const Case cases[] = {
        {{15, 25}, {15, 25}}, {{5, 25}, {10, 25}},  {{35, 25}, {30, 25}}, {{15, 10}, {15, 20}},
        {{15, 50}, {15, 40}}, {{-1, 99}, {10, 40}}, {{30, 40}, {30, 40}},
    };
    for (const Case& c : cases) {
        CPoint point = c.in;
        EXPECT_EQ(point.clip(box), c.out);
    }
}

TEST(CColorTest, NamedColoursAndConversions)
{
    EXPECT_EQ(kTransparentCColor, (CColor{255, 255, 255, 0}));
    EXPECT_EQ(kGreyCColor, (CColor{127, 127, 127, 255}));
    EXPECT_EQ(kMagentaCColor, (CColor{255, 0, 255, 255}));
    EXPECT_EQ(kCyanCColor, (CColor{0, 255, 255, 255}));

    struct Case
    {
        CColor in;
        CColor out;
    };
    // Each channel is multiplied by alpha / 255 and cut to a whole number, and the result is
    // opaque: 128 at alpha 128 gives 64.25, stored as 64. The cut shows in the later check, where
    // 250 at alpha 225 gives 220.59 and is stored as 220.
    const Case cases[] = {
        {{255, 128, 0, 128}, {128, 64, 0, 255}},
        {{200, 100, 50, 0}, {0, 0, 0, 255}},
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{255, 255, 255, 1}, {1, 1, 1, 255}},
    };
    for (const Case& c : cases) {
        // The free function and the member have to agree on every row.
        EXPECT_EQ(convertCColorNoAlpha(c.in), c.out);
        EXPECT_EQ(c.in.getColorNoAlpha(), c.out);
    }
    // The display text colour over black.
    EXPECT_EQ((CColor{250, 200, 60, 225}).getColorNoAlpha(), (CColor{220, 176, 52, 255}));

    // Four different values would reveal two swapped channels.
    const agg::rgba8 agg = aggColorFromCColor(CColor{1, 2, 3, 4});
    EXPECT_EQ(agg.r, 1);
    EXPECT_EQ(agg.g, 2);
    EXPECT_EQ(agg.b, 3);
    EXPECT_EQ(agg.a, 4);
}

}   // namespace
}   // namespace Meruv
