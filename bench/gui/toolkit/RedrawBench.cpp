// The cost of one idle tick of an editor-sized frame: a few dirty controls, a meter posted from
// another thread, a whole-frame redraw, and a tick with nothing to do.
#include <benchmark/benchmark.h>

#include "CDrawContext.h"
#include "CFrame.h"
#include "CHeadlessPlatform.h"

namespace {

using namespace Meruv;

// Fills its rectangle; stands for a knob or meter.
class CFilledView : public CView
{
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        context->setFillColor(kGreyCColor);
        context->setFrameColor(kWhiteCColor);
        context->drawRect(mSize, kDrawFilledAndStroked);
        setDirty(false);
    }
};

// An 800 x 500 frame holding a grid of 10 x 6 panels with 4 views each.
struct EditorFrame
{
    EditorFrame()
    {
        frame = new CFrame(CRect(0, 0, 800, 500), nullptr, nullptr);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 10; ++column) {
                CViewContainer* panel = new CViewContainer(
                    CRect(column * 80, row * 80, column * 80 + 76, row * 80 + 76), nullptr);
                for (int index = 0; index < 4; ++index) {
                    CView* view = new CFilledView(CRect(4 + index * 18, 4, 20 + index * 18, 70));
                    panel->addView(view);
                    views.push_back(view);
                }
                frame->addView(panel);
            }
        }
        frame->idle();
    }
    ~EditorFrame()
    {
        frame->removeAll(true);
        frame->forget();
    }

    CHeadlessPlatform platform;
    CFrame* frame = nullptr;
    std::vector<CView*> views;
};

void BM_TickWithEightDirtyViews(benchmark::State& state)
{
    EditorFrame editor;
    for (auto _ : state) {
        for (size_t index = 0; index < 8; ++index)
            editor.views[index * 29 % editor.views.size()]->setDirty(true);
        editor.frame->idle();
    }
}
BENCHMARK(BM_TickWithEightDirtyViews);

void BM_TickWithAPostedMeter(benchmark::State& state)
{
    EditorFrame editor;
    for (auto _ : state) {
        editor.views[17]->postDirty();
        editor.frame->idle();
    }
}
BENCHMARK(BM_TickWithAPostedMeter);

void BM_TickWholeFrame(benchmark::State& state)
{
    EditorFrame editor;
    for (auto _ : state) {
        editor.frame->setDirty(true);
        editor.frame->idle();
    }
}
BENCHMARK(BM_TickWholeFrame);

void BM_TickWithNothingDirty(benchmark::State& state)
{
    EditorFrame editor;
    for (auto _ : state)
        editor.frame->idle();
}
BENCHMARK(BM_TickWithNothingDirty);

}   // namespace
