// The two-trace scope renderer: points collected from signals (time base, clamping, power curve,
// scroll and sweep), the picture on pixels (trace rows, the render target between the traces, a
// narrower view), the settings' guards and the variants a display can choose.
#include "CAllInOneRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "IOSBitmap.h"

using namespace Meruv;
using Renderer = CAllInOneRenderer;

namespace {

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

// A stereo block of one value on both channels (or left and right apart) and a trace-1 block.
struct Block
{
    Block(size_t frames, float left, float right, float second)
        : left(frames, left), right(frames, right), second(frames, second)
    {}
    void into(Renderer& renderer)
    {
        float* stereo[2] = {left.data(), right.data()};
        renderer.copyBuffer(stereo, second.data(), long(left.size()), -1);
    }
    std::vector<float> left, right, second;
};

class CAllInOneRendererTest : public ::testing::Test
{
protected:
    CAllInOneRendererTest() : context(new CDrawContext(nullptr, nullptr, nullptr)) { context->clear(); }
    ~CAllInOneRendererTest() override { context->forget(); }

    CColor at(int x, int y) const
    {
        IOSBitmap* buffer = context->getPixelBuffer();
        const unsigned char* p = buffer->getPixelPtr() + size_t(y) * buffer->getBytesPerRow() + size_t(x) * 4;
        return CColor{p[2], p[1], p[0], p[3]};
    }
    // Rows of a column where the given channel is strong and the others weak.
    std::vector<int> rowsOf(int x, int height, bool red) const
    {
        std::vector<int> rows;
        for (int y = 0; y < height; ++y) {
            const CColor c = at(x, y);
            if ((red ? c.red : c.blue) > 200 && (red ? c.blue : c.red) < 50)
                rows.push_back(y);
        }
        return rows;
    }
    void render(Renderer& renderer, double width, double height)
    {
        CRect rect(0.0, 0.0, width, height);
        renderer.renderScope(context, rect);
    }

