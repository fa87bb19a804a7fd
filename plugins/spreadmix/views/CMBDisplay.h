// The Spreadmix's band strip: split frequencies and band gains, drawn and dragged.
#pragma once

#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <cstdint>

namespace Spreadmix {
class CFXSpreadmix;
}

namespace Meruv {

// A frequency axis from 25 Hz to 22050 Hz (warped logarithmic: the middle of the range in octaves
// lies a third of the way across) and a level axis from -24 to +24 dB. Each band in use is a bar
// whose top is its gain; muted bands are dark. Dragging near a border moves that split frequency,
// dragging inside a band sets its gain (snapping to 0 dB within 2 dB), Shift moves at 5 % of the
// pointer's speed, a middle click resets a band's gain. Each drag is one host edit gesture.
//
// Threads: drawn and handled on the main thread. The parameters notify on the thread that changed
// them (automation on the audio thread): the display only stores the values atomically and posts a
// redraw; the bands' geometry is computed again on the main thread.
class CMBDisplay : public CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kMaxBands = 4;
    static constexpr float kMaxLevelDb = 24.0f;
    static constexpr float kMinLevelDb = -24.0f;
    static constexpr float kSnapDb = 2.0f;
    static constexpr float kFineFactor = 0.05f;
    static constexpr int kSplitGrab = 4;   // pixels either side of a border

    // Listens to the band count, the three splits and the four gains (with immediate notification).
    CMBDisplay(const CRect& size, Spreadmix::CFXSpreadmix* effect);
    ~CMBDisplay() override;
    CMBDisplay(const CMBDisplay&) = delete;
    CMBDisplay& operator=(const CMBDisplay&) = delete;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    // Any thread; see the class comment.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Fraction 0..1 of the width for a frequency (limited to 25 .. 22050 Hz), and back.
    static float positionOf(float hz);
    static float frequencyAt(float fraction);

    // Main thread: band b's bar (computed from the latest values).
    CRect getBandRect(int band);
    CRect getHandleRect(int band);
    int getBandCount() const { return mBandCount.load(std::memory_order_relaxed); }
    int getDragMode() const { return mDragMode; }

private:
    void updateGeometry();
    void updateBand(int band);
    float levelY(float gainDb) const;
    // The split whose border lies within kSplitGrab pixels of x; -1 for none.
    int splitAt(double x);
    void dragTo(const CPoint& where, int64_t buttons);
    void showReadout(Tarsis::ParameterProperty* parameter);

    Spreadmix::CFXSpreadmix* mEffect;
    Tarsis::ParameterProperty* mBandCountProperty = nullptr;
    Tarsis::ParameterProperty* mSplitProperties[3] = {};
    Tarsis::ParameterProperty* mGainProperties[kMaxBands] = {};
    Tarsis::ParameterProperty* mDragProperty = nullptr;
    std::atomic<int> mBandCount{1};
    std::atomic<float> mSplits[3] = {200.0f, 4000.0f, 12000.0f};
    std::atomic<float> mGains[kMaxBands] = {0.0f, 0.0f, 0.0f, 0.0f};
    CRect mBandRects[kMaxBands];
    CRect mHandleRects[kMaxBands];
    float mHalfHeight;
    int mDragMode = -1;   // -1 none, 0 split frequency, 1 band gain
    float mAnchor = 0.0f;
    int64_t mLastButtons = 0;
};

}   // namespace Meruv
