// The EQ plot: its summed curve against the filters' own measured responses, its logarithmic axis,
// the edge cases of its levels and rectangle, and the curve's pixels in a rendered buffer.
#include "Meruv_EQPlot.h"

#include "CDrawContext.h"
#include "CRect.h"
#include "EQTestSupport.h"
#include "IOSBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Meruv;

namespace {

struct Band
{
    int type;
    float hz;
    float q;
    float gainDb;
};

void setBands(Meruv_EQPlot& plot, const std::vector<Band>& bands)
{
    plot.setNumBands(static_cast<int>(bands.size()));
    for (size_t i = 0; i < bands.size(); ++i) {
        const int b = static_cast<int>(i);
        plot.setBandType(b, bands[i].type);
        plot.setBandFreq(b, bands[i].hz);
        plot.setBandQ(b, bands[i].q);
        plot.setBandGain(b, bands[i].gainDb);
    }
}

// The level in dB that a point of the curve stands for, read back from its height in rect.
double levelOf(const CPoint& point, const CRect& rect, double maxDb = 20.0)
{
    return maxDb - (point.y - rect.top) / rect.height() * 2.0 * maxDb;
}

// The band's level at hz, measured on the DSP library's equaliser run at the plot's design rate.
double measuredLevel(const Band& band, double hz)
{
    return EQTest::measuredBandLevel(band.type, band.hz, band.q, band.gainDb, hz);
}

// A context with its own 1000 x 1000 buffer, cleared to transparent.
class EQPlotPixels : public ::testing::Test
{
protected:
    EQPlotPixels() : context(new CDrawContext(nullptr, nullptr, nullptr)) { context->clear(); }
    ~EQPlotPixels() override { context->forget(); }

    // Alpha of the pixel at (x, y) of the buffer.
    int alphaAt(int x, int y) const
    {
        IOSBitmap* buffer = context->getPixelBuffer();
        return buffer->getPixelPtr()[static_cast<size_t>(y) * buffer->getBytesPerRow() +
                                     static_cast<size_t>(x) * 4 + 3];
    }
    // The inked rows of column x between top and bottom (bottom outside).
    std::vector<int> inkedRows(int x, int top, int bottom) const
    {
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y) {
            if (alphaAt(x, y) > 0) {
                rows.push_back(y);
            }
        }
        return rows;
    }

    CDrawContext* context;
};

}   // namespace

TEST(Meruv_EQPlotTest, SummedCurveMatchesTheFiltersMeasuredResponses)
{
    const std::vector<std::vector<Band>> sets = {
        {{Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 9.0f}},
        {{Meruv_EQPlot::kPeak, 250.0f, 0.5f, -12.0f}},
        {{Meruv_EQPlot::kLowShelf, 150.0f, 0.7f, 8.0f}},
        {{Meruv_EQPlot::kHighShelf, 4000.0f, 1.2f, -7.0f}},
        {{Meruv_EQPlot::kLowPass, 3000.0f, 2.0f, 0.0f}},
        {{Meruv_EQPlot::kHighPass, 120.0f, 0.8f, 0.0f}},
        {{Meruv_EQPlot::kLowShelf, 80.0f, 0.9f, -6.0f},
         {Meruv_EQPlot::kPeak, 700.0f, 2.0f, 5.0f},
         {Meruv_EQPlot::kPeak, 2500.0f, 0.3f, -4.0f},
         {Meruv_EQPlot::kHighShelf, 9000.0f, 0.7f, 6.0f},
         {Meruv_EQPlot::kHighPass, 40.0f, 0.7f, 0.0f}},
    };
    CRect rect(30, 20, 430, 220);
    for (size_t s = 0; s < sets.size(); ++s) {
        SCOPED_TRACE(s);
        Meruv_EQPlot plot;
        setBands(plot, sets[s]);
        plot.draw(nullptr, rect);
        const std::vector<CPoint>& points = plot.getPoints();
        ASSERT_GE(points.size(), 401u);
        // Column 0 is the anchor; every other column stands for the sum at its frequency.
        for (int x = 1; x < 400; x += 9) {
            const double hz = plot.x2Freq(static_cast<float>(x), 400.0f);
            double expected = 0.0;
            for (const Band& band : sets[s]) {
                expected += measuredLevel(band, hz);
            }
            EXPECT_NEAR(levelOf(points[static_cast<size_t>(x)], rect), expected, 0.02)
                << "column " << x << " at " << hz;
            EXPECT_DOUBLE_EQ(points[static_cast<size_t>(x)].x, rect.left + x);
        }
    }
}

