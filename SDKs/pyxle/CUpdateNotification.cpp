// The update service's views in an editor: creation, the timer and the session's events.
#include "CUpdateNotification.h"

#include "CFrame.h"
#include "CProgressMeter.h"
#include "CPyxleSession.h"
#include "CUpdateInfoIcon.h"
#include "CUpdateMessageBox.h"
#include "CViewContainer.h"
#include "IFrame.h"

#include <cmath>
#include <cstring>

namespace Pyxle {

namespace {

// The views go with the notification; one still shown in a container leaves it first.
void release(Meruv::CView* view)
{
    // A view that was never made is null here, as in a copy from newCopy, so the destructor can
    // pass all three pointers unchecked.
    if (!view) {
        return;
    }
    if (auto* parent = dynamic_cast<Meruv::CViewContainer*>(view->getParentView())) {
        if (parent->isChild(view)) {
            parent->removeView(view, false);
        }
    }
    // Gives up the notification's own reference, only after the parent has let go of the view, so
    // that no container keeps a pointer to a view that may be gone.
    view->forget();
}

}   // namespace

CUpdateNotification::CUpdateNotification(CPyxleSession* session)
    : Meruv::CView(Meruv::CRect(-100, -100, -10, -10)), mSession(session)
{}

CUpdateNotification* CUpdateNotification::createUpdateHandler(Meruv::CFrame* frame,
                                                              Meruv::CPoint iconPosition,
                                                              CPyxleSession* session)
{
    if (!frame || !session) {
        return nullptr;
    }
    // Only an unfinished run is reset; a session that is already done keeps its state when another
    // editor opens.
    if (!session->autoUpdateDone()) {
        session->autoUpdateResetState();
    }
    auto* notification = new CUpdateNotification(session);
    notification->setVisible(false);
    notification->setMouseEnabled(false);
    frame->addView(notification);
    frame->bringViewToFront(notification);

    // The 100 by 40 box starts at the origin and is then moved: iconPosition (20, 10) gives the
    // corners (20, 10) and (120, 50).
    Meruv::CRect iconSize(0, 0, 100, 40);
    iconSize.offset(iconPosition.x, iconPosition.y);
    notification->mIcon = new CUpdateInfoIcon(iconSize, notification);
    notification->mIcon->setVisible(false);
    frame->addView(notification->mIcon);

    const Meruv::CRect& frameSize = frame->getViewSize();
    const double width = frameSize.getWidth();
    const double height = frameSize.getHeight();
    notification->mMessageBox = new CUpdateMessageBox(Meruv::CRect(0, 0, width, height), notification);
    notification->mMessageBox->setVisible(false);
    frame->addView(notification->mMessageBox);

    // The meter takes the bottom right corner, 120 wide and 50 high: in an 800 by 600 frame it
    // runs from (680, 550) to (800, 600). The size is read once, here.
    notification->mMeter =
        new CProgressMeter(Meruv::CRect(width - 120, height - 50, width, height), notification);
    notification->mMeter->setVisible(false);
    frame->addView(notification->mMeter);
    return notification;
}

CUpdateNotification::~CUpdateNotification()
{
    if (mSession) {
        mSession->onGUIClosed();
    }
    // The timer goes before the views, because onTimer reaches them through applyPosted.
    Meruv::RemoveTimerObject(this);
    release(mIcon);
    release(mMessageBox);
    release(mMeter);
}

bool CUpdateNotification::attached(Meruv::CView* parent)
{
    // The timer is tied to being attached: removed() stops it again, so the session is stepped
    // from here only while the view sits in a parent.
    Meruv::RegisterTimerObject(this, kTimerIntervalMs, false);
    return Meruv::CView::attached(parent);
}

bool CUpdateNotification::removed(Meruv::CView* parent)
{
    Meruv::RemoveTimerObject(this);
    return Meruv::CView::removed(parent);
}

bool CUpdateNotification::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CUpdateNotification") == 0 || std::strcmp(name, "CView") == 0);
}

