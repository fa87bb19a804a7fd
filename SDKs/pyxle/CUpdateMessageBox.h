// The message box over the whole editor: the offer's question, or the download's outcome.
#pragma once

#include "CColor.h"
#include "CView.h"
#include "Meruv_Animation.h"

namespace Pyxle {

class CUpdateNotification;

// Covers the whole editor, so nothing beneath it takes a click while it is shown; a click outside
// the inner box flashes the backdrop. GUI thread.
class CUpdateMessageBox : public Meruv::CView
{
public:
    enum BoxState : int
    {
        kQuestion = 0,
        kDownloadFinished = 1,
        kDownloadFailed = 2
    };

    CUpdateMessageBox(const Meruv::CRect& size, CUpdateNotification* notification);

    void draw(Meruv::CDrawContext* context) override;
    void setVisible(bool flag) override;   // restarts the fade-in
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;

    void setBoxState(int state) { mBoxState = state; }
    int getBoxState() const { return mBoxState; }
    const Meruv::CRect& getInnerBox() const { return mInnerBox; }
    const Meruv::CRect& getQuestionOkButton() const { return mQuestionOk; }
    const Meruv::CRect& getSingleOkButton() const { return mSingleOk; }
    const Meruv::CRect& getCancelButton() const { return mCancel; }
    bool takeRedrawWish();

private:
    void drawButton(Meruv::CDrawContext* context, const Meruv::CRect& button, const Meruv::CColor& colour,
                    const char* label);

    Meruv::Meruv_Animation mFadeIn;
    Meruv::Meruv_Animation mFlash;
    Meruv::CRect mInnerBox;
    CUpdateNotification* mNotification;
    Meruv::CRect mQuestionOk;
    Meruv::CRect mSingleOk;
    Meruv::CRect mCancel;
    Meruv::CPoint mLastMouse{-1.0, -1.0};
    int mBoxState = kQuestion;
    bool mRedrawWanted = false;
};

}   // namespace Pyxle
