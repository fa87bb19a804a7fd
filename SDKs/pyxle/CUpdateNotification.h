// The update service's views in an editor: a hidden view that drives the session, a pulsing icon,
// a message box over the whole editor and a download meter.
#pragma once

#include "CTimerObject.h"
#include "CView.h"
#include "DisplayColors.h"
#include "IPyxleSessionListener.h"
#include "Meruv_Animation.h"

#include <atomic>

namespace Meruv {
class CFrame;
}

namespace Pyxle {

inline constexpr Meruv::CColor kDisplayTextColor = ::kDisplayTextColor;

class CPyxleSession;
class CUpdateInfoIcon;
class CUpdateMessageBox;
class CProgressMeter;

// The session's listener. Its 15 ms timer steps the session, applies what the download thread
// posted (meter target, outcome box) and keeps the animated views redrawing while they are shown.
// It holds the one reference to each of the three views it made; the frame only shows them (the
// editor removes every view from the frame before it lets go of them), and they go with it.
// GUI thread, but for setDownloadProgress/Finished/Failed, which only store atomic wishes.
class CUpdateNotification : public Meruv::CView,
                            public Meruv::Meruv_Animation,
                            public IPyxleSessionListener,
                            public Meruv::CTimerObject
{
public:
    static constexpr int kTimerIntervalMs = 15;

    // Adds the notification and its three hidden views to the frame, the icon's top-left corner at
    // iconPosition, and answers the notification (the caller holds it). Restarts an unfinished run
    // of the session.
    static CUpdateNotification* createUpdateHandler(Meruv::CFrame* frame, Meruv::CPoint iconPosition,
                                                    CPyxleSession* session);

    ~CUpdateNotification() override;

    void draw(Meruv::CDrawContext*) override {}
    bool removed(Meruv::CView* parent) override;
    bool attached(Meruv::CView* parent) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CUpdateNotification"; }

    bool isPyxleHandlerType() override { return true; }
    void* getSystemWindow() override { return nullptr; }
    void setUpdateAvailable() override;
    void setDownloadProgress(float fraction) override;
    void setDownloadFinished() override;
    void setDownloadFailed() override;
    void onTimer(int32_t elapsedMs) override;

    // The icon was clicked: the question box opens.
    void showQuestion();
    // The question was answered in the box.
    void acceptOffer();
    void declineOffer();

    CUpdateInfoIcon* getIcon() const { return mIcon; }
    CUpdateMessageBox* getMessageBox() const { return mMessageBox; }
    CProgressMeter* getMeter() const { return mMeter; }
    CPyxleSession* getSession() const { return mSession; }

private:
    explicit CUpdateNotification(CPyxleSession* session);
    void showOutcome(int boxState);
    void applyPosted();

    uint32_t mLastTimerTick = 0;
    CPyxleSession* mSession;
    CUpdateInfoIcon* mIcon = nullptr;
    CUpdateMessageBox* mMessageBox = nullptr;
    CProgressMeter* mMeter = nullptr;

    // Posted by the download thread, taken by the timer.
    std::atomic<float> mPostedProgress{0.0f};
    std::atomic<bool> mProgressPosted{false};
    std::atomic<int> mPostedOutcome{0};   // 0 none, else the box state to show
};

}   // namespace Pyxle
