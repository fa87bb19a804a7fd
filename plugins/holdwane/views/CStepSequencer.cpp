// The sequencer tab: layout of the grid and the control row, and the routing of control changes.
#include "CStepSequencer.h"

#include "CFXHoldwane.h"
#include "CStepSequencerButton.h"
#include "CStepSequencerDropdown.h"
#include "CStepSequencerMatrix.h"
#include "CStepSequencerSlider.h"
#include "HoldwaneSyncTimes.h"
#include "HoldwaneViewMessages.h"
#include "ParameterProperty.h"

#include <algorithm>

using namespace Meruv;

namespace Holdwane {

namespace {

// The row of controls under the grid.
constexpr double kRowTop = 107.0;
constexpr double kRowHeight = 27.0;
// The same height as the sliders' value box, so buttons and value boxes line up in the row.
constexpr double kButtonHeight = 16.0;
// At most 16 names are passed to the dropdown, so they fit in two columns.
constexpr int kResolutionEntriesPerColumn = 8;

}   // namespace

// The effect and its sequencer data are borrowed, not owned. Without an effect both the sequencer
// pointer and the parameters given to the controls are null.
CStepSequencer::CStepSequencer(const CRect& size, CFXHoldwane* effect, CFrame* frame)
    : CViewContainer(size, frame), mEffect(effect),
      mSequencer(effect != nullptr ? effect->getSequencerInfo() : nullptr)
{
    setTransparency(true);
    createControls();
}

// valueChanged() uses the sliders and the "On" button without null checks, so all of them have to
// exist before a control reports a change.
void CStepSequencer::createControls()
{
    const double width = mSize.width();
    const double height = mSize.height();
    // One column is a seventh of the width. Length, Offset and Resolution take columns 0 to 2,
    // Reset and On take 5 and 6, and 3 and 4 stay empty. With a width of 350 a column is 50, so
    // Offset spans 50 to 100.
    const double u = double(float(width) / 7.0f);
    auto parameter = [this](int row) {
        return mEffect != nullptr ? mEffect->getParameterProperty(row) : nullptr;
    };

    // The grid ends at height - 27 while the row's top is fixed, so they meet exactly when the
    // container is 134 high.
    mMatrix = new CStepSequencerMatrix(CRect(10.0, 3.0, 10.0 + width, 3.0 + height - 30.0), mSequencer);
    addView(mMatrix);

    CStepSequencerSlider::SLIDER_INFO length;
    length.size = CRect(0.0, kRowTop, u, kRowTop + kRowHeight);
    length.valueBox = CRect(3.0, 0.0, u - 3.0, 16.0);
    length.label = qAudio::String(std::string("Length"));
    length.property = parameter(kSeqLength);
    length.wholeSteps = true;
    length.sequencer = mSequencer;
    length.tag = kTagLength;
    mLengthSlider = new CStepSequencerSlider(length);
    mLengthSlider->setListener(this);
    addView(mLengthSlider);

    // Starts as a copy and so shares the value box and the sequencer. Whatever differs must be set
    // again, including wholeSteps, which would otherwise stay true.
    CStepSequencerSlider::SLIDER_INFO offset = length;
    offset.size = CRect(u, kRowTop, 2.0 * u, kRowTop + kRowHeight);
    offset.label = qAudio::String(std::string("Offset"));
    offset.bipolar = true;
    offset.property = parameter(kSeqOffset);
    offset.wholeSteps = false;
    offset.tag = kTagOffset;
    offset.centreDetent = true;
    mOffsetSlider = new CStepSequencerSlider(offset);
    mOffsetSlider->setListener(this);
    addView(mOffsetSlider);

    const char* names[16] = {};
    // Bounded by the size of names; times after the sixteenth would not be offered.
    const int count = std::min(gSequencerTimes.getCount(), 16);
    for (int i = 0; i < count; ++i)
        names[i] = gSequencerTimes.getEntry(i)->name;
    Tarsis::ParameterProperty* resolution = parameter(kSeqResolution);
    mDropdown = new CStepSequencerDropdown(CRect(2.0 * u, kRowTop, 3.0 * u, kRowTop + kRowHeight), resolution,
                                           names, count);
    mDropdown->setNbItemsPerColumn(kResolutionEntriesPerColumn);
    mDropdown->setStyle(kCheckStyle);
    // Ticks the entry for the current resolution at the start. The parameter's whole number is
    // used as the entry's index, so the names must stay in the table's order.
    if (resolution != nullptr)
        mDropdown->checkEntryAlone(resolution->getCurrentValue_asINT());
    mDropdown->setTransparency(true);
    mDropdown->setTag(kTagResolution);
    mDropdown->setListener(this);
    addView(mDropdown);

    auto addButton = [this, u](double column, const char* label, long tag,
                               Tarsis::ParameterProperty* property, bool momentary) {
        CStepSequencerButton::BUTTON_INFO info;
        // Leaves 3 pixels free on each side: with columns of 50, "On" runs from 303 to 347.
        info.rect = CRect(column * u + 3.0, kRowTop, (column + 1.0) * u - 3.0, kRowTop + kButtonHeight);
        info.label = qAudio::String(std::string(label));
        info.tag = tag;
        info.sequencer = mSequencer;
        info.property = property;
        info.momentary = momentary;
        CStepSequencerButton* button = new CStepSequencerButton(info);
        button->setListener(this);
        addView(button);
        return button;
    };
    // Has no parameter behind it, unlike "On", and is the only momentary button.
    mClearButton = addButton(5.0, "Reset", CStepSequencerButton::kClearButton, nullptr, true);
    mOnOffProperty = parameter(kSeqOnOff);
    mOnButton = addButton(6.0, "On", CStepSequencerButton::kOnOffButton, mOnOffProperty, false);
}

// Calling valueChanged() directly also sends the parent the on/off message, on hiding as well as
// on showing.
void CStepSequencer::setVisible(bool flag)
{
    CViewContainer::setVisible(flag);
    valueChanged(mOnButton);
}

void CStepSequencer::notifyParent(const char* message)
{
    // Before the view has a parent the message is dropped.
    if (CView* parent = getParentView())
        parent->notify(this, message);
}

void CStepSequencer::valueChanged(CControl* control)
{
    if (control == nullptr)
        return;
    // The buttons get their tags from CStepSequencerButton, so kOnOffButton must equal kTagOnOff
    // for its case to be reached. kTagClear has no case and sends nothing.
    switch (control->getTag()) {
    case kTagLength:
        notifyParent(kNotifyLengthChanged);
        // The offset's text counts steps of the current length.
        if (Tarsis::ParameterProperty* offset = mOffsetSlider->getAttachedProperty())
            mOffsetSlider->parameterChanged(offset);
        break;
    case kTagOffset:
        notifyParent(kNotifyOffsetChanged);
        break;
    case kTagOnOff:
        notifyParent(kNotifyOnOffChanged);
        // The parameter decides: the button is set back to its value whatever state the click
        // left.
        if (mOnOffProperty != nullptr)
            mOnButton->setValue(mOnOffProperty->getCurrentValue());
        break;
    case kTagResolution:
        notifyParent(kNotifyResolutionChanged);
        // The length's text depends on the resolution.
        if (Tarsis::ParameterProperty* length = mLengthSlider->getAttachedProperty())
            mLengthSlider->parameterChanged(length);
        break;
    default:
        break;
    }
}

// Called on the audio thread, so it goes straight to the grid and touches none of the other
// controls.
void CStepSequencer::updateSequencerState(int samples)
{
    mMatrix->updateSequencerState(samples);
}

}   // namespace Holdwane
