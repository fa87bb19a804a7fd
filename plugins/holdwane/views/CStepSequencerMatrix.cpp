// The step sequencer's grid: cells by resolution, length, offset and playing step; painting the
// freeze and reset flags; the delayed playing step.
#include "CStepSequencerMatrix.h"

#include "CDrawContext.h"
#include "CFXHoldwane.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "HoldwaneViewColors.h"
#include "HoldwaneViewGeometry.h"
#include "HoldwaneViewMessages.h"

#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Holdwane {

namespace {

// Cells are 21 pixels square and rows 24 apart, which leaves 3 pixels between rows. stepAt counts
// a cell's edges as inside, so a point belongs to one cell at most only while neighbouring cells
// do not touch.
constexpr double kCellSize = 21.0;
constexpr double kRowPitch = 24.0;
constexpr CColor kNegativeOffsetColour = {237, 28, 36, 255};
constexpr CColor kPositiveOffsetColour = {181, 230, 29, 255};
constexpr CColor kResetOnFrozenColour = {118, 14, 18, 255};
constexpr CColor kResetColour = {237, 28, 36, 255};

// How the cells of a resolution are laid out.
struct GridMode
{
    int steps;   // cells drawn
    int perRow;
    int perBeat;
    double gap;          // after a cell within a beat
    double beatGap;      // after the last cell of a beat
    int labelInterval;   // every this many cells carries a beat number
};

// Picks the layout from the resolution index. Index 5 gives an interval of 128 / 32 = 4, a number
// on every fourth cell; index 0 gives 128, beyond the 64 cells, so only the first one is numbered.
// Triplet index 11 gives 96 / 8 = 12. An index outside 0 to 15 keeps the straight layout with a
// number on every second cell. The cell count must not exceed kMaxSteps, the size of the arrays
// draw fills.
GridMode gridModeOf(int resolution)
{
    GridMode mode{64, 16, 4, 3.0, 7.0, 2};
    if (resolution >= 0 && resolution < 8) {
        mode.labelInterval = int(std::trunc(128.0 / std::pow(2.0, resolution)));
    } else if (resolution >= 8 && resolution <= 15) {
        mode = GridMode{48, 12, 3, 12.0, 17.0, int(std::trunc(96.0 / std::pow(2.0, resolution - 8)))};
    }
    // Index 15 gives 96 / 128, cut to 0, and draw divides by this number.
    if (mode.labelInterval == 0)
        mode.labelInterval = 1;
    return mode;
}

// Scales the alpha alone and cuts the fraction: 255 at weight 0.5 becomes 127.
CColor weighted(CColor colour, float weight)
{
    colour.alpha = uint8_t(float(colour.alpha) * weight);
    return colour;
}

}   // namespace

// The sequencer is used but not owned; the ring is owned and freed in the destructor. It starts
// filled with zeros, so until 7708 samples have passed through it the step coming out is 0.
CStepSequencerMatrix::CStepSequencerMatrix(const CRect& size, sequencer_info_t* sequencer)
    : CView(size), mSequencer(sequencer), mDrawOrigin(CRect(size).offset(2.0, 2.0)),
      mDelayLine(new int[kDelaySamples]())
{}

CStepSequencerMatrix::~CStepSequencerMatrix()
{
    delete[] mDelayLine;
}

int64_t CStepSequencerMatrix::notify(CBaseObject*, const char* message)
{
    if (message == kNotifyLengthChanged || message == kNotifyOffsetChanged ||
        message == kNotifyOnOffChanged || message == kNotifyResolutionChanged) {
        // The message carries no value; the next draw reads the settings from the sequencer again.
        setDirty(true);
        return 1;
    }
    return 0;
}

CRect CStepSequencerMatrix::getStepRect(int step) const
{
    return step >= 0 && step < mDrawnSteps ? mStepRects[step] : CRect();
}

const char* CStepSequencerMatrix::getStepText(int step) const
{
    return step >= 0 && step < kMaxSteps ? mStepTexts[step] : "";
}

