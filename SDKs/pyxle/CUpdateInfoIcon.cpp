// The pulsing "Update available" icon.
#include "CUpdateInfoIcon.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CUpdateNotification.h"
#include "MouseEvents.h"

#include <cmath>

namespace Pyxle {

CUpdateInfoIcon::CUpdateInfoIcon(const Meruv::CRect& size, CUpdateNotification* notification)
    : Meruv::CView(size), mNotification(notification)
{
    mPulse.mDuration = 500;
}

// Reading clears the wish, so one draw leads to at most one further frame request.
bool CUpdateInfoIcon::takeRedrawWish()
{
    const bool wanted = mRedrawWanted;
    mRedrawWanted = false;
    return wanted;
}

void CUpdateInfoIcon::draw(Meruv::CDrawContext* context)
{
    const Meruv::CRect& size = getViewSize();
    Meruv::CRect body(size.left + 2, size.top + 2, size.right - 2, size.bottom - 2);
    double shadow = 5.0;
    if (!mHover) {
        const double p = mPulse.tick();
        // r swings between 0 and 1 and drives size and shadow in opposite directions. For a body
        // 100 wide, p = 0.25 gives r near 1: each side moves in by 5, leaving 90, and shadow is
        // near 0. At p = 0.75 the body has its full size and shadow is near 7. While hovered, the
        // full size and a shadow of 5 stay fixed.
        const double r = 0.5 + 0.5 * std::sin(2.0 * 3.14 * p);
        const double dx = 0.05 * body.getWidth() * r;
        const double dy = 0.05 * body.getHeight() * r;
        body = Meruv::CRect(body.left + dx, body.top + dy, body.right - dx, body.bottom - dy);
        shadow = (1.0 - r) * 7.0;
    }

    // The shadow can be offset by 9 from a body inset by 2, so it reaches 7 units past the right
    // and bottom edges; a clip to the view would cut it off.
    context->resetClipRect();
    Meruv::CRect shadowRect = body;
    shadowRect.offset(shadow + 2.0, shadow + 2.0);
    context->setFillColor(Meruv::CColor{0, 0, 0, 180});
    context->drawRoundRect(shadowRect, 5.0f, Meruv::kDrawFilled);

    context->setLineWidth(2.0);
    context->setFrameColor(Meruv::kRedCColor);
    context->setFillColor(mHover ? Meruv::CColor{40, 0, 0, 255} : Meruv::CColor{20, 0, 0, 255});
    context->drawRoundRect(body, 3.0f, Meruv::kDrawFilledAndStroked);

    context->setFont(Meruv::kNormalFont, 10.0, 1);
    context->setFontColor(Meruv::kRedCColor);
    context->setDrawMode(Meruv::kAdditiveMode);
    context->drawStringMultiline("Update\navailable", size);
    context->setDrawMode(3);
    context->setMasterAlpha_32f(1.0f);

    // Starting the animation again whenever it has ended makes the pulse repeat.
    if (mPulse.done()) {
        mPulse.start();
    }
    // Set while hovered too, so frames keep being asked for although the view is marked as not
    // dirty below.
    mRedrawWanted = true;
    setDirty(false);
}

int64_t CUpdateInfoIcon::onMouseDown(const Meruv::CPoint&, int64_t)
{
    if (mNotification) {
        mNotification->showQuestion();
    }
    return Meruv::kMouseDownTakenNoCapture;
}

int64_t CUpdateInfoIcon::onMouseMoved(const Meruv::CPoint&, int64_t)
{
    mHover = true;
    setDirty(true);
    return 1;
}

int64_t CUpdateInfoIcon::onMouseExited(const Meruv::CPoint&, int64_t)
{
    mHover = false;
    setDirty(true);
    return 1;
}

}   // namespace Pyxle
