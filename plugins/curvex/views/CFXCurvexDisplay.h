// The Curvex panel: the two transfer curves, the shape actions, smoothing, noise floor, post gain,
// the curve link with its animated layout, the zoom knob and the scope.
#pragma once

#include "CAnimator.h"
#include "CControlListener.h"
#include "CViewContainer.h"
#include "ParameterChangeListener.h"
#include "ParameterProperty.h"

#include <atomic>
#include <thread>

namespace Curvex {

class CFXCurvex;
class CFXCurvexButton;
class CFXCurvexDial;
class CFXCurvexEnvelopeDisplay;
class CFXCurvexLabel;
class CFXCurvexMiniDial;
class CFXCurvexScopeDisplay;

// Linking the curves widens the positive curve over the panel, fades the negative side's controls
// out and slides the rest into a right-hand column (one animator, 21 animations, 250 ms). A state
// load applies the layout at once (setAllAnimatorValues). "ZOOM" is a view setting of the panel,
// never registered with the effect.
//
// Threads: main thread, except setScopeDirty (audio thread), which only posts the scope's redraw,
// and parameterChanged, which off the main thread only records the change and posts a redraw; the
// idle tick applies it. A "LinkCurves" change that did not come from the link button (automation,
// a host edit) moves the layout to match at the next idle tick, without animation.
class CFXCurvexDisplay : public Meruv::CViewContainer,
                         public Meruv::CControlListener,
                         public Tarsis::ParameterChangeListener,
                         public CAnimationClient
{
public:
    static constexpr float kAnimationMs = 250.0f;
    static constexpr float kAnimationCurve = -1.5f;

    CFXCurvexDisplay(const Meruv::CRect& size, CFXCurvex* effect, Meruv::CFrame* frame);
    ~CFXCurvexDisplay() override;

    void valueChanged(Meruv::CControl* control) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void ani_onAnimationProgress(CAnimator*) override { setDirty(true); }
    void ani_onAnimationEnd(CAnimator*) override { setDirty(true); }

    // Main thread: also applies what parameter changes from other threads left pending.
    void setDirty(bool flag = true) override;

    void refreshEnvelopeDisplays();
    void setScopeDirty();
    void setAllAnimatorValues(bool linked);

    // Scope window for a zoom value: (1 - v) x 7450 + 50 ms.
    static float visibleTimeForZoom(float zoom) { return (1.0f - zoom) * 7450.0f + 50.0f; }

    CAnimator& getAnimator() { return mAnimator; }
    Tarsis::ParameterProperty* getZoomProperty() { return &mZoom; }
    CFXCurvexEnvelopeDisplay* getCurveView(int side) const
    {
        return side == 0 ? mPositiveCurve : mNegativeCurve;
    }
    CFXCurvexScopeDisplay* getScope() const { return mScope; }
    // The child with this tag ('RESP', 'LINK', 'ZOOM' ...), null when none.
    Meruv::CView* findTagged(long tag) const;
    CFXCurvexDial* getNegativeSmoothDial() const { return mSmoothNegative; }
    CFXCurvexDial* getNegativeNoiseDial() const { return mNoiseNegative; }

private:
    void prepareControls();
    void prepareAnimator();
    void refreshAfterShapeAction();
    Tarsis::ParameterProperty* parameter(int row) const;
    void updateOverlays(int which);
    void applyPending();

    enum Pending : int
    {
        kPendingSmooth = 1,
        kPendingNoise = 2,
        kPendingLink = 4
    };

    CFXCurvex* mEffect;
    CAnimator mAnimator;
    Tarsis::ParameterProperty mZoom;
    Tarsis::ParameterProperty* mListened[9] = {};
    std::thread::id mOwnerThread;
    std::atomic<int> mPending{0};

    CFXCurvexEnvelopeDisplay* mPositiveCurve = nullptr;
    CFXCurvexEnvelopeDisplay* mNegativeCurve = nullptr;
    CFXCurvexButton* mResetPositive = nullptr;
    CFXCurvexButton* mResetNegative = nullptr;
    CFXCurvexButton* mLink = nullptr;
    CFXCurvexButton* mSmoothLink = nullptr;
    CFXCurvexButton* mInvertPositive = nullptr;
    CFXCurvexButton* mInvertNegative = nullptr;
    CFXCurvexButton* mCopyPositive = nullptr;
    CFXCurvexButton* mCopyNegative = nullptr;
    CFXCurvexButton* mNoiseLink = nullptr;
    CFXCurvexLabel* mPostGainLabel = nullptr;
    CFXCurvexLabel* mSmoothLabel = nullptr;
    CFXCurvexLabel* mCopyLabel = nullptr;
    CFXCurvexLabel* mNoiseLabel = nullptr;
    CFXCurvexDial* mPostGain = nullptr;
    CFXCurvexDial* mSmoothPositive = nullptr;
    CFXCurvexDial* mSmoothNegative = nullptr;
    CFXCurvexDial* mNoisePositive = nullptr;
    CFXCurvexDial* mNoiseNegative = nullptr;
    CFXCurvexMiniDial* mZoomKnob = nullptr;
    CFXCurvexScopeDisplay* mScope = nullptr;
};

}   // namespace Curvex
