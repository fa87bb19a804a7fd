// The scope's data side: samples per point, the min/max reduction per layer, rings and their lock.
#include "CMultiLayerScopeDataProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

using Meruv::CMultiLayerScopeDataProvider;
using Point = Meruv::IScopeDataProvider::scope_data_point_t;

namespace {

// A provider of the Curvex's kind: one layer, 2000 ms over 200 points at 44.1 kHz (441 samples).
struct ScopeFixture
{
    explicit ScopeFixture(int layers = 1)
    {
        provider.setSampleRate(44100.0f);
        provider.setVisibleTime(2000.0f);
        provider.initialize(layers);
    }

    std::vector<Point> ring(int layer = 0)
    {
        std::vector<Point> points(static_cast<size_t>(provider.getNumDataPoints()), Point{9.0f, 9.0f});
        EXPECT_TRUE(provider.tryLock());
        provider.getScopeData(layer, points.data(), static_cast<int>(points.size()));
        provider.unlock();
        return points;
    }

    // Feeds a stereo layer (left, right) in blocks of the given size.
    void feed(const std::vector<float>& left, const std::vector<float>& right, int block, int choice = 4)
    {
        for (size_t at = 0; at < left.size(); at += static_cast<size_t>(block)) {
            const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), left.size() - at));
            CMultiLayerScopeDataProvider::channel_info_t info{
                2, choice, {const_cast<float*>(left.data()) + at, const_cast<float*>(right.data()) + at}};
            // One record per layer: every layer shows the same signal.
            CMultiLayerScopeDataProvider::channel_info_t* layers[CMultiLayerScopeDataProvider::kMaxLayers];
            std::fill(std::begin(layers), std::end(layers), &info);
            provider.update(layers, n);
        }
    }

    CMultiLayerScopeDataProvider provider;
};

// A ramp from 0 upwards by step per sample, so each point's minimum tells where it started.
std::vector<float> ramp(int n, float step)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<size_t>(i)] = step * static_cast<float>(i);
    }
    return v;
}

}   // namespace

TEST(CMultiLayerScopeDataProviderTest, TimeBaseGivesSamplesPerPoint)
{
    CMultiLayerScopeDataProvider provider;
    EXPECT_FLOAT_EQ(provider.getSamplesPerPoint(), 44.1f);   // 200 ms over 200 points at 44.1 kHz
    EXPECT_EQ(provider.getNumDataLayer(), 0);
    provider.setVisibleTime(2000.0f);
    EXPECT_FLOAT_EQ(provider.getSamplesPerPoint(), 441.0f);
    provider.setSampleRate(48000.0f);
    EXPECT_FLOAT_EQ(provider.getSamplesPerPoint(), 480.0f);
    provider.setNumDataPoints(400);
    EXPECT_FLOAT_EQ(provider.getSamplesPerPoint(), 240.0f);
    // Never below one sample; values that are no positive number are ignored.
    provider.setVisibleTime(0.001f);
    EXPECT_FLOAT_EQ(provider.getSamplesPerPoint(), 1.0f);
    provider.setVisibleTime(-5.0f);
    provider.setSampleRate(NAN);
    EXPECT_FLOAT_EQ(provider.getVisibleTime(), 0.001f);
    EXPECT_FLOAT_EQ(provider.getSampleRate(), 48000.0f);
    provider.setNumDataPoints(0);
    EXPECT_EQ(provider.getNumDataPoints(), 1);
    provider.initialize(25);
    EXPECT_EQ(provider.getNumDataLayer(), CMultiLayerScopeDataProvider::kMaxLayers);
}

TEST(CMultiLayerScopeDataProviderTest, PointsSpanUpdateCallsAndTheRingShowsTheLastTwoSeconds)
{
    for (int block : {64, 441, 1000, 4096}) {
        SCOPED_TRACE(block);
        ScopeFixture scope;
        // 250 points' worth of a rising ramp: the ring keeps the last 200, oldest first.
        const std::vector<float> left = ramp(441 * 250, 1.0f);
        const std::vector<float> right(left.size(), -1.0f);
        scope.feed(left, right, block, 1);
        const std::vector<Point> points = scope.ring();
        ASSERT_EQ(points.size(), 200u);
        for (size_t j = 0; j < points.size(); ++j) {
            const float first = static_cast<float>((50 + j) * 441);
            ASSERT_FLOAT_EQ(points[j].min, first) << j;
            ASSERT_FLOAT_EQ(points[j].max, first + 440.0f) << j;
        }
    }
}

