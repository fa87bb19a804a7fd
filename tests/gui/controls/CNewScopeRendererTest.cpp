// The scope renderer on pixels: layers from the provider, band edges on the expected rows (values
// beyond full scale at the edges), the four draw modes, a busy provider lock, and a band drawn from
// the real provider fed with a signal.
#include "CNewScopeRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CDrawContext.h"
#include "CMultiLayerScopeDataProvider.h"
#include "IOSBitmap.h"

using namespace Meruv;
using Point = IScopeDataProvider::scope_data_point_t;

namespace {

// A provider with fixed points per layer, whose lock can be made busy.
class CProviderDouble : public IScopeDataProvider
{
public:
    explicit CProviderDouble(int layers) : data(size_t(layers)) {}

    int getNumDataLayer() const override { return int(data.size()); }
    bool tryLock() override { return !busy; }
    void unlock() override {}
    void lock() override { ++blockingLocks; }
    void setNumDataPoints(int count) override
    {
        pointsAsked = count;
        for (std::vector<Point>& layer : data)
            layer.assign(size_t(count), Point{0.0f, 0.0f});
    }
    void getScopeData(int layer, Point* out, int count) override
    {
        const std::vector<Point>& source = data[size_t(layer)];
        for (int i = 0; i < count && i < int(source.size()); ++i)
            out[i] = source[size_t(i)];
    }
    void fill(int layer, float min, float max)
    {
        for (Point& p : data[size_t(layer)])
            p = Point{min, max};
    }

    std::vector<std::vector<Point>> data;
    bool busy = false;
    int pointsAsked = 0;
    int blockingLocks = 0;
};

// The scope rectangle snapped to pixel centres, as a scope view hands it: 200 columns from x 10.5,
// full scale at rows 20 and 119, centre line at row 70.
const CRect kScope(10.5, 20.5, 209.5, 119.5);
constexpr int kPoints = 199;

CNewScopeRenderer::layer_style_t outlineStyle(CColor line)
{
    CNewScopeRenderer::layer_style_t style = CNewScopeRenderer::kDefaultStyle;
    style.lineColor = line;
    style.drawMode = 0;
    return style;
}

class CNewScopeRendererTest : public ::testing::Test
{
protected:
    CNewScopeRendererTest() : context(new CDrawContext(nullptr, nullptr, nullptr)) { context->clear(); }
    ~CNewScopeRendererTest() override { context->forget(); }

    CColor at(int x, int y) const
    {
        IOSBitmap* buffer = context->getPixelBuffer();
        const unsigned char* p = buffer->getPixelPtr() + size_t(y) * buffer->getBytesPerRow() + size_t(x) * 4;
        return CColor{p[2], p[1], p[0], p[3]};
    }
    // Rows of a column where the red channel is strong.
    std::vector<int> redRows(int x) const
    {
        std::vector<int> rows;
        for (int y = 0; y < 200; ++y)
            if (at(x, y).red > 100)
                rows.push_back(y);
        return rows;
    }

    CDrawContext* context;
};

TEST_F(CNewScopeRendererTest, LayersComeFromTheProvider)
{
    CProviderDouble provider(3);
    CNewScopeRenderer renderer;
    EXPECT_EQ(renderer.getNumLayers(), 0);
    renderer.initialize(&provider, 150, nullptr);
    EXPECT_EQ(renderer.getNumLayers(), 3);
    EXPECT_EQ(renderer.getNumPoints(), 150);
    EXPECT_EQ(provider.pointsAsked, 150);
    EXPECT_TRUE(renderer.isLayerEnabled(2));
    ASSERT_NE(renderer.getLayerPoints(2), nullptr);
    EXPECT_EQ(renderer.getLayerPoints(2)[149].max, 0.0f);
    EXPECT_EQ(renderer.getLayerPoints(3), nullptr);

    const CNewScopeRenderer::layer_style_t& d = CNewScopeRenderer::kDefaultStyle;
    EXPECT_EQ(d.lineColor, (CColor{255, 255, 255, 255}));
    EXPECT_EQ(d.fillColor, (CColor{40, 40, 40, 255}));
    EXPECT_EQ(d.gradientColor3, (CColor{40, 40, 40, 255}));
    EXPECT_EQ(d.lineWidth, 1.0f);
    EXPECT_EQ(d.drawMode, 2);

    // No provider (or no points): no layers, and nothing drawn.
    renderer.initialize(nullptr, 150, nullptr);
    EXPECT_EQ(renderer.getNumLayers(), 0);
    renderer.renderScope(context, kScope);
    renderer.initialize(&provider, 0, nullptr);
    EXPECT_EQ(renderer.getNumLayers(), 0);
    renderer.renderScope(context, kScope);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 220; ++x)
            ASSERT_EQ(at(x, y).alpha, 0);
}

