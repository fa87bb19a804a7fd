// The strip at the bottom of the Curvex panel: the output's min/max band over the zoomed window.
#pragma once

#include "CMultiLayerScopeDataProvider.h"
#include "CNewScopeRenderer.h"
#include "CView.h"

namespace Curvex {

// Draws a frame, a millisecond grid with labels in the 12-pixel strip below the scope, and hands the
// band to the multi-layer scope renderer, which reads the effect's scope data provider.
// Threads: main thread. The provider is fed on the audio thread; the renderer only try-locks it.
class CFXCurvexScopeDisplay : public Meruv::CView
{
public:
    static constexpr double kLabelStrip = 12.0;

    // The grid step for a visible time over a width: the first of 1, 3, 6, 12, 25, 50, 125, 250,
    // 500 ms (then doubling) whose lines lie at least 25 pixels apart; fade is how far the odd lines
    // have faded in (0..1).
    struct GridStep
    {
        float step;
        float fade;
    };
    static GridStep gridStep(double width, float visibleMs);

    // provider: not owned, may be null (then only the frame and the grid are drawn).
    CFXCurvexScopeDisplay(const Meruv::CRect& size, Meruv::CMultiLayerScopeDataProvider* provider);

    void draw(Meruv::CDrawContext* context) override;
    void setVisibleTime(float ms);
    float getVisibleTime() const { return mVisibleTime; }
    const Meruv::CRect& getScopeRect() const { return mScopeRect; }
    Meruv::CNewScopeRenderer& getRenderer() { return mRenderer; }

private:
    Meruv::CMultiLayerScopeDataProvider* mProvider;
    Meruv::CNewScopeRenderer mRenderer;
    Meruv::CRect mScopeRect;
    float mVisibleTime = 100.0f;
};

}   // namespace Curvex
