// The 26 LFO shapes: values at the quarter phases, names, offsets and the tables behind them.
#include "LFOShapes.h"
#include "ClibFXLFO.h"
#include "LFOTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace libFX;

struct ShapeCase
{
    int index;
    const char* name;
    float offset;
    float atPhase[4];   // values at phases 0, 1/4, 1/2, 3/4
};

// Values worked out by hand from each shape's definition; the peaks use a Gaussian of
// width 0.035 (sharp) or 0.15 (soft) around the middle of the cycle.
const ShapeCase kShapes[] = {
    {0, "Tri U", 0.75f, {1.0f, 0.5f, 0.0f, 0.5f}},
    {1, "Tri", 0.75f, {1.0f, 0.0f, -1.0f, 0.0f}},
    {2, "Sine U", 0.0f, {0.5f, 1.0f, 0.5f, 0.0f}},
    {3, "Sine", 0.0f, {0.0f, 1.0f, 0.0f, -1.0f}},
    {4, "Dbl Sine", 0.0f, {0.0f, 0.5f, 0.0f, -0.5f}},
    {5, "Abs Dbl Sine", 0.0f, {0.0f, 1.0f, 0.0f, 0.5f}},
    {6, "Rmp Up U", 0.0f, {0.0f, 0.25f, 0.5f, 0.75f}},
    {7, "Rmp Up", 0.0f, {-1.0f, -0.5f, 0.0f, 0.5f}},
    {8, "Rmp Up+", 0.0f, {-1.0f, 0.571429f, 0.833333f, 0.941176f}},
    {9, "Rmp Up-", 0.0f, {-1.0f, -0.941176f, -0.833333f, -0.571429f}},
    {10, "Rmp Dwn U", 0.0f, {1.0f, 0.75f, 0.5f, 0.25f}},
    {11, "Rmp Dwn", 0.0f, {1.0f, 0.5f, 0.0f, -0.5f}},
    {12, "Rmp Dwn+", 0.0f, {1.0f, 0.941176f, 0.833333f, 0.571429f}},
    {13, "Rmp Dwn-", 0.0f, {1.0f, -0.571429f, -0.833333f, -0.941176f}},
    {14, "Sqr U", 0.5f, {0.0f, 0.0f, 1.0f, 1.0f}},
    {15, "Square", 0.5f, {-1.0f, -1.0f, 1.0f, 1.0f}},
    {16, "Sqr Soft", 0.75f, {1.0f, 0.0f, -1.0f, 0.0f}},
    {17, "Sqr Round", 0.75f, {1.0f, 0.0f, -1.0f, 0.0f}},
    {18, "Peak U", 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    {19, "Peak", 0.0f, {-1.0f, -1.0f, 1.0f, -1.0f}},
    {20, "Peak Soft U", 0.0f, {0.003866f, 0.249352f, 1.0f, 0.249352f}},
    {21, "Peak Soft", 0.0f, {-0.992268f, -0.501297f, 1.0f, -0.501297f}},
};

TEST(LFOShapesTest, ValuesAtQuarterPhasesAndOffsets)
{
    const float phases[4] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(gShapeNames[c.index]), c.name);
        EXPECT_EQ(getLFOShapePhaseOffset(c.index), c.offset);
        const LFOShapeFunction shape = getLFOShapeFunction(c.index);
        ASSERT_NE(shape, nullptr);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(phases[q]);
            fast_lfo_t record{phases[q], 0.0f, 0.0f, 1.0f / 44100.0f};
            EXPECT_NEAR(shape(&record), c.atPhase[q], 1e-5f);
        }
    }
}

TEST(LFOShapesTest, RandomShapesKeepNamesAndStartAtTheirPhase)
{
    const char* names[] = {"Rnd Sqr U", "Rnd Sqr", "Rnd Tri U", "Rnd Tri"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(gShapeNames[22 + i]), names[i]);
        EXPECT_EQ(getLFOShapePhaseOffset(22 + i), 0.0f);
    }
    // The random lines read only the record: value + step x phase.
    fast_lfo_t record{0.25f, 0.4f, -0.2f, 0.01f};
    EXPECT_FLOAT_EQ(LFO_rnd_tri_unipolar(&record), -0.1f);
    EXPECT_FLOAT_EQ(LFO_rnd_tri(&record), -0.1f);
    // Past the first increment of a cycle the squares hold their value.
    EXPECT_FLOAT_EQ(LFO_rnd_sqr(&record), -0.2f);
    EXPECT_FLOAT_EQ(LFO_rnd_sqr_unipolar(&record), -0.2f);
}

