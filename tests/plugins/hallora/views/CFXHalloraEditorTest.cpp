// The Hallora editor on a headless frame: the pre-delay knob and box following Sync, the box's note
// menu at different tempos in both modes, send mode on the Mix dial and box, and changes from
// another thread.
#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"
#include "CDualSlider.h"
#include "CFXHalloraDisplay.h"
#include "HalloraViewTestSupport.h"
#include "Meruv_AnimKnob.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Hallora;
using namespace HalloraTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

using HalloraEditorTest = HalloraViewFixture;

// Titles in menu order, with "-" for the separator between straight and triplet notes. The
// separator takes a row in the menu but no sync index: "1/4" is index 3 and "1/32T" index 4, up to
// "1/4T" at 7. At 120 bpm the longest note is 1/4 with 500 ms, so the whole list fits under the
// 600 ms limit.
const std::vector<std::string> kAllNotes = {"1/32",  "1/16",  "1/8",  "1/4", "-",
                                            "1/32T", "1/16T", "1/8T", "1/4T"};

TEST_F(HalloraEditorTest, BuildsItsViewsAndTheSharedImages)
{
    open();
    EXPECT_TRUE(editor->isTypeOf("CFXHalloraEditor"));
    EXPECT_TRUE(editor->isTypeOf("CFXGenericEditor"));
    // An assertion rather than an expectation, because the next lines dereference the dial image.
    ASSERT_TRUE(gCorvaneDial && gLedSlider && gSlider && gHorizDip && gOnOffButton);
    EXPECT_EQ(gCorvaneDial->getWidth(), 26.0);
    EXPECT_EQ(gCorvaneDial->getHeight(), 26.0 * 128);
    ASSERT_NE(editor->getDisplay(), nullptr);
    EXPECT_EQ(editor->getDisplay()->getViewSize().left, 134.0);
    ASSERT_NE(editor->getCutSlider(), nullptr);
    ASSERT_NE(editor->getMixDial(), nullptr);
    EXPECT_EQ(editor->getMixDial()->getAttachedProperty(), parameter(kMix));
    ASSERT_NE(editor->getMixBox(), nullptr);
    EXPECT_EQ(editor->getMixBox()->getViewSize(), CRect(320, 357, 380, 371));
    // A value box for each small knob, the wide one for the early/tail mix.
    int valueBoxes = 0;
    // isTypeOf also accepts base classes, as the editor's own check above shows. It has to come
    // before the cast, which is valid for a text edit alone.
    for (int k = 0; k < editor->getNbViews(); ++k) {
        Meruv::CView* view = editor->getView(k);
        if (view->isTypeOf("Meruv_TextEdit") && view->getViewSize().width() == 80.0)
            EXPECT_EQ(static_cast<Meruv::Meruv_TextEdit*>(view)->getAttachedProperty(), parameter(kERMix));
        valueBoxes += view->isTypeOf("Meruv_TextEdit") ? 1 : 0;
    }
    EXPECT_EQ(valueBoxes, 10);
    saveShot("editor");
}