void CStepSequencerMatrix::draw(CDrawContext* context)
{
    // Cleared ahead of the early return, so a grid without a sequencer does not stay dirty.
    setDirty(false);
    if (context == nullptr || mSequencer == nullptr)
        return;
    const GridMode mode = gridModeOf(mSequencer->resolutionIndex.load(std::memory_order_relaxed));
    const int length = mSequencer->stepCount.load(std::memory_order_relaxed);
    const int playing = getDisplayedStep();
    const bool enabled = mSequencer->enabled.load(std::memory_order_relaxed) != 0;

    // The first cell of the offset pattern.
    int marked = int(std::trunc(-mSequencer->offset.load(std::memory_order_relaxed) * float(length)));
    CColor markColour = kPositiveOffsetColour;
    // The marked cell is minus offset times length, cut to a whole number. At length 16 an offset
    // of -0.25 gives cell 4, while 0.25 gives -4 and wraps to 12. A result of 0 leaves the grid
    // without a mark.
    if (marked < 0) {
        marked += length;
        markColour = kNegativeOffsetColour;
    }
    const bool hasMark = marked != 0;

    const double left = std::trunc(mDrawOrigin.left);
    double x = left;
    double y = std::trunc(mDrawOrigin.top);
    int bar = 1;
    int beat = 1;
    for (int i = 0; i < mode.steps; ++i) {
        // The order decides: a cell past the length is dimmed first, and the playing step then
        // overrides either weight. Only the playing cell reaches the 0.9 that makes it strong.
        float weight = 0.5f;
        if (i >= length)
            weight = 0.15f;
        if (i == playing && enabled)
            weight = 1.0f;
        const bool strong = weight >= 0.9f;

        char label[16] = {};
        // Bar and beat count numbered cells, not all cells, and four of them make a bar. With an
        // interval of 4, cell 0 is labelled 1 and reads "Bar 1, Step 1/4"; cell 16 is labelled 5
        // and reads "Bar 2, Step 1/4".
        if (i % mode.labelInterval == 0) {
            std::snprintf(label, sizeof(label), "%i", i / mode.labelInterval + 1);
            std::snprintf(mStepTexts[i], sizeof(mStepTexts[i]), "Bar %i, Step %i/4", bar, beat);
            if (++beat == 5) {
                beat = 1;
                ++bar;
            }
        } else {
            // The texts outlive the drawing for the mouse readout, so one left from another
            // resolution has to be wiped.
            mStepTexts[i][0] = 0;
        }

        const bool markedCell = hasMark && i == marked && i >= 1;
        const CColor colour = weighted(markedCell ? markColour : kDisplayColor5, weight);
        const CRect cell(x, y, x + kCellSize, y + kCellSize);
        context->setLineWidth(strong ? 2.0 : 1.0);
        context->setFrameColor(colour);
        context->drawRoundRect(snapped(cell), 2.0f, kDrawStroked);

        const bool frozen = mSequencer->freezeSteps[i].load(std::memory_order_relaxed) != 0;
        const bool resets = mSequencer->resetSteps[i].load(std::memory_order_relaxed) != 0;
        // Only the alpha of this colour is used, to give the "R" the same weight as its cell.
        const CColor faded = {0, 0, 0, uint8_t(weight * 255.0f)};
        if (frozen) {
            // The playing cell's frame is 2 wide instead of 1, so its filling starts further in:
            // 16 pixels across rather than 18.
            const double in = strong ? 2.5 : 1.5;
            context->setFillColor(colour);
            context->drawRoundRect(CRect(cell.left + in, cell.top + in, cell.right - in, cell.bottom - in),
                                   2.0f, kDrawFilled);
            // The "R" takes the place of the beat number when a cell has both; the number's text
            // still reaches the readout.
            if (resets) {
                context->setFont(kNormalFont, 14.0, 1);
                CColor text = kResetOnFrozenColour;
                text.alpha = faded.alpha;
                context->setFontColor(markedCell ? kDisplayTextColorBlue : text);
                context->drawString("R", cell, true, kCenterText);
            } else if (label[0] != 0) {
                context->setFont(kNormalFont, 10.0, 0);
                context->setFontColor(kDarkBlue);
                context->drawString(label, cell, true, kCenterText);
            }
        } else if (resets) {
            context->setFont(kNormalFont, 14.0, 1);
            CColor text = kResetColour;
            text.alpha = faded.alpha;
            context->setFontColor(text);
            context->drawString("R", cell, true, kCenterText);
        } else if (label[0] != 0) {
            context->setFont(kNormalFont, 10.0, 0);
            context->setFontColor(weighted(kDisplayColor5, weight));
            context->drawString(label, cell, true, kCenterText);
        }
        // Kept for stepAt, so the mouse hits the cells where they were last drawn, even if the
        // resolution has changed since.
        mStepRects[i] = cell;

        const bool lastOfRow = (i + 1) % mode.perRow == 0;
        if (lastOfRow) {
            y += kRowPitch;
            x = left;
        } else {
            // In a straight row the cells start at 0, 24, 48 and 72, and the next beat at 72 + 21
            // + 7 = 100. In a triplet row they start at 0, 33 and 66, and the next beat at 104.
            x += kCellSize + ((i + 1) % mode.perBeat == 0 ? mode.beatGap : mode.gap);
        }
    }
    mDrawnSteps = mode.steps;
}

