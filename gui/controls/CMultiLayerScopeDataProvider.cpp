// CMultiLayerScopeDataProvider: rings, the samples-per-point time base and the min/max reduction.
#include "CMultiLayerScopeDataProvider.h"

#include "AutoLock.h"
#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

namespace {

using ChannelInfo = CMultiLayerScopeDataProvider::channel_info_t;

// Cuts the blocks given to update() into slices that end where a display point ends. reduce()
// finds each slice's minimum and maximum, update() folds them into the layer's open point, and
// updatePoints() stores the finished pair at mWriteIndex. The layers share that index and one
// sample counter, so their points stay aligned in time. Between writes the index names the oldest
// entry, which is where getScopeData() starts reading. getScopeData() takes no lock itself, so its
// caller must hold one around it.
void rangeOf(const float* buffer, int offset, int count, float& low, float& high)
{
    low = high = buffer[offset];
    Core::BufferMin_32f(buffer + offset, count, &low);
    Core::BufferMax_32f(buffer + offset, count, &high);
}

// The minimum and maximum of a layer's count samples from offset. A layer of another type, or
// without the buffers its choice needs, keeps low and high as they are.
void reduce(const ChannelInfo& info, int offset, int count, float& low, float& high)
{
    const float* left = info.buffers[0];
    const float* right = info.buffers[1];
    if (info.type == 1) {
        if (left) {
            rangeOf(left, offset, count, low, high);
        }
    } else if (info.type == 2) {
        if (info.channelChoice == 1 && left) {
            rangeOf(left, offset, count, low, high);
        } else if (info.channelChoice == 2 && right) {
            rangeOf(right, offset, count, low, high);
        } else if (info.channelChoice != 1 && info.channelChoice != 2 && left && right) {
            float rightLow = 0.0f;
            float rightHigh = 0.0f;
            rangeOf(left, offset, count, low, high);
            rangeOf(right, offset, count, rightLow, rightHigh);
            low = std::min(low, rightLow);
            high = std::max(high, rightHigh);
        }
    }
}

}   // namespace

CMultiLayerScopeDataProvider::CMultiLayerScopeDataProvider() = default;

CMultiLayerScopeDataProvider::~CMultiLayerScopeDataProvider() = default;

void CMultiLayerScopeDataProvider::recomputeSamplesPerPoint()
{
    // In double precision: 2000 ms at 44.1 kHz over 200 points must be 441 samples, not a hair more.
    const double samples = static_cast<double>(mVisibleTimeMs.load()) * mSampleRate.load() * 0.001 /
                           std::max(mDisplayPoints.load(), 1);
    // A point covers at least one sample: 1 ms at 44.1 kHz over 200 points would give 0.22 and is
    // raised to 1.
    mSamplesPerPoint = static_cast<float>(std::max(1.0, samples));
}

void CMultiLayerScopeDataProvider::setVisibleTime(float ms)
{
    // NaN fails the comparison and isfinite() drops infinity, so neither reaches the time base.
    if (ms > 0.0f && std::isfinite(ms)) {
        mVisibleTimeMs = ms;
        recomputeSamplesPerPoint();
    }
}

void CMultiLayerScopeDataProvider::setSampleRate(float rate)
{
    if (rate > 0.0f && std::isfinite(rate)) {
        mSampleRate = rate;
        recomputeSamplesPerPoint();
    }
}

void CMultiLayerScopeDataProvider::initialize(int layers)
{
    replaceRings(std::clamp(layers, 0, kMaxLayers), mDisplayPoints.load());
}

void CMultiLayerScopeDataProvider::setNumDataPoints(int count)
{
    replaceRings(mLayerCount.load(), std::max(count, 1));
}

void CMultiLayerScopeDataProvider::replaceRings(int layers, int points)
{
    Ring rings[kMaxLayers];
    for (int i = 0; i < layers; ++i) {
        rings[i].reset(new scope_data_point_t[static_cast<size_t>(points)]());
    }
    {
        Core::Threads::AutoLock lock(&mLock);
        // Runs over every slot, not just the new layers: going from five layers to two swaps null
        // into slots 2 to 4, and their old rings leave with the local array.
        for (int i = 0; i < kMaxLayers; ++i) {
            mLayers[i].ring.swap(rings[i]);
        }
        mDisplayPoints = points;
        mLayerCount = layers;
        // Must change together with the point count, since an old index of 150 would lie outside a
        // ring of 100 points.
        mWriteIndex = 0;
        recomputeSamplesPerPoint();
    }
    // The old rings are freed here, outside the lock.
}

