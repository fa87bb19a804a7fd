// The system page's content-folder row: the effect's preset folder, "Select..." and "Open...".
#pragma once

#include "CView.h"

namespace Meruv {

// Shows the content folder of the effect (its end when the path is too long for the box) and two
// buttons: "Select..." chooses another folder with the folder panel and stores it as the effect's
// content folder, then tells the frame's views that the preset folder changed; "Open..." opens the
// folder in the file manager. A pressed button flashes and fades back. Main thread.
class CContentLocationView : public CView
{
public:
    // effectName (the content kind) is not copied: the effect's name lives as long as the page.
    CContentLocationView(const CRect& rect, const char* effectName);

    void draw(CDrawContext* context) override;
    // Any button; answers 1 (handled) wherever the press lands.
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;

    const CRect& getSelectRect() const { return mSelectRect; }
    const CRect& getOpenRect() const { return mOpenRect; }
    const CRect& getPathRect() const { return mPathRect; }
    int getSelectFlash() const { return mSelectFlash; }
    int getOpenFlash() const { return mOpenFlash; }

private:
    void openFolder();
    void chooseFolder();

    CRect mSelectRect;
    CRect mOpenRect;
    int mSelectFlash = 0;   // 0..255, the highlight of a just pressed button
    int mOpenFlash = 0;
    CRect mTitleRect;
    CRect mPathRect;
    const char* mEffectName;
};

}   // namespace Meruv