TEST(Meruv_EQPlotTest, AxisIsLogarithmicFromLowestToHighestFrequency)
{
    struct Case
    {
        float minHz, maxHz, width;
    };
    const Case cases[] = {{22.0f, 18000.0f, 400.0f}, {20.0f, 20000.0f, 640.0f}, {100.0f, 1000.0f, 97.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minHz);
        Meruv_EQPlot plot;
        plot.setMinFreq(c.minHz);
        plot.setMaxFreq(c.maxHz);
        EXPECT_NEAR(plot.x2Freq(0.0f, c.width), c.minHz, c.minHz * 1e-5);
        EXPECT_NEAR(plot.x2Freq(c.width, c.width), c.maxHz, c.maxHz * 1e-5);
        // Halfway across is the geometric mean; equal distances are equal ratios.
        EXPECT_NEAR(plot.x2Freq(c.width / 2.0f, c.width), std::sqrt(c.minHz * c.maxHz), c.maxHz * 1e-5);
        const double ratio = plot.x2Freq(10.0f, c.width) / plot.x2Freq(0.0f, c.width);
        for (float x = 10.0f; x + 10.0f <= c.width; x += 10.0f) {
            EXPECT_NEAR(plot.x2Freq(x + 10.0f, c.width) / plot.x2Freq(x, c.width), ratio, 1e-4);
        }
    }
    Meruv_EQPlot defaults;
    EXPECT_EQ(defaults.getMinFreq(), 22.0f);
    EXPECT_EQ(defaults.getMaxFreq(), 18000.0f);
    EXPECT_NEAR(defaults.x2Freq(300.0f, 300.0f), 18000.0f, 0.2f);
    EXPECT_EQ(defaults.convertQ(3.0f), 0.0f);
}

TEST(Meruv_EQPlotTest, PeakSitsAtTheColumnOfItsFrequency)
{
    Meruv_EQPlot plot;
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 0.5f, 10.0f}});
    CRect rect(0, 0, 500, 100);
    plot.draw(nullptr, rect);
    const std::vector<CPoint>& points = plot.getPoints();
    int highest = 1;
    for (int x = 1; x < 500; ++x) {
        if (points[static_cast<size_t>(x)].y < points[static_cast<size_t>(highest)].y) {
            highest = x;
        }
    }
    // The column whose frequency is closest to 1 kHz, from the axis alone.
    const double column = 500.0 * std::log(1000.0 / 22.0) / std::log(18000.0 / 22.0);
    EXPECT_NEAR(highest, column, 1.0);
    EXPECT_NEAR(levelOf(points[static_cast<size_t>(highest)], rect), 10.0, 0.02);
}

// A subclass's axis is the one the curve is evaluated on.
TEST(Meruv_EQPlotTest, SubclassAxisDecidesWhereTheCurveIsEvaluated)
{
    class LinearAxisPlot : public Meruv_EQPlot
    {
    public:
        float x2Freq(float x, float width) override { return 100.0f + x * 19900.0f / width; }
    };
    LinearAxisPlot plot;
    setBands(plot, {{Meruv_EQPlot::kPeak, 10050.0f, 0.3f, 6.0f}});
    CRect rect(0, 0, 398, 80);
    plot.draw(nullptr, rect);
    // 10050 Hz lies at column 199 of the linear axis.
    const std::vector<CPoint>& points = plot.getPoints();
    EXPECT_NEAR(levelOf(points[199], rect), 6.0, 0.02);
    EXPECT_LT(levelOf(points[150], rect), 5.0);
    EXPECT_LT(levelOf(points[250], rect), 5.0);
}