// The values are set before open(), so the first half checks what opening builds from a stored
// state. The second half switches Sync while the editor is already open, once in each direction.
TEST_F(HalloraEditorTest, OpenedSyncedShowsANoteAndSyncReattachesKnobAndBox)
{
    set(*effect, {{kPreDelaySync, 1.0f}, {kPreDelaySynced, 3.0f}, {kPreDelay, 120.0f}});
    open();
    Meruv::Meruv_AnimKnob* knob = editor->getPreDelayKnob();
    CFXHallora_BeatTimeEdit* box = editor->getPreDelayBox();
    ASSERT_TRUE(knob && box);
    EXPECT_TRUE(knob->getUseSteps());
    // One step for each of the eight notes, index 0 to 7.
    EXPECT_EQ(knob->getNumSteps(), 8);
    EXPECT_EQ(knob->getAttachedProperty(), parameter(kPreDelaySynced));
    EXPECT_EQ(box->getAttachedProperty(), parameter(kPreDelaySynced));
    EXPECT_TRUE(box->isSynchronised());
    // Index 3 counted from 0: 1/32, 1/16, 1/8, 1/4.
    EXPECT_STREQ(box->getText(), "1/4");

    set(*effect, {{kPreDelaySync, 0.0f}});
    // No tick lies between the change and these checks: a change made on the main thread
    // re-attaches knob and box at once.
    EXPECT_FALSE(knob->getUseSteps());
    EXPECT_EQ(knob->getAttachedProperty(), parameter(kPreDelay));
    EXPECT_EQ(box->getAttachedProperty(), parameter(kPreDelay));
    EXPECT_FALSE(box->isSynchronised());
    tick();
    EXPECT_NE(std::string(box->getText()).find("ms"), std::string::npos) << box->getText();
    // The knob holds a position from 0 to 1, so it is compared with the normalized value and not
    // with the 120 ms set above.
    EXPECT_NEAR(knob->getValue(), parameter(kPreDelay)->getCurrentValue_normalized(), 1e-6);

    set(*effect, {{kPreDelaySync, 1.0f}});
    tick();
    EXPECT_EQ(knob->getAttachedProperty(), parameter(kPreDelaySynced));
    EXPECT_STREQ(box->getText(), "1/4");
}

// In milliseconds mode a choice writes the note's length to the pre-delay: a quarter lasts 60000 /
// tempo, so 1/8 at 120 bpm gives 250 and 1/4T at 90 bpm gives 666.7 * 2 / 3 = 444.4. In synced
// mode it writes the note's index to the synced row instead.
TEST_F(HalloraEditorTest, TheNoteMenuFollowsTheTempoAndWritesMillisecondsOrTheSyncIndex)
{
    struct Case
    {
        bool synced;
        float tempo;
        const char* choice;
        std::vector<std::string> titles;
        int row;
        float value;
    };
    std::vector<std::string> slow = kAllNotes;
    // Among the notes alone this moves 1/4T from place 7 to place 6, yet the synced case below
    // still expects 7: the index belongs to the note, whatever else the menu leaves out.
    slow.erase(slow.begin() + 3);   // 1/4 at 90 bpm is 666.7 ms, beyond 600
    const Case cases[] = {
        {false, 120.0f, "1/8", kAllNotes, kPreDelay, 250.0f},
        {false, 120.0f, "1/4", kAllNotes, kPreDelay, 500.0f},
        {false, 90.0f, "1/4T", slow, kPreDelay, 444.444f},
        {true, 90.0f, "1/4T", slow, kPreDelaySynced, 7.0f},   // the entry's note, not its position
        {true, 90.0f, "1/32T", slow, kPreDelaySynced, 4.0f},
        {true, 120.0f, "1/16", kAllNotes, kPreDelaySynced, 1.0f},
        {false, 120.0f, "", kAllNotes, kPreDelay, 35.0f},   // dismissed: unchanged
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + (c.synced ? " synced" : " ms"));
        set(*effect, {{kPreDelaySync, c.synced ? 1.0f : 0.0f}, {kPreDelaySynced, 0.0f}, {kPreDelay, 35.0f}});
        frame->tempo = c.tempo;
        // The answer has to be in place before the press, because the menu opens and is answered
        // inside onMouseDown.
        chooseFromNextMenu(c.choice);
        CFXHallora_BeatTimeEdit* box = editor->getPreDelayBox();
        box->onMouseDown(box->getViewSize().center(), Meruv::kRButton);
        EXPECT_EQ(menuTitles, c.titles);
        EXPECT_NEAR(valueOf(*effect, c.row), c.value, 0.01f);
    }
    // Without a tempo there is nothing to offer.
    frame->tempo = -1.0f;
    // An empty choice dismisses the menu. With no tempo to work out lengths from, the separator is
    // the one title left.
    chooseFromNextMenu("");
    editor->getPreDelayBox()->onMouseDown(editor->getPreDelayBox()->getViewSize().center(), Meruv::kRButton);
    EXPECT_EQ(menuTitles, std::vector<std::string>{"-"});
}

