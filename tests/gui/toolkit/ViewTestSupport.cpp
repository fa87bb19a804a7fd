// Helpers of the view tests.
#include "ViewTestSupport.h"

#include <cstdio>

#include "CDrawContext.h"
#include "CViewContainer.h"

namespace Meruv::ToolkitTest {

// Gives view tests a probe view, a plain container and a frame on the headless backend. Each event
// handler turns its event into one text line through record(), which appends it to the log the
// test passed in, and then returns a fixed value or an answer the test has set. A test builds a
// HeadlessFrame, adds probes to its frame, sends events, and compares the log, the draw counts or
// the painted pixels. The log is not owned by the probe and has to outlive it.
CProbeView::CProbeView(const char* name, const CRect& size, EventLog* log, CColor fill)
    : CView(size), color(fill), mName(name), mLog(log)
{}

void CProbeView::record(const char* event, const CPoint& where, int64_t value)
{
    // A probe without a log still paints and answers, it just records nothing.
    if (mLog == nullptr)
        return;
    char line[128];
    // A probe "a" pressed at 10,20 with buttons 1 logs "a:down 10,20 1". Lines over 127 characters
    // are cut.
    std::snprintf(line, sizeof(line), "%s:%s %g,%g %lld", mName.c_str(), event, where.x, where.y,
                  static_cast<long long>(value));
    mLog->push_back(line);
}

void CProbeView::draw(CDrawContext* context)
{
    ++drawCount;
    context->setFillColor(color);
    context->setFrameColor(color);
    context->drawRect(mSize, kDrawFilledAndStroked);
    setDirty(false);
}

int64_t CProbeView::onMouseDown(const CPoint& where, int64_t buttons)
{
    record("down", where, buttons);
    // The callback may change mouseDownAnswer, which is read afterwards, so the probe must still
    // exist when it returns.
    if (onDown)
        onDown();
    return mouseDownAnswer;
}

int64_t CProbeView::onMouseUp(const CPoint& where, int64_t buttons)
{
    record("up", where, buttons);
    return 1;
}

int64_t CProbeView::onMouseMoved(const CPoint& where, int64_t buttons)
{
    record("moved", where, buttons);
    return mouseMovedAnswer;
}

int64_t CProbeView::onMouseEntered(const CPoint& where, int64_t buttons)
{
    record("entered", where, buttons);
    return 1;
}

int64_t CProbeView::onMouseExited(const CPoint& where, int64_t buttons)
{
    record("exited", where, buttons);
    return 1;
}

bool CProbeView::onWheel(const CPoint& where, float distance, int64_t)
{
    // The cast drops the fraction: 0.5 is logged as 0 and -1.5 as -1.
    record("wheel", where, int64_t(distance));
    return wheelAnswer;
}

int64_t CProbeView::onKeyDown(MeruvKeyCode& keyCode)
{
    // Keys without a character are logged by their virtual code.
    record("keydown", CPoint(), keyCode.character != 0 ? keyCode.character : keyCode.virt);
    return keyAnswer;
}

int64_t CProbeView::onKeyUp(MeruvKeyCode& keyCode)
{
    record("keyup", CPoint(), keyCode.character != 0 ? keyCode.character : keyCode.virt);
    return keyAnswer;
}

void CProbeView::looseFocus()
{
    record("loosefocus", CPoint(), 0);
}

CViewContainer* newContainer(const CRect& size, CColor background)
{
    CViewContainer* container = new CViewContainer(size, nullptr);
    container->setBackgroundColor(background);
    return container;
}

// The members initialise in declaration order, so the CFrame exists before the platform is asked
// for its last frame.
HeadlessFrame::HeadlessFrame(CHeadlessPlatform& platform, const CRect& size)
    : frame(new CFrame(size, &platform, nullptr)), window(platform.getLastFrame())
{
    frame->setBackgroundColor(kBlackCColor);
}

HeadlessFrame::~HeadlessFrame()
{
    // Views hold their frame, so they come off before the frame is released.
    frame->removeAll(true);
    frame->forget();
}

}   // namespace Meruv::ToolkitTest
