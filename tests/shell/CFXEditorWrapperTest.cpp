// The editor wrapper on the headless platform: the layout around the test effect's view (view
// rectangles and pixels), the meters fed from processing, the system page switch, bypass shown
// from host automation, the gain knobs' gestures, shared images and closing while audio runs.
#include "EditorShellFixture.h"

#include "CBitmap.h"
#include "CFXGenericEditor.h"
#include "CLEDVUMeter.h"
#include "CLimiterGainReductionVU.h"
#include "CLimiterView.h"
#include "COptionMenu.h"
#include "CPresetBrowser.h"
#include "CSysPage.h"
#include "CTestEffectEditor.h"
#include "CTextLabel.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_ParamDisplay.h"
#include "Meruv_TextEdit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace ShellTest;
using Meruv::CColor;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

class EditorWrapperTest : public EditorShellFixture
{
protected:
    // Runs the signal through the instance in blocks, as the host's audio thread does.
    void play(const StereoSignal& signal, int blockSize = 512) { run(*shell, signal, blockSize); }

    bool isBright(const CColor& pixel) const { return pixel.red + pixel.green + pixel.blue > 3 * 120; }
};

}   // namespace

TEST_F(EditorWrapperTest, BuildsTheShellAroundTheEffectViewWhereTheLayoutPutsIt)
{
    CRect* size = nullptr;
    ASSERT_TRUE(wrapper->getRect(&size));
    EXPECT_EQ(*size, CRect(0, 0, 700, 440));   // the background's size
    open();
    ASSERT_NE(wrapper->getEffectView(), nullptr);

    struct Case
    {
        const char* label;
        const Meruv::CView* view;
        CRect rect;
    };
    const Case cases[] = {
        {"effect view", wrapper->getEffectView(), CRect(0, 0, 700, 440)},
        {"input meter", reinterpret_cast<const Meruv::CView*>(wrapper->getInputMeter()),
         CRect(31, 78, 86, 225)},
        {"output meter", reinterpret_cast<const Meruv::CView*>(wrapper->getOutputMeter()),
         CRect(614, 78, 669, 225)},
        {"reduction meter", reinterpret_cast<const Meruv::CView*>(wrapper->getReductionMeter()),
         CRect(424, 0, 434, 46)},
        {"input knob", wrapper->getInputKnob(), CRect(14, 233, 102, 271)},
        {"input readout", wrapper->getInputDisplay(), CRect(31, 272, 83, 285)},
        {"output knob", wrapper->getOutputKnob(), CRect(598, 233, 686, 271)},
        {"output readout", wrapper->getOutputDisplay(), CRect(614, 272, 666, 285)},
        {"bypass", wrapper->getBypassButton(), CRect(291, 0, 398, 49)},
        {"limiter", wrapper->getLimiterButton(), CRect(347, 0, 454, 49)},
        {"readout line", wrapper->getReadoutLabel(), CRect(179, 408, 478, 429)},
        {"system page", wrapper->getSysPage(), CRect(0, 46, 700, 398)},
        {"gear", wrapper->getSysPageButton(), CRect(659, 398, 700, 440)},
        {"name field", wrapper->getNameField(), CRect(63, 13, 258, 34)},
        {"preset browser", reinterpret_cast<const Meruv::CView*>(wrapper->getPresetBrowser()),
         CRect(63, 13, 298, 34)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.view, nullptr);
        EXPECT_EQ(c.view->getViewSize(), c.rect);
        EXPECT_EQ(c.view->getFrame(), frame());
    }
    EXPECT_EQ(wrapper->getBypassButton()->getMouseableArea(), CRect(313, 11, 376, 36));
    EXPECT_EQ(wrapper->getLimiterButton()->getMouseableArea(), CRect(378, 11, 422, 36));
    EXPECT_FALSE(wrapper->getSysPage()->getVisibleFlag());
    EXPECT_TRUE(wrapper->getEffectView()->isEditorOpen());
    EXPECT_EQ(wrapper->getInputKnob()->getAttachedProperty(), shell->getParameterProperty("_kInputGain"));
    EXPECT_EQ(wrapper->getOutputDisplay()->getAttachedProperty(),
              shell->getParameterProperty("_kOutputGain"));
    EXPECT_EQ(wrapper->getLimiterButton()->getAttachedProperty(),
              shell->getParameterProperty("_kLimiterEnable"));

    // What the window shows: the panel, the lit limiter button, the knobs' pointers.
    ASSERT_TRUE(saveWindowImage(*window, std::string(TARSIS_TEST_BINARY_DIR) + "/editor-shell-headless.png"));
    const CColor panel = window->windowPixel(150, 320);
    EXPECT_GT(panel.blue, panel.red);   // the dark blue-grey panel
    EXPECT_LT(panel.red + panel.green + panel.blue, 3 * 80);
}

