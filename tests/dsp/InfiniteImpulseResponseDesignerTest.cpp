// tavic2::InfiniteImpulseResponseDesigner and its helpers: measured responses of the designs.
#include "tavic2/InfiniteImpulseResponseDesigner.h"
#include "tavic2/BiquadCascade.h"
#include "tavic2/CascadeDirectForm1.h"
#include "tavic2/PrototypeDesigner.h"

#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using tavic2::InfiniteImpulseResponseDesigner;
using tavic2::PrototypeDesigner;

namespace {

// Designs IIR filters as cascades of second-order stages and judges most of them by measurement:
// an impulse runs through the cascade, its response is transformed at single frequencies, and the
// level in dB is compared with filter theory. A settings struct feeds design(), which builds a new
// designer and cascade on each call, so no filter state passes from one case to the next. Expected
// points on the analog axis are first mapped to digital frequencies, because the bilinear
// transform warps that axis. Stage layout, limits, ignored settings and stability are checked on
// the coefficients and getters directly.
constexpr double kRate = 44100.0;
// Half power in dB: 10 * log10(0.5).
constexpr double kHalfPowerDb = -3.0103;

// The defaults make an empty initialiser a second-order Butterworth low-pass at 1000 Hz. The
// stability test fills the fields by position, so their order must not change.
struct Design
{
    int mode = InfiniteImpulseResponseDesigner::kLowPass;
    int method = PrototypeDesigner::kButterworth;
    int order = 2;
    double hz = 1000.0;
    double rate = kRate;
};

// Designs into a cascade and returns it with its stage count set.
std::unique_ptr<tavic2::BiquadCascade> design(const Design& d)
{
    InfiniteImpulseResponseDesigner designer;
    designer.setSampleRate(d.rate);
    designer.setApproximationMethod(d.method);
    designer.setPrototypeOrder(d.order);
    designer.setMode(d.mode);
    designer.setFrequency(d.hz);
    // Sized only after order and mode are set, because the designer writes its coefficients
    // straight into the cascade's arrays and these must hold every stage it produces.
    auto cascade = std::make_unique<tavic2::BiquadCascade>(designer.getNumStages());
    designer.getBiquadCascadeCoefficients(cascade->b0(), cascade->b1(), cascade->b2(), cascade->a1(),
                                          cascade->a2());
    return cascade;
}

std::vector<double> impulseResponseOf(tavic2::BiquadCascade& cascade, int length = 1 << 16)
{
    // The default of 65536 samples is about 1.5 s at 44100 Hz, which gives the response time to
    // die away; a tail cut off early would falsify the measured levels. The cascade keeps its
    // state between samples, so it should be freshly designed when passed in.
    return DspTest::impulseResponse([&cascade](double x) { return tavic2::runDirectForm1(cascade, x); },
                                    length);
}

// The digital frequency whose bilinear-warped position is ratio times that of hz.
double warpedHz(double hz, double ratio, double rate = kRate)
{
    // The bilinear transform places a frequency at tan(pi * f / rate) on the analog axis. For 2000
    // Hz and ratio 8 the result is about 11988 Hz rather than 16000, and however large the ratio,
    // it stays below half the rate.
    return rate / M_PI * std::atan(ratio * std::tan(M_PI * hz / rate));
}

}   // namespace

TEST(InfiniteImpulseResponseDesignerTest, SecondOrderButterworthLowPass)
{
    auto cascade = design({});
    ASSERT_EQ(cascade->getNumStages(), 1);
    // Both zeros of the low-pass sit at Nyquist, so the numerator is b0 * (1 + z^-1)^2 and its
    // coefficients stand as 1 : 2 : 1.
    EXPECT_NEAR(cascade->b1()[0], 2.0 * cascade->b0()[0], 1e-15);
    EXPECT_NEAR(cascade->b1()[0], 2.0 * cascade->b2()[0], 1e-15);
    const std::vector<double> ir = impulseResponseOf(*cascade);
    EXPECT_NEAR(DspTest::magnitudeDbAt(ir, 0.0, kRate), 0.0, 1e-9);
    EXPECT_NEAR(DspTest::magnitudeDbAt(ir, 1000.0, kRate), kHalfPowerDb, 1e-6);
}

