// The follower page's picture: the detector input and the follower level, with a time grid.
#pragma once

#include "CView.h"

#include <atomic>
#include <memory>

namespace Meruv {
class CAllInOneRenderer;
}

namespace Vocorra {

// A scrolling two-trace picture drawn by the bundle's two-trace scope renderer (gradient filled,
// locked per point): trace 0 the two boosted (and band-passed) detector inputs, trace 1 the level.
// The grid's lines step up through 1, 3, 6, 12, 25, 50, 125, 250, 500 ms and doubling beyond,
// until they lie at least 25 pixels apart; every other line fades in as the spacing grows.
//
// Threads: copyFollowerData on the audio thread (through the renderer's lock, never waiting on the
// drawing for long); everything else on the main thread.
class CVocorraEnvelopeFollowerDisplay : public Meruv::CView
{
public:
    static constexpr double kTraceBottomMargin = 13.0;
    static constexpr double kMinimumSpacing = 25.0;

    explicit CVocorraEnvelopeFollowerDisplay(const Meruv::CRect& rect);
    ~CVocorraEnvelopeFollowerDisplay() override;
    CVocorraEnvelopeFollowerDisplay(const CVocorraEnvelopeFollowerDisplay&) = delete;
    CVocorraEnvelopeFollowerDisplay& operator=(const CVocorraEnvelopeFollowerDisplay&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CVocorraEnvelopeFollowerDisplay"; }

    // Main thread: the time the trace area shows.
    void setVisibleTime(float milliseconds);
    float getVisibleTime() const { return mVisibleTimeMs; }
    // Audio thread: the two detector inputs and the level of frames frames; posts a redraw.
    void copyFollowerData(float** inputs, float* level, long frames);

    Meruv::CAllInOneRenderer* getRenderer() const { return mRenderer.get(); }
    const Meruv::CRect& getTraceRect() const { return mTraceRect; }

    // The grid step for a visible time over width pixels: its length in ms, the spacing of its
    // lines in pixels and the fade of every other line.
    struct GridStep
    {
        float stepMs;
        int spacing;
        float fade;
    };
    static GridStep gridStep(float visibleMs, double width);

private:
    void drawScopeHorizontalGrid(Meruv::CDrawContext* context);

    std::unique_ptr<Meruv::CAllInOneRenderer> mRenderer;
    Meruv::CRect mTraceRect;
    float mVisibleTimeMs = 15000.0f;
};

}   // namespace Vocorra
