// The Holdwane step editor: step count, pitch labels with their semitone drag, the readout and the
// envelope menu's actions on the step values.
#include "CFreezStepEnvelope.h"

#include "CDrawContext.h"
#include "CFXHoldwane.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Holdwane {

namespace {

using libFX::StepEnvelope;

// Edits the step values of one Holdwane envelope; for the pitch envelope it also shows a row of
// semitone labels under the bars, and these can be dragged. The base editor handles the bars,
// while presses outside the bar area are matched to a step by labelStepAt and become a drag kept
// in mDragStep until the button is released. Drawing, hovering and dragging share mMousePoint and
// the geometry from update_draw_data. The menu actions work directly on the step array under mLock
// and exchange values through the shared clipboard.
bool containsWithEdges(const CRect& r, const CPoint& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The whole semitones of a value, towards zero. A value dragged onto the grid is n / 36 in single
// precision, whose product with 36 can fall a hair short of n: the 0.02 keeps it on n.
int semitonesOf(float value)
{
    const float s = value * CFreezStepEnvelope::kSemitones;
    return int(std::trunc(s + (s >= 0.0f ? 0.02f : -0.02f)));
}

}   // namespace

CFreezStepEnvelope::CFreezStepEnvelope(const CRect& size, CFXHoldwane* effect, int envelopeIndex)
    : StepEnvelopeEditor(size, nullptr), mIsPitch(envelopeIndex == 1), mEnvelopeIndex(envelopeIndex)
{
    // This one test covers the effect pointer and the index into kEnvelopeFirstRow. When it fails,
    // there is no step-count listener and the envelope is null, a case the methods below check
    // for.
    const bool known = effect != nullptr && envelopeIndex >= 0 && envelopeIndex < kEnvelopeCount;
    if (known) {
        mStepCountProperty = effect->getParameterProperty(kEnvelopeFirstRow[envelopeIndex] + kEnvNumSteps);
        if (mStepCountProperty != nullptr)
            mStepCountProperty->AddListener(this, true);
    }
    // The label row is taken from the bottom of the bar area, so a point in it fails the bar test
    // in onMouseDown and reaches the label code.
    if (mIsPitch)
        mDrawingRect.bottom -= kLabelRowHeight;
    setStepEnvelope(known ? effect->getEngine()->getStepEnvelope(envelopeIndex) : nullptr);
}

CFreezStepEnvelope::~CFreezStepEnvelope()
{
    // The property would otherwise keep a pointer to a deleted listener.
    if (mStepCountProperty != nullptr)
        mStepCountProperty->ForgetListener(this);
}

void CFreezStepEnvelope::parameterChanged(Tarsis::ParameterProperty*)
{
    // The new count is taken at the next drawing.
    postDirty();
}

void CFreezStepEnvelope::update_draw_data()
{
    StepEnvelopeEditor::update_draw_data();
    // This is the box of step 0, 14 pixels high and one bar wide; draw shifts it by the step pitch
    // for the others. It comes after the base's update because it reads the bar width from
    // mStepRect.
    mLabelBox = CRect(mDrawingRect.left, mDrawingRect.bottom + 1.0, mDrawingRect.left + mStepRect.width(),
                      mDrawingRect.bottom + 15.0);
}

void CFreezStepEnvelope::labelText(float value, char (&text)[16])
{
    // Shows a number just for a value that lies on a whole semitone. With 36 semitones, 0.5 gives
    // 18 and prints "18", while 0.51 gives 18.36, which is 0.36 away from 18, and prints "-". Zero
    // prints "-" too. The 0.02 lets a product such as 6.9999998 truncate to 7 instead of 6, so
    // that it still passes the closeness test.
    const double s = double(value) * double(kSemitones);
    const double q = s > 0.0 ? s + 0.02 : -0.02 - std::fabs(s);
    if (std::fabs(s - std::trunc(q)) < 0.00001 && s != 0.0)
        std::snprintf(text, sizeof(text), "%i", int(std::trunc(q)));
    else
        std::snprintf(text, sizeof(text), "-");
}

void CFreezStepEnvelope::draw(CDrawContext* context)
{
    StepEnvelopeEditor::draw(context);
    if (context == nullptr || !mIsPitch)
        return;
    // The null test and the reading of the steps happen under the same lock, so both see the same
    // envelope.
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (mEnvelope == nullptr)
        return;
    const double halfPitch = double(mStepPitch) * 0.5;
    // The text follows half the step pitch, held between 6 and 11: a pitch of 10 gives 6, 16 gives
    // 8 and 30 gives 11.
    const double fontSize = halfPitch <= 6.0 ? 6.0 : std::min(11.0, halfPitch);
    const int count = activeSteps();
    const StepEnvelope::step_t* steps = mEnvelope->getSteps();
    for (int i = 0; i < count; ++i) {
        CRect box = mLabelBox;
        box.offset(double(float(i) * mStepPitch), 0.0);
        context->setFillColor(containsWithEdges(box, mMousePoint) ? kDisplayColor2 : kDisplayColor1);
        context->drawRoundRect(box, 2.0f, kDrawFilled);
        char text[16];
        labelText(StepEnvelope::loadValue(steps[i]), text);
        context->setFont(kNormalFont, fontSize, 1);
        context->setFontColor(kDisplayColor5);
        context->drawString(text, box, true, kCenterText);
    }
}

void CFreezStepEnvelope::updateReadout(const step_t* step)
{
    if (!mIsPitch) {
        StepEnvelopeEditor::updateReadout(step);
        return;
    }
    if (mFrame == nullptr)
        return;
    if (step == nullptr) {
        mFrame->setDataReadOutText("");
        return;
    }
    const float value = StepEnvelope::loadValue(*step);
    char text[64];
    // The plus sign is written by the format, the minus sign by %i itself. A negative value of
    // less than one semitone therefore reads "Pitch: 0", and zero reads "Pitch: +0".
    std::snprintf(text, sizeof(text), value >= 0.0f ? "Pitch: +%i" : "Pitch: %i", semitonesOf(value));
    mFrame->setDataReadOutText(text);
}

// Gives the step whose column holds x, or -1. It looks at x alone, so callers must decide for
// themselves whether y is in the label row. A result of 0 or more also means that mEnvelope is not
// null, which the callers rely on.
int CFreezStepEnvelope::labelStepAt(double x) const
{
    if (mEnvelope == nullptr || !(mStepPitch > 0.0f))
        return -1;
    // With a pitch of 25, a distance of 60 gives 2.4 and so step 2. The left edge itself is
    // excluded. With 16 steps a distance of 400 gives 16, which is not below the active count, so
    // it gives -1.
    const double along = x - mDrawingRect.left;
    if (!(along > 0.0 && along <= mDrawingRect.width()))
        return -1;
    const int step = int(std::trunc(along / double(mStepPitch)));
    return step >= 0 && step < activeSteps() ? step : -1;
}

int64_t CFreezStepEnvelope::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The lock is not taken here, so this handler does not hold it while the menu is open; each
    // action takes it for itself.
    if (buttons == kRButton) {
        if (mEnvelope != nullptr)
            CEnvelopeHelper::runEnvelopeMenu(mFrame, CEnvelopeHelper::kClipboardSteps, *this);
        return kMouseDownCaptured;
    }
    if (containsWithEdges(mDrawingRect, where))
        return StepEnvelopeEditor::onMouseDown(where, buttons);

