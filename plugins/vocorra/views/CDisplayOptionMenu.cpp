// CDisplayOptionMenu: the length menu's entries and drawing.
#include "CDisplayOptionMenu.h"

#include "CDrawContext.h"
#include "CFXVocorra.h"
#include "CFontDesc.h"
#include "CMenuItem.h"
#include "DisplayColors.h"

#include <cmath>

using namespace Meruv;

namespace Vocorra {

CDisplayOptionMenu::CDisplayOptionMenu(const CRect& rect, long tag, CControlListener* listener,
                                       const char* title)
    : COptionMenu(rect, listener, tag), mTitle(title ? title : "")
{
    // Entries are added in table order, so a menu index is also an index into the length table.
    // The editor relies on this when it hands the chosen index to the effect.
    for (int i = 0; i < CFXVocorra::kNumLengths; ++i) {
        addEntry(CFXVocorra::getLengthTableInfo(i).text);
    }
    const double half = rect.top + rect.height() / 2.0;
    mTitleRect = CRect(rect.left, rect.top, rect.right, half);
    mValueRect = CRect(rect.left + 1.0, half, rect.right - 1.0, rect.bottom);
    setTransparency(true);
}

void CDisplayOptionMenu::draw(CDrawContext* context)
{
    // The edges are moved to pixel centres so that the thin frame is drawn sharply. A value
    // rectangle from 346 to 408 gives a frame from 346.5 to 407.5, which stays inside it.
    const CRect frame(std::floor(mValueRect.left) + 0.5, std::floor(mValueRect.top) + 0.5,
                      std::floor(mValueRect.right) - 0.5, std::floor(mValueRect.bottom) - 0.5);
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor5);
    context->drawRoundRect(frame, 3.0f, kDrawStroked);
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mTitle.c_str(), mTitleRect, true, kCenterText);
    // Without a current entry only the title and the empty frame are drawn.
    if (CMenuItem* current = getCurrent()) {
        context->drawString(current->getTitle(), mValueRect, true, kCenterText);
    }
    setDirty(false);
}

}   // namespace Vocorra
