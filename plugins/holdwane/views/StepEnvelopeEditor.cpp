// The step envelope editor: layout of the bars, their drawing by value mode, painting with the
// mouse and the level readout.
#include "StepEnvelopeEditor.h"

#include "AggColor.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "HoldwaneViewMessages.h"
#include "MouseEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Meruv;

namespace Holdwane {

namespace {

// A value as the bars show it: within the mode's range, a value that is not a number as 0.
float shownValue(float value, int mode)
{
    // std::clamp would hand a NaN back unchanged, since its comparisons are all false, and the NaN
    // would end up in the bar's coordinates.
    if (std::isnan(value))
        return 0.0f;
    return mode == libFX::StepEnvelope::kBipolar ? std::clamp(value, -1.0f, 1.0f)
                                                 : std::clamp(value, 0.0f, 1.0f);
}

CColor tenthAlpha(CColor colour)
{
    // The product is truncated: an alpha of 255 becomes 25.
    colour.alpha = uint8_t(float(colour.alpha) * 0.1f);
    return colour;
}

}   // namespace

StepEnvelopeEditor::StepEnvelopeEditor(const CRect& size, CFrame* frame) : CView(size), mDrawingRect(size)
{
    if (frame != nullptr)
        setFrame(frame);
}

// The copy shares the envelope pointer but gets a lock of its own and no current step, so it does
// not join a drag in progress. The playing position is loaded explicitly because an atomic cannot
// be copied.
StepEnvelopeEditor::StepEnvelopeEditor(const StepEnvelopeEditor& other)
    : CView(other), mEnvelope(other.mEnvelope), mDrawingRect(other.mDrawingRect), mStepRect(other.mStepRect),
      mStepPitch(other.mStepPitch), mGap(other.mGap), mGridRectX(other.mGridRectX),
      mGridRectY(other.mGridRectY), mPlayingPosition(other.getPlayingPosition())
{}

StepEnvelopeEditor::~StepEnvelopeEditor() = default;

bool StepEnvelopeEditor::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "StepEnvelopeEditor") == 0 || CView::isTypeOf(name));
}

CView* StepEnvelopeEditor::newCopy() const
{
    return new StepEnvelopeEditor(*this);
}

void StepEnvelopeEditor::setStepEnvelope(libFX::StepEnvelope* envelope)
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    mEnvelope = envelope;
    if (envelope != nullptr) {
        update_draw_data();
        setDirty(true);
    }
}

int64_t StepEnvelopeEditor::notify(CBaseObject* sender, const char* message)
{
    if (message == kNotifyPatternChanged) {
        // Passing the same envelope again runs the layout under the lock and marks the view dirty.
        setStepEnvelope(mEnvelope);
        return 0;
    }
    return CView::notify(sender, message);
}

int StepEnvelopeEditor::activeSteps() const
{
    if (mEnvelope == nullptr)
        return 0;
    // The upper bound is raised to at least 1 because std::clamp needs its low limit not to exceed
    // its high one. A step count of 0 gives 1; only a null envelope gives 0.
    return int(std::clamp(mEnvelope->getStepCount(), 1u, std::max(1u, mEnvelope->getCapacity())));
}

void StepEnvelopeEditor::update_draw_data()
{
    // At least 1, so that the division holds without an envelope. For 16 steps in 318 pixels the
    // 15 gaps take 30, each bar is 18 wide and the pitch is 20.
    const int count = std::max(1, activeSteps());
    const float width = (float(mDrawingRect.width()) - float(count - 1) * mGap) / float(count);
    mStepRect = CRect(mDrawingRect.left, mDrawingRect.top, mDrawingRect.left + width, mDrawingRect.bottom);
    mStepPitch = width + mGap;
}

void StepEnvelopeEditor::updateEnvelopeState(int)
{
    const libFX::StepEnvelope* envelope = mEnvelope;
    // -1 stands for no playing step; draw then lights no bar.
    mPlayingPosition.store(envelope != nullptr ? float(envelope->getCurrentPosition()) : -1.0f,
                           std::memory_order_relaxed);
}

