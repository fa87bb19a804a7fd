// The Punchform's band display: each band's signal with its attack and sustain envelopes, scrolling.
#pragma once

#include "CNewScopeRenderer.h"
#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>

namespace Punchform {
class CFXPunchform;
}

namespace Meruv {

// Two seconds of each band as a scope: the band's signal (both channels combined) and, over it, the
// attack envelope x attack boost in red and the sustain envelope x sustain boost in green. With the
// split at 22050 Hz or above the plug-in runs as one band and band 1's scope fills the view;
// otherwise band 1's scope is the upper half (one pixel taller) and band 2's the lower half.
//
// Threads: drawn on the main thread. The data come through the effect's scope data providers,
// which the renderers only try-lock. copy_envelope_data runs on the audio thread and only raises a
// redraw request that the editor's idle tick takes. SplitFreq may notify on any thread: the view
// stores the value atomically and posts a redraw.
class CPunchformDisplay : public CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr float kOneBandSplitHz = 22050.0f;

    CPunchformDisplay(const CRect& size, Tarsis::ParameterProperty* splitFreq,
                      Punchform::CFXPunchform* effect);
    ~CPunchformDisplay() override;
    CPunchformDisplay(const CPunchformDisplay&) = delete;
    CPunchformDisplay& operator=(const CPunchformDisplay&) = delete;

    void draw(CDrawContext* context) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Audio thread: a block reached the providers.
    void copy_envelope_data(float** channels, int frames);
    // Main thread: whether a redraw was requested since the last call (and clears the request).
    bool takeRedrawRequest() { return mRedrawRequest.exchange(false, std::memory_order_acq_rel); }

    // 1 or 2, from the latest split frequency.
    int getVisibleScopes() const;
    // Scope 0 (band 1) or 1 (band 2), in the view's coordinates of its parent.
    CRect getScopeRect(int scope) const;
    CNewScopeRenderer& getRenderer(int scope) { return mRenderers[scope == 1 ? 1 : 0]; }

private:
    Tarsis::ParameterProperty* mSplitFreq;
    std::atomic<float> mSplitHz;
    std::atomic<bool> mRedrawRequest{false};
    CNewScopeRenderer mRenderers[2];
};

}   // namespace Meruv
