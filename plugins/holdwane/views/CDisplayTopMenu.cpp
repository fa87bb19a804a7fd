// The main display's tab row: layout, drawing, the lamp and the tab presses.
#include "CDisplayTopMenu.h"

#include "CDrawContext.h"
#include "CFXHoldwane.h"
#include "CFrame.h"
#include "CMainDisplay.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "HoldwaneDisplayColors.h"
#include "ParameterProperty.h"

#include <cmath>

using namespace Meruv;

namespace Holdwane {

// Lays out seven tabs with a lamp inside the first, draws them, and turns presses into a tab
// change or an edit of the sequencer parameter. The hit test's result is kept in mHoverIndex,
// which drives both the highlight and the readout line; a press also hands the resulting tab to
// the main display. The lamp keeps no state of its own but reads the parameter at each draw, so a
// parameter change needs only a redraw.
const char* const CDisplayTopMenu::kShortNames[kTabs] = {"Seq",    "Time",   "Pitch", "Misc 1",
                                                         "Misc 2", "Misc 3", "Misc 4"};
const char* const CDisplayTopMenu::kLongNames[kTabs] = {
    "Sequencer",       "Time Envelope",   "Pitch Envelope", "Misc Envelope 1",
    "Misc Envelope 2", "Misc Envelope 3", "Misc Envelope 4"};

CDisplayTopMenu::CDisplayTopMenu(const CRect& size, CFrame* frame, CFXHoldwane* effect, CMainDisplay* display)
    : CView(size), mEffect(effect), mDisplay(display),
      mActiveTab(display != nullptr ? display->getActiveTab() : 0)
{
    (void)frame;   // the frame comes with attaching
    const double width = size.width();
    const double height = size.height();
    const double tabHeight = std::trunc(0.7 * height);
    const double pitch = std::trunc(width / kTabs);
    // The half-pixel offsets put the edges between whole coordinates. For a height of 25,
    // tabHeight is 17, top is 4.5 and bottom is 20.5.
    const double top = std::floor((height - tabHeight) / 2.0) + 0.5;
    const double bottom = std::floor(tabHeight + (height - tabHeight) / 2.0) - 0.5;
    for (int k = 0; k < kTabs; ++k) {
        // With a width of 353 the pitch is 50: tab 0 spans 3.5 to 50.5 and tab 1 starts at 53.5.
        // The pixels lost by truncating the pitch stay free at the right end.
        mTabRects[k] =
            CRect(std::floor(3.0 + k * pitch) + 0.5, top, std::floor(1.0 + (k + 1) * pitch) - 0.5, bottom);
        mTabRects[k].offset(size.left, size.top);
    }
    const CRect& first = mTabRects[0];
    // The lamp is a square, inset by 1 from the tab's top, right and bottom edges: a tab 16 high
    // gets a lamp of 14 by 14.
    const double side = first.bottom - first.top;
    mLampRect = CRect(first.right - side + 1.0, first.top + 1.0, first.right - 1.0, first.bottom - 1.0);

    if (effect != nullptr) {
        mSequencerOnOff = effect->getParameterProperty(kSeqOnOff);
        if (mSequencerOnOff != nullptr)
            mSequencerOnOff->AddListener(this, true);
    }
}

CDisplayTopMenu::~CDisplayTopMenu()
{
    // The parameter would otherwise keep a pointer to a destroyed view.
    if (mSequencerOnOff != nullptr)
        mSequencerOnOff->ForgetListener(this);
}

bool CDisplayTopMenu::isSequencerOn() const
{
    // Without an effect or parameter the lamp reads as off.
    return mSequencerOnOff != nullptr && mSequencerOnOff->getCurrentValue() > 0.5f;
}

void CDisplayTopMenu::parameterChanged(Tarsis::ParameterProperty*)
{
    postDirty();
}

// Drawing

void CDisplayTopMenu::draw(CDrawContext* context)
{
    for (int k = 0; k < kTabs; ++k) {
        drawRoundLabelButton(context, mTabRects[k], kShortNames[k], k == mActiveTab, k == mHoverIndex, true);
        if (k != 0)
            continue;
        // The lamp lies on tab 0, so it is drawn after that tab's face, which would otherwise
        // cover it.
        context->setLineWidth(0.5);
        context->setFrameColor(kDisplayTextColorBlueLighter);
        context->setFillColor(kDisplayTextColorBlueLighter);
        context->drawRoundRect(mLampRect, 2.0f, kDrawFilledAndStroked);
        const CRect light(mLampRect.left + 1.0, mLampRect.top + 1.0, mLampRect.right - 1.0,
                          mLampRect.bottom - 1.0);
        context->setFillColor(isSequencerOn() ? kGreenColor : kDisplayColor3);
        context->drawRoundRect(light, 1.0f, kDrawFilled);
    }
    setDirty(false);
}

// Mouse

int CDisplayTopMenu::hitTestElements(const CPoint& where) const
{
    // The lamp is tested first because its area also belongs to tab 0; in the other order it could
    // never be hit.
    if (mLampRect.pointInside(where))
        return kHoverLamp;
    for (int k = 0; k < kTabs; ++k)
        if (mTabRects[k].pointInside(where))
            return k;
    return kHoverNothing;
}

void CDisplayTopMenu::updateReadout()
{
    if (mFrame == nullptr)
        return;
    // A lamp without a parameter falls through to the last branch and clears the text, since -1 is
    // no tab index.
    if (mHoverIndex == kHoverLamp && mSequencerOnOff != nullptr) {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        mSequencerOnOff->getStringFromValue(mSequencerOnOff->getCurrentValue(), text,
                                            Tarsis::ParameterProperty::kRenderWithUnit |
                                                Tarsis::ParameterProperty::kRenderWithName);
        mFrame->setDataReadOutText(text);
    } else if (mHoverIndex >= 0 && mHoverIndex < kTabs) {
        mFrame->setDataReadOutText(kLongNames[mHoverIndex]);
    } else {
        mFrame->setDataReadOutText("");
    }
}

int64_t CDisplayTopMenu::onMouseDown(const CPoint& where, int64_t)
{
    const int hit = hitTestElements(where);
    // A press on the lamp or between the tabs keeps this value, so the display is simply given the
    // current tab again.
    int tab = mActiveTab;
    if (hit == kHoverLamp && mSequencerOnOff != nullptr) {
        // An edit the host hears of, as from any control.
        if (mFrame != nullptr)
            mFrame->beginEdit(mSequencerOnOff);
        mSequencerOnOff->setValue(isSequencerOn() ? 0.0f : 1.0f);
        if (mFrame != nullptr) {
            // Reported after setValue, so the parameter already holds the new value, and kept
            // between beginEdit and endEdit as one gesture.
            mFrame->performEdit(mSequencerOnOff);
            mFrame->endEdit(mSequencerOnOff);
        }
    } else if (hit >= 0) {
        tab = hit;
    }
    mActiveTab = tab;
    if (mDisplay != nullptr)
        mDisplay->setActiveTab(tab);
    updateReadout();
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CDisplayTopMenu::onMouseUp(const CPoint&, int64_t)
{
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CDisplayTopMenu::onMouseMoved(const CPoint& where, int64_t)
{
    const int hit = hitTestElements(where);
    // Moves within one element cost neither a text update nor a redraw.
    if (hit != mHoverIndex) {
        mHoverIndex = hit;
        updateReadout();
        setDirty(true);
    }
    return 1;
}

int64_t CDisplayTopMenu::onMouseExited(const CPoint&, int64_t)
{
    mHoverIndex = kHoverNothing;
    if (mFrame != nullptr)
        mFrame->setDataReadOutText("");
    setDirty(true);
    return 1;
}

}   // namespace Holdwane