TEST(CMultiLayerScopeDataProviderTest, ChannelChoiceAndLayerTypes)
{
    const std::vector<float> left = {0.1f, 0.5f, -0.2f, 0.3f};
    std::vector<float> right = {-0.7f, 0.2f, 0.4f, 0.0f};
    struct Case
    {
        int type;
        int choice;
        float min, max;
    };
    const Case cases[] = {
        {2, 1, -0.2f, 0.5f},   // left
        {2, 2, -0.7f, 0.4f},   // right
        {2, 4, -0.7f, 0.5f},   // both
        {2, 0, -0.7f, 0.5f},   // any other choice: both
        {1, 2, -0.2f, 0.5f},   // mono: the first buffer, whatever the choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " choice " << c.choice);
        CMultiLayerScopeDataProvider provider;
        // At 1 kHz a millisecond is a sample: 16 ms over 4 points gives 4 samples per point.
        provider.setSampleRate(1000.0f);
        provider.setNumDataPoints(4);
        provider.setVisibleTime(16.0f);
        provider.initialize(1);
        CMultiLayerScopeDataProvider::channel_info_t info{
            c.type, c.choice, {const_cast<float*>(left.data()), right.data()}};
        CMultiLayerScopeDataProvider::channel_info_t* layers[1] = {&info};
        provider.update(layers, 4);
        Point points[4];
        ASSERT_TRUE(provider.tryLock());
        provider.getScopeData(0, points, 4);
        provider.unlock();
        EXPECT_FLOAT_EQ(points[3].min, c.min);   // the newest point
        EXPECT_FLOAT_EQ(points[3].max, c.max);
    }

    // A layer of an unknown type repeats the layer before it within the same call.
    CMultiLayerScopeDataProvider provider;
    provider.setSampleRate(1000.0f);
    provider.setNumDataPoints(2);
    provider.setVisibleTime(8.0f);
    provider.initialize(2);
    CMultiLayerScopeDataProvider::channel_info_t stereo{
        2, 4, {const_cast<float*>(left.data()), right.data()}};
    CMultiLayerScopeDataProvider::channel_info_t unknown{7, 4, {nullptr, nullptr}};
    CMultiLayerScopeDataProvider::channel_info_t* layers[2] = {&stereo, &unknown};
    provider.update(layers, 4);
    Point points[2];
    ASSERT_TRUE(provider.tryLock());
    provider.getScopeData(1, points, 2);
    provider.unlock();
    EXPECT_FLOAT_EQ(points[1].min, -0.7f);
    EXPECT_FLOAT_EQ(points[1].max, 0.5f);
}

TEST(CMultiLayerScopeDataProviderTest, FractionalPointsTakeTheNextWholeSampleCount)
{
    // 44.1 samples per point: every point spans 45 samples.
    CMultiLayerScopeDataProvider provider;
    provider.initialize(1);
    const std::vector<float> samples = ramp(45 * 200, 1.0f);
    CMultiLayerScopeDataProvider::channel_info_t info{1, 0, {const_cast<float*>(samples.data()), nullptr}};
    CMultiLayerScopeDataProvider::channel_info_t* layers[1] = {&info};
    provider.update(layers, static_cast<int>(samples.size()));
    std::vector<Point> points(200);
    ASSERT_TRUE(provider.tryLock());
    provider.getScopeData(0, points.data(), 200);
    provider.unlock();
    for (size_t j = 0; j < points.size(); ++j) {
        ASSERT_FLOAT_EQ(points[j].min, static_cast<float>(45 * j)) << j;
    }
}

TEST(CMultiLayerScopeDataProviderTest, ResetStartsAFreshPointAtTheRingStart)
{
    ScopeFixture scope;
    const std::vector<float> quiet(441 * 3 + 100, 0.25f);
    scope.feed(quiet, quiet, 512);   // three points written, a fourth begun
    scope.provider.reset();
    const std::vector<float> loud(441, 0.75f);
    scope.feed(loud, loud, 128);
    // The next point is the loud one alone, written at ring position 0, which is now the newest.
    const std::vector<Point> points = scope.ring();
    EXPECT_FLOAT_EQ(points.back().min, 0.75f);
    EXPECT_FLOAT_EQ(points.back().max, 0.75f);
    // The rest of the ring kept its contents: positions 1 and 2 still hold quiet points.
    EXPECT_FLOAT_EQ(points[0].max, 0.25f);
    EXPECT_FLOAT_EQ(points[1].max, 0.25f);
    EXPECT_FLOAT_EQ(points[2].max, 0.0f);
}

TEST(CMultiLayerScopeDataProviderTest, BusyReaderCarriesThePointIntoTheNext)
{
    ScopeFixture scope;
    const std::vector<float> first(441, 0.9f);
    const std::vector<float> second(441, -0.4f);
    // The reader holds the lock on its own thread while the first point finishes.
    std::promise<void> locked;
    std::promise<void> fed;
    std::thread reader([&] {
        scope.provider.lock();
        locked.set_value();
        fed.get_future().wait();
        scope.provider.unlock();
    });
    locked.get_future().wait();
    scope.feed(first, first, 441);
    fed.set_value();
    reader.join();
    scope.feed(second, second, 441);
    // One point written, spanning both: nothing of the first is lost.
    const std::vector<Point> points = scope.ring();
    EXPECT_FLOAT_EQ(points.back().min, -0.4f);
    EXPECT_FLOAT_EQ(points.back().max, 0.9f);
    EXPECT_FLOAT_EQ(points[points.size() - 2].max, 0.0f);
}

TEST(CMultiLayerScopeDataProviderTest, NewPointCountGivesFreshRingsAndCopiesAreBounded)
{
    ScopeFixture scope(2);
    const std::vector<float> signal(441 * 10, 0.5f);
    scope.feed(signal, signal, 256);
    scope.provider.setNumDataPoints(50);
    const std::vector<Point> points = scope.ring(1);
    ASSERT_EQ(points.size(), 50u);
    for (const Point& p : points) {
        EXPECT_EQ(p.min, 0.0f);
        EXPECT_EQ(p.max, 0.0f);
    }
    // A copy asks for at most the point count; a layer that does not exist copies nothing.
    std::vector<Point> larger(80, Point{3.0f, 3.0f});
    ASSERT_TRUE(scope.provider.tryLock());
    scope.provider.getScopeData(0, larger.data(), 80);
    scope.provider.getScopeData(5, larger.data() + 60, 20);
    scope.provider.unlock();
    EXPECT_EQ(larger[49].max, 0.0f);
    EXPECT_EQ(larger[50].max, 3.0f);
    EXPECT_EQ(larger[79].max, 3.0f);
}