TEST_F(EditorWrapperTest, MetersTakeAReadingPer25MsOfAudioAndFollowTheLevel)
{
    shell->setSampleRate(48000.0f);
    open();
    CLEDVUMeter* input = wrapper->getInputMeter();
    CLEDVUMeter* output = wrapper->getOutputMeter();
    // At 48 kHz a reading needs more than 1200 samples: two blocks of 512 are not enough.
    const StereoSignal loud = sine(512, 1000.0f, 0.5f, 48000.0f);
    play(loud);
    play(loud);
    tick();
    EXPECT_EQ(input->getChannel(0).value, 0.0f);
    play(loud);
    tick();
    // 0.5 is -6 dB: 42 on the meters' 48 dB scale (range 48 above -48 dBFS).
    EXPECT_NEAR(input->getChannel(0).value, 42.0f, 0.3f);
    EXPECT_NEAR(input->getChannel(1).value, 42.0f, 0.3f);
    EXPECT_NEAR(output->getChannel(0).value, 42.0f, 0.3f);
    tick();
    // The LEDs up to -6 dBFS are lit: position 20.25 of 28, 21 LEDs and the 5-pixel margin.
    EXPECT_EQ(input->getChannel(0).litHeight, 21 * 5 + 5);
    EXPECT_TRUE(isBright(window->windowPixel(40, 78 + 146 - 30)));   // LED 5, left column

    // Louder: the limiter holds the output below full scale and the reduction meter shows it.
    setParameter(*shell, "_kInputGain", 2.0f);
    for (int block = 0; block < 12; ++block) {
        play(sine(512, 1000.0f, 0.9f, 48000.0f));
        tick();
    }
    EXPECT_GT(input->getChannel(0).value, 48.0f);     // above 0 dBFS before the limiter
    EXPECT_LE(output->getChannel(0).value, 48.05f);   // the limiter's ceiling
    EXPECT_LT(wrapper->getReductionMeter()->getChannel(0).value, -3.0f);

    // A block that is no number leaves nothing stuck: the next signal shows its own level.
    setParameter(*shell, "_kInputGain", 1.0f);
    StereoSignal broken(512);
    std::fill(broken.left.begin(), broken.left.end(), std::numeric_limits<float>::quiet_NaN());
    std::fill(broken.right.begin(), broken.right.end(), std::numeric_limits<float>::infinity());
    for (int block = 0; block < 3; ++block) {
        play(broken);
        tick();
    }
    for (int block = 0; block < 80; ++block) {
        play(sine(512, 1000.0f, 0.25f, 48000.0f));
        tick();
    }
    EXPECT_NEAR(output->getChannel(0).value, 36.0f, 0.5f);   // -12 dB
    EXPECT_GT(wrapper->getReductionMeter()->getChannel(0).value, -0.5f);
}

