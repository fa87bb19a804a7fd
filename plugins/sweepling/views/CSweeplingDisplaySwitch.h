// The tab row over the Sweepling's display pages.
#pragma once

#include "CViewContainer.h"

namespace Sweepling {

class CFXSweeplingEditor;
class CSweeplingButton;

// Up to eight text tabs of equal width in a transparent container. A click on a tab goes through
// the editor (which shows the page and calls setActiveDisplay back), so the lit tab and the shown
// page always agree. Without an editor the row lights the tab itself. Main thread.
class CSweeplingDisplaySwitch : public Meruv::CViewContainer
{
public:
    static constexpr int kMaxTabs = 8;

    CSweeplingDisplaySwitch(const Meruv::CRect& rect, CFXSweeplingEditor* editor, Meruv::CFrame* frame,
                            int count, const char** names);

    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    // Lights tab index and darkens the others; indexes below 0 or above the tab count are ignored.
    void setActiveDisplay(int index);

    int getActiveIndex() const { return mActiveIndex; }
    int getCount() const { return mCount; }
    CSweeplingButton* getTab(int index) const;

private:
    CFXSweeplingEditor* mEditor;
    int mCount;
    int mActiveIndex = 0;
    CSweeplingButton* mTabs[kMaxTabs] = {};
};

}   // namespace Sweepling
