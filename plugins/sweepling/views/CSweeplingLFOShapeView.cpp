// CSweeplingLFOShapeView: the waveform drawing and the phase drag.
#include "CSweeplingLFOShapeView.h"

#include "CDrawContext.h"
#include "CDrawPath.h"
#include "CFXSweepling.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "SweeplingDivisions.h"
#include "SweeplingDrawing.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Sweepling {

namespace {

// Shape numbers the random generator draws, and the generator's shapes for them.
constexpr int kRandomSquareShape = 23;
constexpr int kRandomSquareTriangleShape = 25;
// Phase change per pixel of drag at full speed: about 148 pixels cross the whole range.
constexpr float kPixelsPerPhase = 0.00675f;
constexpr float kSlowSpeed = 0.15f;
constexpr float kSwing = 0.925f;

}   // namespace

// Without an effect or rows the view stays unbound: the rows keep -1, the properties stay null,
// and it draws its default shape.
CSweeplingLFOShapeView::CSweeplingLFOShapeView(const CRect& rect, CFXSweepling* effect, const int* rows)
    : CView(rect), mEffect(effect)
{
    if (effect == nullptr || rows == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // The row is stored before the listener is registered, because parameterChanged compares
        // IDs with mRows and could not match a notification for a row not yet stored.
        mRows[i] = rows[i];
        mProperties[i] = effect->getParameterProperty(rows[i]);
        if (mProperties[i] != nullptr) {
            mProperties[i]->AddListener(this, true);
        }
    }
}

// The parameters hold a pointer to this view, so each registration has to be withdrawn before the
// view goes away.
CSweeplingLFOShapeView::~CSweeplingLFOShapeView()
{
    for (Tarsis::ParameterProperty* property : mProperties) {
        if (property != nullptr) {
            property->ForgetListener(this);
        }
    }
}

void CSweeplingLFOShapeView::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr) {
        return;
    }
    const int64_t id = parameter->getNumericID();
    const float value = parameter->getCurrentValue();
    if (id == mRows[kShapeRow]) {
        // The parameter holds a position in the list, not a shape number; the table translates it
        // into the number the generators and the random test in draw use.
        mShapeId = g_lfo_shapes[listPosition(value, kLFOShapeListCount)];
    } else if (id == mRows[kPhaseRow]) {
        mPhase = value;
    } else if (id == mRows[kOffsetRow]) {
        mOffset = value;
    }
    postDirty();
}