TEST_F(EditorWrapperTest, GearSwitchesToTheSystemPageWhereLevelsWaitAndReductionMoves)
{
    open();
    Meruv_ActionButton* gear = wrapper->getSysPageButton();
    window->click(centreOf(gear));
    tick();
    EXPECT_TRUE(wrapper->getSysPage()->getVisibleFlag());
    EXPECT_FALSE(wrapper->getEffectView()->getVisibleFlag());

    // While the page shows, the level meters stand still and the page's bar follows the limiter.
    setParameter(*shell, "_kInputGain", 2.0f);
    for (int block = 0; block < 8; ++block) {
        play(sine(512, 1000.0f, 0.9f, 44100.0f));
        tick();
    }
    EXPECT_EQ(wrapper->getInputMeter()->getChannel(0).value, 0.0f);
    EXPECT_LT(wrapper->getSysPage()->getLimiterView()->getGain(), 0.9f);
    EXPECT_LT(wrapper->getReductionMeter()->getChannel(0).value, -1.0f);
    tick(20);
    ASSERT_TRUE(
        saveWindowImage(*window, std::string(TARSIS_TEST_BINARY_DIR) + "/editor-shell-syspage-headless.png"));

    // Back on the effect's view, the first reading carries the largest peaks since the page opened.
    setParameter(*shell, "_kInputGain", 1.0f);
    window->click(centreOf(gear));
    tick();
    EXPECT_FALSE(wrapper->getSysPage()->getVisibleFlag());
    EXPECT_TRUE(wrapper->getEffectView()->getVisibleFlag());
    play(sine(1200, 1000.0f, 0.01f, 44100.0f));
    tick();
    EXPECT_GT(wrapper->getInputMeter()->getChannel(0).value, 48.0f);   // the loud part, +5 dB

    // A reopened editor starts on the effect's view, with the gear released.
    window->click(centreOf(gear));
    wrapper->close();
    open();
    EXPECT_FALSE(wrapper->getSysPage()->getVisibleFlag());
    EXPECT_TRUE(wrapper->getEffectView()->getVisibleFlag());
    EXPECT_FALSE(wrapper->getSysPageButton()->getState());
}

TEST_F(EditorWrapperTest, BypassButtonFollowsTheHostAndItsLastChangeWins)
{
    setParameter(*shell, "kBypass", 1.0f);   // while closed: the new button reads the state
    open();
    EXPECT_EQ(wrapper->getBypassButton()->getValue(), 1.0f);

    // Host automation on the audio thread.
    std::thread audio([&] { setParameter(*shell, "kBypass", 0.0f); });
    audio.join();
    tick();
    EXPECT_EQ(wrapper->getBypassButton()->getValue(), 0.0f);
    EXPECT_FALSE(wrapper->getBypassButton()->getState());

    for (const bool state : {true, false, true}) {
        wrapper->setBypassState(state);
    }
    tick();
    EXPECT_EQ(wrapper->getBypassButton()->getValue(), 1.0f);

    // The limiter button follows automation of its parameter the same way.
    std::thread limiterOff([&] { setParameter(*shell, "_kLimiterEnable", 0.0f); });
    limiterOff.join();
    tick();
    EXPECT_FALSE(wrapper->getLimiterButton()->getState());

    // A press on the button bypasses the instance through its parameter.
    shell->setBypass(false);
    tick();
    window->click(CPoint(340, 24));
    EXPECT_TRUE(shell->getBypass());
    EXPECT_EQ(parameterValue(*shell, "kBypass"), 1.0f);
}

TEST_F(EditorWrapperTest, GainKnobsMoveTheShellParametersInsideHostGestures)
{
    open();
    Tarsis::ParameterProperty* inputGain = shell->getParameterProperty("_kInputGain");
    const CPoint knob = centreOf(wrapper->getInputKnob());
    window->drag(knob, CPoint(knob.x, knob.y - 40), 8);
    EXPECT_GT(inputGain->getCurrentValue(), 1.1f);
    const std::string index = std::to_string(inputGain->mAutomationIndex);
    ASSERT_GE(host.events.size(), 2u);
    EXPECT_EQ(host.events.front(), "begin " + index);
    EXPECT_EQ(host.events.back(), "end " + index);
    EXPECT_GT(host.performs[inputGain->mAutomationIndex], 0);
    // The readout beside it follows, and hovering shows the value in the readout line.
    tick();
    EXPECT_STRNE(wrapper->getInputDisplay()->getText(), "+0.00dB");
    window->mouseMove(CPoint(knob.x, knob.y));
    EXPECT_STRNE(wrapper->getReadoutLabel()->getText(), "");
}

