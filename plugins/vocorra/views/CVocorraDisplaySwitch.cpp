// CVocorraDisplaySwitch: which button takes a press, and the lit page.
#include "CVocorraDisplaySwitch.h"

#include "CFXVocorraEditor.h"
#include "CVocorraButton.h"

#include <cstring>

using namespace Meruv;

namespace Vocorra {

// Turns a press into a page number: the index of the button that takes it, set by the order of the
// addButton calls. The editor then changes the page, or the switch only moves the light when it
// has no editor.
CVocorraDisplaySwitch::CVocorraDisplaySwitch(const CRect& rect, CFXVocorraEditor* editor)
    : CViewContainer(rect, nullptr), mEditor(editor)
{
    setTransparency(true);
}

void CVocorraDisplaySwitch::addButton(CVocorraButton* button)
{
    // A null or a fourth button is ignored and does not become a child view.
    if (!button || mButtonCount >= kButtons) {
        return;
    }
    mButtons[mButtonCount++] = button;
    addView(button);
}

CVocorraButton* CVocorraDisplaySwitch::getButton(int index) const
{
    return index >= 0 && index < mButtonCount ? mButtons[index] : nullptr;
}

void CVocorraDisplaySwitch::showPage(int page)
{
    mActivePage = page;
    for (int k = 0; k < mButtonCount; ++k) {
        mButtons[k]->setValue(k == page ? 1.0f : 0.0f);
    }
    setDirty(true);
}

int64_t CVocorraDisplaySwitch::onMouseDown(const CPoint& where, int64_t buttons)
{
    // With the switch's left edge at 100, a press at x 130 is tested at 30.
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    for (int k = 0; k < mButtonCount; ++k) {
        if (mButtons[k]->takesPress(local, buttons)) {
            // This toggles the button, so a lit one goes out until the page change below lights it
            // again.
            mButtons[k]->onMouseDown(local, buttons);
            if (mEditor) {
                mEditor->setActiveDisplay(k);
            } else {
                showPage(k);
            }
            return kMouseDownTakenNoCapture;
        }
    }
    return kMouseDownNoTarget;
}

bool CVocorraDisplaySwitch::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CVocorraDisplaySwitch") == 0 || CView::isTypeOf(name));
}

}   // namespace Vocorra
