// The display menu: layout, drawing, toggles and the readout hints.
#include "CDisplayTopMenu.h"

#include "CFrame.h"
#include "CMagnitudeView.h"
#include "DisplayDrawingHelpers.h"
#include "ReactolPixelSnap.h"

#include <cmath>
#include <cstdio>

namespace Meruv {

namespace {
// The constructor lays out three buttons, switches them on and passes that to the view. From then
// on a click or setButtonStates changes mStates, and applyToView carries each change to the
// matching layer. Mouse movement only changes mHoverIndex, which picks the highlighted button and
// the readout text. The tables here and the rectangles, labels and states share one button index.
constexpr const char* kLabelTexts[CDisplayTopMenu::kButtons] = {"Input", "Output", "Difference"};
constexpr const char* kReadoutTexts[CDisplayTopMenu::kButtons] = {"Show Input Signal", "Show Output Signal",
                                                                  "Show Input/Output Difference"};
// The bit of each button in the state word.
constexpr int kBits[CDisplayTopMenu::kButtons] = {4, 2, 1};
}   // namespace

CDisplayTopMenu::CDisplayTopMenu(const CRect& size, Reactol::CFXReactol* effect, CMagnitudeView* view)
    : CView(size), mEffect(effect), mView(view)
{
    // A width of 200 gives a pitch of 66: the first button runs from 3 to 67 and the second starts
    // at 69, before snapping. A height of 20 gives buttons 14 high, centred with 3 above and
    // below.
    const double pitch = std::trunc(size.width() / 3.0);
    const double height = std::trunc(0.7 * size.height());
    const double top = size.top + (size.height() - height) / 2.0;
    for (int i = 0; i < kButtons; ++i) {
        mRects[i] = Reactol::snappedRect(
            CRect(size.left + 3.0 + i * pitch, top, size.left + 3.0 + (i + 1) * pitch - 2.0, top + height));
        std::snprintf(mLabels[i], sizeof(mLabels[i]), "%s", kLabelTexts[i]);
        std::snprintf(mReadouts[i], sizeof(mReadouts[i]), "%s", kReadoutTexts[i]);
        mStates[i] = true;
        applyToView(i);
    }
}

void CDisplayTopMenu::applyToView(int button)
{
    if (mView == nullptr)
        return;
    if (button == kInput)
        mView->setShowInput(mStates[button]);
    else if (button == kOutput)
        mView->setShowOutput(mStates[button]);
    else
        mView->setShowDifference(mStates[button]);
}

int CDisplayTopMenu::getButtonStates() const
{
    // Input and Difference on with Output off give 4 + 1 = 5; setButtonStates reads the same bits
    // back.
    int word = 0;
    for (int i = 0; i < kButtons; ++i)
        if (mStates[i])
            word |= kBits[i];
    return word;
}

void CDisplayTopMenu::setButtonStates(int word)
{
    if (mView == nullptr)
        return;
    for (int i = 0; i < kButtons; ++i) {
        mStates[i] = (word & kBits[i]) != 0;
        applyToView(i);
    }
    setDirty(true);
}

void CDisplayTopMenu::draw(CDrawContext* context)
{
    for (int i = 0; i < kButtons; ++i)
        drawRoundLabelButton(context, mRects[i], mLabels[i], mStates[i], i == mHoverIndex, true);
    setDirty(false);
}

int CDisplayTopMenu::buttonAt(const CPoint& where) const
{
    // A point in a gap or margin hits no rectangle and gives -1, which the callers treat as no
    // button.
    for (int i = 0; i < kButtons; ++i)
        if (mRects[i].pointInside(where))
            return i;
    return -1;
}

void CDisplayTopMenu::updateReadout()
{
    // With no button under the mouse, an empty text clears the line.
    if (mFrame != nullptr)
        mFrame->setDataReadOutText(mHoverIndex >= 0 ? mReadouts[mHoverIndex] : "");
}

int64_t CDisplayTopMenu::onMouseDown(const CPoint& where, int64_t)
{
    const int hit = buttonAt(where);
    // A press beside the buttons changes no state but is still answered with 1.
    if (hit >= 0) {
        mStates[hit] = !mStates[hit];
        applyToView(hit);
    }
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CDisplayTopMenu::onMouseUp(const CPoint&, int64_t)
{
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CDisplayTopMenu::onMouseMoved(const CPoint& where, int64_t)
{
    const int hit = buttonAt(where);
    // Moves within one button are ignored, so readout and drawing are refreshed only when the
    // hovered button changes.
    if (hit != mHoverIndex) {
        mHoverIndex = hit;
        updateReadout();
        setDirty(true);
    }
    return 1;
}

int64_t CDisplayTopMenu::onMouseExited(const CPoint&, int64_t)
{
    mHoverIndex = -1;
    updateReadout();
    setDirty(true);
    return 1;
}

}   // namespace Meruv
