// The two-trace scope renderer: audio reduced to min/max points, drawn into an offscreen bitmap.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "CColor.h"
#include "CRect.h"
#include "CriticalSection.h"

namespace Meruv {

class CBitmap;
class CDrawContext;
class CAllInOneRenderer;

// Paints into the renderer's bitmap between the two traces (after trace 0, before trace 1), on the
// main thread inside renderScope. The renderer never deletes its target.
class CRenderTarget
{
public:
    virtual void betweenRenderFunction(CAllInOneRenderer* renderer) = 0;

protected:
    ~CRenderTarget() = default;
};

// A scrolling (or sweeping) scope of two traces, one display point per pixel column. Trace 0 is the
// audio, drawn symmetrically around a centre line; trace 1 is a second signal (a gain) drawn up from
// the bottom edge. A display embeds one, feeds it with copyBuffer from the audio path and calls
// renderScope from its draw.
//
// Call order: construct and configure on the main thread; copyBuffer stores nothing until the first
// renderScope (or setNumRenderPoints) has made the point buffers.
//
// Threads: copyBuffer runs on the audio thread and waits for the lock while it stores points, so the
// main thread can never replace the buffers under it; renderScope only tries the lock (a busy lock
// shows the previous picture) and holds it while it copies and draws, which is short: two paths over
// one bitmap's width. setNumRenderPoints waits for the lock while it replaces the buffers. The other
// setters are single values written by the main thread and read by the audio side once per point.
class CAllInOneRenderer
{
public:
    enum ETarget : int
    {
        kTrace0 = 0,   // the audio, around the centre line
        kTrace1 = 1    // the second signal, from the bottom edge
    };
    enum ERenderMode : uint8_t
    {
        kScroll = 0,
        kSweep = 1
    };

    // How a display's copy of the renderer differs from the plain one; chosen at construction.
    struct Options
    {
        // Trace 0 takes the channel of larger magnitude (the left one when strictly larger) instead
        // of the mean of both.
        bool largerMagnitudeTraceZero = false;
        // Each trace is filled with a vertical gradient over the drawing height: the fill colour at
        // top and bottom, a fifth of its alpha in the middle.
        bool gradientFill = false;
        // copyBuffer holds the lock only while it writes a finished point, and marks the picture
        // dirty after every finished point, even before the buffers exist.
        bool lockEachPoint = false;
    };

    static constexpr int64_t kSweepOverrun = 50;
    static constexpr float kCurveParameter = -2.0f;
    static constexpr float kSampleRate = 44100.0f;

    CAllInOneRenderer();
    explicit CAllInOneRenderer(const Options& options);
    ~CAllInOneRenderer();
    CAllInOneRenderer(const CAllInOneRenderer&) = delete;
    CAllInOneRenderer& operator=(const CAllInOneRenderer&) = delete;

    // Main thread. Colours and widths take effect at the next redraw; a width of 0 or less is ignored.
    void setLineColor(const CColor& color, ETarget target);
    void setFillColor(const CColor& color, ETarget target);
    void setLineWidth(float width, ETarget target);
    void setVisible(bool visible, ETarget target);
    // Affects points stored afterwards.
    void setUsePowScale(bool usePowScale, ETarget target);
    // Stored when above 0; asks for a redraw in every case.
    void setYZoom(float zoom);
    void setRenderMode(ERenderMode mode);
    // Null is ignored: a target once set stays.
    void setRenderTarget(CRenderTarget* target);
    // The time the full width shows, in ms at 44.1 kHz; 0 or less is ignored.
    void setVisibleTime(float milliseconds);
    // Main thread: the point count; grows the buffers (they never shrink).
    void setNumRenderPoints(long points);

    // Audio thread: a block of trace 0's stereo input and trace 1's channel; syncOffset is the
    // distance to the next sweep restart in samples, or -1 for none. Never allocates.
    void copyBuffer(float** stereo, float* traceOne, long frames, long syncOffset);

    // Main thread: redraws the bitmap when new points arrived and the lock is free, then shows it
    // in rect.
    void renderScope(CDrawContext* context, const CRect& rect);
    // One trace into the offscreen bitmap (renderScope calls it, holding the lock).
    void drawSingleScopeLeftToRight(CDrawContext* context, const CRect& rect, ETarget target);

    // Where a level lies on trace 0's axis, in units of trace 0's half height.
    float getNormalizedYPosition(float level, bool isDb) const;
    // The curve applied to stored values whose power scale is on: 1 - (1 - |x|)^3, sign kept.
    static float powerCurve(float value);

    // For render targets and tests (main thread): the copies drawn last, the point count, the
    // bitmap (null before the first renderScope).
    const float* getDrawnMinima(ETarget target) const;
    const float* getDrawnMaxima(ETarget target) const;
    long getNumRenderPoints() const { return long(mPointCount.load()); }
    int64_t getSamplesPerPoint() const { return mSamplesPerPoint.load(); }
    CBitmap* getBitmap() const { return mBitmap; }
    bool isDirty() const { return mDirty.load(); }
    float getYZoom() const { return mYZoom; }

private:
    struct Trace
    {
        CColor lineColor{255, 255, 255, 255};
        CColor fillColor{255, 255, 255, 255};
        float lineWidth = 1.0f;
        std::atomic<bool> usePowScale{true};
        bool visible = true;
        float runningMin = 2.0f;
        float runningMax = -2.0f;
    };
    enum Buffer : int
    {
        kMin0,
        kMax0,
        kMin1,
        kMax1,
        kBufferCount
    };

    void storePoint();
    void recomputeSamplesPerPoint();

    const Options mOptions;
    Core::Threads::CriticalSection mLock;
    CBitmap* mBitmap = nullptr;
    std::unique_ptr<float[]> mAudioPoints[kBufferCount];
    std::unique_ptr<float[]> mDrawnPoints[kBufferCount];
    Trace mTraces[2];
    float mVisibleTimeMs = 15000.0f;
    std::atomic<int64_t> mPointCount{0};
    std::atomic<bool> mDirty{true};
    std::atomic<ERenderMode> mRenderMode{kSweep};
    float mYZoom = 1.0f;
    int64_t mWritePosition = 0;
    int64_t mSyncCountdown = 0;
    bool mSyncPhase = true;
    int32_t mCapacity = 0;
    int64_t mPointSampleCounter = 0;
    std::atomic<int64_t> mSamplesPerPoint{0};
    CRenderTarget* mRenderTarget = nullptr;
    std::atomic<bool> mBuffersAllocated{false};
};

}   // namespace Meruv
