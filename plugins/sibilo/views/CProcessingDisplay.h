// The Sibilo's lower display: the reduction curves, the gain-reduction meter and the tinted scope.
#pragma once

#include "CAllInOneRenderer.h"
#include "CTimerObject.h"
#include "CView.h"
#include "Meruv_EQPlot.h"
#include "ParameterChangeListener.h"

namespace Sibilo {

class CFXSibilo;

// The equaliser that does the reduction under its own name.
class CEQPlot : public Meruv::Meruv_EQPlot
{};

// From left to right: the Range curve and the live equaliser curve, a column with the reduction
// meter and the Range scale, and a scrolling scope of the audio with the threshold as two lines;
// every moment of reduction tints the waveform green. Threshold is dragged by either line, Range by
// its curve, Processing Width with the wheel over the curves.
//
// The scope's Y zoom changes only the drawing and the threshold drag; the Threshold parameter's
// own curve stays, so host automation keeps its meaning.
//
// Threads: copyBuffer runs on the audio thread and reaches only the renderer, whose lock keeps it
// apart from draw. Everything else runs on the main thread; parameterChanged may come from the
// audio thread and only posts a redraw (its plot settings wait for the main thread's timer).
class CProcessingDisplay : public Meruv::CView,
                           public Tarsis::ParameterChangeListener,
                           public Meruv::CRenderTarget,
                           public Meruv::CTimerObject
{
public:
    static constexpr float kInitialVisibleMs = 1000.0f;
    static constexpr float kRangeLimitDb = 24.0f;

    CProcessingDisplay(const Meruv::CRect& size, CFXSibilo* effect);
    ~CProcessingDisplay() override;
    CProcessingDisplay(const CProcessingDisplay&) = delete;
    CProcessingDisplay& operator=(const CProcessingDisplay&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool onWheel(const Meruv::CPoint& where, float distance, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* property) override;
    // The 25 ms timer runs while the view is in a frame, whose event loop drives it.
    bool attached(Meruv::CView* parent) override;
    bool removed(Meruv::CView* parent) override;
    // Green where the reduction works, by trace 1 of each column (0 none, 1 full).
    void betweenRenderFunction(Meruv::CAllInOneRenderer* renderer) override;
    // Every 25 ms: the live curve and the meter follow the engine's equaliser gain.
    void onTimer(int32_t elapsedMs) override;

    // Audio thread: the audio shown and the reduction state of one block.
    void copyBuffer(float** audio, float* reduction, long frames);
    void setVisibleScopeTime(float milliseconds);
    void setYZoom(float zoom);
    void setGainReductionPosition(int position);

    float getVisibleScopeTime() const { return mVisibleMs; }
    float getMeterDb() const { return mMeterDb; }
    Meruv::CAllInOneRenderer& getRenderer() { return mRenderer; }
    const Meruv::CRect& getPlotRect() const { return mPlotRect; }
    const Meruv::CRect& getMeterRect() const { return mMeterRect; }
    const Meruv::CRect& getScopeRect() const { return mScopeRect; }
    CEQPlot& getRangePlot() { return mRangePlot; }

private:
    bool hasProperties() const { return mThreshold != nullptr && mWidth != nullptr && mRange != nullptr; }
    void computeLayout();
    void applyPlotSettings();
    void drawCurves(Meruv::CDrawContext* context);
    void drawMeter(Meruv::CDrawContext* context);
    void drawTimeGrid(Meruv::CDrawContext* context);
    void drawLevelGrid(Meruv::CDrawContext* context);
    void drawThreshold(Meruv::CDrawContext* context);
    double rangeDb() const;
    bool nearRangeCurve(const Meruv::CPoint& where) const;
    void updateHover(const Meruv::CPoint& where);
    void showReadout();

    CFXSibilo* mEffect;
    Tarsis::ParameterProperty* mThreshold = nullptr;
    Tarsis::ParameterProperty* mWidth = nullptr;
    Tarsis::ParameterProperty* mRange = nullptr;
    Meruv::CRect mThresholdHandles[2];
    bool mThresholdHovered = false;
    bool mRangeHovered = false;
    enum Drag : int
    {
        kNoDrag,
        kUpperThreshold,
        kLowerThreshold,
        kRangeDrag
    };
    Drag mDrag = kNoDrag;
    Meruv::CPoint mDragStart;
    float mDragStartValue = 0.0f;
    Meruv::CRect mPlotRect, mMeterRect, mScopeAreaRect, mScopeRect;
    double mXA = 0.0, mXB = 0.0;
    int mGainReductionPosition = 100;
    Meruv::CAllInOneRenderer mRenderer;
    float mVisibleMs = kInitialVisibleMs;
    float mYZoom = 1.0f;
    CEQPlot mRangePlot;
    CEQPlot mLivePlot;
    float mEQGainDb = 0.0f;
    float mMeterDb = 0.0f;
};

}   // namespace Sibilo
