// The mod dials of an envelope tab: which amounts each envelope has, drawing and dragging them.
#include "CModView.h"

#include "CDrawContext.h"
#include "CFXHoldwane.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Holdwane {

namespace {

// The values index CModView::kLabels, so both lists must keep the same order. A name added to one
// alone would shift the text of each dial after it.
enum Label : int
{
    kLabelSpeed,
    kLabelGrainSize,
    kLabelOverlap,
    kLabelPitch,
    kLabelSpecMix,
    kLabelSpecHold,
    kLabelHighpass,
    kLabelLowpass,
    kLabelVolume,
    kLabelRobotize
};

struct Slot
{
    int row;
    int label;
};

// count may be at most 5, the size of slots. Entries past count are zero-filled, and label 0 is
// kLabelSpeed, so a loop has to stop at count or it would take row 0 as a real dial.
struct EnvelopeSlots
{
    int count;
    Slot slots[5];
};

// Per envelope, in slot order: the amount's parameter row and its label.
const EnvelopeSlots kEnvelopeSlots[kEnvelopeCount] = {
    {1, {{16, kLabelSpeed}}},
    {1, {{23, kLabelPitch}}},
    {5,
     {{32, kLabelVolume},
      {31, kLabelOverlap},
      {30, kLabelGrainSize},
      {33, kLabelSpecMix},
      {34, kLabelSpecHold}}},
    {5,
     {{43, kLabelVolume},
      {42, kLabelOverlap},
      {41, kLabelGrainSize},
      {44, kLabelSpecMix},
      {45, kLabelSpecHold}}},
    {5,
     {{55, kLabelVolume},
      {53, kLabelHighpass},
      {54, kLabelLowpass},
      {52, kLabelSpecMix},
      {56, kLabelRobotize}}},
    {5,
     {{66, kLabelVolume},
      {64, kLabelHighpass},
      {65, kLabelLowpass},
      {63, kLabelSpecMix},
      {67, kLabelRobotize}}},
};

// Envelopes with a single dial divide by this too, so their dial gets a fifth of the width like
// the others.
constexpr int kSlotsAcross = 5;
// Taken off each side of the dial square when drawing only. slotAt() tests the full square, so the
// area that can be grabbed reaches 8 pixels past the box the arc is drawn in.
constexpr double kDialInset = 8.0;
constexpr double kTextMargin = 4.0;

}   // namespace

const char* const CModView::kLabels[kMaxSlots] = {"Speed",     "Grain Size", "Overlap", "Pitch",  "Spec. Mix",
                                                  "Spec. Hld", "Highpass",   "Lowpass", "Volume", "Robotize"};

// The parameters are looked up once, here, and kept as plain pointers that this view does not own,
// so they have to stay valid for as long as the view is used.
CModView::CModView(const CRect& size, CFXHoldwane* effect, CMainDisplay*, int envelope)
    : CView(size), mEnvelope(envelope)
{
    // For an envelope outside the table mSlotCount stays 0. The loops here, in draw() and in
    // slotAt() then do nothing, so no dial is shown or hit.
    if (envelope >= 0 && envelope < kEnvelopeCount) {
        const EnvelopeSlots& slots = kEnvelopeSlots[envelope];
        mSlotCount = slots.count;
        for (int i = 0; i < slots.count; ++i) {
            mLabelIndex[i] = slots.slots[i].label;
            // Without an effect the slot still counts and gets its rectangles, but its null
            // parameter makes draw() skip it and onMouseDown() decline it.
            mParameters[i] = effect != nullptr ? effect->getParameterProperty(slots.slots[i].row) : nullptr;
        }
    }
    const double slotWidth = double(float(size.width()) / float(kSlotsAcross));
    const double height = size.height();
    // With a view from 0 to 300 a slot is 60 wide: a single dial starts at 240, five dials start
    // at 0, 60, 120, 180 and 240.
    const double start = mSlotCount == 1 ? size.right - slotWidth : size.left;
    for (int i = 0; i < mSlotCount; ++i) {
        const double x = start + i * slotWidth;
        // The square's side comes from the view's height, not the slot's width. With x = 60 and a
        // height of 40 it runs from 60.5 to 99.5, and the text gets what is left, 99.5 to 120. A
        // slot therefore has to be wider than the view is high.
        mDialRects[i] = CRect(std::floor(x) + 0.5, std::floor(size.top) + 0.5, std::floor(x + height) - 0.5,
                              std::floor(size.top + height) - 0.5);
        mTextRects[i] = CRect(mDialRects[i].right, size.top, x + slotWidth, size.bottom);
    }
}

const char* CModView::getSlotLabel(int slot) const
{
    return slot >= 0 && slot < mSlotCount ? kLabels[mLabelIndex[slot]] : "";
}

// Drawing

