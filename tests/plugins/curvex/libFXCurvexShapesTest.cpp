// The Curvex shape tables: rendering the curves, noise floors, smoothing, links and the shape commands.
#include "CurvexTestSupport.h"

#include <gtest/gtest.h>

using namespace Curvex;
using CurvexTest::makeEngine;
using CurvexTest::set;

namespace {

constexpr int kSize = CShapeTableSet::kSize;

// Input magnitude of table entry k.
float inputOf(int k)
{
    return static_cast<float>(k) / static_cast<float>(kSize - 1);
}

void setPoints(CFixedTimeNPoint& envelope, float startLevel,
               const std::vector<std::pair<double, float>>& points)
{
    envelope.clearPoints();
    envelope.setStartLevel(startLevel, false);
    for (const auto& [timeMs, level] : points) {
        envelope.addPoint(-1, DSP::CNPointEnvelope::ENV_POINT{0, timeMs, level, 0.0f, 1});
    }
    envelope.updatePoints();
}

void render(libFXCurvex& engine)
{
    engine.updateShapeData();
    engine.waitForShapeData();
}

}   // namespace

TEST(libFXCurvexShapesTest, DefaultCurveIsTheIdentityFromTheNoiseFloorIndex)
{
    struct Case
    {
        float noiseFloor;
        int firstIndex;
    };
    const Case cases[] = {
        {0.001f, 31},          // -60 dB
        {0.2511886f, 8037},    // -12 dB, the highest floor
        {1.5848926e-05f, 0},   // -96 dB, the lowest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noiseFloor);
        auto engine =
            makeEngine(44100.0f, 512, {{kNoisePositive, c.noiseFloor}, {kNoiseNegative, c.noiseFloor}});
        const CShapeTableSet* tables = engine->getPublishedTables();
        EXPECT_EQ(tables->noiseFloor[0], c.noiseFloor);
        EXPECT_EQ(tables->noiseFloor[1], c.noiseFloor);
        for (const float* table : {tables->positive, tables->negative}) {
            // Entries below the floor's index are never read: they stay 0.
            for (int k = 0; k < c.firstIndex; ++k) {
                ASSERT_EQ(table[k], 0.0f) << k;
            }
            // The table's grid is 1/32000 on the axes the curve is drawn on (the display warp, whose
            // slope reaches 11): within 11/32000 of the identity, and nowhere more than 0.06 dB off
            // from -60 dB up (0.003 dB at full scale); further down a tiny offset remains.
            double worstLinear = 0.0;
            double worstDb = 0.0;
            for (int k = c.firstIndex; k < kSize; ++k) {
                const double u = inputOf(k);
                worstLinear = std::max(worstLinear, std::fabs(table[k] - u));
                if (u >= std::max(c.noiseFloor, 0.001f)) {
                    worstDb = std::max(worstDb, std::fabs(20.0 * std::log10(table[k] / u)));
                }
            }
            EXPECT_LT(worstLinear, 11.0 / 32000.0);
            EXPECT_LT(worstDb, 0.06);
        }
    }
}

TEST(libFXCurvexShapesTest, InvertCopyAndResetChangeTheCurvesAndTheirTables)
{
    auto engine = makeEngine(44100.0f);
    CFixedTimeNPoint& positive = *engine->getEnvelope(0);
    CFixedTimeNPoint& negative = *engine->getEnvelope(1);

    // Inverting the default gives a falling line that ends at the floor.
    engine->invertShape(0);
    engine->waitForShapeData();
    EXPECT_FLOAT_EQ(positive.getStartLevel(), 1.0f);
    EXPECT_FLOAT_EQ(positive.getPoint(0)->level, 0.0f);
    const float* table = engine->getPublishedTables()->positive;
    EXPECT_NEAR(table[32], 0.9f, 0.01f);                    // just above the floor: nearly full scale
    EXPECT_NEAR(table[kSize - 1], 0.001f / 11.0f, 1e-5f);   // the floor, through the level warp
    for (int k = 32; k < kSize; ++k) {
        ASSERT_LE(table[k], table[k - 1] + 1e-7f) << k;
    }
    // The negative side is untouched.
    EXPECT_NEAR(engine->getPublishedTables()->negative[16000], inputOf(16000), 1e-4f);

    // Copying puts the inverted curve onto the negative side, with its start level.
    engine->copyShape(0);
    engine->waitForShapeData();
    EXPECT_FLOAT_EQ(negative.getStartLevel(), 1.0f);
    ASSERT_EQ(negative.getNumPoints(), 1);
    EXPECT_FLOAT_EQ(negative.getPoint(0)->level, 0.0f);
    for (int k : {40, 1000, 16000, 31999}) {
        EXPECT_EQ(engine->getPublishedTables()->negative[k], engine->getPublishedTables()->positive[k]) << k;
    }

    // Reset after invert gives the default line back.
    engine->resetShape(0);
    engine->waitForShapeData();
    EXPECT_FLOAT_EQ(positive.getStartLevel(), 0.0f);
    ASSERT_EQ(positive.getNumPoints(), 1);
    EXPECT_DOUBLE_EQ(positive.getPoint(0)->timeMs, 1000.0);
    EXPECT_FLOAT_EQ(positive.getPoint(0)->level, 1.0f);
    EXPECT_NEAR(engine->getPublishedTables()->positive[20000], inputOf(20000), 1e-4f);

    // Other sides do nothing.
    for (int side : {-1, 2}) {
        engine->invertShape(side);
        engine->copyShape(side);
        engine->resetShape(side);
        EXPECT_EQ(engine->getEnvelope(side), nullptr);
    }
    EXPECT_FLOAT_EQ(negative.getStartLevel(), 1.0f);
}

