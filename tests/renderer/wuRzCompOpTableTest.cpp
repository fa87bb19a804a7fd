// Each of the 28 compositing operations, drawn through the canvas, against its formula.
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

// Premultiplied colour in 0..1.
struct Rgba
{
    // Kept in floating point so that the expected values are not rounded to 8 bits at each step of
    // a formula.
    double r, g, b, a;
};

using Channel = std::function<double(double sc, double dc, double sa, double da)>;
using AlphaRule = std::function<double(double sa, double da)>;

// Alpha of two shapes laid over each other: the overlap is counted once, so 0.5 and 0.5 give 0.75.
double unionAlpha(double sa, double da)
{
    return sa + da - sa * da;
}

// One channel function serves red, green and blue in turn, and alpha has its own rule. The mode's
// numeric value has to equal the entry's position in the list, which the test checks.
struct Formula
{
    wuRzAGG::BlendMode mode;
    const char* name;
    Channel channel;
    AlphaRule alpha;
};

// The usual compositing formulas on premultiplied values (Sca, Dca, Sa, Da), as written in the
// compositing literature; AGG's soft light uses its own curve and is checked against that.
std::vector<Formula> formulas()
{
    // The outside terms: source where the destination is transparent plus destination where the
    // source is transparent, both zero when the two are opaque. The formulas capture it by value,
    // because this local is gone once the list has been returned.
    auto over = [](double sc, double dc, double sa, double da) { return sc * (1 - da) + dc * (1 - sa); };
    return {
        {wuRzAGG::BlendClear, "clear", [](double, double, double, double) { return 0.0; },
         [](double, double) { return 0.0; }},
        {wuRzAGG::BlendSrc, "src", [](double sc, double, double, double) { return sc; },
         [](double sa, double) { return sa; }},
        {wuRzAGG::BlendDst, "dst", [](double, double dc, double, double) { return dc; },
         [](double, double da) { return da; }},
        {wuRzAGG::BlendSrcOver, "src_over",
         [](double sc, double dc, double sa, double) { return sc + dc * (1 - sa); }, unionAlpha},
        {wuRzAGG::BlendDstOver, "dst_over",
         [](double sc, double dc, double, double da) { return dc + sc * (1 - da); }, unionAlpha},
        {wuRzAGG::BlendSrcIn, "src_in", [](double sc, double, double, double da) { return sc * da; },
         [](double sa, double da) { return sa * da; }},
        {wuRzAGG::BlendDstIn, "dst_in", [](double, double dc, double sa, double) { return dc * sa; },
         [](double sa, double da) { return sa * da; }},
        {wuRzAGG::BlendSrcOut, "src_out", [](double sc, double, double, double da) { return sc * (1 - da); },
         [](double sa, double da) { return sa * (1 - da); }},
        {wuRzAGG::BlendDstOut, "dst_out", [](double, double dc, double sa, double) { return dc * (1 - sa); },
         [](double sa, double da) { return da * (1 - sa); }},
        {wuRzAGG::BlendSrcAtop, "src_atop",
         [](double sc, double dc, double sa, double da) { return sc * da + dc * (1 - sa); },
         [](double, double da) { return da; }},
        {wuRzAGG::BlendDstAtop, "dst_atop",
         [](double sc, double dc, double sa, double da) { return dc * sa + sc * (1 - da); },
         [](double sa, double) { return sa; }},
        {wuRzAGG::BlendXor, "xor",
         [](double sc, double dc, double sa, double da) { return sc * (1 - da) + dc * (1 - sa); },
         [](double sa, double da) { return sa + da - 2 * sa * da; }},
        {wuRzAGG::BlendPlus, "plus",
         [](double sc, double dc, double sa, double da) { return std::min(sc + dc, std::min(sa + da, 1.0)); },
         [](double sa, double da) { return std::min(sa + da, 1.0); }},
        {wuRzAGG::BlendMinus, "minus",
         [](double sc, double dc, double, double) { return std::max(dc - sc, 0.0); }, unionAlpha},
        {wuRzAGG::BlendMultiply, "multiply",
         [over](double sc, double dc, double sa, double da) { return sc * dc + over(sc, dc, sa, da); },
         unionAlpha},
        {wuRzAGG::BlendScreen, "screen",
         [](double sc, double dc, double, double) { return sc + dc - sc * dc; }, unionAlpha},
        {wuRzAGG::BlendOverlay, "overlay",
         [over](double sc, double dc, double sa, double da) {
             // The destination picks the branch: its dark half multiplies, its light half screens.
             // At 2 * dc == da both give sc * da, so there is no jump. Opaque example: sc 0.5 and
             // dc 0.25 give 0.25.
             return (2 * dc <= da ? 2 * sc * dc : sa * da - 2 * (da - dc) * (sa - sc)) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendDarken, "darken",
         [over](double sc, double dc, double sa, double da) {
             // Compares the straight colours sc / sa and dc / da by cross-multiplying, which
             // avoids dividing by an alpha of zero.
             return std::min(sc * da, dc * sa) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendLighten, "lighten",
         [over](double sc, double dc, double sa, double da) {
             return std::max(sc * da, dc * sa) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendColorDodge, "color_dodge",
         [over](double sc, double dc, double sa, double da) {
             // A source channel at its full value would make the divisor sa - sc zero. The result
             // is then full brightness, except over a black channel, which stays black.
             if (sc >= sa) {
                 return (dc > 0 ? sa * da : 0.0) + over(sc, dc, sa, da);
             }
             // Dividing by da needs a destination that is not transparent; the test deals with
             // that case before it calls the formula. Opaque example: sc 0.5 and dc 0.25 give 0.25
             // / 0.5 = 0.5.
             return sa * da * std::min(1.0, (dc / da) * sa / (sa - sc)) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendColorBurn, "color_burn",
         [over](double sc, double dc, double sa, double da) {
             // The mirror case of dodge: an empty source channel would be the divisor. Only a
             // destination channel at its full value stays bright.
             if (sc <= 0) {
                 return (dc >= da ? sa * da : 0.0) + over(sc, dc, sa, da);
             }
             // Opaque example: sc 0.5 and dc 0.75 give 1 - 0.25 / 0.5 = 0.5. The inner minimum
             // keeps a dark destination from going below zero. As with dodge, da must not be zero.
             return sa * da * (1 - std::min(1.0, (1 - dc / da) * sa / sc)) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendHardLight, "hard_light",
         [over](double sc, double dc, double sa, double da) {
             // Overlay with the roles swapped: here the source picks the branch. Both sides agree
             // at 2 * sc == sa, so the strict comparison makes no difference.
             return (2 * sc < sa ? 2 * sc * dc : sa * da - 2 * (da - dc) * (sa - sc)) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendSoftLight, "soft_light",
         [over](double sc, double dc, double sa, double da) {
             // AGG's curve: Dca.Sa -/+ a correction, plus the usual outside terms.
             double dcasa = dc * sa, sada = sa * da;
             // The source decides between darkening and lightening. At 2 * sc == sa the correction
             // factor is zero, so a middle source leaves just dcasa and the outside terms.
             if (2 * sc <= sa) {
                 return dcasa - (sada - 2 * sc * da) * dcasa * (sada - dcasa) + over(sc, dc, sa, da);
             }
             // Lightening uses a polynomial for destinations up to a quarter of their alpha and
             // the square root above that.
             if (4 * dc <= da) {
                 return dcasa +
                        (2 * sc * da - sada) * ((((16 * dcasa - 12) * dcasa + 4) * dc * da) - dc * da) +
                        over(sc, dc, sa, da);
             }
             return dcasa + (2 * sc * da - sada) * (std::sqrt(dcasa) - dcasa) + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendDifference, "difference",
         [](double sc, double dc, double sa, double da) { return sc + dc - 2 * std::min(sc * da, dc * sa); },
         unionAlpha},
        {wuRzAGG::BlendExclusion, "exclusion",
         [over](double sc, double dc, double sa, double da) {
             return sc * da + dc * sa - 2 * sc * dc + over(sc, dc, sa, da);
         },
         unionAlpha},
        {wuRzAGG::BlendContrast, "contrast",
         [](double sc, double dc, double sa, double da) {
             // Stretches the destination about its middle, da / 2. For an opaque source, sc 0.5
             // gives a gain of 1 and changes nothing, while sc 1 doubles the distance: dc 0.75
             // becomes 1.0. The clamp keeps the result within the destination's alpha, which this
             // mode does not change.
             return std::clamp((dc - da / 2) * (2 * (sc - sa / 2) + 1) + da / 2, 0.0, da);
         },
         [](double, double da) { return da; }},
        {wuRzAGG::BlendInvert, "invert",
         [](double, double dc, double sa, double da) { return (da - dc) * sa + dc * (1 - sa); }, unionAlpha},
        {wuRzAGG::BlendInvertRgb, "invert_rgb",
         [](double sc, double dc, double sa, double da) { return (da - dc) * sc + dc * (1 - sa); },
         unionAlpha},
    };
}

// The two colours follow different conventions, so the source must be premultiplied before it goes
// into a formula and the destination must not be.
struct Pair
{
    agg::rgba8 source;   // straight, as shapes take it
    Pixel destination;   // premultiplied BGRA
};

}   // namespace

TEST(wuRzCompOpTableTest, EveryModeMatchesItsFormula)
{
    // Opaque and translucent on either side, with a fully transparent destination last. As
    // premultiplied colours, no destination channel may exceed its alpha.
    const Pair pairs[] = {
        {agg::rgba8(200, 100, 50, 255), Pixel{220, 160, 30, 255}},
        {agg::rgba8(255, 0, 128, 128), Pixel{180, 40, 60, 200}},
        {agg::rgba8(10, 240, 120, 64), Pixel{90, 10, 250, 255}},
        {agg::rgba8(90, 180, 30, 200), Pixel{20, 50, 70, 90}},
        {agg::rgba8(120, 60, 240, 255), Pixel{0, 0, 0, 0}},
    };
    std::vector<Formula> all = formulas();
    ASSERT_EQ(all.size(), 28u);
    for (size_t m = 0; m < all.size(); ++m) {
        const Formula& f = all[m];
        // Together with the count of 28 this means the modes listed have the values 0 to 27, each
        // once: a mode left out, doubled or moved stops the test here.
        ASSERT_EQ(int(f.mode), int(m));
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string(f.name) + " source alpha " + std::to_string(pair.source.a) +
                         " destination alpha " + std::to_string(pair.destination.a));
            PixelBuffer buffer(3, 3);
            buffer.fill(pair.destination);
            wuRzAGG canvas;
            canvas.attach(buffer.data(), 3, 3, buffer.stride());
            canvas.blendMode(f.mode);
            canvas.noLine();
            canvas.fillColor(pair.source);
            canvas.rectangle(0, 0, 3, 3);
            // The rectangle fills the whole buffer and the middle pixel is read, so full coverage
            // applies and only the blending is measured.
            Pixel got = buffer.at(1, 1);

            double sa = pair.source.a / 255.0;
            // Premultiplied and rounded to whole 8-bit steps: a channel of 128 at alpha 128 gives
            // 64.25 and becomes 64.
            Rgba s{std::round(pair.source.r * sa) / 255.0, std::round(pair.source.g * sa) / 255.0,
                   std::round(pair.source.b * sa) / 255.0, sa};
            Rgba d{pair.destination.r / 255.0, pair.destination.g / 255.0, pair.destination.b / 255.0,
                   pair.destination.a / 255.0};
            // With da at zero the dodge and burn formulas would divide zero by zero, so the
            // expected value is written out instead of computed.
            if (d.a == 0 && (f.mode == wuRzAGG::BlendColorDodge || f.mode == wuRzAGG::BlendColorBurn ||
                             f.mode == wuRzAGG::BlendSoftLight)) {
                // Over a transparent pixel these take the source as it is.
                d = Rgba{0, 0, 0, 0};
                EXPECT_NEAR(got.r, s.r * 255, 1.5);
                EXPECT_NEAR(got.a, s.a * 255, 1.5);
                continue;
            }
            double alpha = std::clamp(f.alpha(s.a, d.a), 0.0, 1.0);
            auto expect = [&](double sc, double dc) {
                // A premultiplied channel cannot exceed its alpha, so the formula's result is
                // limited to the expected alpha and not just to 1.
                return std::clamp(f.channel(sc, dc, s.a, d.a), 0.0, alpha);
            };
            // Two steps of 255 leave room for rounding in 8-bit arithmetic.
            EXPECT_NEAR(got.a, alpha * 255, 2.0);
            EXPECT_NEAR(got.r, expect(s.r, d.r) * 255, 2.0);
            EXPECT_NEAR(got.g, expect(s.g, d.g) * 255, 2.0);
            EXPECT_NEAR(got.b, expect(s.b, d.b) * 255, 2.0);
        }
    }
}

TEST(wuRzCompOpTableTest, PartialCoverageScalesTheSource)
{
    // Half coverage of an opaque source with src behaves as half the source over the rest.
    PixelBuffer buffer(2, 1);
    buffer.fill(Pixel{0, 0, 200, 255});
    wuRzAGG canvas;
    canvas.attach(buffer.data(), 2, 1, buffer.stride());
    canvas.blendMode(wuRzAGG::BlendSrc);
    canvas.noLine();
    canvas.fillColor(0, 0, 255, 255);
    // Ends at x = 0.5, so pixel 0 is half covered and pixel 1 is not touched.
    canvas.rectangle(0, 0, 0.5, 1);
    Pixel p = buffer.at(0, 0);
    // Half of the old red, 200 / 2 = 100, remains, and half of the new blue, 255 / 2 = 127.5,
    // comes in.
    EXPECT_NEAR(p.r, 100, 2);
    EXPECT_NEAR(p.b, 128, 2);
    // Src replaces the destination where the shape is, so a pixel with no coverage has to keep its
    // colour exactly.
    EXPECT_EQ(buffer.at(1, 0), (Pixel{0, 0, 200, 255}));
}
