// The download meter in the editor's lower right corner.
#include "CProgressMeter.h"

#include "CDrawContext.h"
#include "CFontDesc.h"

#include <algorithm>
#include <cstdio>

namespace Pyxle {

// Draws a frame, a bar filled from the left and a percentage, and moves the shown value toward the
// target a little with each drawing. setTarget marks the view dirty; draw clears that mark but
// leaves a wish for another drawing, which takeRedrawWish hands out once, so the owner has to keep
// asking for the easing to go on.
CProgressMeter::CProgressMeter(const Meruv::CRect& size, CUpdateNotification* notification)
    : Meruv::CView(size), mNotification(notification)
{}

void CProgressMeter::setTarget(float fraction)
{
    mTarget = std::clamp(fraction, 0.0f, 1.0f);
    setDirty(true);
}

bool CProgressMeter::takeRedrawWish()
{
    const bool wanted = mRedrawWanted;
    mRedrawWanted = false;
    return wanted;
}

void CProgressMeter::draw(Meruv::CDrawContext* context)
{
    // With a target of 1 the shown values run 0.1, 0.19, 0.271: the steps shrink as the distance
    // does.
    mShown = std::clamp(mShown + (mTarget - mShown) * 0.1f, 0.0f, 1.0f);

    const Meruv::CRect& size = getViewSize();
    const Meruv::CRect bar(size.left + 5, size.top + 5, size.right - 5, size.bottom - 5);
    context->setLineWidth(2.0);
    context->setFrameColor(Meruv::kWhiteCColor);
    context->drawRoundRect(bar, 2.0f, Meruv::kDrawStroked);
    const Meruv::CRect filled(bar.left, bar.top, bar.left + bar.getWidth() * mShown, bar.bottom);
    // At the start the filled part has no width, and only the frame is drawn.
    if (filled.getWidth() > 0.0) {
        context->setFillColor(Meruv::CColor{255, 255, 255, 128});
        context->drawRoundRect(filled, 2.0f, Meruv::kDrawFilled);
    }

    char text[32];
    std::snprintf(text, sizeof(text), "DOWNLOAD\n%.2f%%", double(mShown) * 100.0);
    context->setFont(Meruv::kNormalFont, 14.0, 1);
    context->setFontColor(Meruv::kWhiteCColor);
    context->drawStringMultiline(text, size);

    mRedrawWanted = true;
    setDirty(false);
}

int64_t CProgressMeter::onMouseMoved(const Meruv::CPoint&, int64_t)
{
    setDirty(true);
    return 1;
}

}   // namespace Pyxle