// Brightness is compared with readings of the same rectangles taken before send mode goes on, so
// those two readings must stay ahead of the first setValue.
TEST_F(HalloraEditorTest, SendModeShowsTheNoticeDisablesTheDialAndDimsTheMixBox)
{
    open();
    CFXHallora_BigDial* dial = editor->getMixDial();
    Meruv::CHalloraTextEdit* box = editor->getMixBox();
    const CRect notice = dial->getNoticeRect();
    // The inset of 4 pixels leaves out the notice's frame, so the reading covers what is drawn
    // inside it.
    const int plainNotice =
        brightest(CRect(notice.left + 4, notice.top + 4, notice.right - 4, notice.bottom - 4));
    const int boxLight = brightest(box->getViewSize());
    // brightest() adds up three channels, so this asks for more than 120 in each on average. At
    // 360 the dimmed box would read 136, a drop far larger than the tolerance of 25 below.
    EXPECT_GT(boxLight, 3 * 120);

    effect->getSendModeProperty()->setValue(1.0f);
    redrawAll();
    EXPECT_TRUE(dial->isNoticeShown());
    EXPECT_FALSE(dial->getEnabled());
    EXPECT_FALSE(box->getEnabled());
    // The frame of the notice in the value colour, the texts inside it, the box dimmed to 85 / 225.
    const Meruv::CColor edge = at(notice.center().x, notice.top);
    // Checks the hue loosely: strong red, with blue more than 100 below it.
    EXPECT_GT(edge.red, 180);
    EXPECT_GT(edge.red, edge.blue + 100);
    EXPECT_NE(brightest(CRect(notice.left + 4, notice.top + 4, notice.right - 4, notice.bottom - 4)),
              plainNotice);
    // The multiplication comes first because these are integers: 85 / 225 alone would be 0. A
    // reading of 675, for example, becomes 255.
    EXPECT_NEAR(brightest(box->getViewSize()), boxLight * 85 / 225, 25);
    saveShot("editor-send-mode");

    effect->getSendModeProperty()->setValue(0.0f);
    redrawAll();
    EXPECT_FALSE(dial->isNoticeShown());
    EXPECT_TRUE(dial->getEnabled());
    EXPECT_TRUE(box->getEnabled());
    EXPECT_NEAR(brightest(box->getViewSize()), boxLight, 6);
}

// The thread changes the tempo, Sync and send mode while the editor is open. The views may take
// these up on the main thread alone, so the test looks once before the idle call and once after
// it.
TEST_F(HalloraEditorTest, ChangesFromAnotherThreadOnlyRedrawUntilTheIdleTick)
{
    set(*effect, {{kPreDelaySync, 1.0f}, {kPreDelaySynced, 2.0f}});
    open();
    Meruv::Meruv_AnimKnob* knob = editor->getPreDelayKnob();
    std::thread audio([this] {
        effect->setTempo(90.0f);
        set(*effect, {{kPreDelaySync, 0.0f}});
        effect->getSendModeProperty()->setValue(1.0f);
    });
    // Joining first makes the outcome independent of timing: all changes are complete, and the
    // main thread has run neither onIdle nor a tick since.
    audio.join();
    // Nothing re-attached or enabled off the main thread.
    EXPECT_EQ(knob->getAttachedProperty(), parameter(kPreDelaySynced));
    EXPECT_TRUE(editor->getMixBox()->getEnabled());
    EXPECT_TRUE(editor->getMixDial()->getEnabled());
    EXPECT_NEAR(editor->getDisplay()->preDelaySeconds(), 0.0, 0.5);
    // Back on the main thread the waiting changes are taken up: the knob moves to the milliseconds
    // row and both Mix controls are disabled.
    editor->onIdle();
    tick();
    EXPECT_EQ(knob->getAttachedProperty(), parameter(kPreDelay));
    EXPECT_FALSE(editor->getMixBox()->getEnabled());
    EXPECT_FALSE(editor->getMixDial()->getEnabled());
}

}   // namespace

TEST_F(HalloraEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // The editor pointer is null until open() has run, and it is dereferenced below.
    open();
    // One name where the layout puts it: Decay over its value.
    LabelledBackground::expectNamesClearOfViews(*editor, {360, 194, 388, 203});
}
