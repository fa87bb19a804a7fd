// CAdditionalSystemPageView: the anti-alias row of the system page.
#include "CAdditionalSystemPageView.h"

#include "CDrawContext.h"
#include "CFXSemivo.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"

#include <cmath>

using namespace Meruv;

namespace Semivo {

// Draws a label with a check box for the effect's anti-aliasing and switches it on a click. The
// shown state is a copy, taken from the effect here (off for a null effect) and refreshed by a
// click in the box; draw and the hover text read that copy, so a change made elsewhere stays
// unseen until then.
CAdditionalSystemPageView::CAdditionalSystemPageView(CFXSemivo* effect)
    : CView(CRect(kLeft, kTop, kLeft + 250.0, kTop + 22.0)), mEffect(effect),
      mLabel(kLeft, kTop, kLeft + 52.0, kTop + 12.0),
      mCheckBox(kLeft + 57.0, kTop, kLeft + 69.0, kTop + 12.0),
      mShownOn(effect && effect->getAntiAliasState())
{
    setTransparency(true);
}

bool CAdditionalSystemPageView::inCheckBox(const CPoint& where) const
{
    // All four edges count as inside: the box takes x from 232 to 244 and y from 150 to 162.
    return where.x >= mCheckBox.left && where.x <= mCheckBox.right && where.y >= mCheckBox.top &&
           where.y <= mCheckBox.bottom;
}

void CAdditionalSystemPageView::draw(CDrawContext* context)
{
    context->setFont(kNormalFont, 11.0, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Anti Alias", mLabel, true, kLeftText);
    context->setFrameColor(kDisplayColor3);
    context->setFillColor(kDisplayColor3);
    context->setLineWidth(1.0);
    // On pixel centres, so the one-pixel frame stays sharp.
    const CRect box(std::floor(mCheckBox.left) + 0.5, std::floor(mCheckBox.top) + 0.5,
                    std::floor(mCheckBox.right) - 0.5, std::floor(mCheckBox.bottom) - 0.5);
    context->drawRect(box, mShownOn ? kDrawFilledAndStroked : kDrawStroked);
    setDirty(false);
}

int64_t CAdditionalSystemPageView::onMouseDown(const CPoint& where, int64_t)
{
    if (inCheckBox(where) && mEffect) {
        // Starts from the effect's present state, not the shown copy: with a stale "off" shown
        // while the effect is on, the click switches it off.
        mShownOn = !mEffect->getAntiAliasState();
        mEffect->setAntiAliasState(mShownOn);
        setDirty(true);
    }
    return kMouseDownCaptured;
}

int64_t CAdditionalSystemPageView::onMouseMoved(const CPoint& where, int64_t)
{
    // The empty text clears the line when the pointer leaves the box but stays inside the view.
    showReadout(inCheckBox(where) ? (mShownOn ? "Anti Alias: On" : "Anti Alias: Off") : "");
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseExited(const CPoint&, int64_t)
{
    showReadout("");
    return 1;
}

void CAdditionalSystemPageView::showReadout(const char* text)
{
    if (mFrame) {
        mFrame->setDataReadOutText(text);
    }
}

}   // namespace Semivo
