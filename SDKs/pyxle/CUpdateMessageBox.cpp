// The message box over the whole editor: the offer's question, or the download's outcome.
#include "CUpdateMessageBox.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CUpdateNotification.h"

#include <cmath>

namespace Pyxle {

namespace {

// Edges count as inside.
bool contains(const Meruv::CRect& rect, const Meruv::CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Both arrays are indexed by the box state, so their order must match the states from kQuestion to
// kDownloadFailed, and a new state needs an entry in each.
const char* const kTitles[] = {"New version available", "Download finished", "Download failed"};
const char* const kTexts[] = {
    "Do you want to download the installer file to your Desktop?",
    "Close your host-DAW and run the\ninstaller file that is located on your desktop",
    "Download failed. The plugin will try it again later!"};

}   // namespace

CUpdateMessageBox::CUpdateMessageBox(const Meruv::CRect& size, CUpdateNotification* notification)
    : Meruv::CView(size), mNotification(notification)
{
    mFadeIn.mDuration = 300;
    mFadeIn.start();
    mFlash.mDuration = 100;

    // Centres a box of about 500 by 200. In a view of 800 by 600, left is 150 and top is 200, so
    // the box runs from 150.5 to 649.5 across and from 200.5 to 399.5 down. Its buttons then lie
    // between 349.5 and 379.5.
    const double left = size.getWidth() / 2.0 - 250.0;
    const double top = size.getHeight() / 2.0 - 100.0;
    // Edges on pixel centres, so the one-pixel outlines stay sharp.
    mInnerBox = Meruv::CRect(std::floor(left) + 0.5, std::floor(top) + 0.5, std::floor(left + 500.0) - 0.5,
                             std::floor(top + 200.0) - 0.5);
    const double buttonTop = mInnerBox.bottom - 50.0;
    const double buttonBottom = mInnerBox.bottom - 20.0;
    // The two question buttons sit 100 units in from the box's sides, the single one in the
    // middle. Draw and onMouseDown share these rectangles, so what is shown and what is clickable
    // move together.
    mQuestionOk = Meruv::CRect(mInnerBox.left + 100.0, buttonTop, mInnerBox.left + 200.0, buttonBottom);
    mCancel = Meruv::CRect(mInnerBox.right - 200.0, buttonTop, mInnerBox.right - 100.0, buttonBottom);
    const double centre = mInnerBox.center().x;
    mSingleOk = Meruv::CRect(centre - 50.0, buttonTop, centre + 50.0, buttonBottom);
}

bool CUpdateMessageBox::takeRedrawWish()
{
    const bool wanted = mRedrawWanted;
    mRedrawWanted = false;
    return wanted;
}

void CUpdateMessageBox::setVisible(bool flag)
{
    // Restarted on each call, so a box shown again fades in anew instead of appearing at the end
    // of an earlier fade.
    mFadeIn.start();
    Meruv::CView::setVisible(flag);
}

void CUpdateMessageBox::drawButton(Meruv::CDrawContext* context, const Meruv::CRect& button,
                                   const Meruv::CColor& colour, const char* label)
{
    context->setLineWidth(2.0);
    context->setFrameColor(colour);
    Meruv::CColor fill = colour;
    // Hover is worked out here from the last mouse position instead of being stored per button. A
    // hovered button is drawn 3 units larger on each side with a bigger label, but clicks are
    // still tested against the rectangle that was passed in.
    if (contains(button, mLastMouse)) {
        fill.alpha = 80;
        context->setFillColor(fill);
        const Meruv::CRect grown(button.left - 3, button.top - 3, button.right + 3, button.bottom + 3);
        context->drawRect(grown, Meruv::kDrawFilledAndStroked);
        context->setFont(Meruv::kNormalFont, 22.0, 1);
    } else {
        fill.alpha = 40;
        context->setFillColor(fill);
        context->drawRoundRect(button, 6.0f, Meruv::kDrawFilledAndStroked);
        context->setFont(Meruv::kNormalFont, 20.0, 1);
    }
    context->setFontColor(Meruv::kWhiteCColor);
    context->drawString(label, button);
}

void CUpdateMessageBox::draw(Meruv::CDrawContext* context)
{
    // Keeps the index inside the text arrays: a state outside the known range is drawn as the
    // question.
    const int state = mBoxState >= kQuestion && mBoxState <= kDownloadFailed ? mBoxState : kQuestion;
    // Applies the fade to everything drawn below; it is set back to 1 at the end so that it does
    // not carry over to later drawing with this context.
    context->setMasterAlpha_32f(mFadeIn.tick());

    const float flash = mFlash.tick();
    // The veil's alpha falls as flash rises: 180 at 0, 135 at 0.5 and 90 at 1. Within that range
    // it fits the 8-bit channel.
    context->setFillColor(Meruv::CColor{255, 255, 255, uint8_t(int(180.0f - 90.0f * flash))});
    context->drawRect(getViewSize(), Meruv::kDrawFilled);

    context->setFillColor(Meruv::CColor{0, 0, 0, 230});
    context->drawRoundRect(mInnerBox, 3.0f, Meruv::kDrawFilled);

    const Meruv::CRect titleBar(mInnerBox.left, mInnerBox.top, mInnerBox.right, mInnerBox.top + 20.0);
    Meruv::CColor titleFill = kDisplayTextColor;
    titleFill.alpha = 80;
    context->setFillColor(titleFill);
    context->drawRoundRect(titleBar, 3.0f, 3.0f, 0.0f, 0.0f, Meruv::kDrawFilled);
    context->setFont(Meruv::kNormalFont, 18.0, 0);
    context->setFontColor(kDisplayTextColor);
    context->drawString(kTitles[state], titleBar);

    const Meruv::CRect textBand(mInnerBox.left, mInnerBox.top + 30.0, mInnerBox.right, mInnerBox.top + 80.0);
    context->setFont(Meruv::kNormalFont, 16.0, 0);
    context->setFontColor(Meruv::kWhiteCColor);
    context->drawStringMultiline(kTexts[state], textBand);

    if (state == kQuestion) {
        drawButton(context, mQuestionOk, Meruv::kGreenCColor, "OK");
        drawButton(context, mCancel, Meruv::kRedCColor, "Cancel");
    } else {
        drawButton(context, mSingleOk, Meruv::kGreenCColor, "OK");
    }
    context->setMasterAlpha_32f(1.0f);

    // Asks for further frames only while an animation is still running; after that the box is
    // redrawn when something such as a mouse move marks it dirty.
    mRedrawWanted = !mFadeIn.done() || !mFlash.done();
    setDirty(false);
}

int64_t CUpdateMessageBox::onMouseDown(const Meruv::CPoint& where, int64_t)
{
    // A click beside the inner box does not close it. It starts the short flash of the veil, and
    // the answer is 1 as on every other path, including clicks inside the box that hit no button.
    if (!contains(mInnerBox, where)) {
        mFlash.start();
        setDirty(true);
        return 1;
    }
    if (!mNotification) {
        return 1;
    }
    // The question's answers go to the notification, and this method does not hide the box for
    // them. The outcome states have nothing to decide, so their OK hides the box right here.
    if (mBoxState == kQuestion) {
        if (contains(mQuestionOk, where)) {
            mNotification->acceptOffer();
        } else if (contains(mCancel, where)) {
            mNotification->declineOffer();
        }
    } else if (contains(mSingleOk, where)) {
        setVisible(false);
    }
    return 1;
}

int64_t CUpdateMessageBox::onMouseMoved(const Meruv::CPoint& where, int64_t)
{
    // Draw reads this position to pick the highlighted button, so each move needs a redraw even
    // when the pointer stays on the same button.
    mLastMouse = where;
    setDirty(true);
    return 1;
}

}   // namespace Pyxle