void CSweeplingLFOShapeView::draw(CDrawContext* context)
{
    const CRect& r = mSize;
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor3);
    context->drawRoundRect(CRect(std::floor(r.left + 1.0) + 0.5, std::floor(r.top) + 0.5,
                                 std::floor(r.right) - 0.5, std::floor(r.bottom) - 0.5),
                           kCornerRadius, kDrawStroked);
    const float halfHeight = float(r.bottom - r.top) * 0.5f;
    const float width = float(r.right - r.left);

    CRect saved;
    context->getClipRect(saved);
    // Narrows the caller's clip instead of replacing it, so a partial redraw stays inside its
    // area. The 1 px inset keeps the curve off the left, top and right of the frame.
    CRect clip(r);
    clip.bound(saved);
    clip = CRect(clip.left + 1.0, clip.top + 1.0, clip.right - 1.0, clip.bottom);
    context->setClipRect(clip);

    const double centreY = clip.top + double(int(halfHeight - 1.0f)) + 0.5;
    context->line(clip.left, centreY, clip.right, centreY);

    context->setLineWidth(2.0);
    context->setFrameColor(kDisplayColor5);
    mTableLfo.setShape(mShapeId);
    // With the width as sample rate and a frequency of 1, one sample per pixel makes exactly one
    // cycle: a view 200 wide takes 200 samples.
    mTableLfo.setSampleRate(width);
    mTableLfo.setFrequency(1.0);
    mTableLfo.setStartPhase(mPhase);
    mTableLfo.reset(0.0);
    mDrawLfo.setSampleRate(width);
    mDrawLfo.setFrequency(1.0);
    mDrawLfo.setStartOffset(0.0f);

    mDrewRandom = mShapeId == kRandomSquareShape || mShapeId == kRandomSquareTriangleShape;
    if (mDrewRandom) {
        mDrawLfo.setShape(mShapeId == kRandomSquareShape ? DSP::Generators::LFO::kRandomSquare
                                                         : DSP::Generators::LFO::kRandomSquareToRamp);
        mDrawLfo.init();
    }

    CColor faint = kDisplayColor3;
    faint.alpha = uint8_t(int(120 * 0.1));
    CDrawPath path(context);
    path.setFillColorLinearGradient(CPoint(r.left, r.top), CPoint(r.left, r.bottom), kDisplayColor3, faint,
                                    kDisplayColor3);
    const float baseline = float(r.top) + halfHeight;
    // Shrinking by the size of the shift keeps a curve of -1..1 within bounds. An offset of 0.5
    // gives scale 0.75 and shift 0.25, so the curve runs from -0.5 to 1.
    const float scale = 1.0f - std::fabs(0.5f * mOffset);
    const float shift = 0.5f * mOffset;
    // The path starts and ends 5 px outside the view on the centre line, so the clip hides the
    // stroked edges that lead down to it.
    path.moveTo(float(r.left) - 5.0f, baseline);
    for (int i = 0; float(i) < width; ++i) {
        // Each call advances the generator by one sample, so it must run exactly once per pixel
        // column and in order.
        const float s = mDrewRandom ? mDrawLfo.getSample_float() : mTableLfo.process(1);
        // Subtracted because y grows downwards: positive samples rise above the baseline.
        path.lineTo(float(r.left) + float(i), baseline - ((s * scale + shift) * kSwing) * halfHeight);
    }
    path.lineTo(float(r.left) + width + 5.0f, baseline);
    path.finish(kDrawFilledAndStroked, false);
    // The context is shared with other views, so the caller's clip has to come back before
    // returning.
    context->setClipRect(saved);
    setDirty(false);
}

// Opens the edit gesture and records the start point and phase from which onMouseMoved computes
// every later value. Without a phase parameter the drag still runs but changes nothing.
int64_t CSweeplingLFOShapeView::onMouseDown(const CPoint& where, int64_t buttons)
{
    mDragStartX = where.x;
    mDragging = true;
    mDragStartValue = 0.0f;
    Tarsis::ParameterProperty* phase = mProperties[kPhaseRow];
    if (phase != nullptr) {
        if (mFrame != nullptr) {
            mFrame->beginEdit(phase);
        }
        mDragStartValue = phase->getCurrentValue_normalized();
    }
    mSpeed = (buttons & kLButton) != 0 ? 1.0f : kSlowSpeed;
    return kMouseDownCaptured;
}

int64_t CSweeplingLFOShapeView::onMouseMoved(const CPoint& where, int64_t)
{
    setViewCursor(this, kCursorHSize);
    if (mDragging) {
        // Measured from the press and not from the last move, so rounding does not add up. Moving
        // 100 px left raises the phase by 0.675, or by about 0.101 at the slow speed.
        float b = mDragStartValue + float(mDragStartX - where.x) * kPixelsPerPhase * mSpeed;
        // Clamps to 0..1; written this way round, a NaN also ends up as 0.
        b = b > 0.0f ? std::min(b, 1.0f) : 0.0f;
        if (Tarsis::ParameterProperty* phase = mProperties[kPhaseRow]) {
            // The parameter takes the value before performEdit, which is handed only the parameter
            // and no value.
            phase->setValue_Normalized(b);
            if (mFrame != nullptr) {
                mFrame->performEdit(phase);
            }
        }
    }
    return kMouseDownCaptured;
}

int64_t CSweeplingLFOShapeView::onMouseUp(const CPoint&, int64_t)
{
    // Closes the gesture under the same two conditions that opened it in onMouseDown: a phase
    // parameter and a frame.
    if (Tarsis::ParameterProperty* phase = mProperties[kPhaseRow]; phase != nullptr && mFrame != nullptr) {
        mFrame->endEdit(phase);
    }
    mDragging = false;
    return kMouseDownCaptured;
}

}   // namespace Sweepling