TEST(InfiniteImpulseResponseDesignerTest, OddOrderEndsInAFirstOrderStage)
{
    Design d;
    d.order = 3;
    auto cascade = design(d);
    ASSERT_EQ(cascade->getNumStages(), 2);
    // Order 3 needs one second-order stage and one first-order stage. The latter comes last and is
    // recognised by its zero second-order terms.
    EXPECT_EQ(cascade->a2()[1], 0.0);
    EXPECT_EQ(cascade->b2()[1], 0.0);
    EXPECT_NE(cascade->a2()[0], 0.0);
}

TEST(InfiniteImpulseResponseDesignerTest, FrequencyIsLimitedBelowNyquist)
{
    for (double rate : {22050.0, 44100.0, 192000.0}) {
        Design atLimit;
        atLimit.rate = rate;
        // 0.4995 of the rate is the highest frequency the designer uses, so a request for 0.7 of
        // the rate must give exactly the same first stage.
        atLimit.hz = 0.4995 * rate;
        Design above = atLimit;
        above.hz = 0.7 * rate;
        auto a = design(atLimit);
        auto b = design(above);
        EXPECT_EQ(a->a1()[0], b->a1()[0]) << rate;
        EXPECT_EQ(a->b0()[0], b->b0()[0]) << rate;
    }
}

TEST(InfiniteImpulseResponseDesignerTest, BypassGivesAPassThroughFirstStage)
{
    Design d;
    d.mode = InfiniteImpulseResponseDesigner::kBypass;
    auto cascade = design(d);
    EXPECT_EQ(cascade->b0()[0], 1.0);
    EXPECT_EQ(cascade->b1()[0] + cascade->b2()[0] + cascade->a1()[0] + cascade->a2()[0], 0.0);
}

TEST(InfiniteImpulseResponseDesignerTest, OutOfRangeSettingsAreIgnored)
{
    PrototypeDesigner prototype;
    // Rejected orders are dropped, not clamped: the value stays at the default 2 instead of moving
    // to 1 or kMaxOrder.
    prototype.setOrder(0);
    prototype.setOrder(-3);
    prototype.setOrder(PrototypeDesigner::kMaxOrder + 1);
    EXPECT_EQ(prototype.getOrder(), 2);

    InfiniteImpulseResponseDesigner designer;
    // Set to something other than the low-pass first, so that an ignored mode can be told apart
    // from a fall back to low-pass.
    designer.setMode(InfiniteImpulseResponseDesigner::kHighPass);
    designer.setMode(8);
    designer.setMode(-1);
    EXPECT_EQ(designer.getMode(), InfiniteImpulseResponseDesigner::kHighPass);
    designer.setPrototypeOrder(0);
    designer.setPrototypeOrder(PrototypeDesigner::kMaxOrder + 1);
    EXPECT_EQ(designer.getDigitalOrder(), 2);
    designer.setSampleRate(0.0);
    designer.setSampleRate(-1.0);
    // Still designs at 44100 Hz: identical to a fresh high-pass.
    double b0[1], b1[1], b2[1], a1[1], a2[1];
    // One element per array is enough only because a second-order high-pass fits in a single
    // stage; a higher order would write past the ends.
    designer.getBiquadCascadeCoefficients(b0, b1, b2, a1, a2);
    Design fresh;
    fresh.mode = InfiniteImpulseResponseDesigner::kHighPass;
    EXPECT_EQ(a1[0], design(fresh)->a1()[0]);
}