Meruv::CView* CUpdateNotification::newCopy() const
{
    // The copy shares the session but gets no icon, box or meter. Those pointers stay null, so
    // applyPosted passes over them and showOutcome returns at once.
    auto* copy = new CUpdateNotification(mSession);
    copy->setViewSize(getViewSize(), false);
    copy->mLastTimerTick = mLastTimerTick;
    return copy;
}

// Unlike the three download calls below, this changes a view directly and so must run on the GUI
// thread.
void CUpdateNotification::setUpdateAvailable()
{
    if (mIcon) {
        mIcon->setVisible(true);
        mIcon->setDirty(true);
    }
}

void CUpdateNotification::setDownloadProgress(float fraction)
{
    if (!std::isfinite(fraction)) {
        return;
    }
    // The value is stored before the flag. The release here pairs with the acquire in applyPosted,
    // so a timer tick that sees the flag also sees this value or a newer one. Several posts
    // between two ticks collapse into the latest.
    mPostedProgress.store(std::fmin(std::fmax(fraction, 0.0f), 1.0f));
    mProgressPosted.store(true, std::memory_order_release);
}

void CUpdateNotification::setDownloadFinished()
{
    mPostedOutcome.store(CUpdateMessageBox::kDownloadFinished, std::memory_order_release);
}

void CUpdateNotification::setDownloadFailed()
{
    mPostedOutcome.store(CUpdateMessageBox::kDownloadFailed, std::memory_order_release);
}

void CUpdateNotification::onTimer(int32_t)
{
    mLastTimerTick = Meruv::IFrame::getTicks();
    applyPosted();
    if (mSession) {
        mSession->handleAutoUpdate(this);
    }
}

void CUpdateNotification::applyPosted()
{
    // The exchange comes first in the condition, so the flag is cleared even when there is no
    // meter.
    if (mProgressPosted.exchange(false, std::memory_order_acquire) && mMeter) {
        mMeter->setTarget(mPostedProgress.load());
    }
    // Taking the outcome puts 0 back, so each posted outcome opens the box once. An outcome posted
    // before the last one was taken replaces it.
    if (const int outcome = mPostedOutcome.exchange(0, std::memory_order_acquire)) {
        showOutcome(outcome);
    }
    // The animated views ask for their next frame from their last drawing.
    if (mIcon && mIcon->takeRedrawWish() && mIcon->getVisibleFlag()) {
        mIcon->setDirty(true);
    }
    if (mMessageBox && mMessageBox->takeRedrawWish() && mMessageBox->getVisibleFlag()) {
        mMessageBox->setDirty(true);
    }
    if (mMeter && mMeter->takeRedrawWish() && mMeter->getVisibleFlag()) {
        mMeter->setDirty(true);
    }
}

void CUpdateNotification::showOutcome(int boxState)
{
    // All or nothing: with one view missing, none of them changes.
    if (!mIcon || !mMessageBox || !mMeter) {
        return;
    }
    mIcon->setVisible(false);
    mMessageBox->setBoxState(boxState);
    mMessageBox->setVisible(true);
    mMessageBox->setDirty(true);
    mMeter->setVisible(false);
}

void CUpdateNotification::showQuestion()
{
    // kQuestion is 0, which means "none" in mPostedOutcome, so the question cannot travel through
    // that slot and is shown directly.
    showOutcome(CUpdateMessageBox::kQuestion);
}

void CUpdateNotification::acceptOffer()
{
    // Needs the views and session set up by createUpdateHandler. The meter goes back to 0 and is
    // shown before the session hears the answer, so a new download does not start from an old
    // reading.
    mMeter->setTarget(0.0f);
    mMeter->setVisible(true);
    mMeter->setDirty(true);
    mSession->setDownloadConfirmation(true, this);
    mMessageBox->setVisible(false);
}

void CUpdateNotification::declineOffer()
{
    // The icon comes back, so the user can still open the question again after declining.
    mIcon->setVisible(true);
    mIcon->setDirty(true);
    mMessageBox->setVisible(false);
    mMeter->setVisible(false);
    mSession->setDownloadConfirmation(false, this);
}

}   // namespace Pyxle
