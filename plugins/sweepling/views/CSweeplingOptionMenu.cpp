// CSweeplingOptionMenu: layout, drawing and the pressed and hover states.
#include "CSweeplingOptionMenu.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "SweeplingDrawing.h"

using namespace Meruv;

namespace Sweepling {

// The title takes the left half and the box the right, with margins of 2 px at the sides and 4 px
// above and below. A view of 120 by 20 at the origin gives a box of 62 to 118 by 4 to 16 before
// snapping.
CSweeplingOptionMenu::CSweeplingOptionMenu(const CRect& rect, Tarsis::ParameterProperty* property,
                                           const char* title, const char** names, int count)
    : COptionMenu(rect, property, names, count), mTitle(title != nullptr ? title : "")
{
    const float half = float(rect.width()) * 0.5f;
    mTitleRect = CRect(rect.left, rect.top, rect.left + half, rect.bottom);
    mBoxRect = snapRect(CRect(rect.left + half + 2.0, rect.top + 4.0, rect.right - 2.0, rect.bottom - 4.0));
}

void CSweeplingOptionMenu::draw(CDrawContext* context)
{
    context->setFrameColor(kDisplayColor3);
    // A press swaps the look: the frame colour becomes the fill, and the text changes colour to
    // stay readable on it.
    context->setFillColor(mPressed ? kDisplayColor3 : kDisplayColor1);
    context->setFontColor(mPressed ? kPressedTextColor : kDisplayColor3);
    context->setFont(kNormalFont, 10.0, 0);
    context->setLineWidth(0.5);
    context->drawRoundRect(mBoxRect, kCornerRadius,
                           mPressed || mHover ? kDrawFilledAndStroked : kDrawStroked);
    // There may be no current entry, for instance in an empty menu; the box then shows an empty
    // text.
    const CMenuItem* current = getCurrent();
    context->drawString(current != nullptr ? current->getTitle() : "", mBoxRect, true, kCenterText);
    context->setFontColor(kDisplayColor5);
    context->drawString(mTitle, mTitleRect, true, kCenterText);
    setDirty(false);
}

int64_t CSweeplingOptionMenu::onMouseDown(const CPoint& where, int64_t buttons)
{
    // Set and marked dirty before the base call, because that call does not return until the menu
    // has closed.
    mPressed = true;
    setDirty(true);
    const int64_t answer = COptionMenu::onMouseDown(where, buttons);
    // The platform's menu is modal and takes the release: the box is unlit once it returns.
    mPressed = false;
    setDirty(true);
    return answer;
}

int64_t CSweeplingOptionMenu::onMouseUp(const CPoint& where, int64_t buttons)
{
    mPressed = false;
    setDirty(true);
    // Goes straight to CView, so any release handling in the classes between is bypassed.
    return CView::onMouseUp(where, buttons);
}

int64_t CSweeplingOptionMenu::onMouseMoved(const CPoint& where, int64_t buttons)
{
    // Only the box counts for the hover; the title half leaves it unlit.
    mHover = containsWithBorders(mBoxRect, where);
    setDirty(true);
    return CControl::onMouseMoved(where, buttons);
}

int64_t CSweeplingOptionMenu::onMouseExited(const CPoint& where, int64_t buttons)
{
    mHover = false;
    // Leaving also drops the pressed look, so the box cannot stay lit if no release arrives here.
    mPressed = false;
    setDirty(true);
    return CControl::onMouseExited(where, buttons);
}

}   // namespace Sweepling