    CDrawContext* context;
};

// Every sample one point, so a point holds exactly one value.
void onePointPerSample(Renderer& renderer)
{
    renderer.setVisibleTime(0.01f);
    ASSERT_LE(renderer.getSamplesPerPoint(), 1);
}

TEST_F(CAllInOneRendererTest, NothingIsStoredBeforeTheFirstRender)
{
    Renderer renderer;
    renderer.setUsePowScale(false, Renderer::kTrace0);
    Block(44100, 0.5f, 0.5f, 0.5f).into(renderer);
    EXPECT_EQ(renderer.getNumRenderPoints(), 0);
    EXPECT_EQ(renderer.getBitmap()->getWidth(), 0.0);
    render(renderer, 100, 50);
    ASSERT_EQ(renderer.getNumRenderPoints(), 100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(renderer.getDrawnMaxima(Renderer::kTrace0)[i], 0.0f) << i;
        ASSERT_EQ(renderer.getDrawnMaxima(Renderer::kTrace1)[i], 0.0f) << i;
    }
}

TEST_F(CAllInOneRendererTest, APointCoversSamplesPerPointSamples)
{
    // 1000 ms over 500 points at the renderer's fixed 44.1 kHz: floor(88.2) = 88 samples a point.
    Renderer renderer;
    renderer.setVisibleTime(1000.0f);
    render(renderer, 500, 50);
    EXPECT_EQ(renderer.getSamplesPerPoint(), 88);
    EXPECT_FALSE(renderer.isDirty());   // the first picture is drawn
    Block(87, 0.5f, 0.5f, 0.0f).into(renderer);
    EXPECT_FALSE(renderer.isDirty());
    Block(1, 0.5f, 0.5f, 0.0f).into(renderer);
    EXPECT_TRUE(renderer.isDirty());

    // The visible time follows at once; a time of 0 or less is ignored.
    renderer.setVisibleTime(2000.0f);
    EXPECT_EQ(renderer.getSamplesPerPoint(), 176);
    renderer.setVisibleTime(0.0f);
    renderer.setVisibleTime(-5.0f);
    EXPECT_EQ(renderer.getSamplesPerPoint(), 176);
}

TEST_F(CAllInOneRendererTest, StoredValuesAreClampedAndShaped)
{
    struct Case
    {
        float left, right, second;
        bool powerScale;
        float min0, max0, min1, max1;
    };
    const float shapedHalf = 1.0f - std::pow(1.0f - 0.25f, 3.0f);   // 0.5 halved, then shaped
    const Case cases[] = {
        {3.0f, 3.0f, -3.0f, false, 2.0f, 2.0f, -2.0f, -2.0f},   // held at +-2
        {3.0f, 3.0f, -3.0f, true, 1.0f, 1.0f, -1.0f, -1.0f},    // halved: 1 - (1 - 1)^3
        {0.25f, 0.75f, 0.5f, false, 0.5f, 0.5f, 0.5f, 0.5f},    // trace 0 is the mean
        {0.5f, 0.5f, -0.5f, true, shapedHalf, shapedHalf, -shapedHalf, -shapedHalf},
        {1e-30f, 1e-30f, 0.0f, true, 0.0f, 0.0f, 0.0f, 0.0f},   // tiny values become 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.second << " power " << c.powerScale);
        Renderer renderer;
        renderer.setRenderMode(Renderer::kScroll);
        renderer.setUsePowScale(c.powerScale, Renderer::kTrace0);
        renderer.setUsePowScale(c.powerScale, Renderer::kTrace1);
        render(renderer, 20, 20);
        onePointPerSample(renderer);
        Block(1, c.left, c.right, c.second).into(renderer);
        render(renderer, 20, 20);
        EXPECT_FLOAT_EQ(renderer.getDrawnMinima(Renderer::kTrace0)[19], c.min0);
        EXPECT_FLOAT_EQ(renderer.getDrawnMaxima(Renderer::kTrace0)[19], c.max0);
        EXPECT_FLOAT_EQ(renderer.getDrawnMinima(Renderer::kTrace1)[19], c.min1);
        EXPECT_FLOAT_EQ(renderer.getDrawnMaxima(Renderer::kTrace1)[19], c.max1);
    }
}

TEST_F(CAllInOneRendererTest, SweepFillsFromTheLeftAndScrollsAtPointCountPlus52)
{
    constexpr int kPoints = 10;
    Renderer renderer;   // sweep mode from the start
    renderer.setUsePowScale(false, Renderer::kTrace1);
    render(renderer, kPoints, 20);
    onePointPerSample(renderer);
    auto feedPoint = [&renderer](int number) { Block(1, 0.0f, 0.0f, float(number) * 0.01f).into(renderer); };
    auto newest = [&renderer](int column) {
        return renderer.getDrawnMaxima(Renderer::kTrace1)[column] * 100.0f;
    };

    for (int p = 1; p <= kPoints; ++p)
        feedPoint(p);
    render(renderer, kPoints, 20);
    for (int column = 0; column < kPoints; ++column)
        EXPECT_NEAR(newest(column), float(column + 1), 1e-3f);

    // Points 11 to 61 overwrite the last column; point 62 is the first to scroll.
    for (int p = kPoints + 1; p <= kPoints + 51; ++p)
        feedPoint(p);
    render(renderer, kPoints, 20);
    EXPECT_NEAR(newest(0), 1.0f, 1e-3f);
    EXPECT_NEAR(newest(kPoints - 1), float(kPoints + 51), 1e-3f);
    feedPoint(kPoints + 52);
    render(renderer, kPoints, 20);
    EXPECT_NEAR(newest(0), 2.0f, 1e-3f);
    EXPECT_NEAR(newest(kPoints - 2), float(kPoints + 51), 1e-3f);
    EXPECT_NEAR(newest(kPoints - 1), float(kPoints + 52), 1e-3f);

    // Scroll mode: every point enters at the right.
    Renderer scrolling;
    scrolling.setRenderMode(Renderer::kScroll);
    scrolling.setUsePowScale(false, Renderer::kTrace1);
    render(scrolling, kPoints, 20);
    onePointPerSample(scrolling);
    Block(1, 0.0f, 0.0f, 0.07f).into(scrolling);
    Block(1, 0.0f, 0.0f, 0.08f).into(scrolling);
    render(scrolling, kPoints, 20);
    EXPECT_FLOAT_EQ(scrolling.getDrawnMaxima(Renderer::kTrace1)[kPoints - 2], 0.07f);
    EXPECT_FLOAT_EQ(scrolling.getDrawnMaxima(Renderer::kTrace1)[kPoints - 1], 0.08f);
    EXPECT_FLOAT_EQ(scrolling.getDrawnMaxima(Renderer::kTrace1)[0], 0.0f);
}

// Fills the bitmap's pixels at the top row with green and remembers what it found there.
class CTopRowPainter : public CRenderTarget
{
public:
    void betweenRenderFunction(CAllInOneRenderer* renderer) override
    {
        ++calls;
        IOSBitmap* pixels = renderer->getBitmap()->getPixelBuffer();
        const int width = int(renderer->getBitmap()->getWidth());
        unsigned char* row = pixels->getPixelPtr() + size_t(pixels->getBytesPerRow()) * size_t(height - 1);
        bottomBlueBefore = row[0];   // trace 1 is not drawn yet
        for (int x = 0; x < width; ++x) {
            unsigned char* p = pixels->getPixelPtr() + size_t(x) * 4;
            p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 255;
        }
        pointsSeen = renderer->getNumRenderPoints();
    }
    int height = 0;
    int calls = 0;
    int bottomBlueBefore = -1;
    long pointsSeen = 0;
};

TEST_F(CAllInOneRendererTest, TracesLandOnTheirRowsWithTheTargetBetweenThem)
{
    // 101 rows: trace 0's centre line at row 49 (scale 49.5), trace 1's baseline at row 100.
    Renderer renderer;
    renderer.setRenderMode(Renderer::kScroll);
    renderer.setUsePowScale(false, Renderer::kTrace0);
    renderer.setUsePowScale(false, Renderer::kTrace1);
    renderer.setLineColor(kRed, Renderer::kTrace0);
    renderer.setFillColor(kRed, Renderer::kTrace0);
    renderer.setLineColor(kBlue, Renderer::kTrace1);
    renderer.setFillColor(kBlue, Renderer::kTrace1);
    CTopRowPainter painter;
    painter.height = 101;
    renderer.setRenderTarget(&painter);
    render(renderer, 60, 101);
    onePointPerSample(renderer);
    Block(30, -0.5f, -0.5f, 0.5f).into(renderer);
    Block(30, 0.25f, 0.75f, 0.25f).into(renderer);   // trace 0 is the mean, 0.5
    render(renderer, 60, 101);

    EXPECT_EQ(painter.calls, 2);
    EXPECT_EQ(painter.pointsSeen, 60);
    EXPECT_EQ(painter.bottomBlueBefore, 0);   // the target runs before trace 1 is drawn
    // Trace 0 at -0.5: from the centre line (row 49) down to row floor(49.5 + 24.75) = 74; at 0.5
    // from row 24 down to the centre line.
    const std::vector<int> down = rowsOf(10, 101, true), up = rowsOf(45, 101, true);
    ASSERT_FALSE(down.empty());
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(down.front(), 49);
    EXPECT_EQ(down.back(), 74);
    EXPECT_EQ(up.front(), 24);
    EXPECT_EQ(up.back(), 49);
    // Trace 1, held within each point, is a line at row floor(100.5 - 100 x value), 50 and 75, over
    // its baseline in the bottom row (a band from minimum to maximum, here of no height).
    EXPECT_EQ(rowsOf(10, 101, false), std::vector<int>({50, 100}));
    EXPECT_EQ(rowsOf(45, 101, false), std::vector<int>({75, 100}));
    // The target painted the top row green; trace 0 does not reach it.
    EXPECT_EQ(at(10, 0), (CColor{0, 255, 0, 255}));
}

TEST_F(CAllInOneRendererTest, ANarrowerViewKeepsTheLargerBitmap)
{
    Renderer renderer;
    render(renderer, 200, 80);
    EXPECT_EQ(renderer.getBitmap()->getWidth(), 200.0);
    render(renderer, 120, 80);
    EXPECT_EQ(renderer.getBitmap()->getWidth(), 200.0);
    EXPECT_EQ(renderer.getBitmap()->getHeight(), 80.0);
    EXPECT_EQ(renderer.getNumRenderPoints(), 120);
    // Only the left part of the bitmap reaches the view.
    EXPECT_EQ(at(150, 40).alpha, 0);
    EXPECT_GT(at(60, 39).alpha, 0);   // the centre line
}

TEST_F(CAllInOneRendererTest, SettersIgnoreWhatTheyMust)
{
    Renderer renderer;
    render(renderer, 50, 50);
    ASSERT_FALSE(renderer.isDirty());
    renderer.setYZoom(0.0f);
    EXPECT_EQ(renderer.getYZoom(), 1.0f);
    EXPECT_TRUE(renderer.isDirty());   // still asks for a redraw
    render(renderer, 50, 50);
    renderer.setYZoom(4.0f);
    EXPECT_EQ(renderer.getYZoom(), 4.0f);
    renderer.setVisible(false, Renderer::kTrace1);
    EXPECT_TRUE(renderer.isDirty());

    CTopRowPainter painter;
    painter.height = 50;
    renderer.setRenderTarget(&painter);
    renderer.setRenderTarget(nullptr);   // cannot remove it
    render(renderer, 50, 50);
    EXPECT_EQ(painter.calls, 1);
    renderer.setNumRenderPoints(0);
    renderer.setNumRenderPoints(-3);
    EXPECT_EQ(renderer.getNumRenderPoints(), 50);
}

TEST_F(CAllInOneRendererTest, NormalizedYPositionFollowsDbPowerCurveAndZoom)
{
    Renderer renderer;
    EXPECT_NEAR(renderer.getNormalizedYPosition(0.0f, true), 1.0f, 1e-6f);
    const float half = std::pow(10.0f, -0.3f);
    EXPECT_NEAR(renderer.getNormalizedYPosition(-6.0f, true), 1.0f - std::pow(1.0f - half, 3.0f), 1e-5f);
    renderer.setUsePowScale(false, Renderer::kTrace0);
    renderer.setYZoom(2.0f);
    EXPECT_NEAR(renderer.getNormalizedYPosition(0.25f, false), 0.5f, 1e-6f);
}

TEST_F(CAllInOneRendererTest, LargerMagnitudeVariantTakesTheLouderChannel)
{
    struct Case
    {
        float left, right, expected;
    };
    const Case cases[] = {
        {0.2f, -0.6f, -0.6f},
        {-0.7f, 0.3f, -0.7f},
        {0.6f, -0.6f, -0.6f},   // equal magnitudes: the right channel
    };
    Renderer::Options options;
    options.largerMagnitudeTraceZero = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        Renderer renderer(options);
        renderer.setRenderMode(Renderer::kScroll);
        renderer.setUsePowScale(false, Renderer::kTrace0);
        render(renderer, 20, 20);
        onePointPerSample(renderer);
        Block(1, c.left, c.right, 0.0f).into(renderer);
        render(renderer, 20, 20);
        EXPECT_FLOAT_EQ(renderer.getDrawnMaxima(Renderer::kTrace0)[19], c.expected);
    }
}

