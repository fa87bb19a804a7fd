// The picture of the reverb: a tilted floor with a compressed time axis, the early reflections of
// the current room as taps, the tail as a wedge, and handles for pre-delay, decay, size and gain.
#pragma once

#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Tarsis {
class ParameterProperty;
}

namespace Hallora {

class CFXHallora;
class Verb;

// The floor's front edge is a time axis from 0 to 19 s on the warp w(u) = 12 u / (1 + 11 u); depth
// runs up and to the right. The tail starts at the pre-delay, reaches the floor at pre-delay plus
// decay, is as high as the wet level (full height in send mode), as deep as the room size, ripples
// with modulation and is lighter with more damping. The early reflections come from an engine of
// the display's own: an impulse through it, the first 8000 samples kept as taps.
//
// Threads: drawing and the mouse on the main thread. parameterChanged may run on any thread: it
// only records values (atomics) and asks for a redraw; the private engine takes the recorded
// size, diffusion and early level on the drawing thread just before the impulse is sent again.
class CFXHalloraDisplay : public Meruv::CView, public Tarsis::ParameterChangeListener
{
public:
    enum Slot : int
    {
        kPreDelaySlot,
        kPreDelaySyncedSlot,
        kSyncSlot,
        kDecaySlot,
        kSizeSlot,
        kDiffusionSlot,
        kERMixSlot,
        kDampingSlot,
        kModulationSlot,
        kMixSlot,
        kMixModeSlot,
        kWetGainSlot,
        kSlotCount
    };
    static constexpr int kImpulseLength = 8000;
    static constexpr int kBufferLength = 8016;
    static constexpr int kMaxTaps = 128;
    static constexpr float kTapThreshold = 0.0025f;
    static constexpr double kLevelHeight = 67.0;
    static constexpr double kAxisSeconds = 19.0;
    static constexpr double kDepthX = 5.0;
    static constexpr double kDepthY = -3.0;

    struct Tap
    {
        float time;   // s
        float level;
    };

    CFXHalloraDisplay(const Meruv::CRect& size, CFXHallora* effect);
    // Every value, buffer and tap list, with an engine of its own; listens to nothing.
    CFXHalloraDisplay(const CFXHalloraDisplay& other);
    ~CFXHalloraDisplay() override;
    CFXHalloraDisplay& operator=(const CFXHalloraDisplay&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override { return new CFXHalloraDisplay(*this); }
    const char* getClassName() const override { return "CFXHalloraDisplay"; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // The x of a time in seconds on the axis, and the fraction of the axis a time takes.
    double timeToX(double seconds) const;
    static double warp(double u) { return 12.0 * u / (1.0 + 11.0 * u); }
    static double unwarp(double f) { return f / (12.0 - 11.0 * f); }
    // The wet level of the mix law, 9.5 x / (1 + 8.5 x).
    double wetLevel() const;
    int getTailAlpha() const;
    const Meruv::CRect& getGraphRect() const { return mGraph; }
    const Meruv::CRect& getHandleRect(int slot) const { return mHandles[slot]; }
    Meruv::CRect gainDialRect() const;
    int getHoveredSlot() const { return mHovered; }
    int getTapCount(int list) const { return mTapCount[list]; }
    const Tap& getTap(int list, int index) const { return mTaps[list][index]; }
    // The pre-delay in seconds as drawn (the synchronised one with sync on).
    double preDelaySeconds() const;
    bool isImpulseStale() const { return mImpulseStale.load(); }
    // Main thread: applies the recorded engine settings and sends the impulse again.
    void computeImpulse();

private:
    void registerProperties();
    void applyEngineSettings();
    void updateHover(const Meruv::CPoint& where);
    void drag(const Meruv::CPoint& where, int64_t buttons);
    void updateReadout();
    void requestRedraw();
    Tarsis::ParameterProperty* slotProperty(int slot) const { return mProperties[slot]; }

    void drawAxis(Meruv::CDrawContext* context);
    void drawTaps(Meruv::CDrawContext* context, double h, double pre);
    void drawTail(Meruv::CDrawContext* context, double pre);
    void drawHandles(Meruv::CDrawContext* context, double pre);
    void drawGain(Meruv::CDrawContext* context);
    void drawRippledSlope(Meruv::CDrawContext* context, const Meruv::CPoint& a, const Meruv::CPoint& b);

    CFXHallora* mEffect;
    Meruv::CRect mGraph;
    double mX0 = 0.0;
    double mY0 = 0.0;
    double mAxisWidth = 0.0;
    Tarsis::ParameterProperty* mProperties[kSlotCount] = {};
    Tarsis::ParameterProperty* mSendModeProperty = nullptr;

    // Recorded by parameterChanged (any thread).
    std::atomic<bool> mSendMode{false};
    std::atomic<float> mPreDelayS{0.0f};
    std::atomic<int> mSyncIndex{0};
    std::atomic<float> mSync{0.0f};
    std::atomic<float> mDecayS{0.0f};
    std::atomic<float> mRoomSize{1.0f};
    std::atomic<float> mDiffusion{1.0f};
    std::atomic<float> mEarlyLevel{1.0f};
    std::atomic<int> mTailAlpha{85};
    std::atomic<float> mModulation{0.0f};
    std::atomic<float> mMix{1.0f};
    std::atomic<float> mMixMode{0.0f};
    std::atomic<bool> mImpulseStale{true};

    std::unique_ptr<Verb> mEngine;
    std::unique_ptr<float[]> mImpulse[2];
    Tap mTaps[2][kMaxTaps] = {};
    int mTapCount[2] = {};

    Meruv::CRect mHandles[kSlotCount];
    int mHovered = -1;
    bool mDragging = false;
    Meruv::CPoint mGainPress;
    float mGainAtPress = 0.0f;
    std::thread::id mMainThread = std::this_thread::get_id();
};

}   // namespace Hallora
