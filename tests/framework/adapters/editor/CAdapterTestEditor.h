// A small editor for the format adapters' tests: one view that fills the frame, changes its colour
// on every idle tick and records the keys and wheel turns it receives.
#pragma once

#include "CColor.h"
#include "CMeruvineEditor.h"
#include "CView.h"

#include <vector>

namespace AdapterTest {

class CRecordingView : public Meruv::CView
{
public:
    explicit CRecordingView(const Meruv::CRect& size) : CView(size) {}

    void draw(Meruv::CDrawContext* context) override;
    bool onWheel(const Meruv::CPoint& where, float distance, int64_t buttons) override;
    int64_t onKeyDown(Meruv::MeruvKeyCode& keyCode) override;
    int64_t onKeyUp(Meruv::MeruvKeyCode& keyCode) override;

    // The colour of the n-th draw: red grows with n, so a redraw shows as a new colour.
    static Meruv::CColor colorOfDraw(int drawCount);

    int drawCount = 0;
    std::vector<Meruv::MeruvKeyCode> keysDown;
    std::vector<Meruv::MeruvKeyCode> keysUp;
    std::vector<float> wheels;
};

// Opens at width x height; every idle tick marks the view dirty so the next redraw repaints it.
class CAdapterTestEditor : public Meruv::CMeruvineEditor
{
public:
    CAdapterTestEditor(Tarsis::TarsisOS* plugin, int width, int height);

    void prepeareGUI(Meruv::CFrame* frame) override;
    void onIdle() override;
    void close() override;

    CRecordingView* getView() const { return mView; }
    int getOpenCount() const { return mOpens; }
    int getCloseCount() const { return mCloses; }
    int getIdleCount() const { return mIdles; }

private:
    CRecordingView* mView = nullptr;   // owned by the frame while open
    int mOpens = 0;
    int mCloses = 0;
    int mIdles = 0;
};

}   // namespace AdapterTest