void CModView::draw(CDrawContext* context)
{
    for (int i = 0; i < mSlotCount; ++i) {
        Tarsis::ParameterProperty* parameter = mParameters[i];
        if (parameter == nullptr)
            continue;
        const CRect& square = mDialRects[i];
        const CRect dial(square.left + kDialInset, square.top + kDialInset, square.right - kDialInset,
                         square.bottom - kDialInset);
        const float value = parameter->getCurrentValue_normalized();
        const int label = mLabelIndex[i];
        if (label == kLabelSpeed || label == kLabelPitch)
            drawDisplayDial_typeNormal(context, dial, value, 6.0f, 4.0f);
        else
            drawDisplayDial_typeFromCenter(context, dial, value, 6.0f, 4.0f);

        const CRect& text = mTextRects[i];
        // The label takes the upper half and the value the lower, with the margin at the outer
        // edges only: in a box from 0 to 40 they use 4 to 20 and 20 to 36.
        const double middle = (text.top + text.bottom) / 2.0;
        context->setFont(kNormalFont, 10.0, 0);
        context->setFontColor(kDisplayColor5);
        context->drawString(kLabels[label], CRect(text.left, text.top + kTextMargin, text.right, middle),
                            true, kCenterText);
        char valueText[Tarsis::ParameterProperty::kTextBufferSize] = {};
        // The text is made from the plain value, while the arc above uses the normalized one.
        parameter->getStringFromValue(parameter->getCurrentValue(), valueText,
                                      Tarsis::ParameterProperty::kRenderWithUnit);
        context->drawString(valueText, CRect(text.left, middle, text.right, text.bottom - kTextMargin), true,
                            kCenterText);
    }
    setDirty(false);
}

// Mouse

int CModView::slotAt(const CPoint& where) const
{
    // Only the dial squares count, so a press on a label or value hits no slot. Slots without a
    // parameter are still returned, and callers must check for null.
    for (int i = 0; i < mSlotCount; ++i)
        if (mDialRects[i].pointInside(where))
            return i;
    return -1;
}

// Follows mHoverSlot, not mDragSlot. The two agree during a drag because onMouseDown() sets both
// and onMouseMoved() leaves the hover slot alone until the drag ends.
void CModView::updateReadout()
{
    if (mFrame == nullptr)
        return;
    Tarsis::ParameterProperty* parameter = mHoverSlot >= 0 ? mParameters[mHoverSlot] : nullptr;
    if (parameter == nullptr) {
        mFrame->setDataReadOutText("");
        return;
    }
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    parameter->getStringFromValue(parameter->getCurrentValue(), text,
                                  Tarsis::ParameterProperty::kRenderWithUnit |
                                      Tarsis::ParameterProperty::kRenderWithName);
    mFrame->setDataReadOutText(text);
}

// Closes the gesture opened in onMouseDown(). Resetting mDragSlot makes a second call do nothing,
// so it can be called whether or not a drag is running.
void CModView::endDrag()
{
    if (mDragSlot >= 0 && mParameters[mDragSlot] != nullptr && mFrame != nullptr)
        mFrame->endEdit(mParameters[mDragSlot]);
    mDragSlot = -1;
}

int64_t CModView::onMouseDown(const CPoint& where, int64_t buttons)
{
    // A second press may come before the first is released. Its slot would overwrite mDragSlot,
    // and the first parameter would never get its endEdit.
    endDrag();
    const int slot = slotAt(where);
    mHoverSlot = slot;
    Tarsis::ParameterProperty* parameter = slot >= 0 ? mParameters[slot] : nullptr;
    if (parameter == nullptr) {
        updateReadout();
        setDirty(true);
        return kMouseDownNotHandled;
    }
    // Edits the host hears of, as from any control: the gesture lasts until the release.
    if (mFrame != nullptr)
        mFrame->beginEdit(parameter);
    // The reset is a whole gesture within the press. mDragSlot stays -1, so later moves do not
    // drag and the release sends no second endEdit.
    if (buttons & kMButton) {
        parameter->setValueToDefault();
        if (mFrame != nullptr) {
            mFrame->performEdit(parameter);
            mFrame->endEdit(parameter);
        }
    } else {
        mDragSlot = slot;
        mDragStartY = float(where.y);
        mDragStartValue = parameter->getCurrentValue_normalized();
    }
    updateReadout();
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CModView::onMouseMoved(const CPoint& where, int64_t)
{
    if (mDragSlot >= 0 && mParameters[mDragSlot] != nullptr) {
        Tarsis::ParameterProperty* parameter = mParameters[mDragSlot];
        // Measured from the press, not from the last move, so rounding does not add up. From 0.5,
        // 20 pixels up give 0.5 + 20 * 0.0075 = 0.65. At 100 pixels up the sum is 1.25 and is held
        // at 1, and the pointer must come back about 33 pixels before the value falls.
        const float value = mDragStartValue + (mDragStartY - float(where.y)) * kDragPerPixel;
        parameter->setValue_Normalized(std::clamp(value, 0.0f, 1.0f));
        if (mFrame != nullptr)
            mFrame->performEdit(parameter);
    } else {
        mHoverSlot = slotAt(where);
    }
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CModView::onMouseUp(const CPoint&, int64_t)
{
    endDrag();
    mHoverSlot = -1;
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CModView::onMouseExited(const CPoint&, int64_t)
{
    // A drag may leave the view. Keeping the hover slot then lets the readout go on showing the
    // dragged amount.
    if (mDragSlot < 0)
        mHoverSlot = -1;
    updateReadout();
    setDirty(true);
    return 1;
}

}   // namespace Holdwane
