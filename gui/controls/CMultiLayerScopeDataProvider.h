// The audio side of the scrolling min/max scope: sample blocks in, one min/max pair per display point out.
#pragma once

#include "CriticalSection.h"
#include "IScopeDataProvider.h"

#include <atomic>
#include <memory>

namespace Meruv {

// Up to ten layers (one signal each) share one time base: visible time x sample rate spread over
// the display points gives the samples per point; each layer's ring holds the last display-points
// pairs. A fractional samples-per-point value gives points of the next whole number of samples.
//
// Threads:
// - update() on the audio thread. It never allocates and never waits: a finished point is written
//   under a try-lock, and when the reader holds the lock the point is not lost but carried into the
//   next one (which then spans both).
// - initialize(), setNumDataPoints(), setVisibleTime(), setSampleRate() and reset() on the main
//   thread. New rings are allocated outside the lock and swapped in under it; reset() is taken by
//   the next update().
// - The reader (main thread) uses tryLock(), getScopeData() and unlock().
class CMultiLayerScopeDataProvider : public IScopeDataProvider
{
public:
    static constexpr int kMaxLayers = 10;

    // One layer's input to update(); the caller owns the record and the buffers.
    struct channel_info_t
    {
        int type;            // 1 mono (buffers[0]), 2 stereo; other types repeat the last values
        int channelChoice;   // stereo: 1 left, 2 right, anything else both
        float* buffers[2];   // left (or mono) first, then right
    };

    CMultiLayerScopeDataProvider();
    ~CMultiLayerScopeDataProvider() override;
    CMultiLayerScopeDataProvider(const CMultiLayerScopeDataProvider&) = delete;
    CMultiLayerScopeDataProvider& operator=(const CMultiLayerScopeDataProvider&) = delete;

    // IScopeDataProvider
    int getNumDataLayer() const override { return mLayerCount.load(); }
    bool tryLock() override { return mLock.tryEnter(); }
    void unlock() override { mLock.leave(); }
    void lock() override { mLock.enter(); }
    // A count below 1 gives 1. The rings start again, zeroed, from position 0.
    void setNumDataPoints(int count) override;
    void getScopeData(int layer, scope_data_point_t* out, int count) override;

    // The next point starts fresh and the rings are written again from position 0 (their contents stay).
    virtual void reset();
    // Values that are not positive numbers are ignored.
    virtual void setVisibleTime(float ms);
    virtual void setSampleRate(float rate);
    // At most kMaxLayers layers; the rings start again, zeroed.
    virtual void initialize(int layers);
    // Audio thread: count samples of every layer's buffers, one record per layer.
    virtual void update(channel_info_t** layers, int count);
    // Writes every layer's current point into its ring and advances; true when it got the lock.
    virtual bool updatePoints();

    float getVisibleTime() const { return mVisibleTimeMs.load(); }
    float getSampleRate() const { return mSampleRate.load(); }
    float getSamplesPerPoint() const { return mSamplesPerPoint.load(); }
    int getNumDataPoints() const { return mDisplayPoints.load(); }

private:
    using Ring = std::unique_ptr<scope_data_point_t[]>;

    void recomputeSamplesPerPoint();
    // New zeroed rings for the layer count and point count, swapped in under the lock.
    void replaceRings(int layers, int points);

    struct Layer
    {
        Ring ring;
        float min = 0.0f;   // of the current point; audio thread only
        float max = 0.0f;
    };

    std::atomic<float> mVisibleTimeMs{200.0f};
    std::atomic<float> mSampleRate{44100.0f};
    std::atomic<float> mSamplesPerPoint{44.1f};
    int mSamplesTaken = 0;        // into the current point; audio thread only
    bool mPointCarried = false;   // a finished point waits for the lock; audio thread only
    std::atomic<int> mDisplayPoints{200};
    std::atomic<int> mLayerCount{0};
    int mWriteIndex = 0;   // under the lock
    std::atomic<bool> mResetRequested{false};
    Core::Threads::CriticalSection mLock;
    Layer mLayers[kMaxLayers];
};

}   // namespace Meruv
