// The Holdwane's row on the system page: the record length of this instance and the default for
// new ones.
#pragma once

#include "CView.h"

namespace Meruv {
class COptionMenu;
}

namespace Holdwane {

class CFXHoldwane;
class CFXHoldwaneEditor;

// "Record Time", a list box of the six lengths (the default marked " (default)") and a "Set Default"
// button. A choice in the list resizes the ring at once; "Set Default" stores the shown length as
// the default new instances start with (the button acts on release, and only when the press began
// on it). The page is made for each opening of the editor and deleted with the system page.
//
// Threads: main thread.
class CHoldwanebufferSize_Syspage : public Meruv::CView
{
public:
    static const char* const kLabels[6];

    // size in the system page's coordinates. The editor is told when the page goes.
    CHoldwanebufferSize_Syspage(const Meruv::CRect& size, CFXHoldwane* effect, CFXHoldwaneEditor* editor);
    // Deletes the menu; the editor forgets the page.
    ~CHoldwanebufferSize_Syspage() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CHoldwanebufferSize_Syspage"; }

    // The effect's current record length: index, menu entry and shown text; marks the page dirty.
    void showIndex(int index);

    int getSelectedIndex() const { return mSelectedIndex; }
    const char* getShownText() const { return mShownText; }
    Meruv::COptionMenu* getMenu() const { return mMenu; }
    // In the system page's coordinates.
    const Meruv::CRect& getListRect() const { return mListRect; }
    const Meruv::CRect& getButtonRect() const { return mButtonRect; }
    bool isPressed() const { return mPressed; }

private:
    Meruv::CRect mLabelRect;
    Meruv::CRect mListRect;
    Meruv::CRect mButtonRect;
    bool mPressed = false;
    int mSelectedIndex = 0;
    char mShownText[128] = {};
    Meruv::CPoint mLastMouse{0.0, 0.0};
    CFXHoldwane* mEffect;
    CFXHoldwaneEditor* mEditor;
    Meruv::COptionMenu* mMenu = nullptr;
};

}   // namespace Holdwane
