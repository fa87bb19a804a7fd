// The Quietor's scope: the detector signal with the gate's gain over it and the threshold tinted.
#pragma once

#include "CAllInOneRenderer.h"
#include "CView.h"
#include "ParameterChangeListener.h"

namespace Quietor {

class CFXQuietor;

// A scrolling two-trace scope: trace 0 is the detector signal (the side chain when the gate listens
// to it, else the input), trace 1 the gain the gate applies (bottom closed, top open). Waveform
// parts beyond the threshold turn green, and two thin lines show the threshold level.
//
// Threads: copyBuffer on the audio thread (it reaches only the renderer, whose lock keeps it apart
// from draw); everything else on the main thread. parameterChanged may come from the audio thread
// (automation): it only posts a redraw.
class CQuietorDisplay : public Meruv::CView,
                        public Tarsis::ParameterChangeListener,
                        public Meruv::CRenderTarget
{
public:
    static constexpr float kVisibleTimeMs = 2000.0f;

    CQuietorDisplay(const Meruv::CRect& size, CFXQuietor* effect);
    ~CQuietorDisplay() override;
    CQuietorDisplay(const CQuietorDisplay&) = delete;
    CQuietorDisplay& operator=(const CQuietorDisplay&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    void parameterChanged(Tarsis::ParameterProperty* property) override;
    // Tints the rows beyond the threshold, between trace 0 and trace 1.
    void betweenRenderFunction(Meruv::CAllInOneRenderer* renderer) override;

    // Audio thread: the detector's stereo signal and the applied gain of one block.
    void copyBuffer(float** stereo, float* gain, long frames);
    void setVisibleTime(float milliseconds);

    Meruv::CAllInOneRenderer& getRenderer() { return mRenderer; }
    const Meruv::CRect& getScopeRect() const { return mScopeRect; }

private:
    float thresholdValue() const;

    CFXQuietor* mEffect;
    Meruv::CAllInOneRenderer mRenderer;
    Meruv::CRect mScopeRect;
    Tarsis::ParameterProperty* mThreshold = nullptr;
};

}   // namespace Quietor