TEST(Meruv_EQPlotTest, NeutralBandsAndNoBandsGiveTheFlatLineBetweenTheAnchors)
{
    struct Case
    {
        const char* name;
        std::vector<Band> bands;
        bool disableAll;
    };
    const Case cases[] = {
        {"no bands", {}, false},
        {"0 dB peak", {{Meruv_EQPlot::kPeak, 500.0f, 1.0f, 0.0f}}, false},
        {"0 dB low shelf", {{Meruv_EQPlot::kLowShelf, 3000.0f, 0.7f, 0.0f}}, false},
        {"0 dB high shelf", {{Meruv_EQPlot::kHighShelf, 40.0f, 2.0f, 0.0f}}, false},
        {"within 0.01 dB", {{Meruv_EQPlot::kPeak, 500.0f, 1.0f, 0.009f}}, false},
        {"type the plot does not know", {{7, 500.0f, 1.0f, 12.0f}}, false},
        {"all disabled",
         {{Meruv_EQPlot::kPeak, 500.0f, 1.0f, 12.0f}, {Meruv_EQPlot::kLowPass, 1000.0f, 0.7f, 0.0f}},
         true},
    };
    CRect rect(10, 40, 210, 140);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meruv_EQPlot plot;
        setBands(plot, c.bands);
        for (int b = 0; c.disableAll && b < plot.getNumBands(); ++b) {
            plot.setBandEnabled(b, false);
        }
        plot.draw(nullptr, rect);
        const std::vector<CPoint>& points = plot.getPoints();
        ASSERT_GE(points.size(), 201u);
        EXPECT_EQ(points[0], CPoint(0, 90));
        EXPECT_EQ(points[200], CPoint(220, 90));
        for (int x = 1; x < 200; ++x) {
            ASSERT_EQ(points[static_cast<size_t>(x)], CPoint(10 + x, 90)) << x;
        }
    }
}

TEST(Meruv_EQPlotTest, RangeMapsMaximumToTheTopAndMinimumToTheBottomEdge)
{
    // High shelves at the lowest frequency: every column above 1 kHz is at the shelf's gain.
    struct Case
    {
        float gainDb;
        float maxDb;
        double expectedY;   // in rect (0, 100, 300, 300)
    };
    const Case cases[] = {
        {20.0f, 20.0f, 100.0},    // top edge
        {-20.0f, 20.0f, 300.0},   // bottom edge
        {-30.0f, 20.0f, 350.0},   // a quarter of the height below the bottom
        {6.0f, 12.0f, 150.0},     // a quarter down in a narrower range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gainDb);
        Meruv_EQPlot plot;
        plot.setMaxDB(c.maxDb);
        setBands(plot, {{Meruv_EQPlot::kHighShelf, 10.0f, 0.7f, c.gainDb}});
        CRect rect(0, 100, 300, 300);
        plot.draw(nullptr, rect);
        const int column =
            static_cast<int>(std::ceil(300.0 * std::log(1000.0 / 22.0) / std::log(18000.0 / 22.0)));
        for (int x = column; x < 300; x += 20) {
            EXPECT_NEAR(plot.getPoints()[static_cast<size_t>(x)].y, c.expectedY, 0.05) << x;
        }
    }
}

TEST(Meruv_EQPlotTest, LevelsOfBandsAddAndDisabledBandsLeaveTheSum)
{
    Meruv_EQPlot plot;
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 6.0f}, {Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 6.0f}});
    CRect rect(0, 0, 500, 200);
    // Make one column exactly 1 kHz: the axis starts there.
    plot.setMinFreq(1000.0f);
    plot.draw(nullptr, rect);
    // Column 0 is the anchor, so read column 1, 2 % of the axis span above 1 kHz, against the
    // measured level there.
    const double hz = plot.x2Freq(1.0f, 500.0f);
    const double single = measuredLevel({Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 6.0f}, hz);
    EXPECT_NEAR(single, 6.0, 0.1);
    EXPECT_NEAR(levelOf(plot.getPoints()[1], rect), 2.0 * single, 0.02);

    plot.setBandEnabled(1, false);
    EXPECT_FALSE(plot.isBandEnabled(1));
    plot.draw(nullptr, rect);
    EXPECT_NEAR(levelOf(plot.getPoints()[1], rect), single, 0.02);
    plot.setBandEnabled(1, true);
    plot.draw(nullptr, rect);
    EXPECT_NEAR(levelOf(plot.getPoints()[1], rect), 2.0 * single, 0.02);
}

TEST(Meruv_EQPlotTest, FrequencyBelowTenHertzIsDesignedAtTenHertz)
{
    CRect rect(0, 0, 300, 100);
    std::vector<std::vector<CPoint>> curves;
    for (float hz : {10.0f, 4.0f, 0.0f, -50.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Meruv_EQPlot plot;
        setBands(plot, {{Meruv_EQPlot::kLowShelf, hz, 0.7f, 12.0f}});
        plot.draw(nullptr, rect);
        curves.emplace_back(plot.getPoints().begin(), plot.getPoints().begin() + 301);
    }
    // At 10 Hz a +12 dB low shelf still lifts the left edge of the 22 Hz axis.
    EXPECT_LT(curves[0][1].y, 49.0);
    for (size_t i = 1; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i], curves[0]) << i;
    }
}