    // The label row under the bars.
    const int step = labelStepAt(where.x);
    // A press that starts no drag, such as one with the middle button, must not continue an
    // earlier one.
    mDragStep = -1;
    if (step >= 0 && buttons == kLButton) {
        mDragStep = step;
        mDragStartY = float(where.y);
        mDragStartValue = mEnvelope->getStepValue(step);
        // Treating the press as a move of zero pixels snaps the value at once: 0.51 is 18.36
        // semitones, becomes 18 and is stored as 0.5.
        onMouseMoved(where, buttons);
    } else if (step >= 0 && buttons == kMButton) {
        // The middle button sets the step to zero. With mDragStep at -1, the following call takes
        // the hover path and not the drag path.
        mEnvelope->setStepValue(step, 0.0f);
        onMouseMoved(where, buttons);
    }
    return kMouseDownCaptured;
}

int64_t CFreezStepEnvelope::onMouseMoved(const CPoint& where, int64_t buttons)
{
    // During a drag mMousePoint is left alone, so the highlight stays where it was even when the
    // pointer crosses other labels.
    if (mDragStep >= 0 && mEnvelope != nullptr) {
        // The value is always worked out from the press position and the value at that time, not
        // from the last move. Small moves therefore add up instead of being lost in the rounding.
        // Moving up lowers y and raises the value, by 1.0 for kPixelsPerUnit pixels.
        float value =
            std::clamp((mDragStartY - float(where.y)) / kPixelsPerUnit + mDragStartValue, -1.0f, 1.0f);
        // Whole semitones, towards zero.
        value = value >= 0.0f ? std::floor(value * kSemitones) / kSemitones
                              : std::floor(value * -kSemitones) / -kSemitones;
        mEnvelope->setStepValue(mDragStep, value);
        updateReadout(&mEnvelope->getSteps()[mDragStep]);
        setDirty(true);
        return kMouseDownCaptured;
    }
    mMousePoint = where;
    setDirty(true);
    // With no button held, hovering over a label shows that step's value, and the base editor does
    // not see the move. Moves beside the labels or with a button held go on to the base.
    if (where.y > mDrawingRect.bottom && buttons == 0) {
        const int step = labelStepAt(where.x);
        if (step >= 0) {
            updateReadout(&mEnvelope->getSteps()[step]);
            return kMouseDownCaptured;
        }
    }
    return StepEnvelopeEditor::onMouseMoved(where, buttons);
}

