// The option panel of an envelope tab: its elements, drawing and presses.
#include "CSideView.h"

#include "CDrawContext.h"
#include "CFXHoldwane.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CMainDisplay.h"
#include "COptionMenu.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "HoldwaneSyncTimes.h"
#include "HoldwaneViewGeometry.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <cmath>
#include <vector>

using namespace Meruv;

namespace Holdwane {

namespace {

// Elements from the view's top-left: left, top, width, height.
constexpr double kElementBoxes[CSideView::kElements][4] = {
    {11, 3, 14, 14}, {26, 3, 46, 14}, {11, 22, 61, 14}, {11, 41, 61, 14}, {11, 60, 61, 14}, {3, 78, 26, 26},
};
// Rows of each element's parameter after the envelope's first row.
constexpr int kElementRows[CSideView::kElements] = {kEnvEnable, kEnvMode,     kEnvLength,
                                                    kEnvLoop,   kEnvPingPong, kEnvNumSteps};
// Leaves a 14 pixel box for the arc inside the 26 pixel step count element.
constexpr double kDialInset = 6.0;

// Needs a parameter that is not null; the callers check first. The result is a copy, and where its
// c_str() is passed straight to a call, the temporary lives until that call returns.
std::string valueText(Tarsis::ParameterProperty* parameter, float value, long flags)
{
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    parameter->getStringFromValue(value, text, flags);
    return text;
}

}   // namespace

// The constructing thread is recorded as the owner, and parameterChanged() compares against it, so
// the view has to be made on the main thread.
CSideView::CSideView(const CRect& size, CFrame*, CFXHoldwane* effect, CMainDisplay* display, int envelope)
    : CView(size), mEnvelope(envelope), mOwnerThread(std::this_thread::get_id())
{
    // The boxes are relative to the view, but the stored rectangles are in the display's
    // coordinates, as mouse points are compared with them directly. Both tables here are indexed
    // by Element and must keep its order.
    for (int element = 0; element < kElements; ++element) {
        const double* box = kElementBoxes[element];
        mElementRects[element] = snapped(CRect(size.left + box[0], size.top + box[1],
                                               size.left + box[0] + box[2], size.top + box[1] + box[3]));
    }
    // Has to come before the menu is made, which is given the length parameter.
    __assign_paramters(effect);

    std::vector<const char*> names;
    for (int i = 0; i < gSyncTimes.getCount(); ++i)
        names.push_back(gSyncTimes.getEntry(i)->name);
    mLengthMenu = new COptionMenu(CRect(), mParameters[kLength], names.data(), int(names.size()));
    mLengthMenu->setVisible(false);
    mLengthMenu->setFont(kNormalFont, 12);
    mLengthMenu->setFontColor(kDisplayTextColor);
    mLengthMenu->setTransparency(true);
    // A third of the names, rounded down: 18 names give 6 to a column.
    mLengthMenu->setNbItemsPerColumn(long(names.size()) / 3);
    // The main display shows the menu; this view keeps a reference of its own, as the display may
    // release its children in any order.
    if (display != nullptr) {
        display->addView(mLengthMenu);
        mLengthMenu->remember();
    }
    // Fills the flags and texts for the first draw, which reads only these copies for the buttons.
    takeParameterValues();
}

CSideView::~CSideView()
{
    // The parameters hold a pointer to this view as their listener, so it must be withdrawn before
    // the view is gone.
    for (Tarsis::ParameterProperty* parameter : mParameters)
        if (parameter != nullptr)
            parameter->ForgetListener(this);
    if (mLengthMenu != nullptr)
        mLengthMenu->forget();
}

void CSideView::__assign_paramters(CFXHoldwane* effect)
{
    // Returning here leaves the parameters null, which the rest of the class checks for. An
    // envelope out of range must not reach the lookup in kEnvelopeFirstRow.
    if (effect == nullptr || mEnvelope < 0 || mEnvelope >= kEnvelopeCount)
        return;
    for (int element = 0; element < kElements; ++element)
        mParameters[element] =
            effect->getParameterProperty(kEnvelopeFirstRow[mEnvelope] + kElementRows[element]);
    // Listened to in this order: Enable, Mode, Length, Loop, PingPong, NumSteps.
    for (Tarsis::ParameterProperty* parameter : mParameters)
        if (parameter != nullptr)
            parameter->AddListener(this, true);
}

// Parameters

void CSideView::parameterChanged(Tarsis::ParameterProperty*)
{
    // It does not matter which parameter changed, as all values are read again. On the owner
    // thread this can be done at once.
    if (isOwnerThread()) {
        takeParameterValues();
        setDirty(true);
        return;
    }
    // Another thread must not touch the strings, since draw() reads them without a lock. The flag
    // is set before the redraw is posted, so the setDirty(true) that follows finds it.
    mChangePosted.store(true, std::memory_order_release);
    postDirty();
}

// This is where changes from other threads are picked up. The exchange clears the flag as it reads
// it, so several changes in a row cost one refresh. With flag false the exchange is not reached,
// and a waiting change is kept for the next setDirty(true).
void CSideView::setDirty(bool flag)
{
    if (flag && mChangePosted.exchange(false, std::memory_order_acq_rel))
        takeParameterValues();
    CView::setDirty(flag);
}

// A missing parameter reads as off for the three switches, and leaves the length or mode text as
// it was.
void CSideView::takeParameterValues()
{
    auto isOn = [this](int element) {
        return mParameters[element] != nullptr && mParameters[element]->getCurrentValue() > 0.5f;
    };
    mEnabled = isOn(kEnable);
    mPingPong = isOn(kPingPong);
    mLoop = isOn(kLoop);
    if (Tarsis::ParameterProperty* length = mParameters[kLength])
        mLengthText = valueText(length, length->getCurrentValue(), 0);
    if (Tarsis::ParameterProperty* mode = mParameters[kMode]) {
        // The cast drops the fraction, and the text is made from the result, so name and mode
        // cannot disagree: 0.7 gives mode 0 and the text for 0. A mode other than 0 also shows the
        // step dial and lets it be hit.
        mStepMode = int(mode->getCurrentValue());
        mModeText = valueText(mode, float(mStepMode), 0);
    }
}

// Takes a plain value, not a normalized one. The value is set between beginEdit and performEdit,
// and without a frame it is still set but no edit is reported.
void CSideView::setPlainValue(Tarsis::ParameterProperty* parameter, float value)
{
    if (parameter == nullptr)
        return;
    if (mFrame != nullptr)
        mFrame->beginEdit(parameter);
    parameter->setValue(value);
    if (mFrame != nullptr) {
        mFrame->performEdit(parameter);
        mFrame->endEdit(parameter);
    }
}

// Drawing

void CSideView::draw(CDrawContext* context)
{
    const CRect* rects = mElementRects;
    drawRoundLabelButton(context, rects[kEnable], "I", mEnabled, mHoverElement == kEnable, true);
    // Mode and Length are lit while pressed, whereas "I", "Loop" and "Ping Pong" are lit by their
    // parameter's state.
    drawRoundLabelButton(context, rects[kMode], mModeText.c_str(), mPressedElement == kMode,
                         mHoverElement == kMode, true);
    drawRoundLabelButton(context, rects[kLoop], "Loop", mLoop, mHoverElement == kLoop, true);
    drawRoundLabelButton(context, rects[kPingPong], "Ping Pong", mPingPong, mHoverElement == kPingPong, true);
    drawRoundLabelButton(context, rects[kLength], mLengthText.c_str(), mPressedElement == kLength,
                         mHoverElement == kLength, true);
    Tarsis::ParameterProperty* steps = mParameters[kStepCount];
    if (mStepMode != 0 && steps != nullptr) {
        const CRect& dial = rects[kStepCount];
        drawDisplayDial_typeNormal(context,
                                   CRect(dial.left + kDialInset, dial.top + kDialInset,
                                         dial.right - kDialInset, dial.bottom - kDialInset),
                                   steps->getCurrentValue_normalized(), 6.0f, 4.0f);
        // Moves the label right of the dial and widens it by 10 on each side. Before snapping, a
        // dial from 3 to 29 gives a shift of 41 and a label from 34 to 80. The value sits directly
        // below at the same height: label 86 to 96, value 96 to 106.
        const double shift = dial.width() + 15.0;
        const CRect label(dial.left + shift - 10.0, dial.top + 8.0, dial.right + shift + 10.0,
                          dial.bottom - 8.0);
        context->setFont(kNormalFont, 10.0, 0);
        context->setFontColor(kDisplayColor5);
        context->drawString("Step Cnt.", label, true, kCenterText);
        const CRect value(label.left, label.bottom, label.right, label.bottom + label.height());
        context->drawString(
            valueText(steps, steps->getCurrentValue(), Tarsis::ParameterProperty::kRenderWithUnit).c_str(),
            value, true, kCenterText);
    }
    // mChangePosted is not touched, so a change that arrives during drawing is still taken later.
    CView::setDirty(false);
}

// Mouse

int CSideView::elementAt(const CPoint& where) const
{
    for (int element = 0; element < kElements; ++element) {
        // The dial is not drawn in this mode, so its place must not answer to hover or presses
        // either.
        if (element == kStepCount && mStepMode == 0)
            continue;
        if (mElementRects[element].pointInside(where))
            return element;
    }
    return -1;
}

void CSideView::updateReadout()
{
    if (mFrame == nullptr)
        return;
    Tarsis::ParameterProperty* parameter = mHoverElement >= 0 ? mParameters[mHoverElement] : nullptr;
    if (parameter == nullptr) {
        mFrame->setDataReadOutText("");
        return;
    }
    mFrame->setDataReadOutText(
        valueText(parameter, parameter->getCurrentValue(),
                  Tarsis::ParameterProperty::kRenderWithUnit | Tarsis::ParameterProperty::kRenderWithName)
            .c_str());
}

// The three switches act on the press, the mode button on the release, and the step count starts a
// drag that onMouseUp() closes.
int64_t CSideView::onMouseDown(const CPoint& where, int64_t buttons)
{
    const int element = elementAt(where);
    mHoverElement = element;
    mPressedElement = element;
    Tarsis::ParameterProperty* parameter = element >= 0 ? mParameters[element] : nullptr;
    switch (element) {
    case kEnable:
    case kLoop:
    case kPingPong:
        // Uses the same 0.5 limit as takeParameterValues(), so a click always reverses the state
        // shown: 0.7 counts as on and becomes 0.
        if (parameter != nullptr)
            setPlainValue(parameter, parameter->getCurrentValue() > 0.5f ? 0.0f : 1.0f);
        break;
    case kLength:
        if (mLengthMenu != nullptr && mFrame != nullptr) {
            // Places the hidden menu over the length button before it opens.
            mLengthMenu->setViewSize(mElementRects[kLength], false);
            // The choice reaches "Length" through the menu; the button then no longer shows pressed.
            if (mLengthMenu->popUp())
                mPressedElement = -1;
        }
        break;
    case kStepCount:
        if (parameter == nullptr)
            break;
        if (buttons & kMButton) {
            if (mFrame != nullptr)
                mFrame->beginEdit(parameter);
            parameter->setValueToDefault();
            if (mFrame != nullptr) {
                mFrame->performEdit(parameter);
                mFrame->endEdit(parameter);
            }
            // The gesture is already closed. Left as kStepCount, this would let the next move drag
            // and the release send a second endEdit.
            mPressedElement = -1;
        } else {
            // The gesture stays open from here, with mPressedElement marking it, until onMouseUp()
            // sends endEdit.
            mDragStartY = float(where.y);
            mDragStartValue = parameter->getCurrentValue_normalized();
            if (mFrame != nullptr)
                mFrame->beginEdit(parameter);
        }
        break;
    default:
        break;
    }
    updateReadout();
    setDirty(true);
    return element >= 0 ? kMouseDownCaptured : kMouseDownNotHandled;
}

int64_t CSideView::onMouseMoved(const CPoint& where, int64_t)
{
    Tarsis::ParameterProperty* steps = mParameters[kStepCount];
    if (mPressedElement == kStepCount && steps != nullptr) {
        // The count comes from the maximum alone: from 16 of 2..32 the first move gives 15.
        const float n = mDragStartValue + (mDragStartY - float(where.y)) * kDragPerPixel;
        // With a linear range, 16 is normalized to 14 / 30 = 0.467. Times 32 that is 14.93, plus 1
        // is 15.93, and the fraction is dropped to give 15.
        steps->setValue(std::trunc(n * steps->getMax() + 1.0f));
        if (mFrame != nullptr)
            mFrame->performEdit(steps);
    } else {
        mHoverElement = elementAt(where);
    }
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CSideView::onMouseUp(const CPoint&, int64_t)
{
    // Swaps 0 and 1. The release point is not tested, so the mode switches even if the pointer has
    // left the button.
    if (mPressedElement == kMode && mParameters[kMode] != nullptr)
        setPlainValue(mParameters[kMode], 1.0f - mParameters[kMode]->getCurrentValue());
    if (mPressedElement == kStepCount && mParameters[kStepCount] != nullptr && mFrame != nullptr)
        mFrame->endEdit(mParameters[kStepCount]);
    // Cleared only after both tests above, which need to know what was pressed. The hover element
    // is kept, so the readout stays on it.
    mPressedElement = -1;
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CSideView::onMouseExited(const CPoint&, int64_t buttons)
{
    // With a button held the hover element is kept, so a step count drag that leaves the view
    // keeps its readout.
    if ((buttons & (kLButton | kMButton | kRButton)) != 0)
        return 1;
    mHoverElement = -1;
    updateReadout();
    setDirty(true);
    return 1;
}

}   // namespace Holdwane