void StepEnvelopeEditor::draw(CDrawContext* context)
{
    setDirty(false);
    if (context == nullptr)
        return;
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (mEnvelope == nullptr)
        return;
    // Laid out again on each draw, so a step count that changed without a notification still gets
    // matching bars.
    update_draw_data();
    drawGridX(context, mGridRectX);
    drawGridY(context, mGridRectY);
    context->setLineWidth(0.5);
    const int count = activeSteps();
    const float playing = getPlayingPosition();
    const int playingStep = playing >= 0.0f ? int(std::trunc(playing)) : -1;
    const step_t* steps = mEnvelope->getSteps();
    for (int i = 0; i < count; ++i) {
        CRect r = mStepRect;
        // Each bar is placed from the first one rather than from its neighbour, so rounding does
        // not pile up along the row. With a pitch of 20, step 3 lies 60 pixels to the right.
        r.offset(double(float(i) * mStepPitch), 0.0);
        const bool lit = i == playingStep;
        drawStepBackground(context, r, lit);
        drawStep(context, r, lit, steps[i]);
    }
}

void StepEnvelopeEditor::drawStepBackground(CDrawContext* context, const CRect& rect, bool playing)
{
    context->setFillColor(playing ? kDisplayColor2 : kDisplayColor1);
    context->drawRoundRect(rect, 2.0f, kDrawFilled);
}

void StepEnvelopeEditor::drawStep(CDrawContext* context, const CRect& rect, bool playing, const step_t& step)
{
    const CColor strong = playing ? kDisplayColor4 : kDisplayColor3;
    const CColor faint = tenthAlpha(strong);
    const int mode = mEnvelope->getValueMode();
    const float value = shownValue(libFX::StepEnvelope::loadValue(step), mode);
    const double height = rect.height();
    wuRzAGG* renderer = context->getAGGRenderer();
    if (renderer == nullptr)
        return;
    // The gradient's coordinates get the context's offset added here, while the bar goes to
    // drawRoundRect without it.
    const CPoint offset = context->getOffset();
    const double top = rect.top + offset.y;
    const double bottom = rect.bottom + offset.y;
    const double x = rect.left + offset.x;

    CRect bar = rect;
    if (mode == libFX::StepEnvelope::kBipolar) {
        const double centre = (rect.top + rect.bottom) / 2.0;
        // In a rectangle from 0 to 100 the centre is 50: a value of 0.5 fills 25 to 50, and -0.5
        // fills 50 to 75. The min and max below keep top above bottom for either sign.
        const double end = centre - double(value) * height / 2.0;
        bar.top = std::min(centre, end);
        bar.bottom = std::max(centre, end);
        // In all three modes the gradient spans the whole step rectangle, not the bar, so a given
        // height has the same colour whatever the value. It must be set before drawRoundRect,
        // which fills with the renderer's paint.
        renderer->fillLinearGradient(x, top, x, bottom, aggColorFromCColor(strong), aggColorFromCColor(faint),
                                     aggColorFromCColor(strong));
    } else if (mode == libFX::StepEnvelope::kUnipolarReversed) {
        bar.bottom = rect.top + double(value) * height;
        renderer->fillLinearGradient(x, top, x, bottom, aggColorFromCColor(faint), aggColorFromCColor(strong),
                                     1.0);
    } else {
        bar.top = rect.bottom - double(value) * height;
        renderer->fillLinearGradient(x, top, x, bottom, aggColorFromCColor(strong), aggColorFromCColor(faint),
                                     1.0);
    }
    context->setFrameColor(kDisplayColor5);
    context->drawRoundRect(bar, 4.0f, kDrawWithRendererPaint);
}

void StepEnvelopeEditor::updateReadout(const step_t* step)
{
    if (mFrame == nullptr)
        return;
    if (step == nullptr) {
        mFrame->setDataReadOutText("");
        return;
    }
    char text[64];
    // Shows the stored value, not the range-limited one the bar uses; a bipolar -0.5 reads "Level:
    // -50.00%".
    std::snprintf(text, sizeof(text), "Level: %.2f%%", double(libFX::StepEnvelope::loadValue(*step)) * 100.0);
    mFrame->setDataReadOutText(text);
}

