// The Sibilo editor in a headless frame: the zoom knobs' visible time and Y zoom, the detection solo
// putting the output into the scope, and every control moving its parameter under synthetic drags
// and clicks.
#include "CFXSibiloEditor.h"

#include "../../../support/LabelledBackground.h"
#include "CProcessingDisplay.h"
#include "SibiloViewsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Meruv;
using Sibilo::CFXSibiloEditor;

namespace {

class CFXSibiloEditorTest : public SibiloViewsTest::CFrameFixture
{
protected:
    CFXSibiloEditorTest() : editor(new CFXSibiloEditor(&effect))
    {
        editor->setViewSize(CRect(0, 0, 700, 440));
        frame->addView(editor);
        frame->idle();
    }

    CFXSibiloEditor* editor;
};

TEST_F(CFXSibiloEditorTest, ZoomKnobsSetTheScopesTimeAndScale)
{
    Sibilo::CProcessingDisplay* display = editor->getProcessingDisplay();
    // Until a zoom knob moves the scope keeps its own 1000 ms and zoom 1.
    EXPECT_EQ(display->getVisibleScopeTime(), 1000.0f);
    EXPECT_EQ(display->getRenderer().getYZoom(), 1.0f);
    struct Case
    {
        float value;
        float visibleMs, zoom;
    };
    for (const Case& c : {Case{1.0f, 100.0f, 1000.0f}, Case{0.0f, 8000.0f, 1.0f}}) {
        SCOPED_TRACE(c.value);
        editor->getZoomX()->setValue(c.value);
        editor->getZoomY()->setValue(c.value);
        EXPECT_FLOAT_EQ(display->getVisibleScopeTime(), c.visibleMs);
        EXPECT_FLOAT_EQ(display->getRenderer().getYZoom(), c.zoom);
    }
}

TEST_F(CFXSibiloEditorTest, DetectionSoloPutsTheOutputIntoTheScope)
{
    Sibilo::CProcessingDisplay* display = editor->getProcessingDisplay();
    display->getRenderer().setVisibleTime(1.0f);   // a point per frame
    const int frames = 600;
    std::vector<float> in(frames, 0.1f), out(frames, 0.8f), detection(frames, 0.0f), trace(frames, 0.0f);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out.data(), out.data()};
    float* detections[2] = {detection.data(), detection.data()};
    for (float solo : {0.0f, 1.0f}) {
        SCOPED_TRACE(solo);
        effect.getParameterProperty(Sibilo::kDetectionSolo)->setValue(solo);
        ASSERT_EQ(effect.getSoloState(), solo > 0.5f);
        editor->copyBuffer(ins, outs, detections, trace.data(), frames);
        display->setDirty(true);
        frame->idle();
        const long last = display->getRenderer().getNumRenderPoints() - 1;
        EXPECT_FLOAT_EQ(display->getRenderer().getDrawnMaxima(CAllInOneRenderer::kTrace0)[last],
                        solo > 0.5f ? 0.8f : 0.1f);
    }
}

TEST_F(CFXSibiloEditorTest, EveryControlMovesItsParameter)
{
    struct Case
    {
        const char* what;
        int row;         // a parameter row, or -1 for Zoom X, -2 for Zoom Y
        CPoint centre;   // where the control is pressed
        bool click;      // a button: one click toggles it
    };
    const Case cases[] = {
        {"Detection Gain", Sibilo::kDetectionGain, CPoint(292, 98), false},
        {"Low", Sibilo::kLowFrequency, CPoint(336, 101), false},
        {"High", Sibilo::kHighFrequency, CPoint(432, 101), false},
        {"Detection Solo", Sibilo::kDetectionSolo, CPoint(541, 98), true},
        {"Threshold", Sibilo::kThreshold, CPoint(308, 347), false},
        {"Range", Sibilo::kRange, CPoint(380, 347), false},
        {"Processing Width", Sibilo::kProcessWidth, CPoint(452, 347), false},
        {"Speed", Sibilo::kSpeed, CPoint(524, 347), false},
        {"Processing Solo", Sibilo::kProcessingSolo, CPoint(267, 346), true},
        {"Zoom X", -1, CPoint(430 + 38 + 6, 178 + 4 + 6), false},
        {"Zoom Y", -2, CPoint(488 + 38 + 6, 178 + 4 + 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tarsis::ParameterProperty* property = c.row == -1   ? editor->getZoomX()
                                              : c.row == -2 ? editor->getZoomY()
                                                            : effect.getParameterProperty(c.row);
        if (c.row == Sibilo::kThreshold)
            property->setValue(0.5f);   // from the middle, so a drag can move it either way
        const float before = property->getCurrentValue_normalized();
        if (c.click) {
            window->click(c.centre);
        } else {
            window->mouseDown(c.centre);
            window->mouseMove(CPoint(c.centre.x, c.centre.y - 30), kLButton);
            window->mouseUp(CPoint(c.centre.x, c.centre.y - 30));
        }
        frame->idle();
        EXPECT_NE(property->getCurrentValue_normalized(), before);
        if (c.click)
            window->click(c.centre);   // the solos exclude each other: switch it off again
    }
}

}   // namespace

TEST_F(CFXSibiloEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: the processing section.
    LabelledBackground::expectNamesClearOfViews(*editor, {139, 342, 200, 352});
}
