// CSweeplingDisplaySwitch: the tabs and the page choice.
#include "CSweeplingDisplaySwitch.h"

#include "CFXSweeplingEditor.h"
#include "CSweeplingButton.h"
#include "MouseEvents.h"

#include <algorithm>

using namespace Meruv;

namespace Sweepling {

// A null entry in names ends the row early, and later loops stop at the first empty slot of mTabs
// for the same reason.
CSweeplingDisplaySwitch::CSweeplingDisplaySwitch(const CRect& rect, CFXSweeplingEditor* editor, CFrame* frame,
                                                 int count, const char** names)
    : CViewContainer(rect, frame, nullptr), mEditor(editor), mCount(std::clamp(count, 0, kMaxTabs))
{
    setTransparency(true);
    if (names != nullptr && count > 0) {
        // Edges are computed from the index, so neighbours share the same border: a row 400 wide
        // with four names puts tab 1 at 100 to 200.
        const float width = float(rect.width()) / float(count);
        for (int i = 0; i < mCount && names[i] != nullptr; ++i) {
            CSweeplingButton::BUTTON_INFO info;
            info.rect = CRect(double(float(i) * width), 0.0, double(float(i + 1) * width), rect.height());
            info.label = names[i];
            info.readoutText = names[i];
            info.tag = -1;
            mTabs[i] = new CSweeplingButton(info, editor);
            addView(mTabs[i]);
        }
    }
    const int active = editor != nullptr ? editor->getActiveDisplay() : 0;
    // An index equal to the count passes this test and leaves every tab dark.
    if (active >= 0 && active <= mCount) {
        setActiveDisplay(active);
    }
}

CSweeplingButton* CSweeplingDisplaySwitch::getTab(int index) const
{
    return index >= 0 && index < kMaxTabs ? mTabs[index] : nullptr;
}

int64_t CSweeplingDisplaySwitch::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The tabs are laid out from the container's own origin, so the point is shifted before they
    // see it.
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    for (int i = 0; i < mCount && mTabs[i] != nullptr; ++i) {
        // Any answer other than kMouseDownCaptured counts as a hit on that tab and ends the
        // search.
        if (mTabs[i]->onMouseDown(local, buttons) != kMouseDownCaptured) {
            continue;
        }
        if (mEditor != nullptr) {
            mEditor->setActiveDisplay(i);
        } else {
            setActiveDisplay(i);
        }
        mActiveIndex = i;
        setDirty(true);
        return kMouseDownTakenNoCapture;
    }
    return kMouseDownCaptured;
}

void CSweeplingDisplaySwitch::setActiveDisplay(int index)
{
    if (index < 0 || index > mCount) {
        return;
    }
    mActiveIndex = index;
    // Every tab is set, the clicked one included. The press has already flipped that tab's state,
    // so a click on the lit tab would turn it off without this.
    for (int i = 0; i < mCount && mTabs[i] != nullptr; ++i) {
        mTabs[i]->setValue(i == index ? 1.0f : 0.0f);
    }
    setDirty(true);
}

}   // namespace Sweepling