TEST(libFXCurvexShapesTest, LinkedCurvesRenderThePositiveTableForBothSigns)
{
    auto engine = makeEngine(44100.0f);
    engine->invertShape(1);
    engine->waitForShapeData();
    set(*engine, {{kLinkCurves, 1.0f}, {kNoisePositive, 0.01f}});
    const CShapeTableSet* linked = engine->getPublishedTables();
    EXPECT_EQ(linked->negativeLookup, linked->positive);
    EXPECT_EQ(linked->noiseFloor[1], 0.01f);   // the positive table's floor goes with it

    // Copying the positive curve onto the negative while linked changes the negative envelope only.
    engine->copyShape(0);
    engine->waitForShapeData();
    EXPECT_FLOAT_EQ(engine->getEnvelope(1)->getStartLevel(), 0.0f);

    // Unlinking renders the negative table from its own curve and floor.
    engine->invertShape(1);
    set(*engine, {{kLinkCurves, 0.0f}});
    const CShapeTableSet* unlinked = engine->getPublishedTables();
    EXPECT_EQ(unlinked->negativeLookup, unlinked->negative);
    EXPECT_EQ(unlinked->noiseFloor[1], 0.001f);
    EXPECT_NEAR(unlinked->negative[31999], 0.001f / 11.0f, 1e-5f);   // the inverted curve
}

TEST(libFXCurvexShapesTest, SmoothingRoundsACornerAndLinksShareTheSettings)
{
    auto engine = makeEngine(44100.0f);
    // A knee: steep up to 30 % of the input axis, flat from there.
    for (int side = 0; side < 2; ++side) {
        setPoints(*engine->getEnvelope(side), 0.0f, {{300.0, 0.9f}, {700.0, 1.0f}});
    }
    render(*engine);
    auto kneeValue = [&](int side) {
        const CShapeTableSet* tables = engine->getPublishedTables();
        return (side == 0 ? tables->positive : tables->negativeLookup)[5000];
    };
    const float sharp = kneeValue(0);
    set(*engine, {{kSmoothPositive, 1.0f}});
    EXPECT_GT(std::fabs(kneeValue(0) - sharp), 0.01f);
    EXPECT_EQ(kneeValue(1), sharp);   // the negative curve keeps its own amount

    // Smooth link: the negative knob drives both; unlinking gives the negative its own back.
    set(*engine, {{kSmoothLink, 1.0f}, {kSmoothNegative, 1.0f}, {kSmoothPositive, 0.0f}});
    EXPECT_EQ(kneeValue(0), sharp);
    EXPECT_EQ(kneeValue(1), sharp);
    set(*engine, {{kSmoothLink, 0.0f}});
    EXPECT_EQ(kneeValue(0), sharp);
    EXPECT_GT(std::fabs(kneeValue(1) - sharp), 0.01f);

    // Noise-floor link: the positive floor for both while on.
    set(*engine, {{kNoiseLink, 1.0f}, {kNoisePositive, 0.1f}});
    EXPECT_EQ(engine->getPublishedTables()->noiseFloor[1], 0.1f);
    set(*engine, {{kNoiseLink, 0.0f}});
    EXPECT_EQ(engine->getPublishedTables()->noiseFloor[1], 0.001f);
}

TEST(libFXCurvexShapesTest, CurvesAreReadOverTheFixedThousandMilliseconds)
{
    auto engine = makeEngine(44100.0f);
    // Two points of 600 ms: the second is cut to 400, so the curve reaches level 1 at the last input.
    setPoints(*engine->getEnvelope(0), 0.0f, {{600.0, 0.5f}, {600.0, 1.0f}});
    EXPECT_DOUBLE_EQ(engine->getEnvelope(0)->getPoint(1)->timeMs, 400.0);
    // A curve that ends early (300 ms) holds its last level to the end of the input axis.
    setPoints(*engine->getEnvelope(1), 0.0f, {{300.0, 0.6f}});
    render(*engine);
    const CShapeTableSet* tables = engine->getPublishedTables();
    EXPECT_NEAR(tables->positive[kSize - 1], 1.0f, 1e-4f);
    const float held = tables->negative[kSize - 1];
    EXPECT_GT(held, 0.1f);
    for (int k = 20000; k < kSize; ++k) {
        ASSERT_FLOAT_EQ(tables->negative[k], held) << k;
    }
}
