// One cycle of an LFO's waveform with its phase and offset; dragging it moves the phase.
#pragma once

#include "CView.h"
#include "ClibFXLFO.h"
#include "LFO.h"
#include "ParameterChangeListener.h"

namespace Sweepling {

class CFXSweepling;

// Follows the LFO's shape, phase and offset parameters and draws the curve the LFO plays: one cycle
// across the width from the phase, shifted by half the offset and shrunk so that it stays within
// 92.5 % of the half-height. The random shapes are drawn by a generator restarted on every redraw,
// so the picture stays still. A horizontal drag edits the phase inside one gesture (to the left
// raises it; slower with any button but the left).
//
// Threads: main thread. The parameters are not automatable, so their notifications come from the
// main thread too; any other thread only posts a redraw.
class CSweeplingLFOShapeView : public Meruv::CView, public Tarsis::ParameterChangeListener
{
public:
    enum Row : int
    {
        kShapeRow,
        kPhaseRow,
        kOffsetRow
    };

    // rows: {shape, phase, offset} row numbers of the effect; both may be null.
    CSweeplingLFOShapeView(const Meruv::CRect& rect, CFXSweepling* effect, const int* rows);
    ~CSweeplingLFOShapeView() override;
    CSweeplingLFOShapeView(const CSweeplingLFOShapeView&) = delete;
    CSweeplingLFOShapeView& operator=(const CSweeplingLFOShapeView&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    int getShapeId() const { return mShapeId; }
    float getPhase() const { return mPhase; }
    float getOffset() const { return mOffset; }
    // Which generator the last drawing used: true for the random shapes' generator.
    bool drewWithRandomGenerator() const { return mDrewRandom; }

private:
    CFXSweepling* mEffect;
    int mRows[3] = {-1, -1, -1};
    Tarsis::ParameterProperty* mProperties[3] = {nullptr, nullptr, nullptr};
    DSP::Generators::LFO mDrawLfo;
    libFX::ClibFXLFO mTableLfo;
    int mShapeId = 3;
    float mPhase = 0.0f;
    float mOffset = 0.0f;
    bool mDragging = false;
    double mDragStartX = 0.0;
    float mSpeed = 1.0f;
    float mDragStartValue = 0.0f;
    bool mDrewRandom = false;
};

}   // namespace Sweepling
