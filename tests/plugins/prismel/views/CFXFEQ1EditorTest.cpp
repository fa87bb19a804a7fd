// The Prismel editor as a whole: layout and pixels, the main bar's routing, preset and open
// resynchronisation, the audio hand-over, the record button, the FFT-size row and shared bitmaps.
#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"
#include "CEnvelopeDisplayContainer.h"
#include "CFEQMainBar.h"
#include "CFFTEditor.h"
#include "CLFODisplay.h"
#include "EditorTestSupport.h"
#include "MouseEvents.h"
#include "PrismelViewMessages.h"
#include "PrismelViewTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Meruv;
using namespace Prismel;
using namespace PrismelViewTest;

namespace {

// Drives a complete editor the way a host and a user would: clicks go in through the window,
// messages through the frame, state through the effect, and the results are read back from the
// views, the edit state and the drawn pixels. A main-bar click sets the effect's selected filter
// and picks the visible controls and pages. The selected filter and the mix flag live in the
// effect's edit state, so tests that write them directly send the preset message afterwards. Many
// checks come after an idle tick, because a loaded chunk and the glow levels reach the views
// there.
class EditorTest : public EditorFixture
{
protected:
    // The centre of main-bar item k (its mouse area is cut into six cells of 40 pixels).
    CPoint barItem(int k) const { return CPoint(156.0 + 40.0 * k + 19.0, 318.0); }
    // True only if every control of the filter exists and is visible. A false result therefore
    // means at least one is missing or hidden, not that all of them are.
    bool filterControlsShown(int filter) const
    {
        for (int c = 0; c < CFXFEQ1Editor::kFilterControls; ++c) {
            if (editor->getFilterControl(filter, c) == nullptr ||
                !editor->getFilterControl(filter, c)->isVisible()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(EditorTest, DrawsTheBarThePadAndTheDisplay)
{
    idle(12);
    saveShot("editor");
    // Item 1 lit in amber, the others in their dim face; the pad shows its dot over black.
    const CColor lit = at(170, 313);
    // x 170 lies in cell 0 (156 to 196) and x 250 in cell 2 (236 to 276), so a selected item is
    // compared with an unselected one at the same height.
    const CColor dim = at(250, 313);
    EXPECT_GT(lit.red + lit.green, dim.red + dim.green);
    // With the mix off and filter 1 active the pad's dot sits in its bottom-left corner.
    EXPECT_TRUE(PrismelViewTest::lit(at(481, 386)));
    // A point up and to the right of the dot has to stay dark, or the check on the corner would
    // also pass with a fully lit pad.
    EXPECT_FALSE(PrismelViewTest::lit(at(517, 349)));
    // The filter display's outline, and the record button's dim dot (not recording).
    EXPECT_TRUE(PrismelViewTest::lit(at(140, 150)));
    const CColor dot = at(497, 407);
    EXPECT_LT(dot.red, 200);
}

TEST_F(EditorTest, FilterItemsShowOnlyTheirSevenControls)
{
    // No item follows itself, so each click is a real change and must also hide the controls of
    // the filter before it.
    for (int k : {2, 0, 3, 1}) {
        SCOPED_TRACE(k);
        window->click(barItem(k));
        idle();
        for (int j = 0; j < 4; ++j) {
            // Checking all four filters after each click catches controls left over from the
            // previous selection as well as missing ones.
            EXPECT_EQ(filterControlsShown(j), j == k);
        }
        EXPECT_EQ(effect->getEditState()->selectedFilter.load(), k);
        EXPECT_EQ(editor->getFilterDisplay()->getPage(), k);
    }
}

TEST_F(EditorTest, PageItemsShowTheirPageAndKeepTheKnobs)
{
    // Selecting filter 1 first makes the return at the end meaningful: the display must come back
    // to page 1, not to the page 0 it started on.
    window->click(barItem(1));
    window->click(barItem(4));
    idle();
    EXPECT_TRUE(editor->getEnvelopePage()->isVisible());
    EXPECT_FALSE(editor->getLFOPage()->isVisible());
    // The envelope and LFO items both put the filter display on page 5, the page on which it hides
    // itself.
    EXPECT_EQ(editor->getFilterDisplay()->getPage(), 5);
    EXPECT_TRUE(filterControlsShown(1));

    window->click(barItem(5));
    idle();
    EXPECT_FALSE(editor->getEnvelopePage()->isVisible());
    EXPECT_TRUE(editor->getLFOPage()->isVisible());
    EXPECT_EQ(editor->getFilterDisplay()->getPage(), 5);
    saveShot("editor-lfo-page");

    window->click(barItem(5));   // off again: the filter page
    idle();
    EXPECT_FALSE(editor->getLFOPage()->isVisible());
    EXPECT_EQ(editor->getFilterDisplay()->getPage(), 1);
}

TEST_F(EditorTest, PresetSelectsTheStoredFilterAndKeepsThePageItems)
{
    window->click(barItem(4));
    effect->getEditState()->selectedFilter = 2;
    effect->getEditState()->morphMixActive = 1;
    frame->notify(nullptr, kNotifyPresetChanged);
    idle();
    CFEQMainBar* bar = editor->getMainBar();
    for (int k = 0; k < 4; ++k) {
        // Compares all four filter items, so the old selection has to go out as well as the new
        // one light up.
        EXPECT_EQ(bar->isSelected(k), k == 2) << k;
    }
    // The page items are selected independently of the filter items: the envelope item stays lit
    // next to filter item 2.
    EXPECT_TRUE(bar->isSelected(CFEQMainBar::kEnvelopeItem));
    EXPECT_TRUE(filterControlsShown(2));
    EXPECT_GT(editor->getMorphMixButton()->getValue(), 0.5f);
}

TEST_F(EditorTest, AChunkReachesTheViewsAtTheNextIdleTick)
{
    // The second effect only serves to produce a chunk whose filter (3) and FFT size (2048) differ
    // from what this editor shows. It stays alive while the chunk is read.
    auto other = PrismelTest::makeEffect();
    other->getEditState()->selectedFilter = 3;
    other->setFFTSize(2048);
    char* data = nullptr;
    long length = 0;
    other->getDataChunk(&data, length);
    effect->setDataChunk(data, length);
    EXPECT_FALSE(editor->getMainBar()->isSelected(3));   // nothing touched the views yet
    idle();
    EXPECT_TRUE(editor->getMainBar()->isSelected(3));
    EXPECT_EQ(editor->getFilterDisplay()->getShownFFTSize(), 2048);
}

TEST_F(EditorTest, NewAudioFlagRisesOncePerMillisecond)
{
    // At 48 kHz one millisecond is 48 samples, so 47 samples leave the flag down and one more
    // raises it.
    effect->setSampleRate(48000.0f);
    idle();
    ASSERT_FALSE(editor->hasNewAudio());
    editor->notifyProcessedSamples(47);
    EXPECT_FALSE(editor->hasNewAudio());
    editor->notifyProcessedSamples(1);
    EXPECT_TRUE(editor->hasNewAudio());
    idle();
    EXPECT_FALSE(editor->hasNewAudio());

    // A 64-sample block: once, with 16 samples towards the next millisecond kept.
    editor->notifyProcessedSamples(64);
    EXPECT_TRUE(editor->hasNewAudio());
    idle();
    // The 16 samples kept from the block and these 31 make 47, one short of a millisecond; the
    // single sample after them completes it.
    editor->notifyProcessedSamples(31);
    EXPECT_FALSE(editor->hasNewAudio());
    editor->notifyProcessedSamples(1);
    EXPECT_TRUE(editor->hasNewAudio());

    // A tick that finds the editor lock taken leaves the flag for the next one.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The lock is taken on a second thread, so the tick below meets a lock that its own thread
    // does not hold. The held flag makes sure the tick cannot run before the lock is taken.
    std::thread holder([&] {
        editor->getEditorLock().enter();
        held = true;
        while (!release) {
            std::this_thread::yield();
        }
        editor->getEditorLock().leave();
    });
    while (!held) {
        std::this_thread::yield();
    }
    // This call has to return without waiting for the lock: release is set only after it, so a
    // blocking tick would hang the test.
    editor->onIdle();
    // Must stay an EXPECT. An ASSERT would return here with the thread still running, and
    // destroying a joinable std::thread terminates the program.
    EXPECT_TRUE(editor->hasNewAudio());
    release = true;
    // Joining first guarantees that the lock is free again for the next tick.
    holder.join();
    editor->onIdle();
    EXPECT_FALSE(editor->hasNewAudio());
}

TEST_F(EditorTest, IdleGlowsFollowTheMorphWeights)
{
    parameter(kMorphPosX)->setValue_Normalized(0.0f);
    parameter(kMorphPosY)->setValue_Normalized(0.0f);
    effect->getEditState()->morphMixActive = 1;
    PrismelTest::render(*effect, std::vector<float>(4096, 0.25f));
    editor->notifyProcessedSamples(441);
    idle();
    // The glow rises quickly at low weights: 128 * (1 - (1 - w)^2) gives 0 for w = 0, 96 for w =
    // 0.5 and 128 for w = 1, cut to an integer. The weight is read from the effect after rendering
    // instead of being assumed to be 1 in the corner.
    EXPECT_EQ(editor->getMainBar()->getGlowLevel(0),
              int(128.0f * (1.0f - (1.0f - effect->getMorphWeight(0)) * (1.0f - effect->getMorphWeight(0)))));
}

TEST_F(EditorTest, RecordButtonSwitchesTheMorphLFOOffFirstAsOneGesture)
{
    parameter(kMorphEnable)->setValue(1.0f);
    // Drops whatever the setup recorded, so that the list holds only what the click causes.
    frame->edits.clear();
    window->click(CPoint(497, 407));
    EXPECT_EQ(parameter(kMorphEnable)->getCurrentValue(), 0.0f);
    // Comparing the whole list also rules out a second gesture or a perform outside begin and end.
    const std::vector<std::string> gesture = {"begin 16", "perform 16", "end 16"};
    EXPECT_EQ(frame->edits, gesture);
    EXPECT_TRUE(editor->getRecorder().isRecording());
    // The read-out names what the next click will do, not the current state.
    EXPECT_EQ(frame->readout, "stop record");

    window->click(CPoint(497, 407));
    EXPECT_FALSE(editor->getRecorder().isRecording());
}

TEST_F(EditorTest, MorphMixButtonTellsThePadAndTheEffect)
{
    effect->getEditState()->morphMixActive = 0;
    frame->notify(nullptr, kNotifyPresetChanged);
    idle();
    EXPECT_FALSE(editor->getMorphPad()->isMixActive());
    window->click(CPoint(145, 318));
    EXPECT_EQ(effect->getEditState()->morphMixActive.load(), 1);
    EXPECT_TRUE(editor->getMorphPad()->isMixActive());
    EXPECT_EQ(frame->readout, "Disable Morph Mix");
    window->click(CPoint(145, 318));
    EXPECT_EQ(effect->getEditState()->morphMixActive.load(), 0);
    EXPECT_FALSE(editor->getMorphPad()->isMixActive());
}

TEST_F(EditorTest, SystemPageRowSetsTheSizeAndFollowsPresets)
{
    CView* row = editor->getSyspageView(0);
    // An unchecked cast: it relies on system page view 0 being the FFT-size row.
    auto* sizeRow = static_cast<CFEQ_FFTSize_Syspage*>(row);
    frame->addView(row);
    EXPECT_STREQ(sizeRow->getText(), "1024");
    // The choice has to be set up before the click, since the menu opens and is answered during
    // it.
    chooseFromNextMenu("2048");
    window->click(CPoint(290, 156));
    EXPECT_EQ(menuTitles, (std::vector<std::string>{"1024", "2048", "4096"}));
    EXPECT_EQ(effect->getFFTSize(), 2048);
    EXPECT_STREQ(sizeRow->getText(), "2048");
    EXPECT_EQ(editor->getFilterDisplay()->getShownFFTSize(), 2048);

    effect->setFFTSize(4096);
    frame->notify(nullptr, kNotifyPresetChanged);
    // There is no idle tick in between: the row follows the preset message at once.
    EXPECT_STREQ(sizeRow->getText(), "4096");
    frame->removeView(row);
}

// Uses no fixture on purpose: the fixture's own editor would keep the shared bitmaps alive, and
// the final null checks could not pass.
TEST(EditorBitmapsTest, EditorsShareTheBitmapsAndTheLastFreesThem)
{
    auto first = PrismelTest::makeEffect();
    auto second = PrismelTest::makeEffect();
    first->getEditor();
    CBitmap* const dial = gCorvaneDial;
    ASSERT_NE(dial, nullptr);
    for (CBitmap* bitmap :
         {gMainButtonBar, gRecordButton, gLFOOnOffButton, gButtonBarOverlay, gButtonMixEnabled}) {
        EXPECT_NE(bitmap, nullptr);
    }
    EXPECT_EQ(dial->getHeight(), 28 * 128);
    second->getEditor();
    // The same pointer shows that the second editor reuses the loaded bitmap instead of replacing
    // it.
    EXPECT_EQ(gCorvaneDial, dial);
    first.reset();
    EXPECT_EQ(gCorvaneDial, dial);
    // Reads through the pointer after the first editor is gone, so the bitmap itself must still
    // exist, not just its address.
    EXPECT_EQ(dial->getWidth(), 28);
    second.reset();
    for (CBitmap* bitmap : {gCorvaneDial, gMainButtonBar, gRecordButton, gLFOOnOffButton, gButtonBarOverlay,
                            gButtonMixEnabled}) {
        EXPECT_EQ(bitmap, nullptr);
    }
}

}   // namespace

TEST_F(EditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: the morph speed over its menu.
    LabelledBackground::expectNamesClearOfViews(*editor, {414, 298, 458, 306});
}