TEST_F(CAllInOneRendererTest, GradientVariantFadesTheFillInTheMiddle)
{
    // Trace 0 swinging between -1 and 1 within each point fills a column from row 0 to row 99; the
    // plain fill stays opaque.
    for (bool gradient : {false, true}) {
        SCOPED_TRACE(gradient);
        context->clear();
        Renderer::Options options;
        options.gradientFill = gradient;
        Renderer renderer(options);
        renderer.setRenderMode(Renderer::kScroll);
        renderer.setUsePowScale(false, Renderer::kTrace0);
        renderer.setVisible(false, Renderer::kTrace1);
        renderer.setFillColor(kBlue, Renderer::kTrace0);
        renderer.setLineColor(CColor{0, 0, 0, 0}, Renderer::kTrace0);
        render(renderer, 40, 101);
        renderer.setVisibleTime(2.0f);
        ASSERT_EQ(renderer.getSamplesPerPoint(), 2);
        Block swing(80, 1.0f, 1.0f, 0.0f);
        for (size_t i = 1; i < 80; i += 2)
            swing.left[i] = swing.right[i] = -1.0f;
        swing.into(renderer);
        render(renderer, 40, 101);
        const int top = at(20, 2).alpha, middle = at(20, 47).alpha, bottom = at(20, 97).alpha;
        if (gradient) {
            EXPECT_GT(top, 230);
            EXPECT_NEAR(middle, 51, 14);   // a fifth of the alpha in the middle
            EXPECT_GT(bottom, 230);
        } else {
            EXPECT_EQ(top, 255);
            EXPECT_EQ(middle, 255);
            EXPECT_EQ(bottom, 255);
        }
    }
}

// Holds the renderer's lock (inside renderScope) while another thread feeds a block that completes
// no point: with the per-point lock the feed returns at once.
class CFeedWhileDrawing : public CRenderTarget
{
public:
    void betweenRenderFunction(CAllInOneRenderer* renderer) override
    {
        std::thread audio([renderer, this] {
            Block(10, 0.1f, 0.1f, 0.1f).into(*renderer);
            fed = true;
        });
        for (int i = 0; i < 2000 && !fed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fedWhileLocked = fed.load();
        audio.join();
    }
    std::atomic<bool> fed{false};
    bool fedWhileLocked = false;
};

TEST_F(CAllInOneRendererTest, PerPointLockLetsTheAudioSideCollectWhileTheScreenDraws)
{
    Renderer::Options options;
    options.lockEachPoint = true;
    Renderer renderer(options);
    renderer.setVisibleTime(15000.0f);
    CFeedWhileDrawing target;
    renderer.setRenderTarget(&target);
    render(renderer, 100, 40);
    EXPECT_TRUE(target.fedWhileLocked);
}

}   // namespace