TEST_F(EditorWrapperTest, NameFieldShowsTheNameAProjectRestores)
{
    open();
    Meruv::Meruv_TextEdit* name = wrapper->getNameField();
    EXPECT_STREQ(name->getText(), "Default Preset");
    char* chunk = nullptr;
    CBrimoral_TarsisPlugin other(nullptr);
    other.getEffect()->setPresetName("Warm Pad");
    const long length = other.getDataChunk(&chunk);
    std::vector<char> bytes(chunk, chunk + length);
    // A host thread applies the project; the field shows it at the next tick.
    std::thread hostThread([&] { shell->setDataChunk(bytes.data(), long(bytes.size())); });
    hostThread.join();
    tick();
    EXPECT_STREQ(name->getText(), "Warm Pad");
    EXPECT_STREQ(shell->getEffect()->getPresetName(), "Warm Pad");
}

TEST_F(EditorWrapperTest, TwoEditorsShareTheImagesUntilTheLastWrapperIsGone)
{
    open();
    Meruv::CBitmap* background = Meruv::gBackground;
    ASSERT_NE(background, nullptr);
    {
        CBrimoral_TarsisPlugin second(nullptr);
        CRect* size = nullptr;
        second.getEditorWrapper()->getRect(&size);
        EXPECT_EQ(Meruv::gBackground, background);
        ASSERT_TRUE(second.getEditorWrapper()->open(&parentView));
        second.getEditorWrapper()->close();
    }
    EXPECT_EQ(Meruv::gBackground, background);   // the first editor's images stay
    tick();
    wrapper->close();
    shell.reset();
    EXPECT_EQ(Meruv::gBackground, nullptr);
    EXPECT_EQ(Meruv::gGainDial, nullptr);
    EXPECT_EQ(Meruv::gNormalDial, nullptr);
}

TEST_F(EditorWrapperTest, ClosingWhileAudioRunsLeavesNoMeterBehind)
{
    std::atomic<bool> running{true};
    std::thread audio([&] {
        const StereoSignal block = sine(256, 440.0f, 0.7f, 44100.0f);
        while (running) {
            run(*shell, block, 256);
        }
    });
    for (int opening = 0; opening < 20; ++opening) {
        ASSERT_TRUE(wrapper->open(&parentView));
        tick(2);
        wrapper->close();
        EXPECT_EQ(wrapper->getInputMeter(), nullptr);
    }
    running = false;
    audio.join();
    // Readings taken while closed reach no meter: the next opening starts from silence.
    open();
    EXPECT_EQ(wrapper->getInputMeter()->getChannel(0).value, 0.0f);
}

TEST_F(EditorWrapperTest, AnEffectWithoutEditorViewStillGetsTheShell)
{
    gNextEffectWithoutEditor = true;
    CBrimoral_TarsisPlugin bare(nullptr);
    gNextEffectWithoutEditor = false;
    CFXEditorWrapper* editor = bare.getEditorWrapper();
    CRect* size = nullptr;
    ASSERT_TRUE(editor->getRect(&size));
    EXPECT_EQ(*size, CRect(0, 0, 700, 440));
    ASSERT_TRUE(editor->open(&parentView));
    EXPECT_EQ(editor->getEffectView(), nullptr);
    ASSERT_NE(editor->getInputMeter(), nullptr);
    Meruv::CHeadlessFrame* bareWindow = platform.getLastFrame();
    tick(2);
    // The gear still shows the page, and the preset strip has nothing to offer.
    bareWindow->click(editor->getSysPageButton()->getViewSize().center());
    EXPECT_TRUE(editor->getSysPage()->getVisibleFlag());
    int menus = 0;
    platform.setMenuScript([&](Meruv::COptionMenu*) {
        ++menus;
        return Meruv::COptionMenuChoice{};
    });
    bareWindow->click(editor->getPresetBrowser()->getDownRect().center());
    bareWindow->click(editor->getPresetBrowser()->getRightRect().center());
    platform.setMenuScript(nullptr);
    EXPECT_EQ(menus, 0);
    tick(2);
    editor->close();
}
