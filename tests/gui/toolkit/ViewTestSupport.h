// Helpers of the view tests: a view that records its events and paints one colour, and a frame on
// the headless backend.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CView.h"

namespace Meruv::ToolkitTest {

// Every event a probe receives, as "name:event x,y buttons" lines.
using EventLog = std::vector<std::string>;

// Paints its rectangle in one colour and logs what it receives. What it answers is set per test.
class CProbeView : public CView
{
public:
    CProbeView(const char* name, const CRect& size, EventLog* log, CColor color = kRedCColor);

    using CView::onWheel;
    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    int64_t onKeyDown(MeruvKeyCode& keyCode) override;
    int64_t onKeyUp(MeruvKeyCode& keyCode) override;
    void looseFocus() override;

    int64_t mouseDownAnswer = kMouseDownCaptured;
    int64_t mouseMovedAnswer = 1;
    bool wheelAnswer = true;
    int64_t keyAnswer = -1;
    int drawCount = 0;
    CColor color;
    // Runs inside onMouseDown, before it answers (for handlers that change the tree).
    std::function<void()> onDown;

private:
    void record(const char* event, const CPoint& where, int64_t value);
    std::string mName;
    EventLog* mLog;
};

// A container that paints its background and logs nothing.
CViewContainer* newContainer(const CRect& size, CColor background);

// A frame of the given size on the headless backend, and its platform frame.
struct HeadlessFrame
{
    explicit HeadlessFrame(CHeadlessPlatform& platform, const CRect& size = CRect(0, 0, 200, 150));
    ~HeadlessFrame();
    HeadlessFrame(const HeadlessFrame&) = delete;
    HeadlessFrame& operator=(const HeadlessFrame&) = delete;

    // The frame's redraw as one idle tick would run it.
    void tick() { frame->idle(); }

    CFrame* frame;
    CHeadlessFrame* window;
};

}   // namespace Meruv::ToolkitTest