void CMultiLayerScopeDataProvider::reset()
{
    {
        Core::Threads::AutoLock lock(&mLock);
        mWriteIndex = 0;
    }
    // The sample counter and the carry flag are plain fields of the audio thread, so they are not
    // touched here; update() clears them when it sees this request.
    mResetRequested = true;
}

void CMultiLayerScopeDataProvider::getScopeData(int layer, scope_data_point_t* out, int count)
{
    if (layer < 0 || layer >= mLayerCount.load() || !out || !mLayers[layer].ring) {
        return;
    }
    const int points = mDisplayPoints.load();
    // A count above the ring size leaves the rest of out untouched; a smaller one gives the oldest
    // points, not the newest.
    const int n = std::min(count, points);
    const scope_data_point_t* ring = mLayers[layer].ring.get();
    for (int i = 0; i < n; ++i) {
        // With 5 points and the write index at 3, the entries are read in the order 3, 4, 0, 1, 2.
        out[i] = ring[(mWriteIndex + i) % points];
    }
}

bool CMultiLayerScopeDataProvider::updatePoints()
{
    if (!mLock.tryEnter()) {
        return false;
    }
    const int layers = mLayerCount.load();
    const int points = mDisplayPoints.load();
    for (int i = 0; i < layers; ++i) {
        Layer& layer = mLayers[i];
        if (layer.ring) {
            layer.ring[mWriteIndex] = scope_data_point_t{layer.min, layer.max};
        }
    }
    mWriteIndex = mWriteIndex + 1 >= points ? 0 : mWriteIndex + 1;
    mLock.leave();
    return true;
}

void CMultiLayerScopeDataProvider::update(channel_info_t** layers, int count)
{
    if (count <= 0 || !layers) {
        return;
    }
    // The exchange reads and clears the request in one step, so a reset that arrives just
    // afterwards is kept for the next call.
    if (mResetRequested.exchange(false)) {
        mSamplesTaken = 0;
        mPointCarried = false;
    }
    const float samplesPerPoint = mSamplesPerPoint.load();
    const int layerCount = mLayerCount.load();
    int offset = 0;
    int remaining = count;
    // A layer of an unknown type repeats the values last reduced in this call.
    float lo = 0.0f;
    float hi = 0.0f;
    while (remaining > 0) {
        // At 44.1 samples per point, a block of 100 is cut into 44, 1, 44, 1 and 10: the remainder
        // of 0.1 truncates to 0 and is raised to 1, which closes the point at 45. The lower bound
        // of 1 also keeps the loop moving when the time base has shrunk below the samples already
        // taken.
        const int k = std::min(
            remaining, std::max(1, static_cast<int>(samplesPerPoint - static_cast<float>(mSamplesTaken))));
        // False only for a point with nothing in it yet; its first slice then replaces the old
        // minimum and maximum, which would otherwise never shrink again.
        const bool continuing = mSamplesTaken > 0 || mPointCarried;
        for (int i = 0; i < layerCount; ++i) {
            const channel_info_t* info = layers[i];
            // A null record is skipped, so its layer takes the values of the layer before it.
            if (info) {
                reduce(*info, offset, k, lo, hi);
            }
            Layer& layer = mLayers[i];
            layer.min = continuing ? std::min(layer.min, lo) : lo;
            layer.max = continuing ? std::max(layer.max, hi) : hi;
        }
        mSamplesTaken += k;
        if (static_cast<float>(mSamplesTaken) >= samplesPerPoint) {
            mSamplesTaken = 0;
            // A busy reader keeps this point open: its minimum and maximum go into the next one.
            mPointCarried = !updatePoints();
        }
        offset += k;
        remaining -= k;
    }
}

}   // namespace Meruv
