// The frame's keyboard focus and tab navigation.
#include "CFrame.h"
#include "CViewHold.h"

namespace Meruv {
namespace {

// One flag for every frame of the module: a focus change started on one frame blocks nested ones
// (a view that moves the focus again from its looseFocus) on any frame.
bool gInSetFocusView = false;

}   // namespace

void CFrame::setFocusView(CView* view)
{
    if (view == mFocusView || gInSetFocusView)
        return;
    gInSetFocusView = true;
    CView* previous = mFocusView;
    CObjectHold holdPrevious(previous);
    mFocusView = view;
    if (view != nullptr && view->wantsFocus())
        view->setDirty(true);
    if (previous != nullptr) {
        if (previous->wantsFocus())
            previous->setDirty(true);
        previous->looseFocus();
    }
    gInSetFocusView = false;
}

void CFrame::clearFocus()
{
    setFocusView(nullptr);
}

bool CFrame::advanceNextFocusView(CView* oldFocus, bool reverse)
{
    if (mModalView != nullptr) {
        if (mModalView->isTypeOf("CViewContainer"))
            return static_cast<CViewContainer*>(mModalView)->advanceNextFocusView(oldFocus, reverse);
        if (oldFocus == mModalView)
            return false;
        setFocusView(mModalView);
        return true;
    }

    if (oldFocus == nullptr)
        oldFocus = mFocusView;
    if (oldFocus == nullptr)
        return CViewContainer::advanceNextFocusView(nullptr, reverse);

    if (isChild(oldFocus)) {
        if (CViewContainer::advanceNextFocusView(oldFocus, reverse))
            return true;
        clearFocus();
        return false;
    }

    // Deeper: each ancestor in turn looks for the next focusable view after the child on the path.
    CView* child = oldFocus;
    CView* parent = oldFocus->getParentView();
    while (parent != nullptr && parent->isTypeOf("CViewContainer")) {
        if (parent == static_cast<CView*>(this))
            return advanceNextFocusView(child, reverse);
        if (static_cast<CViewContainer*>(parent)->advanceNextFocusView(child, reverse))
            return true;
        child = parent;
        parent = parent->getParentView();
    }
    return false;
}

}   // namespace Meruv
