// The system page's output limiter row: the release-time dial and a gain-reduction bar.
#pragma once

#include "CView.h"
#include "Meruv_AnimKnob.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

// "Output Limiter" over a "Release Time" label with a small arc dial on the release parameter,
// and a bar that grows from the right end of a 0 to -24 dB scale as the limiter reduces the gain.
// Every press, move and release inside the view goes to the dial. Main thread.
class CLimiterView : public CView
{
public:
    // The dial: an arc track and an arc of the parameter's normalised value, no image.
    class CCircDial : public Meruv_AnimKnob
    {
    public:
        using Meruv_AnimKnob::Meruv_AnimKnob;
        void draw(CDrawContext* context) override;
    };

    static constexpr double kDialStartDegrees = 125.0;
    static constexpr double kDialSweepDegrees = 290.0;
    static constexpr float kScaleDb = 24.0f;

    CLimiterView(const CRect& rect, Tarsis::ParameterProperty* releaseParameter);
    ~CLimiterView() override;
    CLimiterView(const CLimiterView&) = delete;
    CLimiterView& operator=(const CLimiterView&) = delete;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    // Clears the frame's readout.
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    // The dial follows the view into the frame.
    void setFrame(CFrame* frame) override;

    // The shown limiter gain (linear, 1 = no reduction); setting it marks the view dirty.
    float getGain() const { return mGain; }
    void setGain(float gain);

    CCircDial* getDial() const { return mDial; }
    const CRect& getBarRect() const { return mBarRect; }

private:
    Tarsis::ParameterProperty* mReleaseParameter;
    float mGain = 1.0f;
    CRect mTitleRect;
    CRect mBarRect;
    CRect mLabelRect;
    CCircDial* mDial;
};

}   // namespace Meruv