int64_t CFreezStepEnvelope::onMouseUp(const CPoint& where, int64_t buttons)
{
    mMousePoint = where;
    // The release of the left button ends a label drag (the release carries the released button).
    if ((buttons & kLButton) != 0 || (buttons & (kLButton | kMButton | kRButton)) == 0)
        mDragStep = -1;
    return StepEnvelopeEditor::onMouseUp(where, buttons);
}

int64_t CFreezStepEnvelope::onMouseExited(const CPoint&, int64_t buttons)
{
    // With the left button held the point is kept, so leaving the view in the middle of a drag
    // does not change the highlight.
    if ((buttons & kLButton) == 0)
        mMousePoint = CPoint(0.0, 0.0);
    setDirty(true);
    return kMouseDownNotHandled;
}

void CFreezStepEnvelope::copyEnvelope()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (mEnvelope == nullptr)
        return;
    CEnvelopeHelper::envelope_clipboard_t& clipboard = CEnvelopeHelper::m_clipboard;
    // Just the active steps are copied, at most as many as the clipboard array holds.
    const int count = std::min(activeSteps(), CEnvelopeHelper::kMaxClipboardSteps);
    const StepEnvelope::step_t* steps = mEnvelope->getSteps();
    for (int i = 0; i < count; ++i) {
        clipboard.steps[i].flags = StepEnvelope::loadFlags(steps[i]);
        clipboard.steps[i].value = StepEnvelope::loadValue(steps[i]);
    }
    clipboard.stepCount = count;
    // The kind is set after the values are in place. From then on a display that pastes points
    // finds Paste disabled, even if points from an earlier copy are still stored.
    CEnvelopeHelper::setSource(mEnvelopeIndex, CEnvelopeHelper::kClipboardSteps);
}

void CFreezStepEnvelope::pasteEnvelope()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    const CEnvelopeHelper::envelope_clipboard_t& clipboard = CEnvelopeHelper::m_clipboard;
    if (mEnvelope == nullptr || clipboard.kind != CEnvelopeHelper::kClipboardSteps)
        return;
    // The active count stays: it belongs to the step-count parameter. Unipolar rows take the
    // values' size, so a pasted pitch row never goes below zero.
    const bool bipolar = mEnvelope->getValueMode() == StepEnvelope::kBipolar;
    // Limited by the row's capacity, not by its active count. Pasting 16 steps into a row with 8
    // active ones also fills the next 8, if the row has room, and they appear once the count is
    // raised. Steps past the copied count keep their values.
    const int count = std::clamp(clipboard.stepCount, 0, int(mEnvelope->getCapacity()));
    StepEnvelope::step_t* steps = mEnvelope->getSteps();
    for (int i = 0; i < count; ++i) {
        const float value = clipboard.steps[i].value;
        StepEnvelope::storeFlags(steps[i], clipboard.steps[i].flags);
        StepEnvelope::storeValue(steps[i], bipolar ? value : std::fabs(value));
    }
    setDirty(true);
}

void CFreezStepEnvelope::flipEnvelope()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (mEnvelope == nullptr)
        return;
    // Every step of the row, also those beyond the active count.
    const bool bipolar = mEnvelope->getValueMode() == StepEnvelope::kBipolar;
    StepEnvelope::step_t* steps = mEnvelope->getSteps();
    for (unsigned i = 0; i < mEnvelope->getCapacity(); ++i) {
        const float value = StepEnvelope::loadValue(steps[i]);
        // A bipolar value is mirrored around zero, so 0.25 becomes -0.25; a unipolar one is
        // mirrored within 0 to 1, so 0.25 becomes 0.75.
        StepEnvelope::storeValue(steps[i], bipolar ? -value : 1.0f - value);
    }
    setDirty(true);
}

void CFreezStepEnvelope::reverseEnvelope()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (mEnvelope == nullptr)
        return;
    StepEnvelope::step_t* steps = mEnvelope->getSteps();
    // Swaps from both ends towards the middle, with each step's flags moving along with its value.
    // With 5 active steps, 0 and 4 then 1 and 3 change places and 2 stays; with none or one the
    // loop does not run. Steps beyond the active count are not moved.
    for (int i = 0, j = activeSteps() - 1; i < j; ++i, --j) {
        const uint32_t flags = StepEnvelope::loadFlags(steps[i]);
        const float value = StepEnvelope::loadValue(steps[i]);
        StepEnvelope::storeFlags(steps[i], StepEnvelope::loadFlags(steps[j]));
        StepEnvelope::storeValue(steps[i], StepEnvelope::loadValue(steps[j]));
        StepEnvelope::storeFlags(steps[j], flags);
        StepEnvelope::storeValue(steps[j], value);
    }
    setDirty(true);
}

void CFreezStepEnvelope::resetEnvelope()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    if (mEnvelope == nullptr)
        return;
    // Goes over the whole capacity, so raising the step count later brings up zeros and not old
    // values.
    for (unsigned i = 0; i < mEnvelope->getCapacity(); ++i)
        mEnvelope->setStepValue(int(i), 0.0f);
    setDirty(true);
}

}   // namespace Holdwane