TEST(InfiniteImpulseResponseDesignerTest, LowPassDesignsMeetTheirCutOffAndSlope)
{
    const int orders[] = {1, 2, 3, 4, 5, 6, 8};
    const double frequencies[] = {200.0, 2000.0};
    for (int method : {PrototypeDesigner::kButterworth, PrototypeDesigner::kChebyshev,
                       PrototypeDesigner::kInverseChebyshev}) {
        for (int order : orders) {
            for (double hz : frequencies) {
                SCOPED_TRACE(testing::Message() << "method " << method << " order " << order << " at " << hz);
                Design d;
                d.method = method;
                d.order = order;
                d.hz = hz;
                auto cascade = design(d);
                const std::vector<double> ir = impulseResponseOf(*cascade);
                // Takes a ratio to the cut-off on the analog axis, where the textbook formulas for
                // slope and stop edge hold exactly.
                auto levelAt = [&](double ratio) {
                    return DspTest::magnitudeDbAt(ir, warpedHz(hz, ratio), kRate);
                };

                // -3 dB at the cut-off (the ripple edge of the default 3.01 dB Chebyshev ripple).
                EXPECT_NEAR(levelAt(1.0), kHalfPowerDb, 0.01);
                // The pass band stays within 0 .. -3.01 dB.
                for (double ratio : {0.1, 0.3, 0.5, 0.7, 0.9, 0.97}) {
                    // The small margin lets Chebyshev ripple touch 0 dB without failing on
                    // rounding.
                    EXPECT_LT(levelAt(ratio), 0.01) << ratio;
                    EXPECT_GT(levelAt(ratio), kHalfPowerDb - 0.01) << ratio;
                }
                if (method == PrototypeDesigner::kInverseChebyshev) {
                    // Flat at 0 Hz, then -60 dB from the stop edge on, which moves towards the
                    // cut-off as the order grows.
                    EXPECT_NEAR(levelAt(0.0), 0.0, 1e-6);
                    // -60 dB is a factor of 1/1000, so epsilon is sqrt(10^6 - 1), about 1000.
                    // Solving cosh(order * acosh(ratio)) = epsilon for the ratio gives the stop
                    // edge: for order 4, acosh(1000) / 4 is about 1.90 and its cosh about 3.42
                    // times the cut-off.
                    const double epsilonStop = std::sqrt(std::pow(10.0, 6.0) - 1.0);
                    const double stopEdge = std::cosh(std::acosh(epsilonStop) / order);
                    // Low orders reach -60 dB too far out to probe: the edge is near 1000 for
                    // order 1 and 22.4 for order 2, but 6.3 for order 3. The second condition
                    // keeps the farthest probe, at four times the edge, away from Nyquist.
                    if (stopEdge < 20.0 && warpedHz(hz, stopEdge * 4.0) < 0.45 * kRate) {
                        // Just inside the edge the level has not yet reached -60 dB, so the edge
                        // is pinned from both sides.
                        EXPECT_GT(levelAt(stopEdge * 0.97), -60.0);
                        for (double beyond : {1.0, 1.3, 2.0, 4.0}) {
                            EXPECT_LT(levelAt(stopEdge * beyond), -59.99) << beyond;
                        }
                    }
                } else {
                    // Far from the cut-off every order adds 6.02 dB per octave.
                    const double from = 8.0;
                    // Ratios 8 and 16 are one octave apart on the analog axis, so order 4 should
                    // drop by 24.08 dB between them, give or take 2 percent. On the plain
                    // frequency axis the drop would be larger because of the warping.
                    if (warpedHz(hz, 2.0 * from) < 0.45 * kRate) {
                        const double slope = levelAt(from) - levelAt(2.0 * from);
                        EXPECT_NEAR(slope, 6.0206 * order, 0.02 * 6.0206 * order);
                    }
                }
            }
        }
    }
}