TEST(Meruv_EQPlotTest, ChangedRectangleGetsItsOwnPointsAndCurves)
{
    Meruv_EQPlot plot;
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}});
    CRect rect(0, 0, 200, 100);
    plot.draw(nullptr, rect);
    EXPECT_EQ(plot.getPoints().size(), 201u);

    // One pixel wider: one more point, the right anchor on it, every column evaluated anew.
    CRect wider(0, 0, 201, 100);
    plot.draw(nullptr, wider);
    ASSERT_EQ(plot.getPoints().size(), 202u);
    EXPECT_EQ(plot.getPoints()[201], CPoint(211, 50));
    EXPECT_EQ(plot.getPoints()[0], CPoint(-10, 50));
    const double hz = plot.x2Freq(200.0f, 201.0f);
    EXPECT_NEAR(levelOf(plot.getPoints()[200], wider),
                measuredLevel({Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}, hz), 0.02);

    // Moved without a band change: the points follow the rectangle.
    const std::vector<CPoint> before(plot.getPoints().begin(), plot.getPoints().begin() + 202);
    CRect moved(50, 30, 251, 130);
    plot.draw(nullptr, moved);
    for (size_t x = 0; x < 202; ++x) {
        EXPECT_EQ(plot.getPoints()[x], CPoint(before[x].x + 50, before[x].y + 30)) << x;
    }

    // Narrower: the buffer keeps its size, the anchors move in.
    CRect narrower(0, 0, 100, 100);
    plot.draw(nullptr, narrower);
    EXPECT_EQ(plot.getPoints()[100], CPoint(110, 50));
    const double narrowHz = plot.x2Freq(60.0f, 100.0f);
    EXPECT_NEAR(levelOf(plot.getPoints()[60], narrower),
                measuredLevel({Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}, narrowHz), 0.02);
}

TEST(Meruv_EQPlotTest, BandCountKeepsExistingBandsAndStaysWithinSixtyFour)
{
    Meruv_EQPlot plot;
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}});
    plot.setNumBands(3);   // two zeroed bands: 0 dB peaks at 10 Hz
    CRect rect(0, 0, 200, 100);
    plot.draw(nullptr, rect);
    const double hz = plot.x2Freq(100.0f, 200.0f);
    EXPECT_NEAR(levelOf(plot.getPoints()[100], rect),
                measuredLevel({Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}, hz), 0.02);

    plot.setNumBands(1000);
    EXPECT_EQ(plot.getNumBands(), Meruv_EQPlot::kMaxBands);
    plot.setNumBands(-3);
    EXPECT_EQ(plot.getNumBands(), 0);
    // Indexes outside the bands are ignored.
    plot.setBandGain(5, 12.0f);
    plot.setBandEnabled(64, false);
    plot.setBandEnabled(-1, false);
    plot.draw(nullptr, rect);
    EXPECT_EQ(plot.getPoints()[100], CPoint(100, 50));
}

TEST(Meruv_EQPlotTest, ExtremeSettingsKeepEveryPointFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Band> bands = {
        {Meruv_EQPlot::kLowPass, 30.0f, 0.0f, 0.0f},       // Q of 0
        {Meruv_EQPlot::kHighPass, 18000.0f, 0.1f, 0.0f},   // the whole axis in the stop band
        {Meruv_EQPlot::kPeak, 60000.0f, 40.0f, 200.0f},    // above the design rate's Nyquist
        {Meruv_EQPlot::kLowShelf, 100.0f, nan, nan},
    };
    for (float maxDb : {20.0f, 0.0f}) {
        Meruv_EQPlot plot;
        plot.setMaxDB(maxDb);
        setBands(plot, bands);
        CRect rect(0, 0, 250, 100);
        plot.draw(nullptr, rect);
        for (size_t x = 0; x <= 250; ++x) {
            ASSERT_TRUE(std::isfinite(plot.getPoints()[x].y)) << x;
        }
    }
}

