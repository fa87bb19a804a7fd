// The Velumbra editor in a headless frame: the split rule with its veils, automation applied at the
// idle tick, the shared images of two editors, and a tone through the effect into the spectrum.
#include "CFXTessivarEditor.h"

#include "CFXTessivar.h"
#include "VelumbraControls.h"
#include "VelumbraEQDisplay.h"
#include "VelumbraViewsFixture.h"

#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace Meruv;
using namespace Velumbra;
using VelumbraDisplay = Velumbra::CEQDisplay;

namespace {

class CFXTessivarEditorTest : public VelumbraViewsTest::CFrameFixture
{
protected:
    CFXTessivarEditorTest() : editor(new CFXTessivarEditor(&effect))
    {
        editor->setViewSize(CRect(0, 0, 700, 440));
        frame->addView(editor);
        frame->idle();
    }

    void setSplit(float hz)
    {
        effect.getParameterProperty(kSplitFreq)->setValue(hz);
        editor->onIdle();
        frame->idle();
    }
    // The summed brightness of a window rectangle.
    long brightness(const CRect& r) const
    {
        long sum = 0;
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x) {
                const CColor c = window->windowPixel(x, y);
                sum += c.red + c.green + c.blue;
            }
        return sum;
    }

    CFXTessivarEditor* editor;
};

TEST_F(CFXTessivarEditorTest, SplitFrequencyEnablesAndVeilsTheBands)
{
    struct Case
    {
        float split;
        bool lower, upper;
    };
    const Case cases[] = {
        {0.0f, false, true}, {22050.0f, true, false}, {1500.0f, true, true}, {0.5f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.split);
        setSplit(c.split);
        const bool expected[2] = {c.lower, c.upper};
        for (int band = 0; band < 2; ++band) {
            const CFXTessivarEditor::CBandControls& controls = editor->getBand(band);
            for (CView* view : {controls.transposeKnob, controls.transposeBox, controls.fineKnob,
                                controls.volumeKnob, controls.solo}) {
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(view->getEnabled(), expected[band]) << "band " << band;
            }
        }
    }
}

TEST_F(CFXTessivarEditorTest, DisabledBoxesAndSolosAreVeiledOnScreen)
{
    // The lower band's value box and solo with the band on, then off.
    const CRect box = editor->getBand(0).transposeBox->getViewSize();
    auto* solo = static_cast<CFXTessivarActionButton*>(editor->getBand(0).solo);
    // The veil is inset 1 px left and right and 2 px top and bottom, on pixel centres.
    EXPECT_EQ(solo->getViewSize(), CRect(203, 138, 232, 156));
    EXPECT_EQ(solo->getVeilRect(), CRect(204.5, 140.5, 230.5, 153.5));

    setSplit(1000.0f);
    const long boxLit = brightness(box);
    const long soloLit = brightness(CRect(206, 142, 229, 152));
    const CColor soloCorner = window->windowPixel(203, 138);
    setSplit(0.0f);
    // Black at alpha 120 keeps a little over half the brightness.
    EXPECT_LT(brightness(box), boxLit * 6 / 10);
    EXPECT_GT(brightness(box), boxLit * 4 / 10);
    EXPECT_LT(brightness(CRect(206, 142, 229, 152)), soloLit * 6 / 10);
    // Outside the inset veil the button's pixels stay as they were.
    EXPECT_EQ(window->windowPixel(203, 138), soloCorner);
}

TEST_F(CFXTessivarEditorTest, AutomatedSplitWaitsForTheIdleTick)
{
    setSplit(1000.0f);
    std::thread automation([this] { effect.getParameterProperty(kSplitFreq)->setValue(0.0f); });
    automation.join();
    // Recorded only: the views change on the main thread's next tick.
    EXPECT_TRUE(editor->getBand(0).fineKnob->getEnabled());
    editor->onIdle();
    EXPECT_FALSE(editor->getBand(0).fineKnob->getEnabled());
    EXPECT_TRUE(editor->getBand(1).fineKnob->getEnabled());
}

TEST_F(CFXTessivarEditorTest, EditorsShareTheImagesAndTheLastOneFreesThem)
{
    Meruv::CBitmap* const images[3] = {gCorvaneDial, gPrePostButton, gSoloButton};
    for (Meruv::CBitmap* image : images)
        ASSERT_NE(image, nullptr);
    {
        CFXTessivar other;
        CFXGenericEditor* second = other.getEditor();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(gCorvaneDial, images[0]);
        EXPECT_EQ(gPrePostButton, images[1]);
        EXPECT_EQ(gSoloButton, images[2]);
        EXPECT_EQ(gCorvaneDial->getWidth(), 26);
        EXPECT_EQ(gCorvaneDial->getHeight(), 26 * CFXTessivarEditor::kCorvaneFrames);
        EXPECT_EQ(gSoloButton->getHeight(), 36);
    }
    // The other effect took its editor along; this one still holds the images.
    EXPECT_EQ(gSoloButton, images[2]);
    frame->removeAll(true);
    EXPECT_EQ(gCorvaneDial, nullptr);
    EXPECT_EQ(gPrePostButton, nullptr);
    EXPECT_EQ(gSoloButton, nullptr);
}

TEST_F(CFXTessivarEditorTest, ToneThroughTheEffectPeaksInItsColumn)
{
    // The effect's own editor, which it feeds while open; the frame holds a reference too.
    auto* own = static_cast<CFXTessivarEditor*>(effect.getEditor());
    own->remember();
    frame->removeAll(true);
    own->setViewSize(CRect(0, 0, 700, 440));
    frame->addView(own);
    effect.setSampleRate(44100.0f);
    effect.setBlockSize(512);
    own->notifyOpen();
    VelumbraDisplay* display = own->getEQDisplay();
    ASSERT_NE(display, nullptr);
    std::vector<float> inL(512), inR(512), outL(512), outR(512);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    Tarsis::CHostTimeInfo time{};
    for (long block = 0; block < 60; ++block) {
        for (long i = 0; i < 512; ++i)
            inL[i] = inR[i] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(block * 512 + i) / 44100.0));
        effect.process(in, out, time, 512);
    }
    display->setDirty(true);
    frame->idle();

    // The spectrum rectangle starts at x 140; 1 kHz lies 239 columns in (16 Hz .. 22050 Hz over 418).
    const CRect plot = display->getSpectrumRect();
    auto curveTop = [&](int x) {
        for (int y = int(plot.top) + 1; y < int(plot.bottom); ++y) {
            const CColor c = window->windowPixel(x, y);
            if (c.red > 120 && c.red > c.green + 60)
                return y;
        }
        return int(plot.bottom);
    };
    int peak = 0;
    int highest = int(plot.bottom);
    for (int x = int(plot.left) + 2; x < int(plot.right) - 2; ++x) {
        if (curveTop(x) < highest) {
            highest = curveTop(x);
            peak = x;
        }
    }
    EXPECT_NEAR(peak, 140 + 239, 2);
    EXPECT_LT(highest, int(plot.top) + 40);
}

}   // namespace

TEST_F(CFXTessivarEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: the lower band.
    LabelledBackground::expectNamesClearOfViews(*editor, {144, 65, 200, 75});
}
