// CTextEditWithPulldown: the arrow, its hover state and the menu of values.
#include "CTextEditWithPulldown.h"

#include "CDrawContext.h"
#include "CFrame.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "CViewHold.h"
#include "ParameterProperty.h"

using namespace Meruv;

namespace Chopline {

// Shows a parameter's text with an arrow at one end, and turns a left press on the arrow into a
// choice from a menu. The constructor derives the arrow box, the text area and the triangle from
// the rectangle; the mouse handlers then switch the hover state that draw() shows as opacity.
// onMouseDown() hands arrow presses to openMenu(), which fills the menu anew from the parameter
// and writes the choice back to it. The menu lives as long as the box but outside the view tree,
// so its frame and focus are managed here.
CTextEditWithPulldown::CTextEditWithPulldown(const CRect& rect, long tag, const char* text,
                                             Tarsis::ParameterProperty* property, bool arrowLeft)
    : Meruv_TextEdit(rect, tag, text, nullptr, 0, property),
      mMenu(new COptionMenu(rect, nullptr, 0, nullptr, nullptr, 0))
{
    const double left = arrowLeft ? rect.left : rect.right - kArrowSize;
    mArrowBox = CRect(left, rect.top + 2.0, left + kArrowSize, rect.top + 2.0 + kArrowSize);
    mTextArea = arrowLeft ? CRect(rect.left + kArrowSize, rect.top, rect.right, rect.bottom)
                          : CRect(rect.left, rect.top, rect.right - kArrowSize, rect.bottom);
    // A downward arrow 8 pixels wide in the box less 2 pixels at its top and right.
    const CRect area(mArrowBox.left, mArrowBox.top + 2.0, mArrowBox.right - 2.0, mArrowBox.bottom);
    mArrow[0] = CPoint(area.left, area.top);
    mArrow[1] = CPoint(area.right, area.top);
    // The tip sits a little above the bottom edge: in an area 8 by 8 it is 4 across and 6.8 down.
    mArrow[2] = CPoint(area.left + area.width() / 2.0, area.bottom - 0.15 * area.height());
}

// The frame may still have the menu as its focus view, so that pointer is cleared before the box
// gives up its reference.
CTextEditWithPulldown::~CTextEditWithPulldown()
{
    if (mFrame != nullptr && mFrame->getFocusView() == mMenu) {
        mFrame->setFocusView(nullptr);
    }
    mMenu->forget();
}

bool CTextEditWithPulldown::inArrowBox(const CPoint& where) const
{
    return where.x >= mArrowBox.left && where.x <= mArrowBox.right && where.y >= mArrowBox.top &&
           where.y <= mArrowBox.bottom;
}

void CTextEditWithPulldown::draw(CDrawContext* context)
{
    if (context != nullptr) {
        // Only an exact bold face is passed on; any other value, including bold combined with
        // another style, draws plain.
        context->setFont(mFontId, double(mFontSize), mTxtFace == kBoldFace ? long(kBoldFace) : 0L);
        context->setFontColor(mFontColor);
        context->drawString(mText, mTextArea, true, mHoriTxtAlign);
        CColor arrow = mFontColor;
        if (!mHover) {
            // A fully opaque font colour of 255 becomes 89 while the mouse is elsewhere.
            arrow.alpha = uint8_t(float(arrow.alpha) * kFaintAlpha);
        }
        context->setFillColor(arrow);
        context->setFrameColor(arrow);
        context->drawPolygon(mArrow, 3, kDrawFilled, true, false);
    }
    setDirty(false);
}

int64_t CTextEditWithPulldown::onMouseMoved(const CPoint& where, int64_t buttons)
{
    mHover = inArrowBox(where);
    setDirty(true);
    return Meruv_TextEdit::onMouseMoved(where, buttons);
}

int64_t CTextEditWithPulldown::onMouseExited(const CPoint& where, int64_t buttons)
{
    // The mouse can leave the view straight from the arrow without another move inside it, so the
    // hover state is cleared here too.
    mHover = false;
    setDirty(true);
    return Meruv_TextEdit::onMouseExited(where, buttons);
}

int64_t CTextEditWithPulldown::onMouseDown(const CPoint& where, int64_t buttons)
{
    if ((buttons & kLButton) && inArrowBox(where)) {
        return openMenu();
    }
    return Meruv_TextEdit::onMouseDown(where, buttons);
}

// Every path reports the press as taken without capture, even when there is no frame or parameter
// to open a menu for.
int64_t CTextEditWithPulldown::openMenu()
{
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (mFrame == nullptr || parameter == nullptr) {
        return kMouseDownTakenNoCapture;
    }
    // The parameter's listeners may release the box while it is set.
    CObjectHold hold(this);
    mMenu->setFrame(mFrame);
    mMenu->removeAllEntry();
    const int maximum = int(parameter->getMax());
    // A maximum of 23 makes 24 entries in groups of 8, with separators after entries 7 and 15 and
    // none after the last. Fewer than three entries give a group of 0, which the test below must
    // catch before the modulo.
    const int group = (maximum + 1) / 3;
    for (int i = 0; i <= maximum; ++i) {
        char text[256] = {};
        parameter->getStringFromValue(float(i), text, 0);
        mMenu->addEntry(text);
        if (group > 0 && (i + 1) % group == 0 && i != maximum) {
            mMenu->addSeparator();
        }
    }
    const bool chosen = mMenu->popUp();
    // The menu makes itself the focus view while it reports the choice; it is not in the tree.
    if (mFrame != nullptr && mFrame->getFocusView() == mMenu) {
        mFrame->setFocusView(nullptr);
    }
    long position = -1;
    if (chosen && mMenu->getLastItemMenu(position) == mMenu && position >= 0) {
        long entry = 0;
        const std::vector<CMenuItem*>& items = mMenu->getItems();
        // The menu's position counts separators, the parameter's value does not. With groups of 8,
        // position 9 has eight entries and one separator before it, so the value becomes 8.
        for (long k = 0; k < position && size_t(k) < items.size(); ++k) {
            entry += items[size_t(k)]->isSeparator() ? 0 : 1;
        }
        parameter->setValue(float(entry));
    }
    return kMouseDownTakenNoCapture;
}

}   // namespace Chopline