TEST_F(EQPlotPixels, StrokeOfAnOpenCurveFollowsTheLevels)
{
    Meruv_EQPlot plot;
    plot.setClosePlot(false);
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 0.5f, 12.0f}});
    context->setFrameColor(kRedCColor);
    context->setFillColor(kTransparentCColor);
    context->setLineWidth(1.0);
    CRect rect(20, 10, 420, 210);
    plot.draw(context, rect);

    // Where the curve is flat the line runs along the middle row; at the peak it is 12 dB up.
    for (int x : {25, 40}) {
        const std::vector<int> rows = inkedRows(x, 0, 300);
        ASSERT_FALSE(rows.empty()) << x;
        EXPECT_GE(rows.front(), 109) << x;
        EXPECT_LE(rows.back(), 111) << x;
    }
    const int peakColumn =
        static_cast<int>(std::lround(400.0 * std::log(1000.0 / 22.0) / std::log(18000.0 / 22.0)));
    const double peakY = 10.0 + 200.0 * (12.0 - 20.0) / -40.0;   // 50
    const std::vector<int> rows = inkedRows(20 + peakColumn, 0, 300);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), peakY, 1.5);
    EXPECT_LE(rows.back(), peakY + 2.5);
    // The open curve's stroke leaves out the 0 dB line under the peak.
    EXPECT_EQ(alphaAt(20 + peakColumn, 110), 0);
    // Outside the rectangle only the anchors' run-in: nothing above or below the curve.
    EXPECT_TRUE(inkedRows(5, 0, 105).empty());
    EXPECT_TRUE(inkedRows(5, 115, 300).empty());
}

TEST_F(EQPlotPixels, FillCoversTheAreaBetweenCurveAndZeroLineAtTheContextsOffset)
{
    Meruv_EQPlot plot;
    plot.setClosePlot(false);
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 0.5f, -16.0f}});
    context->setFrameColor(kTransparentCColor);
    context->setFillColor(kBlueCColor);
    context->setOffset(CPoint(100, 300));
    CRect rect(0, 0, 400, 200);
    plot.draw(context, rect);

    const int peakColumn =
        static_cast<int>(std::lround(400.0 * std::log(1000.0 / 22.0) / std::log(18000.0 / 22.0)));
    const double dipY = 200.0 * (-16.0 - 20.0) / -40.0;   // 180, below the middle at 100
    const std::vector<int> rows = inkedRows(100 + peakColumn, 250, 600);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), 300 + 100, 1.0);
    EXPECT_NEAR(rows.back(), 300 + dipY, 1.0);
    EXPECT_EQ(static_cast<int>(rows.size()), rows.back() - rows.front() + 1);   // one solid run
    // Nothing was drawn at the untranslated place.
    EXPECT_TRUE(inkedRows(peakColumn, 0, 250).empty());
}

TEST_F(EQPlotPixels, ClosedCurveStrokesTheZeroLineBetweenTheAnchorsToo)
{
    Meruv_EQPlot plot;   // closed by default
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 0.5f, 12.0f}});
    context->setFrameColor(kRedCColor);
    context->setFillColor(kTransparentCColor);
    CRect rect(20, 10, 420, 210);
    plot.draw(context, rect);
    const int peakColumn =
        static_cast<int>(std::lround(400.0 * std::log(1000.0 / 22.0) / std::log(18000.0 / 22.0)));
    EXPECT_GT(alphaAt(20 + peakColumn, 110) + alphaAt(20 + peakColumn, 109), 0);
    EXPECT_EQ(alphaAt(20 + peakColumn, 80), 0);   // between curve and line: no fill

    // Opening it again takes the line away at the next draw.
    context->clear();
    plot.setClosePlot(false);
    plot.draw(context, rect);
    EXPECT_EQ(alphaAt(20 + peakColumn, 110) + alphaAt(20 + peakColumn, 109), 0);
}

TEST(Meruv_EQPlotTest, NewAxisReachesACurveWhenItsBandNextChanges)
{
    Meruv_EQPlot plot;
    setBands(plot, {{Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}});
    CRect rect(0, 0, 300, 100);
    plot.draw(nullptr, rect);
    const std::vector<CPoint> before(plot.getPoints().begin(), plot.getPoints().begin() + 301);

    plot.setMinFreq(200.0f);
    plot.setMaxFreq(5000.0f);
    plot.draw(nullptr, rect);
    EXPECT_EQ(std::vector<CPoint>(plot.getPoints().begin(), plot.getPoints().begin() + 301), before);

    plot.setBandGain(0, 8.0f);
    plot.draw(nullptr, rect);
    const double hz = plot.x2Freq(150.0f, 300.0f);
    EXPECT_NEAR(hz, 1000.0, 1.0);
    EXPECT_NEAR(levelOf(plot.getPoints()[150], rect),
                measuredLevel({Meruv_EQPlot::kPeak, 1000.0f, 1.0f, 8.0f}, hz), 0.02);
}