StepEnvelopeEditor::step_t* StepEnvelopeEditor::getStepFromX(float x)
{
    // Written as a negated comparison so that a NaN pitch is refused along with zero, the value
    // before the first layout.
    if (mEnvelope == nullptr || !(mStepPitch > 0.0f))
        return nullptr;
    const float position = (x - float(mDrawingRect.left)) / mStepPitch;
    if (!(position > -1.0f) || position >= float(activeSteps()))
        return nullptr;
    // Truncation gives the gap after a bar to that bar: with a pitch of 20, x at 45 from the left
    // edge is 2.25, so step 2. It also rounds positions between -1 and 0 to step 0, so the first
    // step reaches up to one pitch left of the row.
    const int index = int(std::trunc(position));
    return index >= 0 && index < activeSteps() ? &mEnvelope->getSteps()[index] : nullptr;
}

float StepEnvelopeEditor::getValueFromY(float y)
{
    const float height = float(mDrawingRect.height());
    float t = height > 0.0f ? (y - float(mDrawingRect.top)) / height : 0.0f;
    // Catches a NaN as well as positions above the rectangle; both count as the top edge.
    if (!(t > 0.0f))
        t = 0.0f;
    t = std::min(t, 1.0f);
    // The inverse of the bar drawing in drawStep. A quarter of the way down, t is 0.25 and gives
    // 0.75 in unipolar mode, 0.25 in reversed mode and 0.5 in bipolar mode.
    switch (mEnvelope != nullptr ? mEnvelope->getValueMode() : -1) {
    case libFX::StepEnvelope::kUnipolar:
        return 1.0f - t;
    case libFX::StepEnvelope::kUnipolarReversed:
        return t;
    case libFX::StepEnvelope::kBipolar:
        return 1.0f - 2.0f * t;
    default:
        return 0.0f;
    }
}

void StepEnvelopeEditor::paintAt(const CPoint& where)
{
    // Left or right of the row there is no step: nothing is written and the readout is emptied.
    // Above or below it the step is still painted, with the value held at the end of its range.
    if (mCurrentStep != nullptr) {
        libFX::StepEnvelope::storeValue(*mCurrentStep, getValueFromY(float(where.y)));
        setDirty(true);
    }
    updateReadout(mCurrentStep);
}

int64_t StepEnvelopeEditor::onMouseDown(const CPoint& where, int64_t buttons)
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    mCurrentStep = getStepFromX(float(where.x));
    // The whole button state is compared, not a single bit, so a press with any other bit set
    // takes the last branch and only updates the readout.
    if (buttons == kMButton) {
        if (mCurrentStep != nullptr) {
            libFX::StepEnvelope::storeValue(*mCurrentStep, 0.0f);
            setDirty(true);
        }
        updateReadout(mCurrentStep);
    } else if (buttons == kLButton) {
        paintAt(where);
    } else {
        updateReadout(mCurrentStep);
    }
    return kMouseDownCaptured;
}

int64_t StepEnvelopeEditor::onMouseMoved(const CPoint& where, int64_t buttons)
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (buttons == kLButton) {
        // The step is looked up again on each move, so one drag paints across several bars; a bar
        // that no reported position falls on keeps its value.
        mCurrentStep = getStepFromX(float(where.x));
        paintAt(where);
    } else {
        // Hovering passes the step straight to the readout and leaves mCurrentStep alone.
        updateReadout(getStepFromX(float(where.x)));
    }
    return kMouseDownCaptured;
}

int64_t StepEnvelopeEditor::onMouseUp(const CPoint&, int64_t)
{
    mCurrentStep = nullptr;
    return kMouseDownCaptured;
}

int64_t StepEnvelopeEditor::onMouseExited(const CPoint&, int64_t)
{
    return kMouseDownNotHandled;
}

}   // namespace Holdwane