TEST(LFOShapesTest, OutOfRangeIndexHasNoShape)
{
    EXPECT_EQ(getLFOShapeFunction(-1), nullptr);
    EXPECT_EQ(getLFOShapeFunction(kLFOShapeCount), nullptr);
}

TEST(LFOShapesTest, SoftSquareHasFlatTopsAndLinearFlanks)
{
    struct Case
    {
        float phase;
        float expected;
    };
    // |2p - 1| >= 4/7 is the top, <= 3/7 the bottom, linear in between.
    const Case cases[] = {
        {0.0f, 1.0f},
        {0.2f, 1.0f},
        {0.5f - 2.0f / 7.0f, 1.0f},     // |2p - 1| = 4/7: end of the top
        {0.5f - 15.0f / 56.0f, 0.5f},   // |2p - 1| = 15/28
        {0.25f, 0.0f},
        {0.5f - 1.5f / 7.0f, -1.0f},   // |2p - 1| = 3/7: start of the bottom
        {0.5f, -1.0f},
        {0.5f + 15.0f / 56.0f, 0.5f},
        {0.95f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        fast_lfo_t record{c.phase, 0.0f, 0.0f, 0.0f};
        EXPECT_NEAR(LFO_sqr_trapeze(&record), c.expected, 1e-5f);
    }
}

TEST(LFOShapesTest, SquareSwitchesExactlyAtHalfCycle)
{
    fast_lfo_t below{std::nextafter(0.5f, 0.0f), 0.0f, 0.0f, 0.0f};
    fast_lfo_t at{0.5f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(LFO_sqr(&below), -1.0f);
    EXPECT_EQ(LFO_sqr(&at), 1.0f);
}

TEST(LFOShapesTest, TablesHoldOneCycleWithoutInterpolation)
{
    // The sine table's quarter points, and a read between two entries returns the lower one.
    EXPECT_FLOAT_EQ(__gSineTbl[512], 1.0f);
    EXPECT_FLOAT_EQ(__gSineTbl[1536], -1.0f);
    EXPECT_EQ(readLFOTable(__gSineTbl, 1.0f / 2048.0f * 1.5f), __gSineTbl[1]);
    // Phases outside 0 .. 1 and a NaN stay inside the table.
    EXPECT_EQ(readLFOTable(__gSineTbl, 1.25f), __gSineTbl[512]);
    EXPECT_EQ(readLFOTable(__gSineTbl, -0.75f), __gSineTbl[512]);
    EXPECT_EQ(readLFOTable(__gSineTbl, std::nanf("")), __gSineTbl[0]);
    // Ramps run monotonic from end to end, the bent ones through the bend's midpoint.
    for (int i = 1; i < kLFOTableSize; ++i) {
        ASSERT_GT(__gRampUpBendUpTbl[i], __gRampUpBendUpTbl[i - 1]) << i;
        ASSERT_LT(__gRampDownBendDownTbl[i], __gRampDownBendDownTbl[i - 1]) << i;
    }
    // The peaks are 1 in the middle and the bipolar forms are 2 x unipolar - 1.
    EXPECT_FLOAT_EQ(__gPeakTblUnipolar[1024], 1.0f);
    EXPECT_FLOAT_EQ(__gPeakSoftTbl[700], 2.0f * __gPeakSoftTblUnipolar[700] - 1.0f);
}

TEST(LFOShapesTest, TablesAreFilledBeforeFirstUse)
{
    // No engine called initializeLFOTables(): the library's load did.
    float energy = 0.0f;
    for (int i = 0; i < kLFOTableSize; ++i) {
        energy += __gSineTbl[i] * __gSineTbl[i];
    }
    EXPECT_NEAR(energy, kLFOTableSize / 2.0f, 0.5f);
}

}   // namespace
