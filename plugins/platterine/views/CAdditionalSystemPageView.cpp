// CAdditionalSystemPageView: layout, drawing, and the dial's time handed to the effect.
#include "CAdditionalSystemPageView.h"

#include "CDrawContext.h"
#include "CFXOrlempa.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "ParameterPropertySetup.h"
#include "ParameterUnitType.h"

#include <cstdio>

namespace Meruv {

namespace {

// Shows the auto-off time as a label and a dial, and carries the value between the dial and the
// effect. Mouse handlers pass the event to the dial first, then copy the property's value into
// mAutoOffTime and call applyTime, which sets the effect, marks the view dirty and updates the
// readout. The other direction is readEffectTime, run at construction and by each draw outside a
// drag. Both directions are skipped when there is no effect.
const Tarsis::ParameterPropertySetup kAutoOffTimeRow = {"AutoOffTime",
                                                        "Auto Off Time",
                                                        "Auto Off Time",
                                                        0.1f,
                                                        5.0f,
                                                        0.5f,
                                                        0.5f,
                                                        false,
                                                        0.0f,
                                                        Tarsis::kUnitNumber,
                                                        -1};

}   // namespace

CAdditionalSystemPageView::CAdditionalSystemPageView(Platterine::CFXOrlempa* effect)
    : CView(CRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight)), mEffect(effect)
{
    // Positions are in page coordinates, not relative to the view: the label spans x 175 to 250
    // and the dial below x 265 to 281, y 156 to 172.
    mLabelRect = CRect(kLeft, kTop + 15, kLeft + 75, kTop + 25);
    // The property is set up before the dial receives its address.
    mTimeProperty.setup(&kAutoOffTimeRow);
    mDial = new CCircDial(CRect(kLeft + 90, kTop + 10, kLeft + 106, kTop + 26), nullptr, 0, 0, 0.0, nullptr,
                          CPoint(), &mTimeProperty);
    readEffectTime();
}

CAdditionalSystemPageView::~CAdditionalSystemPageView()
{
    // The dial listens to the property: it goes first.
    mDial->forget();
}

void CAdditionalSystemPageView::setFrame(CFrame* frame)
{
    CView::setFrame(frame);
    // The dial is held as a plain member and not added as a child here, so it is given the frame
    // by hand.
    mDial->setFrame(frame);
}

void CAdditionalSystemPageView::readEffectTime()
{
    if (mEffect) {
        mAutoOffTime = mEffect->getAutoOffTime();
        mTimeProperty.setValue(mAutoOffTime);
    }
}

void CAdditionalSystemPageView::draw(CDrawContext* context)
{
    // While the dial is held, its own value stands; otherwise the effect's time may have changed.
    if (!mDragging) {
        readEffectTime();
    }
    context->setFont(kNormalFont, 11, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Auto Off Time", mLabelRect, true, kLeftText);
    mDial->draw(context);
    setDirty(false);
}

void CAdditionalSystemPageView::applyTime()
{
    if (mEffect) {
        mEffect->setAutoOffTime(mAutoOffTime);
    }
    setDirty(true);
    showReadout();
}

void CAdditionalSystemPageView::showReadout()
{
    // A view outside a frame has no readout line to write to.
    if (!mFrame) {
        return;
    }
    char text[64];
    // Rounds to two decimals: 0.456 reads "0.46s".
    std::snprintf(text, sizeof(text), "Auto Off Time: %.2fs", double(mAutoOffTime));
    mFrame->setDataReadOutText(text);
}

int64_t CAdditionalSystemPageView::onMouseDown(const CPoint& where, int64_t buttons)
{
    // Only a press the dial accepts and turns into a drag sets the flag; until release, draw then
    // leaves the dial's value alone.
    if (mDial->onMouseDown(where, buttons) != 0 && mDial->isDragging()) {
        mDragging = true;
    }
    if (mEffect) {
        mAutoOffTime = mTimeProperty.getCurrentValue();
    }
    applyTime();
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseMoved(const CPoint& where, int64_t buttons)
{
    // The dial handles the move first, so the value read below already includes it.
    mDial->onMouseMoved(where, buttons);
    if (mEffect) {
        mAutoOffTime = mTimeProperty.getCurrentValue();
    }
    applyTime();
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseUp(const CPoint& where, int64_t buttons)
{
    // Cleared before the final value is applied, so the next draw reads the effect again, which by
    // then has that value.
    mDragging = false;
    mDial->onMouseUp(where, buttons);
    if (mEffect) {
        mAutoOffTime = mTimeProperty.getCurrentValue();
    }
    applyTime();
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseEntered(const CPoint& where, int64_t buttons)
{
    mDial->onMouseEntered(where, buttons);
    showReadout();
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseExited(const CPoint& where, int64_t buttons)
{
    mDial->onMouseExited(where, buttons);
    // During a drag the pointer may leave the view, and the readout must stay while the value is
    // still changing.
    if (!mDragging && mFrame) {
        mFrame->setDataReadOutText("");
    }
    return 1;
}

}   // namespace Meruv
