// The adapters' test editor.
#include "CAdapterTestEditor.h"

#include "CDrawContext.h"
#include "CFrame.h"

namespace AdapterTest {

Meruv::CColor CRecordingView::colorOfDraw(int drawCount)
{
    // 37 and 256 share no factor, so red repeats only after 256 draws. It wraps on the way: draw 6
    // gives 222, draw 7 gives 259 % 256 = 3.
    return Meruv::CColor{static_cast<uint8_t>((drawCount * 37) % 256), 80, 160, 255};
}

void CRecordingView::draw(Meruv::CDrawContext* context)
{
    // Counted before painting, so the first draw is number 1 and colorOfDraw(drawCount), asked
    // after a draw, names the colour on screen.
    ++drawCount;
    context->setFillColor(colorOfDraw(drawCount));
    context->drawRect(getViewSize(), Meruv::kDrawFilled);
    setDirty(false);
}

bool CRecordingView::onWheel(const Meruv::CPoint&, float distance, int64_t)
{
    wheels.push_back(distance);
    return true;
}

int64_t CRecordingView::onKeyDown(Meruv::MeruvKeyCode& keyCode)
{
    keysDown.push_back(keyCode);
    return 1;
}

int64_t CRecordingView::onKeyUp(Meruv::MeruvKeyCode& keyCode)
{
    keysUp.push_back(keyCode);
    return 1;
}

CAdapterTestEditor::CAdapterTestEditor(Tarsis::TarsisOS* plugin, int width, int height)
    : CMeruvineEditor(plugin)
{
    setSize(width, height);
}

void CAdapterTestEditor::prepeareGUI(Meruv::CFrame* frame)
{
    ++mOpens;
    mView = new CRecordingView(Meruv::CRect(0, 0, mRect.right, mRect.bottom));
    frame->addView(mView);
    mView->setWantsFocus(true);
    frame->setFocusView(mView);   // key-ups reach only the focus view
}

void CAdapterTestEditor::onIdle()
{
    ++mIdles;
    if (mView != nullptr) {
        mView->setDirty(true);
    }
}

void CAdapterTestEditor::close()
{
    // Asked before the base class closes, so closing an editor that is not open leaves the count
    // alone.
    if (isOpen()) {
        ++mCloses;
    }
    // The frame owns the view; dropping the pointer first keeps a later idle tick from touching
    // it.
    mView = nullptr;
    CMeruvineEditor::close();
}

}   // namespace AdapterTest