int CStepSequencerMatrix::stepAt(const CPoint& where) const
{
    for (int i = 0; i < mDrawnSteps; ++i) {
        const CRect& r = mStepRects[i];
        if (where.x >= r.left && where.x <= r.right && where.y >= r.top && where.y <= r.bottom)
            return i;
    }
    return -1;
}

// The step must come from stepAt and the sequencer must not be null; both callers check this
// first, since the flag is indexed without a test here.
void CStepSequencerMatrix::paint(int step, bool resetRow)
{
    std::atomic<int32_t>& flag = resetRow ? mSequencer->resetSteps[step] : mSequencer->freezeSteps[step];
    flag.store(mPaintValue ? 1 : 0, std::memory_order_relaxed);
    setDirty(true);
}

int64_t CStepSequencerMatrix::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (mSequencer == nullptr)
        return kMouseDownNoTarget;
    const int step = stepAt(where);
    const bool left = (buttons & kLButton) != 0;
    const bool right = (buttons & kRButton) != 0;
    if (step < 0 || (!left && !right))
        return kMouseDownNoTarget;
    // The first cell settles the value for the whole drag: pressing a clear flag sets every cell
    // painted afterwards, pressing a set one clears them. With both buttons down the left one
    // wins.
    const std::atomic<int32_t>& flag = left ? mSequencer->freezeSteps[step] : mSequencer->resetSteps[step];
    mPaintValue = flag.load(std::memory_order_relaxed) == 0;
    mPainting = true;
    paint(step, !left);
    return kMouseDownCaptured;
}

int64_t CStepSequencerMatrix::onMouseMoved(const CPoint& where, int64_t buttons)
{
    const int step = stepAt(where);
    if (mFrame != nullptr) {
        mFrame->setDataReadOutText("");
        if (step >= 0)
            mFrame->setDataReadOutText(mStepTexts[step]);
    }
    const bool left = (buttons & kLButton) != 0;
    const bool right = (buttons & kRButton) != 0;
    if (!mPainting || mSequencer == nullptr || (!left && !right))
        return kMouseDownNoTarget;
    // A gap between cells paints nothing but keeps the drag going.
    if (step >= 0)
        paint(step, !left);
    return kMouseDownCaptured;
}

int64_t CStepSequencerMatrix::onMouseUp(const CPoint&, int64_t)
{
    mPainting = false;
    return kMouseDownNoTarget;
}

void CStepSequencerMatrix::updateSequencerState(int samples)
{
    if (mSequencer == nullptr)
        return;
    const int current = mSequencer->currentStep.load(std::memory_order_relaxed);
    int shown = current;
    // Each slot is read before it is overwritten, so a step comes out exactly kDelaySamples pushes
    // after it went in. In blocks of 512, a new step shows in the 16th block, the first to pass
    // 7708 samples. With 0 samples the ring stays as it is and the current step is shown.
    for (int n = 0; n < samples; ++n) {
        shown = mDelayLine[mDelayWriteIndex];
        mDelayLine[mDelayWriteIndex] = current;
        if (++mDelayWriteIndex == kDelaySamples)
            mDelayWriteIndex = 0;
    }
    mDisplayedStep.store(shown, std::memory_order_relaxed);
    postDirty();
}

}   // namespace Holdwane
