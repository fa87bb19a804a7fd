// The "De-Click" row: label, check box, the toggle and its readout text.
#include "CAdditionalSystemPageView.h"

#include "CDrawContext.h"
#include "CFXQuietor.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"

#include <cmath>

using namespace Meruv;

namespace Quietor {

// Shows the engine's de-click flag as a labelled check box, working from a copy read at
// construction. A press inside the box flips the copy, writes it to the engine and marks the view
// dirty, so that the next draw shows the new state.
CAdditionalSystemPageView::CAdditionalSystemPageView(const CRect& size, CFXQuietor* effect)
    : CView(size), mEffect(effect), mChecked(effect != nullptr && effect->getEngine().isDeclickOn()),
      mLabelRect(size.left, size.top, size.left + 45.0, size.top + 10.0),
      mCheckBoxRect(size.left + 50.0, size.top, size.left + 62.0, size.top + 12.0)
{
    setMouseEnabled(true);
}

void CAdditionalSystemPageView::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    context->setFont(kNormalFont, 11.0, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString(kLabel, mLabelRect, true, kLeftText);
    // Half-pixel edges centre the one-pixel outline on whole pixels: a box from 225 to 237 is
    // drawn from 225.5 to 236.5.
    const CRect box(std::floor(mCheckBoxRect.left) + 0.5, std::floor(mCheckBoxRect.top) + 0.5,
                    std::floor(mCheckBoxRect.right) - 0.5, std::floor(mCheckBoxRect.bottom) - 0.5);
    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor3);
    context->setFillColor(kDisplayColor3);
    context->drawRect(box, mChecked ? kDrawFilledAndStroked : kDrawStroked);
    setDirty(false);
}

int64_t CAdditionalSystemPageView::onMouseDown(const CPoint& where, int64_t)
{
    // A press on the label or beside the box changes nothing, yet is reported as taken as well.
    if (mEffect != nullptr && mCheckBoxRect.pointInside(where)) {
        mChecked = !mChecked;
        mEffect->getEngine().setDeclick(mChecked);
        setDirty(true);
    }
    return kMouseDownTakenNoCapture;
}

int64_t CAdditionalSystemPageView::onMouseEntered(const CPoint&, int64_t)
{
    // The readout belongs to the frame, which a view outside a window may not have.
    if (getFrame() != nullptr)
        getFrame()->setDataReadOutText(kReadout);
    return 1;
}

}   // namespace Quietor