TEST_F(CNewScopeRendererTest, BandEdgesLandOnTheirRows)
{
    struct Case
    {
        float min, max;
        int lowerRow, upperRow;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {-0.5f, 0.5f, 94, 45},    // half scale: a quarter of the height from the centre row 70
        {-1.0f, 1.0f, 119, 20},   // full scale: the rectangle's edges
        {-1.5f, 1.5f, 119, 20},   // beyond: held at the edges
        {-0.2f, 0.6f, 79, 40},    // off-centre
        {0.0f, 0.0f, 70, 70},     // silence: one line on the centre row
        {nan, nan, 70, 70},       // not a number: on the centre line
    };
    CProviderDouble provider(1);
    CNewScopeRenderer renderer;
    const CNewScopeRenderer::layer_style_t style = outlineStyle(kRedCColor);
    renderer.initialize(&provider, kPoints, &style);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        context->clear();
        provider.fill(0, c.min, c.max);
        renderer.renderScope(context, kScope);
        const std::vector<int> expected = c.lowerRow == c.upperRow ? std::vector<int>{c.upperRow}
                                                                   : std::vector<int>{c.upperRow, c.lowerRow};
        EXPECT_EQ(redRows(60), expected);
        EXPECT_EQ(redRows(150), expected);
    }
    EXPECT_EQ(provider.blockingLocks, 0);
}

TEST_F(CNewScopeRendererTest, DrawModes)
{
    CNewScopeRenderer::layer_style_t style = CNewScopeRenderer::kDefaultStyle;
    style.lineColor = CColor{255, 255, 255, 255};
    style.fillColor = CColor{200, 200, 0, 255};
    style.gradientColor1 = kRedCColor;
    style.gradientColor2 = kGreenCColor;
    style.gradientColor3 = kBlueCColor;
    struct Case
    {
        int mode;
        CColor nearTop, middle, nearBottom;   // inside the band, away from the outline
        bool outlined;
    };
    const CColor none{0, 0, 0, 0};
    const CColor flat{200, 200, 0, 255};
    const Case cases[] = {
        {0, none, none, none, true},
        {1, kRedCColor, kGreenCColor, kBlueCColor, false},
        {2, kRedCColor, kGreenCColor, kBlueCColor, true},
        {3, flat, flat, flat, true},
    };
    CProviderDouble provider(1);
    CNewScopeRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        style.drawMode = c.mode;
        renderer.initialize(&provider, kPoints, &style);
        provider.fill(0, -1.0f, 1.0f);
        context->clear();
        renderer.renderScope(context, kScope);
        auto close = [](CColor a, CColor b, int tolerance) {
            return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
                   std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
        };
        EXPECT_TRUE(close(at(100, 22), c.nearTop, 20))
            << int(at(100, 22).red) << "," << int(at(100, 22).green);
        EXPECT_TRUE(close(at(100, 70), c.middle, 20)) << int(at(100, 70).green);
        EXPECT_TRUE(close(at(100, 117), c.nearBottom, 20)) << int(at(100, 117).blue);
        EXPECT_EQ(at(100, 20) == (CColor{255, 255, 255, 255}), c.outlined);
        EXPECT_EQ(at(100, 17).alpha, 0);   // nothing above the rectangle
    }
}

TEST_F(CNewScopeRendererTest, BusyLockDrawsThePreviousCopyAndNeverWaits)
{
    CProviderDouble provider(1);
    CNewScopeRenderer renderer;
    const CNewScopeRenderer::layer_style_t style = outlineStyle(kRedCColor);
    renderer.initialize(&provider, kPoints, &style);
    provider.fill(0, -0.5f, 0.5f);
    renderer.renderScope(context, kScope);

    provider.fill(0, -1.0f, 1.0f);
    provider.busy = true;
    context->clear();
    renderer.renderScope(context, kScope);
    EXPECT_EQ(redRows(100), (std::vector<int>{45, 94}));

    provider.busy = false;
    context->clear();
    renderer.renderScope(context, kScope);
    EXPECT_EQ(redRows(100), (std::vector<int>{20, 119}));
    EXPECT_EQ(provider.blockingLocks, 0);
}

TEST_F(CNewScopeRendererTest, BandOfASignalFedToTheProvider)
{
    // 10 samples per point (1000 ms over 100 points at 1 kHz); 500 silent samples, then 500 of a
    // 250 Hz sine (its samples hit the peaks) at 0.5 on the left and 0.9 on the right.
    std::vector<float> left(1000, 0.0f), right(1000, 0.0f);
    for (int i = 500; i < 1000; ++i) {
        left[size_t(i)] = 0.5f * float(std::sin(M_PI / 2.0 * i));
        right[size_t(i)] = 0.9f * float(std::sin(M_PI / 2.0 * i));
    }
    struct Case
    {
        int choice;
        std::vector<int> loudRows;
    };
    // Rectangle (0.5, 0.5) to (99.5, 99.5): centre row 50, half height 49.5.
    const Case cases[] = {{1, {25, 74}}, {2, {5, 94}}, {4, {5, 94}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        CMultiLayerScopeDataProvider provider;
        provider.setSampleRate(1000.0f);
        provider.setVisibleTime(1000.0f);
        provider.initialize(1);
        CNewScopeRenderer renderer;
        const CNewScopeRenderer::layer_style_t style = outlineStyle(kRedCColor);
        renderer.initialize(&provider, 100, &style);
        for (int at = 0; at < 1000; at += 64) {
            CMultiLayerScopeDataProvider::channel_info_t info{
                2, c.choice, {left.data() + at, right.data() + at}};
            CMultiLayerScopeDataProvider::channel_info_t* layers[] = {&info};
            provider.update(layers, std::min(64, 1000 - at));
        }
        context->clear();
        renderer.renderScope(context, CRect(0.5, 0.5, 99.5, 99.5));
        EXPECT_EQ(redRows(20), (std::vector<int>{50}));   // oldest half: silence
        EXPECT_EQ(redRows(80), c.loudRows);               // newest half: the sine's peaks
    }
}

}   // namespace
