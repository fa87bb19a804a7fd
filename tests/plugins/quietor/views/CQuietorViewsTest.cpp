// The Quietor's editor views: the scope's threshold tint and gain trace on the renderer's pixels,
// the zoom's visible times, the "De-Click" row with synthetic clicks, and the whole editor drawn
// in a headless frame.
#include "CAdditionalSystemPageView.h"
#include "CFXQuietor.h"
#include "CFXQuietorEditor.h"
#include "CQuietorDisplay.h"

#include "../../../gui/controls/KnobTestSupport.h"
#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "DisplayColors.h"
#include "IOSBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Meruv;
using Quietor::CAdditionalSystemPageView;
using Quietor::CFXQuietor;
using Quietor::CFXQuietorEditor;
using Quietor::CQuietorDisplay;

namespace {

// The display 162 pixels high, so that its scope (4 pixels less at top and bottom) is 154 high.
const CRect kDisplayRect(0, 0, 300, 162);

struct Pixel
{
    int red, green, blue, alpha;
};

Pixel bitmapPixel(CAllInOneRenderer& renderer, int x, int y)
{
    IOSBitmap* pixels = renderer.getBitmap()->getPixelBuffer();
    const unsigned char* p = pixels->getPixelPtr() + size_t(y) * pixels->getBytesPerRow() + size_t(x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

class CQuietorDisplayTest : public ::testing::Test
{
protected:
    CQuietorDisplayTest()
        : context(new CDrawContext(nullptr, nullptr, nullptr)), display(kDisplayRect, &effect)
    {
        context->clear();
        display.draw(context);                        // the renderer's buffers appear with the first drawing
        display.getRenderer().setVisibleTime(1.0f);   // a point per sample
    }
    ~CQuietorDisplayTest() override { context->forget(); }

    // Frames of the detector signal (alternating +-amplitude) with the gate's gain.
    void feed(int frames, float amplitude, float gain)
    {
        const size_t count = static_cast<size_t>(frames);
        std::vector<float> left(count), right(count), trace(count, gain);
        for (int i = 0; i < frames; ++i)
            left[size_t(i)] = right[size_t(i)] = (i % 2 == 0 ? amplitude : -amplitude);
        float* stereo[2] = {left.data(), right.data()};
        display.copyBuffer(stereo, trace.data(), frames);
    }

    CFXQuietor effect;
    CDrawContext* context;
    CQuietorDisplay display;
};

TEST_F(CQuietorDisplayTest, RowsBeyondTheThresholdTurnGreen)
{
    struct Case
    {
        float threshold;
        std::vector<int> untintedRows;   // of the waveform's rows 0 to 152
    };
    const Case cases[] = {
        {0.0000158489f, {76}},   // -96 dB: all but the centre line
        {1.0f, {}},              // 0 dB: nothing (listed as "all" below)
    };
    display.getRenderer().setVisible(false, CAllInOneRenderer::kTrace1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        effect.getParameterProperty(Quietor::kThreshold)->setValue(c.threshold);
        feed(400, 1.0f, 0.0f);   // a full-scale swing in every column
        display.draw(context);
        ASSERT_EQ(display.getRenderer().getBitmap()->getHeight(), 154.0);
        int tinted = 0;
        std::vector<int> untinted;
        for (int y = 0; y < 153; ++y) {
            const Pixel p = bitmapPixel(display.getRenderer(), 150, y);
            ASSERT_GT(p.alpha, 0) << y;   // the waveform covers the row
            if (p.red == 0 && p.blue == 0 && p.green > 0)
                ++tinted;
            else
                untinted.push_back(y);
        }
        if (c.threshold < 1.0f) {
            EXPECT_EQ(untinted, c.untintedRows);
            EXPECT_EQ(tinted, 152);
        } else {
            EXPECT_EQ(tinted, 0);
        }
    }
}

TEST_F(CQuietorDisplayTest, GainTraceSpansBottomClosedToTopOpen)
{
    struct Case
    {
        float gain;
        int row;
    };
    const Case cases[] = {{0.0f, 153}, {1.0f, 0}, {0.5f, 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        feed(400, 0.0f, c.gain);
        display.draw(context);
        // The gain trace's band colour: red well above blue, unlike the grey-blue waveform.
        std::vector<int> rows;
        for (int y = 0; y < 154; ++y) {
            const Pixel p = bitmapPixel(display.getRenderer(), 150, y);
            if (p.alpha > 100 && p.red > p.blue + 60)
                rows.push_back(y);
        }
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.row);
    }
}

TEST_F(CQuietorDisplayTest, ThresholdLinesSitAroundTheCentre)
{
    // Threshold 0.5: the lines 0.46 x 162 x 0.5 = 37.26 pixels above and below the centre row 81.
    effect.getParameterProperty(Quietor::kThreshold)->setValue(0.5f);
    context->clear();
    display.draw(context);
    auto bandAt = [this](int y) {
        const unsigned char* p = context->getPixelBuffer()->getPixelPtr() +
                                 size_t(y) * context->getPixelBuffer()->getBytesPerRow() + 20 * 4;
        return p[3] > 0 && p[2] > p[0] + 20;   // the band colour, faint
    };
    EXPECT_TRUE(bandAt(42));    // floor(81 - 37.26) - 0.5 = 42.5
    EXPECT_TRUE(bandAt(118));   // floor(81 + 37.26) + 0.5 = 118.5
    EXPECT_FALSE(bandAt(81));
}

class CQuietorEditorTest : public ::testing::Test
{
protected:
    CQuietorEditorTest()
        : frame(new KnobTest::CLoggingFrame(CRect(0, 0, 700, 440), &platform, &log)),
          window(platform.getLastFrame())
    {
        frame->setBackgroundColor(kBlackCColor);
    }
    ~CQuietorEditorTest() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    CFXQuietor effect;
    CHeadlessPlatform platform;
    KnobTest::Log log;
    KnobTest::CLoggingFrame* frame;
    CHeadlessFrame* window;
};

TEST_F(CQuietorEditorTest, ZoomSetsTheVisibleTime)
{
    CFXQuietorEditor* editor = new CFXQuietorEditor(&effect);
    CAllInOneRenderer& renderer = editor->getDisplay()->getRenderer();
    renderer.setNumRenderPoints(500);
    // Until the knob moves, the scope keeps its own 2000 ms.
    EXPECT_EQ(renderer.getSamplesPerPoint(), int64_t(std::floor(2000.0 * 44.1 / 500.0)));
    struct Case
    {
        float zoom;
        double visibleMs;
    };
    for (const Case& c : {Case{0.0f, 7500.0}, Case{1.0f, 100.0}}) {
        SCOPED_TRACE(c.zoom);
        editor->getZoomProperty()->setValue(c.zoom);
        EXPECT_EQ(renderer.getSamplesPerPoint(), int64_t(std::floor(c.visibleMs * 44.1 / 500.0)));
    }
    editor->forget();
}

TEST_F(CQuietorEditorTest, DeClickRowTogglesTheEngineAndExplainsItself)
{
    CFXQuietorEditor* editor = new CFXQuietorEditor(&effect);
    EXPECT_EQ(editor->getNumSyspageViews(), 1);
    EXPECT_EQ(editor->getSyspageView(1), nullptr);
    auto* row = static_cast<CAdditionalSystemPageView*>(editor->getSyspageView(0));
    ASSERT_NE(row, nullptr);
    const bool initially = effect.getEngine().isDeclickOn();   // on in a new effect
    EXPECT_EQ(row->isChecked(), initially);
    frame->addView(row);
    frame->idle();

    const CRect box = row->getCheckBoxRect();   // (225, 146) to (237, 158)
    EXPECT_EQ(box.left, 225.0);
    window->click(CPoint(box.left + 6, box.top + 6));
    EXPECT_EQ(effect.getEngine().isDeclickOn(), !initially);
    EXPECT_EQ(row->isChecked(), !initially);
    window->click(CPoint(box.left - 20, box.top + 6));   // on the label: nothing changes
    EXPECT_EQ(effect.getEngine().isDeclickOn(), !initially);
    window->click(CPoint(box.left + 6, box.top + 6));
    EXPECT_EQ(effect.getEngine().isDeclickOn(), initially);

    window->mouseMove(CPoint(180, 150));
    EXPECT_EQ(frame->readout, "Enable for De-Clicking while Attack Time");

    // A new row starts in the engine's state.
    effect.getEngine().setDeclick(true);
    CView* again = editor->getSyspageView(0);
    EXPECT_TRUE(static_cast<CAdditionalSystemPageView*>(again)->isChecked());
    again->forget();
    editor->forget();
}

TEST_F(CQuietorEditorTest, WholeEditorDrawsItsControlsAndScope)
{
    CFXQuietorEditor* editor = new CFXQuietorEditor(&effect);
    ASSERT_NE(Quietor::gOnOffButton, nullptr);
    ASSERT_NE(Quietor::gCorvaneDial, nullptr);
    EXPECT_EQ(Quietor::gCorvaneDial->getHeight(), 26.0 * 128);
    editor->setViewSize(CRect(0, 0, 700, 440));
    frame->addView(editor);
    frame->idle();
    // The two large knobs, the side-chain switch and the scope's outline are drawn.
    auto lit = [this](int x, int y) {
        const CColor p = window->windowPixel(x, y);
        return p.red + p.green + p.blue > 60;
    };
    EXPECT_TRUE(lit(138 + 13, 317 + 13));
    EXPECT_TRUE(lit(541 + 13, 317 + 13));
    bool outline = false;
    for (int x = 200; x < 500 && !outline; ++x)
        outline = lit(x, 140);
    EXPECT_TRUE(outline);
    frame->removeView(editor, false);
    editor->forget();
}

}   // namespace

TEST_F(CQuietorEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    CFXQuietorEditor* editor = new CFXQuietorEditor(&effect);
    // One name where the layout puts it: Threshold over its knob.
    LabelledBackground::expectNamesClearOfViews(*editor, {298, 70, 348, 80});
    editor->forget();
}
