// The record-length row of the system page: drawing, the list of lengths and "Set Default".
#include "CHoldwanebufferSize_Syspage.h"

#include "CDrawContext.h"
#include "CFXHoldwane.h"
#include "CFXHoldwaneEditor.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "HoldwaneViewGeometry.h"
#include "MouseEvents.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Meruv;

namespace Holdwane {

namespace {

constexpr double kBoxWidth = 80.0;
constexpr double kBoxHeight = 15.0;

}   // namespace

const char* const CHoldwanebufferSize_Syspage::kLabels[6] = {"10 sec.", "20 sec.", "30 sec.",
                                                             "1 Min.",  "2 Min.",  "5 Min."};

// The effect must not be null, since its record length is read here; the editor may be null and is
// tested before use.
CHoldwanebufferSize_Syspage::CHoldwanebufferSize_Syspage(const CRect& size, CFXHoldwane* effect,
                                                         CFXHoldwaneEditor* editor)
    : CView(size), mEffect(effect), mEditor(editor)
{
    // The boxes are offset from the page's left edge in the parent's coordinates. With size.left =
    // 10 the label spans 10 to 90, the list 90 to 170 and the button 190 to 270.
    const double x = size.left;
    const double y = size.top;
    mLabelRect = rectAt(x, y + 2.0, kBoxWidth, kBoxHeight);
    mListRect = rectAt(x + 80.0, y + 2.0, kBoxWidth, kBoxHeight);
    mButtonRect = rectAt(x + 180.0, y + 2.0, kBoxWidth, kBoxHeight);
    mMenu = new COptionMenu(CRect(), nullptr, 0);
    // The menu has to exist by now, because showIndex sets its current entry as well as the shown
    // text.
    showIndex(mEffect->getRecordBufferSizeIndex());
}

CHoldwanebufferSize_Syspage::~CHoldwanebufferSize_Syspage()
{
    // Told from the destructor, so the editor hears of it whichever owner deletes the page.
    if (mEditor != nullptr)
        mEditor->forgetRecordPage(this);
    // The menu was never added to a container as a child view, so the page has to release it
    // itself.
    mMenu->forget();
}

void CHoldwanebufferSize_Syspage::showIndex(int index)
{
    // An index outside 0..5 leaves the earlier index, menu entry and text in place, and kLabels is
    // never read out of bounds.
    if (index < 0 || index >= int(std::size(kLabels)))
        return;
    mSelectedIndex = index;
    mMenu->setCurrent(index);
    std::snprintf(mShownText, sizeof(mShownText), "%s", kLabels[index]);
    setDirty(true);
}

// Drawing

void CHoldwanebufferSize_Syspage::draw(CDrawContext* context)
{
    context->setFont(kNormalFont, 11.0, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Record Time", mLabelRect, true, kCenterText);

    // Hover is worked out at drawing time from the last position that onMouseMoved stored.
    const bool listHovered = mListRect.pointInside(mLastMouse);
    context->setFillColor(kDisplayColor1);
    context->setFrameColor(kDisplayColor3);
    context->setLineWidth(0.5);
    context->drawRoundRect(snapped(mListRect), 2.0f, listHovered ? kDrawFilledAndStroked : kDrawStroked);
    context->setFont(kNormalFont, 10.0, 0);
    context->drawString(mShownText, mListRect, true, kCenterText);

    drawRoundLabelButton(context, snapped(mButtonRect), "Set Default", mPressed,
                         mButtonRect.pointInside(mLastMouse), true);

    // The corners are fractions of the target rectangle: a triangle pointing down, 6 wide and 8
    // high, inside the right end of the list box.
    const CPoint arrow[] = {CPoint(0.0, 0.0), CPoint(1.0, 0.0), CPoint(0.5, 1.0)};
    context->setFillColor(kDisplayColor3);
    context->drawVectorShape(arrow, 3, rectAt(mSize.left + 150.0, mSize.top + 6.0, 6.0, 8.0), kDrawFilled);

    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor3);
    context->line(mSize.left, mSize.bottom - 0.5, mSize.right, mSize.bottom - 0.5);
    setDirty(false);
}

// Mouse

int64_t CHoldwanebufferSize_Syspage::onMouseDown(const CPoint& where, int64_t)
{
    if (mListRect.pointInside(where) && mFrame != nullptr) {
        mMenu->setFrame(mFrame);
        // The menu opens in the frame, so the list box is converted from the page's coordinates
        // first.
        mMenu->setViewSize(mFrame->localRectToFrameRect(this, mListRect), false);
        // The entries are rebuilt on each opening because "Set Default" may have moved the mark.
        // With default index 2 the third entry reads "30 sec. (default)".
        mMenu->removeAllEntry();
        const int defaultIndex = mEffect->getDefaultRecordBufferSizeIndex();
        for (int index = 0; index < int(std::size(kLabels)); ++index) {
            const std::string title =
                std::string(kLabels[index]) + (index == defaultIndex ? " (default)" : "");
            mMenu->addEntry(title.c_str());
        }
        mMenu->setCurrent(mSelectedIndex);
        const bool chosen = mMenu->popUp();
        // Starts at -1 so that a menu that reports no item changes nothing below.
        long index = -1;
        mMenu->getLastItemMenu(index);
        // The menu holds the frame only while it is open.
        mMenu->setFrame(nullptr);
        if (chosen && index >= 0) {
            mEffect->setRecordBufferSize(int(index));
            // What the engine has now: a length it refused leaves the row as it was.
            showIndex(mEffect->getRecordBufferSizeIndex());
        }
    }
    // The list ends 20 pixels before the button starts, so one press never takes both branches.
    if (mButtonRect.pointInside(where)) {
        mPressed = true;
        setDirty(true);
    }
    return kMouseDownCaptured;
}

int64_t CHoldwanebufferSize_Syspage::onMouseUp(const CPoint&, int64_t)
{
    // Set only by a press on the button, so a release that follows a press on the list or
    // elsewhere stores nothing.
    if (mPressed) {
        mPressed = false;
        mEffect->setDefaultRecordBufferSize(mSelectedIndex);
    }
    return 1;
}

int64_t CHoldwanebufferSize_Syspage::onMouseMoved(const CPoint& where, int64_t)
{
    mLastMouse = where;
    // Each move asks for a redraw, as the hover looks of the list and the button depend on the
    // stored position.
    setDirty(true);
    return 1;
}

int64_t CHoldwanebufferSize_Syspage::onMouseExited(const CPoint&, int64_t)
{
    setDirty(true);
    return 1;
}

}   // namespace Holdwane
