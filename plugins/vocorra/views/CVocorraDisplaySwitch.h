// The page switch of the Vocorra editor: three buttons, one lit.
#pragma once

#include "CViewContainer.h"

namespace Vocorra {

class CFXVocorraEditor;
class CVocorraButton;

// Offers a press to its buttons in order (the point taken relative to the switch); the first that
// takes it makes its page the editor's active one. Main thread.
class CVocorraDisplaySwitch : public Meruv::CViewContainer
{
public:
    static constexpr int kButtons = 3;

    CVocorraDisplaySwitch(const Meruv::CRect& rect, CFXVocorraEditor* editor);

    // Adds the button as the next one (the switch takes the reference).
    void addButton(CVocorraButton* button);
    CVocorraButton* getButton(int index) const;
    // Lights button page alone and keeps page.
    void showPage(int page);
    int getActivePage() const { return mActivePage; }

    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CVocorraDisplaySwitch"; }

private:
    CFXVocorraEditor* mEditor;
    int mActivePage = 0;
    CVocorraButton* mButtons[kButtons] = {};
    int mButtonCount = 0;
};

}   // namespace Vocorra
