// The reset button: the flash frame over the button's own drawing, fading on each redraw.
#include "CHoldwaneResetButton.h"

#include "CBitmap.h"

#include <algorithm>

namespace Holdwane {

namespace {

constexpr int kFlashStep = 10;

}   // namespace

CHoldwaneResetButton::CHoldwaneResetButton(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter,
                                           Meruv::CBitmap* bitmap, int frameHeight, bool fade,
                                           float fadeSpeed)
    : Meruv_ActionButton(size, parameter, bitmap, frameHeight, fade, fadeSpeed),
      mFlashOffset(0.0, 2.0 * double(mFrameHeight))
{}

void CHoldwaneResetButton::onResetTriggeredBySequencer()
{
    mFlashLevel.store(255, std::memory_order_relaxed);
    postDirty();
}

void CHoldwaneResetButton::draw(Meruv::CDrawContext* context)
{
    Meruv_ActionButton::draw(context);
    const int old = mFlashLevel.load(std::memory_order_relaxed);
    const int level = std::clamp(old - kFlashStep, 0, 255);
    // A trigger that arrived since the load wins over the lowered level.
    int expected = old;
    mFlashLevel.compare_exchange_strong(expected, level, std::memory_order_relaxed);
    if (level != 0 && mBackground != nullptr && context != nullptr)
        mBackground->drawAlphaBlend(context, mFrameRect, mFlashOffset, static_cast<unsigned char>(level));
    if (old != 0)
        setDirty(true);
}

}   // namespace Holdwane