TEST(InfiniteImpulseResponseDesignerTest, OtherModesAtTheirReferencePoints)
{
    // Band modes span one octave around the frequency; shelf and peak gains are -12.04 dB (1/4).
    const double hz = 2000.0;
    const double lowerHz = hz / std::sqrt(2.0);
    const double upperHz = hz * std::sqrt(2.0);
    // The band centre is the geometric mean of the two edges on the warped axis, not on the
    // frequency axis. The ratio passed in is therefore sqrt(tan(upper) / tan(lower)), and the
    // centre lands at about 2003.4 Hz instead of 2000. Probing a notch or peak at exactly 2000 Hz
    // would miss its extreme point.
    const double centreHz =
        warpedHz(lowerHz, std::sqrt(std::tan(M_PI * upperHz / kRate) / std::tan(M_PI * lowerHz / kRate)));
    const double shelfDb = -12.041199826559248;
    struct Case
    {
        int mode;
        double probeHz;
        double expectedDb;
        double toleranceDb;
    };
    const Case cases[] = {
        {InfiniteImpulseResponseDesigner::kHighPass, hz, kHalfPowerDb, 0.01},
        {InfiniteImpulseResponseDesigner::kHighPass, kRate / 2.0, 0.0, 1e-6},
        {InfiniteImpulseResponseDesigner::kHighPass, hz / 16.0, -1000.0, 0.0},   // deep stop band
        {InfiniteImpulseResponseDesigner::kBandPass, centreHz, 0.0, 1e-6},
        {InfiniteImpulseResponseDesigner::kBandPass, lowerHz, kHalfPowerDb, 0.01},
        {InfiniteImpulseResponseDesigner::kBandPass, upperHz, kHalfPowerDb, 0.01},
        {InfiniteImpulseResponseDesigner::kBandReject, 0.0, 0.0, 1e-6},
        {InfiniteImpulseResponseDesigner::kBandReject, lowerHz, kHalfPowerDb, 0.01},
        {InfiniteImpulseResponseDesigner::kBandReject, centreHz, -1000.0, 0.0},
        {InfiniteImpulseResponseDesigner::kLowShelf, 0.0, shelfDb, 0.01},
        {InfiniteImpulseResponseDesigner::kLowShelf, kRate / 2.0, 0.0, 1e-6},
        {InfiniteImpulseResponseDesigner::kHighShelf, 0.0, 0.0, 1e-6},
        {InfiniteImpulseResponseDesigner::kHighShelf, kRate / 2.0, shelfDb, 0.01},
        {InfiniteImpulseResponseDesigner::kPeak, 0.0, 0.0, 1e-6},
        {InfiniteImpulseResponseDesigner::kPeak, centreHz, shelfDb, 0.01},
    };
    // The band edges and the cut-off keep the same expected level for all four orders, since a
    // Butterworth response passes through half power there whatever its order.
    for (int order : {1, 2, 3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << c.mode << " order " << order << " at " << c.probeHz);
            Design d;
            d.mode = c.mode;
            d.order = order;
            d.hz = hz;
            auto cascade = design(d);
            const double measured = DspTest::magnitudeDbAt(impulseResponseOf(*cascade), c.probeHz, kRate);
            // -1000 is a marker, not a level: at a notch the magnitude can be nearly zero and its
            // dB value has no useful target. The bound of -20 dB is loose enough for a first-order
            // high-pass, which reaches only about -24 dB at a sixteenth of its cut-off.
            if (c.expectedDb <= -1000.0) {
                EXPECT_LT(measured, -20.0);
            } else {
                EXPECT_NEAR(measured, c.expectedDb, c.toleranceDb);
            }
        }
    }
}

TEST(InfiniteImpulseResponseDesignerTest, EveryDesignIsStableAtEveryRate)
{
    const int orders[] = {1, 2, 3, 5, 8, 12};
    for (double rate : DspTest::testSampleRates()) {
        // The negative frequency and the one at twice the rate lie outside the usable range and
        // must still give a stable design. 1 Hz puts the poles very close to the unit circle,
        // where rounding is most likely to push them out.
        const double frequencies[] = {-5.0, 1.0, 10.0, 1000.0, 0.45 * rate, 0.4995 * rate, 2.0 * rate};
        // Modes run by number up to kPeak, so a mode added after it needs this bound raised to be
        // covered.
        for (int mode = 0; mode <= InfiniteImpulseResponseDesigner::kPeak; ++mode) {
            for (int method = 1; method <= 3; ++method) {
                for (int order : orders) {
                    for (double hz : frequencies) {
                        SCOPED_TRACE(testing::Message() << "rate " << rate << " mode " << mode << " method "
                                                        << method << " order " << order << " f " << hz);
                        Design d{mode, method, order, hz, rate};
                        auto cascade = design(d);
                        for (int i = 0; i < cascade->getNumStages(); ++i) {
                            // The pole check below sees only a1 and a2, so the feed-forward
                            // coefficients need a test of their own.
                            ASSERT_TRUE(std::isfinite(cascade->b0()[i]) && std::isfinite(cascade->b1()[i]) &&
                                        std::isfinite(cascade->b2()[i]))
                                << "stage " << i;
                            // Each stage is checked by itself, which is exact and avoids
                            // simulating responses that decay very slowly at low frequencies. A
                            // NaN fails too, since comparisons with it are false; for a
                            // first-order stage a2 is 0 and the condition becomes |a1| < 1.
                            ASSERT_TRUE(DspTest::hasPolesInside(cascade->a1()[i], cascade->a2()[i]))
                                << "stage " << i << " a1 " << cascade->a1()[i] << " a2 " << cascade->a2()[i];
                        }
                    }
                }
            }
        }
    }
}
