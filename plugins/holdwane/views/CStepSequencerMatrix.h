// The grid of the step sequencer: up to 64 cells, each with a freeze flag and a reset flag, painted
// with the mouse; the cell that plays is lit.
#pragma once

#include "CView.h"

#include <atomic>
#include <cstdint>

namespace Holdwane {

struct sequencer_info_t;

// Straight resolutions show 64 cells, 16 to a row in beats of 4; triplet resolutions 48, 12 to a
// row in beats of 3. A left press toggles a cell's freeze flag, a right press its reset flag, and a
// drag paints that value over every cell it crosses. The cells beyond the pattern length are dim,
// the offset's first cell is marked green (positive) or red (negative).
//
// The playing step is shown as late as the effect's output is: updateSequencerState pushes the
// current step through a ring as long as the effect's latency (7708 samples at 44.1 kHz).
//
// Threads: drawing and the mouse on the main thread; the flags are written with single atomic
// stores. updateSequencerState runs on the audio thread (inside processing): it alone touches the
// ring, stores the displayed step atomically and asks for a redraw with postDirty().
class CStepSequencerMatrix : public Meruv::CView
{
public:
    static constexpr int kMaxSteps = 64;
    static constexpr int kDelaySamples = 7708;

    // size in the parent's coordinates; the cells start 2 pixels right of and below its corner.
    CStepSequencerMatrix(const Meruv::CRect& size, sequencer_info_t* sequencer);
    ~CStepSequencerMatrix() override;

    // Answers 1 (and redraws) for the sequencer tab's four messages, 0 for any other.
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CStepSequencerMatrix"; }

    // Audio thread, once per processed block with its inner-rate sample count (0: show the
    // current step at once).
    void updateSequencerState(int samples);

    int getDisplayedStep() const { return mDisplayedStep.load(std::memory_order_relaxed); }
    // The cells of the last drawing, in the parent's coordinates; an empty rectangle for a cell that
    // was not drawn.
    Meruv::CRect getStepRect(int step) const;
    int getDrawnStepCount() const { return mDrawnSteps; }
    const char* getStepText(int step) const;

private:
    // The lowest drawn cell holding the point (edges included), or -1.
    int stepAt(const Meruv::CPoint& where) const;
    void paint(int step, bool resetRow);

    sequencer_info_t* mSequencer;
    Meruv::CRect mStepRects[kMaxSteps];
    int mDrawnSteps = 0;
    bool mPainting = false;
    bool mPaintValue = false;
    Meruv::CRect mDrawOrigin;
    char mStepTexts[kMaxSteps][48] = {};
    int* mDelayLine;
    int mDelayWriteIndex = 0;
    std::atomic<int> mDisplayedStep{0};
};

}   // namespace Holdwane
